#include "dsp/DelayLine.h"
#include "dsp/ReversibleDelay.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using ThornCore::TQCoreDDLModule;
using ThornCore::TQCoreDDLReversible;

namespace {

std::vector<double> RunImpulse(TQCoreDDLModule& line, int length)
{
    std::vector<double> out(length);
    for (int n = 0; n < length; ++n)
        out[n] = line.ProcessAudioFrame(n == 0 ? 1.0 : 0.0);
    return out;
}

struct TapCase
{
    double delay;
    bool interpolate;
    std::vector<std::pair<int, double>> taps; // (position, value); every other sample is 0
};

} // namespace

TEST(DspDelayLine, ImpulseLandsAtTheDelayWithLinearInterpolation)
{
    const TapCase cases[] = {
        {0.5, true, {{0, 1.0}}}, // below one sample: same-step passthrough
        {0.0, true, {{0, 1.0}}},
        {1.0, true, {{1, 1.0}}},
        {2.0, true, {{2, 1.0}}},
        {2.25, true, {{2, 0.75}, {3, 0.25}}},
        {2.25, false, {{2, 1.0}}},
        {10.9, true, {{10, 0.1}, {11, 0.9}}},
        {99.0, true, {{99, 1.0}}}, // the longest delay the 100-sample buffer holds
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " interpolate " << c.interpolate);
        TQCoreDDLModule line;
        line.SetBufferSize(100);
        line.m_interpolate = c.interpolate;
        line.SetDelayLength(c.delay);
        const std::vector<double> out = RunImpulse(line, 250);
        std::vector<double> expected(out.size(), 0.0);
        for (auto [pos, value] : c.taps)
            expected[pos] = value;
        for (size_t n = 0; n < out.size(); ++n)
            ASSERT_NEAR(out[n], expected[n], 1e-12) << "at sample " << n;
    }
}

TEST(DspDelayLine, FeedbackRepeatsDecayGeometrically)
{
    for (double feedback : {0.25, 0.5, 0.9, -0.6}) {
        SCOPED_TRACE(feedback);
        TQCoreDDLModule line;
        line.SetBufferSize(64);
        line.SetDelayLength(10);
        line.m_feedback = feedback;
        const std::vector<double> out = RunImpulse(line, 100);
        for (int n = 0; n < 100; ++n) {
            const double expected = (n > 0 && n % 10 == 0) ? std::pow(feedback, n / 10 - 1) : 0.0;
            ASSERT_NEAR(out[n], expected, 1e-12) << "at sample " << n;
        }
    }
}

TEST(DspDelayLine, OwnerSuppliedFeedbackReplacesTheLinesOwn)
{
    // External feedback replaces the whole feedback term: m_feedback no longer matters.
    TQCoreDDLModule external;
    external.SetBufferSize(16);
    external.SetDelayLength(4);
    external.m_feedback = 0.9;
    external.m_useExternalFeedback = true;
    external.m_externalFeedback = 0.5;
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(external.ProcessAudioFrame(n == 0 ? 1.0 : 0.0), 0.0);
    EXPECT_DOUBLE_EQ(external.ProcessAudioFrame(0.0), 1.5);
    EXPECT_DOUBLE_EQ(external.ProcessAudioFrame(0.0), 0.5);

    // Alternative feedback is scaled by m_feedback in place of the line's own output.
    TQCoreDDLModule alt;
    alt.SetBufferSize(16);
    alt.SetDelayLength(4);
    alt.m_feedback = 0.5;
    alt.m_useAltFeedback = true;
    alt.m_altFeedback = 2.0;
    for (int n = 0; n < 4; ++n)
        alt.ProcessAudioFrame(n == 0 ? 1.0 : 0.0);
    EXPECT_DOUBLE_EQ(alt.ProcessAudioFrame(0.0), 2.0); // 1 + 0.5 * 2
    EXPECT_DOUBLE_EQ(alt.ProcessAudioFrame(0.0), 1.0); // 0 + 0.5 * 2

    // The alternative input takes the place of the input.
    TQCoreDDLModule altInput;
    altInput.SetBufferSize(16);
    altInput.SetDelayLength(1);
    altInput.ProcessAudioFrame(5.0, 3.0, true);
    EXPECT_DOUBLE_EQ(altInput.ProcessAudioFrame(0.0), 3.0);
}

