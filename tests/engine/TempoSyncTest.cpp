// Tempo-synced delay lengths and LFO rates, the four-second limit of the synced indexes, and
// tempo changes arriving with a block. Expected lengths are fs x 60 / BPM x quarters, worked
// out by hand per note value.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/SyncTables.h"

using namespace EngineTest;
namespace ID = DelayControlID;

TEST(TempoSync, NoteValuesAt120BpmAnd48kHz)
{
    const struct {
        const char* label;
        double samples;
    } expected[kSyncedDelayCount] = {
        {"1/64", 1500},  {"1/64.", 2250},  {"1/64T", 1000},  {"1/32", 3000},  {"1/32.", 4500},
        {"1/32T", 2000}, {"1/16", 6000},   {"1/16.", 9000},  {"1/16T", 4000}, {"1/8", 12000},
        {"1/8.", 18000}, {"1/8T", 8000},   {"1/4", 24000},   {"1/4.", 36000}, {"1/4T", 16000},
        {"1/2", 48000},  {"1/2.", 72000},  {"1/2T", 32000},  {"1/1", 96000},  {"1/1.", 144000},
        {"1/1T", 64000}, {"2/1", 192000},  {"2/1.", 288000}, {"2/1T", 128000}, {"3/1", 288000},
        {"3/1.", 432000}, {"3/1T", 192000}, {"4/1", 384000}, {"4/1.", 576000}, {"4/1T", 256000},
    };
    StereoDelay engine;
    engine.Init(600000, 48000.0);
    engine.m_bpm = 120.0;
    for (int i = 0; i < kSyncedDelayCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(SyncedDelayLabels[i], expected[i].label);
        engine.SetLeftSyncedDelayLength(i);
        engine.SetRightSyncedDelayLength(i);
        EXPECT_NEAR(engine.m_delayLeft.m_delaySamples, expected[i].samples, 1e-6);
        EXPECT_NEAR(engine.m_delayRight.m_delaySamples, expected[i].samples, 1e-6);
    }
}

TEST(TempoSync, SyncedLFORatesAt120Bpm)
{
    // One cycle per note length: "1/4" at 120 BPM is a 500 ms period.
    const struct {
        const char* label;
        double hz;
    } expected[kSyncedRateCount] = {
        {"4/1", 0.125},      {"2/1.", 1.0 / 6.0}, {"4/1T", 0.1875},  {"2/1", 0.25},      {"1/1.", 1.0 / 3.0},
        {"2/1T", 0.375},     {"1/1", 0.5},        {"1/2.", 2.0 / 3.0}, {"1/1T", 0.75},    {"1/2", 1.0},
        {"1/4.", 4.0 / 3.0}, {"1/2T", 1.5},       {"1/4", 2.0},      {"1/8.", 8.0 / 3.0}, {"1/4T", 3.0},
        {"1/8", 4.0},        {"1/16.", 16.0 / 3.0}, {"1/8T", 6.0},   {"1/16", 8.0},      {"1/32.", 32.0 / 3.0},
        {"1/16T", 12.0},     {"1/32", 16.0},
    };
    PlugInHarness harness;
    harness.Set(ID::kModPower, 1);
    harness.Set(ID::kLFOSync, 1);
    harness.SetTempo(120.0);
    harness.Prepare();
    harness.Process(Silence(1));
    for (int i = 0; i < kSyncedRateCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(SyncedLFOLabels[i], expected[i].label);
        harness.Set(ID::kModSyncedRate, i);
        const auto& lfo = harness.engine().m_modFilter.m_lfo;
        EXPECT_NEAR(lfo.m_rate, expected[i].hz, 1e-12);
        EXPECT_NEAR(lfo.m_increment, expected[i].hz * 1024.0 / 48000.0, 1e-12);
    }
}

TEST(TempoSync, SyncedIndexesAreLimitedToFourSecondsByCount)
{
    // N = number of note values of at most 4 s at the tempo; indexes above N drop to N.
    const struct {
        double bpm;
        int limit;
    } cases[] = {{60, 20}, {90, 22}, {100, 22}, {120, 24}, {140, 24}, {160, 25}, {180, 27}, {240, 28}, {300, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpm);
        PlugInHarness harness;
        harness.Set(ID::kSyncLeft, 1);
        harness.Set(ID::kDelayRightSynced, 3);
        harness.Prepare();
        harness.SetTempo(c.bpm);
        harness.Process(Silence(16));
        harness.Set(ID::kDelayLeftSynced, 29);
        EXPECT_EQ(harness.plugIn().m_ctrlLeftSyncValue, c.limit);
        EXPECT_EQ(harness.plugIn().m_ctrlRightSyncValue, 3);
        EXPECT_EQ(harness.plugIn().LimitSyncedDelayValues(), c.limit);
    }
}

