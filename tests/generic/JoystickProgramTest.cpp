// The joystick program sequencer: the order, length and values of its glides in each mode.

#include "generic/JoystickProgram.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int kRate = 1000;  // one sample per millisecond keeps glide lengths readable

// A program table whose step k has corner A mix 10k, the other rows derived from it, and the
// given glide times.
std::array<float, CJoystickProgram::kTableFloats> makeTable(std::vector<float> times)
{
    // The table starts zeroed, so step times past `times` stay 0. The cases below show that the
    // program ends at the first step whose time is 0.
    std::array<float, CJoystickProgram::kTableFloats> table{};
    for (int step = 0; step < CJoystickProgram::kSteps; ++step) {
        // Each row holds 16 floats, one per step. Row 4 holds the times, and rows 5 and 6 feed
        // m_currentAC and m_currentBD.
        table[0 * 16 + step] = 10.0f * step;
        table[1 * 16 + step] = 1.0f + step;
        table[2 * 16 + step] = 2.0f + step;
        table[3 * 16 + step] = 3.0f + step;
        table[5 * 16 + step] = -1.0f * step;
        table[6 * 16 + step] = 0.5f * step;
    }
    for (size_t step = 0; step < times.size(); ++step)
        table[4 * 16 + step] = times[step];
    return table;
}

// One step load as seen from outside: when it happened, where it goes and how many samples it
// lasts.
struct Glide
{
    int call;    // incTimer call that loaded it (0: startProgram)
    int toStep;  // the step it runs to
    int length;  // samples
};

bool operator==(const Glide& a, const Glide& b)
{
    return a.call == b.call && a.toStep == b.toStep && a.length == b.length;
}

std::ostream& operator<<(std::ostream& os, const Glide& g)
{
    return os << "{call " << g.call << ", to " << g.toStep << ", " << g.length << " samples}";
}

// Runs the program for `calls` samples, noting every glide it loads and when it stops.
std::vector<Glide> trace(CJoystickProgram& program, int calls, int* stoppedAt = nullptr)
{
    // The glide that startProgram loads is recorded as call 0, before any tick.
    std::vector<Glide> glides{{0, program.m_currentStep, program.m_stepSamples}};
    // The loop ends early once the program stops, so `calls` is only an upper bound.
    for (int call = 1; call <= calls && program.m_running; ++call) {
        program.incTimer();
        // A counter back at 0 while the program still runs means a new glide was just loaded.
        if (program.m_sampleCounter == 0 && program.m_running)
            glides.push_back({call, program.m_currentStep, program.m_stepSamples});
        if (!program.m_running && stoppedAt)
            *stoppedAt = call;
    }
    return glides;
}