TEST(DspDelayLine, FeedbackAboveUnityIsPulledBackWhileTheOutputIsAtZeroDb)
{
    TQCoreDDLModule line;
    line.SetBufferSize(16);
    line.SetDelayLength(4);
    line.m_feedback = 1.2;
    line.m_outputLevelDb = -0.5;
    line.ProcessAudioFrame(0.0);
    EXPECT_DOUBLE_EQ(line.m_feedback, 1.2);

    line.m_outputLevelDb = 1.0;
    line.ProcessAudioFrame(0.0);
    EXPECT_NEAR(line.m_feedback, 1.199, 1e-12);
    for (int n = 0; n < 1000; ++n)
        line.ProcessAudioFrame(0.0);
    // It stops within one decrement of unity (0.001 steps from 1.2 land a hair below 1 in doubles).
    EXPECT_LE(line.m_feedback, 1.0);
    EXPECT_GT(line.m_feedback, 0.999 - 1e-9);
}

TEST(DspDelayLine, SetDelayLengthWrapsTheReadPositionBehindTheWritePosition)
{
    TQCoreDDLModule line;
    line.SetBufferSize(100);
    for (int n = 0; n < 5; ++n)
        line.ProcessAudioFrame(0.0);
    line.SetDelayLength(30.7);
    EXPECT_EQ(line.m_writeIndex, 5);
    EXPECT_EQ(line.m_readIndex, 75);
    EXPECT_EQ(line.GetDelayOutputAt(0), 0.0);
}

TEST(DspDelayLine, ClearingOrResizingSilencesTheLineIncludingThePendingSample)
{
    // Even a NaN that got into the line (and into the sample the next step would return) is gone.
    const std::pair<const char*, void (*)(TQCoreDDLModule&)> silencers[] = {
        {"ClearBuffer", [](TQCoreDDLModule& line) { line.ClearBuffer(); }},
        {"SetBufferSize", [](TQCoreDDLModule& line) { line.SetBufferSize(8); }},
    };
    for (auto [name, silence] : silencers) {
        SCOPED_TRACE(name);
        TQCoreDDLModule line;
        line.SetBufferSize(8);
        line.SetDelayLength(3);
        line.m_feedback = 0.5;
        for (int n = 0; n < 20; ++n)
            line.ProcessAudioFrame(n == 17 ? std::nan("") : 1.0);
        silence(line);
        line.SetDelayLength(3);
        EXPECT_EQ(line.m_readIndex, 5);
        EXPECT_EQ(line.m_writeIndex, 0);
        for (int n = 0; n < 20; ++n)
            ASSERT_EQ(line.ProcessAudioFrame(0.0), 0.0) << "at sample " << n;
    }
}

TEST(DspDelayLine, WithoutABufferItReadsSilenceButStillPassesSubSampleDelays)
{
    TQCoreDDLModule line;
    line.SetDelayLength(5);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(line.ProcessAudioFrame(1.0), 0.0);
    line.SetDelayLength(0.5);
    EXPECT_EQ(line.ProcessAudioFrame(0.25), 0.25);
}

namespace {

// A reversible line over a ramp input x[n] = n + 1, with the output level held loud so that no
// quiet timeout interferes unless a test asks for one.
struct DspReversePass : testing::Test
{
    static constexpr int kBuffer = 4000;
    static constexpr int kDelay = 1000;
    TQCoreDDLReversible line;
    int frame = 0;

    void SetUp() override
    {
        line.SetBufferSize(kBuffer);
        line.SetDelayLength(kDelay);
        line.m_reverseMix = 1.0;
        line.m_outputLevel = 1.0;
    }
    double Step(double envelope = 0.0)
    {
        line.m_inputEnvelope = envelope;
        ++frame;
        return line.ProcessAudioFrame(static_cast<double>(frame));
    }
};

} // namespace

