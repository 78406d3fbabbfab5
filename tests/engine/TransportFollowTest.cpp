// The LFOs and the host's transport: when the host plays from a position that is not where the
// last block ended, every LFO takes the phase it would have reached running from the start of
// the timeline; otherwise it runs on. Where the beats and the LFOs' cycles fall is worked out
// here from the tempo, the sample rate and the LFOs' start phases (tremolo 90 degrees, gate 10),
// never read from the plug-in.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace EngineTest;
namespace ID = DelayControlID;

namespace {

constexpr int kRate = 48000;
constexpr double kBpm = 120.0;
constexpr double kSamplesPerBeat = kRate * 60.0 / kBpm;
constexpr int kBlock = 512;

using Settings = std::vector<std::pair<int, double>>;

// What the host hands over before a block (given the block's index and its first frame in the
// render): its transport, or nothing.
using Host = std::function<std::optional<TRANSPORT_INFO>(int block, int64_t frame)>;

// A host's transport at a timeline position. beatOffset is the host's beat count at sample 0,
// as a tempo change earlier in a project leaves it; withBeats false is a host that gives its
// position in samples only.
TRANSPORT_INFO At(int64_t position, bool playing, bool withBeats = true, double beatOffset = 0.0)
{
    TRANSPORT_INFO t;
    t.samplePosition = position;
    t.seconds = static_cast<double>(position) / kRate;
    t.tempo = kBpm;
    t.timeSigNumerator = 4.0f;
    t.timeSigDenominator = 4;
    t.playing = playing;
    t.quarterNotesValid = withBeats;
    t.quarterNotes = withBeats ? beatOffset + static_cast<double>(position) / kSamplesPerBeat : 0.0;
    return t;
}

// A host that plays on from `start` on the timeline, from its block `first` on.
Host PlayingFrom(int64_t start, int first = 0, bool withBeats = true, double beatOffset = 0.0)
{
    return [=](int block, int64_t frame) -> std::optional<TRANSPORT_INFO> {
        if (block < first)
            return std::nullopt;
        return At(start + frame - int64_t{first} * kBlock, true, withBeats, beatOffset);
    };
}

std::unique_ptr<PlugInHarness> MakePlugIn(const Settings& settings)
{
    auto harness = std::make_unique<PlugInHarness>(kRate);
    for (const auto& [id, value] : settings)
        harness->Set(id, value);
    harness->SetTempo(kBpm);
    harness->Prepare();
    return harness;
}

StereoBuffer Render(PlugInHarness& harness, const StereoBuffer& input, const Host& host)
{
    const int frames = static_cast<int>(input.left.size());
    StereoBuffer output = Silence(frames);
    for (int start = 0, block = 0; start < frames; start += kBlock, ++block) {
        if (const std::optional<TRANSPORT_INFO> transport = host(block, start))
            harness.SendTransport(*transport);
        const int count = std::min(kBlock, frames - start);
        const StereoBuffer piece{{input.left.begin() + start, input.left.begin() + start + count},
                                 {input.right.begin() + start, input.right.begin() + start + count}};
        const StereoBuffer result = harness.Process(piece, count);
        std::copy(result.left.begin(), result.left.end(), output.left.begin() + start);
        std::copy(result.right.begin(), result.right.end(), output.right.begin() + start);
    }
    return output;
}

StereoBuffer Constant(int frames, float value)
{
    return {std::vector<float>(frames, value), std::vector<float>(frames, value)};
}

// Silence for `silent` frames, then noise.
StereoBuffer NoiseAfter(int silent, int frames)
{
    StereoBuffer buffer = Silence(frames);
    std::mt19937 generator(57);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int i = silent; i < frames; ++i) {
        buffer.left[i] = noise(generator);
        buffer.right[i] = noise(generator);
    }
    return buffer;
}

// Where a modulated constant marks its cycle within a window of frames: the top of the
// tremolo, or the gate's opening (its rise through the middle of its swing).
enum class Mark { Top, Rise };

int FindMark(const std::vector<float>& signal, Mark mark, int from, int to)
{
    if (mark == Mark::Top)
        return static_cast<int>(std::max_element(signal.begin() + from, signal.begin() + to) - signal.begin());
    for (int i = std::max(from, 1); i < to; ++i)
        if (signal[i - 1] < 0.5f && signal[i] >= 0.5f)
            return i;
    return -1;
}