// A long note value chosen at a fast tempo is limited again when the host slows down: at the
// new tempo both lines use the longest value allowed there, as if it had been chosen there.
TEST(TempoSync, SlowerTempoLimitsALongSyncedValueAgain)
{
    PlugInHarness harness;
    harness.Set(ID::kLinkDelay, 0);
    harness.Set(ID::kSyncLeft, 1);
    harness.Set(ID::kSyncRight, 1);
    harness.Prepare();
    harness.SetTempo(300.0);
    harness.Process(Silence(16));
    harness.Set(ID::kDelayLeftSynced, 29);
    harness.Set(ID::kDelayRightSynced, 27);
    ASSERT_EQ(harness.plugIn().m_ctrlLeftSyncValue, 29);
    ASSERT_EQ(harness.plugIn().m_ctrlRightSyncValue, 27);

    harness.SetTempo(60.0);
    harness.Process(Silence(16));
    EXPECT_EQ(harness.plugIn().m_ctrlLeftSyncValue, 20);
    EXPECT_EQ(harness.plugIn().m_ctrlRightSyncValue, 20);

    PlugInHarness chosenAt60;
    chosenAt60.Set(ID::kSyncLeft, 1);
    chosenAt60.Set(ID::kDelayLeftSynced, 20);
    chosenAt60.Prepare();
    chosenAt60.Process(Silence(16));
    const double expected = chosenAt60.engine().m_delayLeft.m_delaySamples;
    EXPECT_LE(expected, 4 * 48000.0);
    EXPECT_DOUBLE_EQ(harness.engine().m_delayLeft.m_delaySamples, expected);
    EXPECT_DOUBLE_EQ(harness.engine().m_delayRight.m_delaySamples, expected);
}

TEST(TempoSync, LongestAllowedLengthFillsTheWholeBuffer)
{
    // At 90 BPM index 22 ("2/1.", 12 quarters) stays allowed and is exactly 8 s, the length of
    // the delay buffer; the echo still lands on its frame.
    PlugInHarness harness;
    harness.Set(ID::kSyncLeft, 1);
    harness.Set(ID::kWetLevel, 100);
    harness.Set(ID::kFeedbackLeft, 0);
    harness.SetTempo(90.0);
    harness.Prepare();
    harness.Process(Silence(1));
    harness.Set(ID::kDelayLeftSynced, 22);
    const StereoBuffer out = harness.ProcessLeftImpulse(384000 + 100, 4096);
    EXPECT_EQ(harness.plugIn().m_ctrlLeftSyncValue, 22);
    EXPECT_EQ(harness.engine().m_delayLeft.m_bufferSize, 384000);
    EXPECT_EQ(FramesAbove(out.left, 1e-3), std::vector<int>{384000});
}

TEST(TempoSync, TempoChangesApplyAtOnceWithinBounds)
{
    PlugInHarness harness;
    harness.Set(ID::kSyncLeft, 1);
    harness.Set(ID::kDelayLeftSynced, 12);  // "1/4"
    harness.Set(ID::kModPower, 1);
    harness.Set(ID::kModEffect, 4);  // chorus
    harness.Set(ID::kLFOSync, 1);
    harness.Set(ID::kModSyncedRate, 12);  // "1/4"
    harness.Prepare();
    StereoDelay& engine = harness.engine();
    // The plug-in starts at 60 BPM until the host tells it otherwise.
    EXPECT_DOUBLE_EQ(engine.m_delayLeft.m_delaySamples, 48000.0);
    EXPECT_DOUBLE_EQ(engine.m_chorus.m_lfo.m_rate, 1.0);

    const struct {
        double hostTempo;
        double followedTempo;
    } steps[] = {{120, 120}, {400, 120}, {10, 120}, {399.5, 399.5}, {10.5, 10.5}, {0, 10.5}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.hostTempo);
        harness.SetTempo(step.hostTempo);
        harness.Process(Silence(8));
        EXPECT_DOUBLE_EQ(harness.plugIn().m_hostTempo, step.followedTempo);
        EXPECT_DOUBLE_EQ(engine.m_bpm, step.followedTempo);
        EXPECT_NEAR(engine.m_delayLeft.m_delaySamples, 48000.0 * 60.0 / step.followedTempo, 1e-6);
        EXPECT_NEAR(engine.m_delayRight.m_delaySamples, 48000.0 * 60.0 / step.followedTempo, 1e-6);
        EXPECT_NEAR(engine.m_chorus.m_lfo.m_rate, step.followedTempo / 60.0, 1e-12);
    }
}

TEST(TempoSync, TableEntriesNamedByTheirLabels)
{
    EXPECT_STREQ(SyncedDelayLabels[4], "1/32.");  // the default synced index
    EXPECT_STREQ(SyncedLFOLabels[4], "1/1.");
    EXPECT_DOUBLE_EQ(1.0 / SyncedRateHzMult[4], 6.0);  // one cycle per six beats
    EXPECT_EQ(SyncedDelayQuarterMult[2], 0.041666666666666664);
    EXPECT_EQ(ClampSyncedDelayIndex(-3), 0);
    EXPECT_EQ(ClampSyncedDelayIndex(99), kSyncedDelayCount - 1);
    EXPECT_EQ(ClampSyncedRateIndex(22), kSyncedRateCount - 1);
}