TEST_F(DspReversePass, APassPlaysTheNewestAudioBackwardsWithFadeInThenStartsOver)
{
    for (int n = 0; n < 2500; ++n)
        Step();
    EXPECT_FALSE(line.m_reverseActive);

    const int startFrame = frame + 1;
    std::vector<double> out;
    out.push_back(Step(1.0));
    for (int k = 1; k < kDelay; ++k)
        out.push_back(Step());
    EXPECT_TRUE(line.m_reverseActive);

    // Newest first, fading in by 0.001 per sample until the fade-out of the last 100 samples.
    for (int k = 0; k <= 900; ++k)
        ASSERT_NEAR(out[k], (startFrame - k) * 0.001 * (k + 1), 1e-9 * startFrame) << "k " << k;
    for (int k = 901; k < 999; ++k)
        ASSERT_LT(out[k], out[k - 1]) << "fade-out at k " << k;
    EXPECT_LT(out[998], 0.02 * out[900]); // the fade settles near a gain of 0.01

    // The 1000th step restarts the pass at the current write position, silent again.
    EXPECT_EQ(line.m_reverseGain, 0.0);
    EXPECT_EQ(line.m_reverseReadIndex, line.m_writeIndex);
    EXPECT_EQ(out[999], 0.0);
}

TEST_F(DspReversePass, ARunningPassRestartsOnlyAfterTheEnvelopeRearms)
{
    for (int n = 0; n < 1500; ++n)
        Step();
    Step(1.0);
    for (int n = 0; n < 300; ++n)
        Step(1.0); // still loud: no rearm, the pass keeps running
    EXPECT_GT(line.m_reverseGain, 0.25);

    Step(0.001); // below half the trigger: rearmed
    Step(1.0);   // a new transient restarts the pass
    EXPECT_NEAR(line.m_reverseGain, 0.001, 1e-12);
}

TEST_F(DspReversePass, APassEndsAfterTheOutputStaysQuietForMoreThanTheDelay)
{
    for (int n = 0; n < 1500; ++n)
        Step();
    Step(1.0);
    line.m_outputLevel = 0.0;
    for (int n = 0; n < kDelay; ++n)
        Step();
    EXPECT_TRUE(line.m_reverseActive);
    Step();
    EXPECT_FALSE(line.m_reverseActive);
}

TEST_F(DspReversePass, AQuietCountNearTheIntLimitNeitherOverflowsNorRestartsAPass)
{
    // Hours of silence: the count has reached the top of its range. Counting on must not wrap
    // (undefined behaviour, and a negative count would read as "not quiet long enough").
    for (int n = 0; n < 1500; ++n)
        Step();
    Step(1.0);
    line.m_outputLevel = 0.0;
    line.m_quietCounter = std::numeric_limits<int>::max() - 2;
    for (int n = 0; n < 10; ++n)
        Step();
    EXPECT_FALSE(line.m_reverseActive);
    EXPECT_GE(line.m_quietCounter, kDelay);
}

TEST(DspReversibleDelay, WithoutReverseMixItEqualsThePlainLine)
{
    TQCoreDDLModule plain;
    TQCoreDDLReversible reversible;
    for (TQCoreDDLModule* line : {&plain, static_cast<TQCoreDDLModule*>(&reversible)}) {
        line->SetBufferSize(500);
        line->m_feedback = 0.7;
    }
    plain.SetDelayLength(123.4);
    reversible.SetDelayLength(123.4);
    reversible.m_reverseMix = 0.0;
    for (int n = 0; n < 3000; ++n) {
        const double x = std::sin(0.01 * n) + (n % 200 == 0 ? 1.0 : 0.0);
        reversible.m_inputEnvelope = std::fabs(x);
        ASSERT_EQ(reversible.ProcessAudioFrame(x), plain.ProcessAudioFrame(x)) << "at sample " << n;
    }
}