const Settings kTremolo = {{ID::kModPower, 1}, {ID::kModEffect, 5},  {ID::kLFOWave, 1},
                           {ID::kModDepth, 100}, {ID::kWetLevel, 0}, {ID::kModMix, 1}};

Settings With(Settings settings, const Settings& more)
{
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

}  // namespace

TEST(TransportFollow, CyclesFallOnTheTimelineFromWhereverPlaybackStarts)
{
    // A constant in, so the output is the LFO's gain: the tremolo's dry signal after the mix,
    // or the gate on a one-beat echo without feedback (two gate cycles per beat).
    const Settings syncedTremolo = With(kTremolo, {{ID::kLFOSync, 1}, {ID::kModSyncedRate, 12}});
    const Settings gate = {{ID::kGate, 2},          {ID::kSyncLeft, 1},       {ID::kDelayLeftSynced, 12},
                           {ID::kFeedbackLeft, 0}, {ID::kWetLevel, 100}};
    const struct {
        const char* name;
        Settings settings;
        Mark mark;
        double firstMark;  // timeline sample of a cycle's mark
        double period;     // samples per cycle
        bool withBeats;
        double beatOffset;
        int echoFrames;  // frames before the echo, and so the gated signal, arrives
    } cases[] = {
        // Tremolo at 90 degrees: its top falls on every beat.
        {"synced tremolo", syncedTremolo, Mark::Top, 0.0, kSamplesPerBeat, true, 0.0, 0},
        {"synced tremolo, the host's beats half a beat on", syncedTremolo, Mark::Top, -0.5 * kSamplesPerBeat,
         kSamplesPerBeat, true, 0.5, 0},
        {"synced tremolo, a host without beats", syncedTremolo, Mark::Top, 0.0, kSamplesPerBeat, false, 0.0, 0},
        // 1.5 Hz counts seconds, whatever the beats: a top every 32000 samples from the start.
        {"free tremolo", With(kTremolo, {{ID::kModRate, 1.5}}), Mark::Top, 0.0, kRate / 1.5, true, 0.5, 0},
        // The gate opens 10 degrees before its cycle's start, which is on the host's beat (here a
        // quarter beat before each beat of the sample count, half a gate cycle).
        {"synced gate", gate, Mark::Rise, -(0.5 + 1.0 / 36.0) * kSamplesPerBeat / 2.0, kSamplesPerBeat / 2.0, true,
         0.25, static_cast<int>(kSamplesPerBeat)},
    };
    const int64_t starts[] = {0, static_cast<int64_t>(8 * kSamplesPerBeat), 100003, int64_t{1} << 33};
    const int frames = static_cast<int>(3 * kSamplesPerBeat);
    for (const auto& c : cases) {
        for (const int64_t start : starts) {
            SCOPED_TRACE(testing::Message() << c.name << ", playback from sample " << start);
            auto harness = MakePlugIn(c.settings);
            const StereoBuffer out =
                Render(*harness, Constant(frames, 1.0f), PlayingFrom(start, 0, c.withBeats, c.beatOffset));
            const int margin = static_cast<int>(c.period / 4);
            int marks = 0;
            const double firstCycle = std::ceil((start - c.firstMark) / c.period);
            for (double cycle = firstCycle;; ++cycle) {
                const double expected = c.firstMark + cycle * c.period - static_cast<double>(start);
                if (expected > frames - margin)
                    break;
                if (expected < c.echoFrames + margin)
                    continue;
                const int at = static_cast<int>(std::lround(expected));
                const int found = FindMark(out.left, c.mark, at - margin, at + margin);
                EXPECT_NEAR(found, expected, 2.0) << "cycle " << cycle;
                ++marks;
            }
            EXPECT_GE(marks, 2);
        }
    }
}

