// What the engine keeps between frames: filter states that must decay to exact zeros instead
// of lingering as subnormal numbers, and delay lengths that must not jump twice when they are
// written directly in the middle of a glide.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace EngineTest;
namespace ID = DelayControlID;

namespace {

StereoBuffer Noise(int frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    StereoBuffer noise = Silence(frames);
    for (int n = 0; n < frames; ++n) {
        noise.left[n] = uniform(random);
        noise.right[n] = uniform(random);
    }
    return noise;
}

// Every recursive filter state of the engine, named for the failure message.
std::vector<std::pair<std::string, double>> FilterStates(StereoDelay& engine)
{
    std::vector<std::pair<std::string, double>> states;
    auto addSVF = [&states](const std::string& name, const ThornCore::TQCoreSVFModule& svf) {
        for (int i = 0; i < ThornCore::TQCoreSVFModule::kMaxStages; ++i) {
            states.emplace_back(name + " left band", svf.m_leftStages[i].m_bandState);
            states.emplace_back(name + " left low", svf.m_leftStages[i].m_lowState);
            states.emplace_back(name + " right band", svf.m_rightStages[i].m_bandState);
            states.emplace_back(name + " right low", svf.m_rightStages[i].m_lowState);
        }
    };
    addSVF("feedback LPF", *engine.m_feedbackLPF);
    addSVF("feedback HPF", *engine.m_feedbackHPF);
    addSVF("modulated filter", *engine.m_modFilter.m_filter);
    addSVF("phaser output filter", *engine.m_phaser.m_outputFilter);
    for (int i = 0; i < ThornCore::TQCorePhaser::kMaxStages; ++i) {
        const ThornCore::TQCoreAPF& stage = engine.m_phaser.m_stages[i];
        const std::string name = "phaser stage " + std::to_string(i);
        for (double state : {stage.m_xLeft, stage.m_yLeft, stage.m_xRight, stage.m_yRight})
            states.emplace_back(name, state);
    }
    states.emplace_back("phaser last left", engine.m_phaser.m_lastLeft);
    states.emplace_back("phaser last right", engine.m_phaser.m_lastRight);
    for (const auto* env : {&engine.m_inputEnvLeft, &engine.m_inputEnvRight, &engine.m_outputDbEnvLeft,
                            &engine.m_outputDbEnvRight, &engine.m_outputEnvLeft, &engine.m_outputEnvRight,
                            &engine.m_ducker.m_detectorLeft, &engine.m_ducker.m_detectorRight})
        states.emplace_back("envelope", env->m_envelope);
    return states;
}

}  // namespace

TEST(EngineStates, AMinuteOfSilenceAfterNoiseLeavesEveryFilterStateExactlyZero)
{
    // Both feedback filters in the loop and each modulation effect in turn (none, the three
    // swept filters, phaser, chorus, volume), before and after the mix. Sleep stays off, so the engine
    // runs every silent frame; a state stuck at a subnormal value would show here.
    struct Mode {
        const char* name;
        int power;
        int effect;
        int mixPosition;  // 0 before the mix, 1 after it
    };
    const Mode modes[] = {{"off", 0, 0, 1},    {"LPF pre-mix", 1, 0, 0},   {"NOTCH", 1, 1, 1},
                          {"HPF pre-mix", 1, 2, 0}, {"PHASER", 1, 3, 1}, {"PHASER pre-mix", 1, 3, 0},
                          {"CHORUS", 1, 4, 1},  {"VOLUME pre-mix", 1, 5, 0}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        PlugInHarness harness;
        harness.Set(ID::kDelayLeft, 100);
        harness.Set(ID::kHighCut, 5000);
        harness.Set(ID::kLowCut, 200);
        harness.Set(ID::kModPower, mode.power);
        harness.Set(ID::kModEffect, mode.effect);
        harness.Set(ID::kModMix, mode.mixPosition);
        harness.Set(ID::kModIntensity, 90);
        harness.Set(ID::kModResonance, 5);
        harness.Prepare();
        harness.Process(Noise(48000, 7));
        harness.Process(Silence(60 * 48000), 4096);
        for (const auto& [name, state] : FilterStates(harness.engine()))
            ASSERT_EQ(state, 0.0) << name;
    }
}

TEST(EngineStates, ADelayWrittenDuringAGlideStaysWhereItWasWritten)
{
    // A glide from 1000 ms to 500 ms is under way when a change writes the length directly:
    // the delay jumps once to its new value and stays there, instead of being pulled back
    // towards the glide's position by the smoother.
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> before;
        std::vector<std::pair<int, double>> during;
        double leftMs;
        double rightMs;
    };
    const Case cases[] = {
        {"unlinking writes both lines' own times", {{ID::kDelayRight, 1000}}, {{ID::kLinkDelay, 0}}, 500, 1000},
        {"linking writes the left time to both lines", {{ID::kLinkDelay, 0}, {ID::kDelayRight, 700}},
         {{ID::kLinkDelay, 1}}, 500, 500},
        {"switching sync on and off writes the time", {}, {{ID::kSyncLeft, 1}, {ID::kSyncLeft, 0}}, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlugInHarness harness;
        for (const auto& [id, value] : c.before)
            harness.Set(id, value);
        harness.Prepare();
        harness.Set(ID::kDelayLeft, 500);
        harness.Process(Silence(4800));  // 0.1 s into the glide: about 767 ms
        ASSERT_GT(harness.engine().m_delayLeft.m_delaySamples, 48.0 * 700);
        for (const auto& [id, value] : c.during)
            harness.Set(id, value);
        for (int frames : {1, 4800}) {
            harness.Process(Silence(frames));
            EXPECT_DOUBLE_EQ(harness.engine().m_delayLeft.m_delaySamples, 48.0 * c.leftMs);
            EXPECT_DOUBLE_EQ(harness.engine().m_delayRight.m_delaySamples, 48.0 * c.rightMs);
        }
    }
}