namespace {

// Levels given step by step, as an owner's detectors follow them, for a run's reverse logic; it
// answers exactly where a level falls below a floor.
struct GivenLevels
{
    const double* envelopes;
    const double* levels;
    int count;
    double InputEnvelope(int i) const { return envelopes[i]; }
    double OutputLevel(int i) const { return levels[i]; }
    int FirstStepMaybeBelow(int from, double inputFloor, double outputFloor) const
    {
        int i = from;
        while (i < count && !(envelopes[i] < inputFloor) && !(levels[i] < outputFloor))
            ++i;
        return i;
    }
};

// A line's reverse logic over runs of steps against its single steps, with the input envelope
// and the output level of each step given.
struct ReverseRunCase
{
    const char* name;
    int bufferSize;
    double delay;
    double (*envelopeAt)(int frame);
    double (*levelAt)(int frame);
};

void PrintTo(const ReverseRunCase& runCase, std::ostream* out) { *out << runCase.name; }

class DspReverseRun : public testing::TestWithParam<ReverseRunCase>
{
protected:
    static void SetUpLine(TQCoreDDLReversible& line, const ReverseRunCase& runCase)
    {
        line.SetBufferSize(runCase.bufferSize);
        line.SetDelayLength(runCase.delay);
        line.m_feedback = 0.5;
        line.m_reverseMix = 0.6;
    }
};

constexpr double kLoud = 1.0;

} // namespace

TEST_P(DspReverseRun, RunsSoundAsTheSingleStepsToTheBit)
{
    const ReverseRunCase& runCase = GetParam();
    TQCoreDDLReversible single;
    TQCoreDDLReversible run;
    SetUpLine(single, runCase);
    SetUpLine(run, runCase);
    constexpr int kFrames = 3000;
    std::vector<double> input(kFrames);
    std::vector<double> envelopes(kFrames);
    std::vector<double> levels(kFrames);
    for (int n = 0; n < kFrames; ++n) {
        input[n] = std::sin(0.37 * n) * std::cos(0.011 * n);
        envelopes[n] = runCase.envelopeAt(n);
        levels[n] = runCase.levelAt(n);
    }
    // Runs of several lengths, so that the pass's corners fall at every place in a run.
    constexpr int kRunLengths[] = {TQCoreDDLModule::kMaxRun, 77, 5};
    for (int start = 0, k = 0; start < kFrames; ++k) {
        const int count = std::min(kRunLengths[k % 3], kFrames - start);
        ASSERT_TRUE(run.CanRunAhead(count));
        double pending[TQCoreDDLModule::kMaxRun + 1];
        double stored[TQCoreDDLModule::kMaxRun];
        run.ReadAhead(pending, count);
        for (int i = 0; i < count; ++i)
            stored[i] = input[start + i] + run.m_feedback * pending[i];
        GivenLevels given{&envelopes[start], &levels[start], count};
        run.CommitRunWithReverse(stored, count, pending[count], pending, given);
        for (int i = 0; i < count; ++i) {
            single.m_inputEnvelope = envelopes[start + i];
            single.m_outputLevel = levels[start + i];
            ASSERT_EQ(pending[i], single.ProcessAudioFrame(input[start + i])) << "at " << start + i;
        }
        start += count;
    }
    EXPECT_EQ(run.m_reverseActive, single.m_reverseActive);
}

INSTANTIATE_TEST_SUITE_P(
    Dsp, DspReverseRun,
    testing::Values(
        // A pass shorter than two runs: fade-outs, restarts and the buffer's start inside runs.
        ReverseRunCase{"ShortPasses", 500, 130.5, [](int) { return kLoud; }, [](int) { return kLoud; }},
        // A delay beyond half the buffer: a pass reads back into positions its run writes.
        ReverseRunCase{"PassesReachingTheWrites", 1000, 700.0, [](int) { return kLoud; }, [](int) { return kLoud; }},
        // The quiet count starts anew after a loud step: two quiet stretches shorter than the
        // delay around a short loud one end no pass. Levels that are not numbers count as loud.
        ReverseRunCase{"QuietStretchesAroundALoudOne", 4000, 400.25, [](int) { return kLoud; },
                       [](int n) {
                           if (n >= 1000 && n < 1250)
                               return 0.0;
                           if (n >= 1290 && n < 1590)
                               return 0.0;
                           return n >= 2000 && n < 2100 ? std::nan("") : kLoud;
                       }},
        // The envelope dips below half the trigger once and comes back: the running pass restarts.
        ReverseRunCase{"RearmedAndRetriggered", 4000, 400.25,
                       [](int n) { return n == 1234 ? 0.001 : n >= 2000 && n < 2050 ? std::nan("") : kLoud; },
                       [](int) { return kLoud; }}),
    [](const testing::TestParamInfo<ReverseRunCase>& info) { return std::string(info.param.name); });