// Two playbacks of one place sound alike to the bit: one started there after the LFOs ran on
// for a while with the transport standing, one that jumped there from elsewhere. The audio
// before is silent, so the LFOs' phases are all that could differ.
TEST(TransportFollow, AJumpSoundsAsAStartAtTheSamePlace)
{
    const Settings free = {{ID::kModRate, 2.3}, {ID::kDelayLeft, 50}};
    const Settings synced = {{ID::kLFOSync, 1}, {ID::kModSyncedRate, 15}, {ID::kSyncLeft, 1}, {ID::kDelayLeftSynced, 6}};
    const struct {
        const char* name;
        int effect;
        const Settings& timing;
    } cases[] = {
        {"LPF, free", 0, free},       {"NOTCH, synced", 1, synced}, {"HPF, free", 2, free},
        {"PHASER, synced", 3, synced}, {"CHORUS, free", 4, free},   {"VOLUME, synced", 5, synced},
    };
    constexpr int64_t kPlace = 1234567;
    constexpr int kStoppedBlocks = 7;
    constexpr int kBlocksBeforeTheJump = 3;
    constexpr int kPlayedBlocks = 24;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Settings settings = With({{ID::kModPower, 1}, {ID::kModEffect, static_cast<double>(c.effect)},
                                        {ID::kModDepth, 100}, {ID::kModMix, 1}, {ID::kGate, 3}},
                                       c.timing);

        auto started = MakePlugIn(settings);
        const Host standThenPlay = [&](int block, int64_t frame) {
            return block < kStoppedBlocks ? At(kPlace, false) : *PlayingFrom(kPlace, kStoppedBlocks)(block, frame);
        };
        const int startedFrames = (kStoppedBlocks + kPlayedBlocks) * kBlock;
        const StereoBuffer a =
            Render(*started, NoiseAfter(kStoppedBlocks * kBlock, startedFrames), standThenPlay);

        auto jumped = MakePlugIn(settings);
        const Host playThenJump = [&](int block, int64_t frame) {
            return block < kBlocksBeforeTheJump ? At(frame, true)
                                                : *PlayingFrom(kPlace, kBlocksBeforeTheJump)(block, frame);
        };
        const int jumpedFrames = (kBlocksBeforeTheJump + kPlayedBlocks) * kBlock;
        const StereoBuffer b =
            Render(*jumped, NoiseAfter(kBlocksBeforeTheJump * kBlock, jumpedFrames), playThenJump);

        float loudest = 0.0f;
        for (int i = 0; i < kPlayedBlocks * kBlock; ++i) {
            const int atA = kStoppedBlocks * kBlock + i;
            const int atB = kBlocksBeforeTheJump * kBlock + i;
            ASSERT_EQ(a.left[atA], b.left[atB]) << "left, frame " << i << " after the start";
            ASSERT_EQ(a.right[atA], b.right[atB]) << "right, frame " << i << " after the start";
            loudest = std::max(loudest, std::fabs(a.left[atA]));
        }
        EXPECT_GT(loudest, 0.1f);
    }
}

// While the transport stands, while playback runs on and in blocks without a transport, the
// LFOs run as they always did: as a plug-in that never hears of a transport. Playback from the
// start places every LFO at its start phase, where a set-up leaves it.
TEST(TransportFollow, StoppedOrWithoutAPositionTheLFOsRunOn)
{
    const Settings settings = {{ID::kModPower, 1}, {ID::kModEffect, 4}, {ID::kModRate, 1.7}, {ID::kModDepth, 100},
                               {ID::kModMix, 1},   {ID::kGate, 2},      {ID::kDelayLeft, 100}};
    const int frames = 30 * kBlock;
    const StereoBuffer input = NoiseAfter(0, frames);
    auto reference = MakePlugIn(settings);
    const StereoBuffer expected = Render(*reference, input, [](int, int64_t) { return std::nullopt; });

    const Host playingFromTheStart = PlayingFrom(0);
    const struct {
        const char* name;
        Host host;
    } cases[] = {
        {"stopped at the start", [](int, int64_t) { return At(0, false); }},
        {"stopped, the position moving about", [](int block, int64_t) { return At(block * 7919 % 100000, false); }},
        {"playing from the start", playingFromTheStart},
        {"playing from the start, every third block without a transport",
         [&](int block, int64_t frame) {
             return block % 3 == 2 ? std::nullopt : playingFromTheStart(block, frame);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto harness = MakePlugIn(settings);
        const StereoBuffer out = Render(*harness, input, c.host);
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(out.left[i], expected.left[i]) << "left, frame " << i;
            ASSERT_EQ(out.right[i], expected.right[i]) << "right, frame " << i;
        }
    }
}