TEST(JoystickProgram, GlideOrderAndLengthInEachMode)
{
    const struct {
        const char* name;
        unsigned mode;
        std::vector<float> times;
        std::vector<Glide> glides;
        // Each glide takes its length plus one call, because the boundary is crossed one increment
        // late. In "loop", the glide to 1 starts at call 0 and lasts 100, so the next one loads at
        // call 101. That glide lasts 200 and ends at 302, the one after lasts 300 and ends at 603,
        // and so on. In back-and-forth the return glides reuse the time of the lower step: 2 to 1
        // takes 200 and 1 to 0 takes 100.
        int stoppedAt;  // 0: still running after 1500 calls
    } cases[] = {
        {"once, two steps", JS_PROGRAM_ONCE, {100, 200}, {{0, 1, 100}}, 101},
        {"loop", JS_PROGRAM_LOOP, {100, 200, 300},
         {{0, 1, 100}, {101, 2, 200}, {302, 0, 300}, {603, 1, 100}, {704, 2, 200}, {905, 0, 300}, {1206, 1, 100},
          {1307, 2, 200}},
         0},
        {"back and forth", JS_PROGRAM_BACK_AND_FORTH, {100, 200, 300},
         {{0, 1, 100}, {101, 2, 200}, {302, 1, 200}, {503, 0, 100}, {604, 1, 100}, {705, 2, 200}, {906, 1, 200},
          {1107, 0, 100}, {1208, 1, 100}, {1309, 2, 200}},
         0},
        {"once and hold, three steps", JS_PROGRAM_ONCE_HOLD, {100, 200, 300}, {{0, 1, 100}}, 101},
        {"once, three steps", JS_PROGRAM_ONCE, {100, 200, 300}, {{0, 1, 100}, {101, 2, 200}}, 302},
        {"a mode the sequencer does not know stops like once", 7, {100, 200, 300}, {{0, 1, 100}, {101, 2, 200}}, 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = makeTable(c.times);
        CJoystickProgram program(table.data(), c.mode);
        program.setSampleRate(kRate);
        program.startProgram();
        ASSERT_TRUE(program.m_running);
        int stoppedAt = 0;
        EXPECT_EQ(trace(program, 1500, &stoppedAt), c.glides);
        EXPECT_EQ(stoppedAt, c.stoppedAt);
        // Whatever the mode, the step must remain within the table's used steps after 1500 calls.
        EXPECT_GE(program.m_currentStep, 0);
        EXPECT_LE(program.m_currentStep, program.m_lastStep);
    }
}

TEST(JoystickProgram, MixGlidesLinearlyAndOvershootsByOneIncrement)
{
    auto table = makeTable({100, 200});
    CJoystickProgram program(table.data(), JS_PROGRAM_ONCE);
    program.setSampleRate(kRate);
    // Before any program has started, the mix is expected to hold 0.25.
    EXPECT_EQ(program.m_currentMix[0], 0.25f) << "idle mix before any program";
    program.startProgram();
    for (int call = 1; call <= 100; ++call) {
        program.incTimer();
        // Corner A goes linearly from 0 (step 0) to 10 (step 1) over 100 samples, that is 0.1 per
        // call.
        ASSERT_NEAR(program.m_currentMix[0], 10.0f * call / 100, 1e-5) << call;
        ASSERT_NEAR(program.m_currentAC, -1.0f * call / 100, 1e-6) << call;
        ASSERT_NEAR(program.m_currentBD, 0.5f * call / 100, 1e-6) << call;
    }
    EXPECT_TRUE(program.m_running);
    program.incTimer();  // the 101st call crosses the boundary
    EXPECT_FALSE(program.m_running);
    // The 101st call adds one more increment: 10 + 0.1 = 10.1 for corner A, and 2 + 0.01 = 2.01
    // for the row that goes from 1 to 2.
    EXPECT_NEAR(program.m_currentMix[0], 10.1f, 1e-5);
    EXPECT_NEAR(program.m_currentMix[1], 2.01f, 1e-5);
    // Once stopped and reset, further calls change nothing.
    EXPECT_EQ(program.m_sampleCounter, 0u);
    EXPECT_EQ(program.m_stepTimeMs, 0.0f);
    EXPECT_EQ(program.m_currentStep, 0);
    program.incTimer();
    EXPECT_NEAR(program.m_currentMix[0], 10.1f, 1e-5);
}

TEST(JoystickProgram, OnceAndHoldKeepsTheMixJustPastStepOne)
{
    auto table = makeTable({100, 200, 300});
    CJoystickProgram program(table.data(), JS_PROGRAM_ONCE_HOLD);
    program.setSampleRate(kRate);
    program.startProgram();
    // In hold mode, 1000 calls later the mix is still at the single overshoot.
    for (int call = 0; call < 1000; ++call)
        program.incTimer();
    EXPECT_FALSE(program.m_running);
    EXPECT_NEAR(program.m_currentMix[0], 10.1f, 1e-5);
}

TEST(JoystickProgram, ProgramsWithoutASecondStepDoNotStart)
{
    // With a zero time at step 1, the last step is 0, so no glide can be made and the program
    // never runs.
    auto table = makeTable({100, 0, 0});
    CJoystickProgram program(table.data(), JS_PROGRAM_LOOP);
    program.setSampleRate(kRate);
    program.startProgram();
    EXPECT_FALSE(program.m_running);
    EXPECT_EQ(program.m_lastStep, 0);
    program.incTimer();
    EXPECT_EQ(program.m_sampleCounter, 0u);
}

TEST(JoystickProgram, ModeChangeTakesEffectAtTheNextStepGoingForward)
{
    auto table = makeTable({100, 200, 300});
    CJoystickProgram program(table.data(), JS_PROGRAM_BACK_AND_FORTH);
    program.setSampleRate(kRate);
    program.startProgram();
    // Glides load at calls 0 (to 1), 101 (to 2) and 302 (back to 1), so at call 400 the program is
    // gliding backwards toward step 1.
    for (int call = 0; call < 400; ++call)  // now gliding 2 -> 1, backwards
        program.incTimer();
    ASSERT_FALSE(program.m_forward);
    // Changing the mode sets the direction to forward at once. The glide already running is kept,
    // and the following glide goes from step 1 to step 2.
    program.setJSMode(JS_PROGRAM_LOOP);
    EXPECT_TRUE(program.m_forward);
    const auto glides = trace(program, 400);
    ASSERT_GE(glides.size(), 2u);
    EXPECT_EQ(glides[1].toStep, 2) << "forward from step 1";
}

// A glide of no samples (a zero step time, or no sample rate) arrives at once instead of
// dividing by zero.
TEST(JoystickProgram, ZeroLengthGlidesGiveTheEndMix)
{
    const struct {
        const char* name;
        std::vector<float> times;
        int rate;
    } cases[] = {
        {"zero time on step 0", {0, 100, 100}, kRate},
        {"no sample rate", {100, 100, 100}, 0},
        {"time not a number", {std::nanf(""), 100, 100}, kRate},
        {"negative time", {-5, 100, 100}, kRate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = makeTable(c.times);
        CJoystickProgram program(table.data(), JS_PROGRAM_LOOP);
        // A rate of 0 makes every glide zero samples long, just as a zero, NaN or negative time
        // does.
        program.setSampleRate(c.rate);
        program.startProgram();
        ASSERT_TRUE(program.m_running);
        program.incTimer();
        for (float mix : program.m_currentMix)
            EXPECT_TRUE(std::isfinite(mix));
        EXPECT_TRUE(std::isfinite(program.m_currentAC) && std::isfinite(program.m_currentBD));
        for (int call = 0; call < 500; ++call) {
            program.incTimer();
            ASSERT_TRUE(std::isfinite(program.m_currentMix[0]));
        }
    }
}

// A glide longer than the sample counter can count is held at the longest one.
TEST(JoystickProgram, OverlongGlideTimesAreHeld)
{
    // At 1000 samples per second, 1e12 ms is 1e12 samples, and infinity has no count at all. Both
    // are beyond int32, so the length is clamped to INT32_MAX.
    for (const float time : {1e12f, HUGE_VALF}) {
        SCOPED_TRACE(time);
        auto table = makeTable({time, 100, 100});
        CJoystickProgram program(table.data(), JS_PROGRAM_LOOP);
        program.setSampleRate(kRate);
        program.startProgram();
        ASSERT_TRUE(program.m_running);
        EXPECT_EQ(program.m_stepSamples, std::numeric_limits<int32_t>::max());
        program.incTimer();
        EXPECT_TRUE(std::isfinite(program.m_currentMix[0]));
    }
}

}  // namespace
