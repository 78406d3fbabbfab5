// The plug-in against the slow literal model of its audio path (LiteralModel.h), over a table
// of configurations: every routing, every modulation effect before and after the mix, reverse,
// diffusion, overdrive, ducking, gate, feedback above 100 %, sleep, tempo sync at two tempos
// and three sample rates; and over a seeded table of random sessions in which a host drives
// the processor with every parameter drawn over its range and changes inside blocks. Both
// render the same input; they must agree within 1e-6 of the signal's peak on every sample (the
// plug-in's fast exponentials and tangents are a few units in the last place from the
// library's).

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "LiteralModel.h"
#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "tests/frame/Vst3HostDoubles.h"

CPlugIn* CSockPluginFactory::getSockPlugIn() { return new StereoDelayTQSock(); }

using namespace EngineTest;
namespace ID = DelayControlID;

namespace {

constexpr double kRelativeTolerance = 1e-6;

// A noise burst with a fading tail, a pause, a click and silence: echoes, tails, quiet
// timeouts and the sleep state all get exercised.
StereoBuffer TestSignal(int sampleRate, unsigned seed = 3)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    const int frames = static_cast<int>(1.6 * sampleRate);
    StereoBuffer input = Silence(frames);
    const int burst = sampleRate / 4;
    for (int n = 0; n < burst; ++n) {
        const float fade = static_cast<float>(std::exp(-3.0 * n / burst));
        input.left[n] = uniform(random) * fade;
        input.right[n] = uniform(random) * fade;
    }
    const int click = static_cast<int>(0.9 * sampleRate);
    input.left[click] = 0.8f;
    input.right[click + 7] = -0.6f;
    return input;
}

struct Rendered {
    StereoBuffer product;
    StereoBuffer model;
};

Rendered RenderBoth(const LiteralModel::Parameters& parameters, int sampleRate, double tempo, const StereoBuffer& input,
                    const std::vector<LiteralModel::Change>& changes = {})
{
    PlugInHarness harness(sampleRate);
    for (const auto& [id, value] : parameters)
        harness.Set(id, value);
    harness.SetTempo(tempo);
    harness.Prepare();

    Rendered rendered;
    const int frames = static_cast<int>(input.left.size());
    rendered.product = Silence(frames);
    size_t nextChange = 0;
    constexpr int kBlock = 512;
    for (int start = 0; start < frames; start += kBlock) {
        while (nextChange < changes.size() && changes[nextChange].frame == start) {
            harness.Set(changes[nextChange].controlID, changes[nextChange].value);
            ++nextChange;
        }
        const int count = std::min(kBlock, frames - start);
        StereoBuffer block{std::vector<float>(input.left.begin() + start, input.left.begin() + start + count),
                           std::vector<float>(input.right.begin() + start, input.right.begin() + start + count)};
        const StereoBuffer out = harness.Process(block, kBlock);
        std::copy(out.left.begin(), out.left.end(), rendered.product.left.begin() + start);
        std::copy(out.right.begin(), out.right.end(), rendered.product.right.begin() + start);
    }
    LiteralModel::Render(parameters, sampleRate, tempo, input.left, input.right, rendered.model.left,
                         rendered.model.right, changes);
    return rendered;
}

double Peak(const StereoBuffer& b)
{
    double peak = 0.0;
    for (const auto* side : {&b.left, &b.right})
        for (float v : *side)
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
    return peak;
}

// Largest difference from the given frame on, and where it is.
std::pair<double, int> LargestDifference(const Rendered& r, int from = 0)
{
    double largest = 0.0;
    int at = -1;
    for (size_t n = static_cast<size_t>(from); n < r.model.left.size(); ++n) {
        const double d = std::max(std::fabs(double(r.product.left[n]) - r.model.left[n]),
                                  std::fabs(double(r.product.right[n]) - r.model.right[n]));
        if (d > largest) {
            largest = d;
            at = static_cast<int>(n);
        }
    }
    return {largest, at};
}

struct Configuration {
    const char* name;
    LiteralModel::Parameters parameters;
    int sampleRate = 48000;
    double tempo = 120.0;
};

// Unlinked feedback, above 100 % on one side only: the echoes of that side grow to full scale
// and must be pulled back there, whichever side it is.
LiteralModel::Parameters OneSidedFeedbackAboveFull(int sideAboveFull)
{
    LiteralModel::Parameters parameters = {{ID::kDelayLeft, 5},      {ID::kLinkFeedback, 0},
                                           {ID::kFeedbackLeft, 50},  {ID::kFeedbackRight, 50},
                                           {ID::kInputGain, 12}};
    parameters[sideAboveFull] = 120;
    return parameters;
}

}  // namespace

TEST(LiteralModel, PlugInMatchesTheModelInEveryConfiguration)
{
    // Short delays, so that a 1.6 s render holds many repeats.
    const LiteralModel::Parameters shortDelay = {{ID::kDelayLeft, 130}};
    auto with = [&shortDelay](LiteralModel::Parameters extra) {
        extra.insert(shortDelay.begin(), shortDelay.end());
        return extra;
    };
    auto modulation = [&with](int effect, int mixPosition, int wave, LiteralModel::Parameters extra = {}) {
        extra.insert({{ID::kModPower, 1}, {ID::kModEffect, effect}, {ID::kModMix, mixPosition},
                      {ID::kLFOWave, wave}, {ID::kModRate, 3}, {ID::kModDepth, 80}});
        return with(extra);
    };
    const Configuration configurations[] = {
        {"defaults", {}},
        {"defaults at 44.1 kHz", {}, 44100},
        {"defaults at 96 kHz", {}, 96000},
        {"normal, unlinked, fractional delays and filters", with({{ID::kLinkDelay, 0}, {ID::kDelayRight, 77},
                                                                 {ID::kLinkFeedback, 0}, {ID::kFeedbackRight, 60},
                                                                 {ID::kHighCut, 3000}, {ID::kLowCut, 300}}),
         44100},
        {"mid/side at width 1.5", with({{ID::kOutputMode, 1}, {ID::kMidSideWidth, 150}, {ID::kFeedbackLeft, 50}})},
        {"ping-pong with both feedback filters", with({{ID::kOutputMode, 2}, {ID::kHighCut, 5000}, {ID::kLowCut, 200},
                                                       {ID::kFeedbackLeft, 70}})},
        {"swept low-pass before the mix, triangle", modulation(0, 0, 0, {{ID::kModResonance, 3}})},
        {"swept notch after the mix, sine", modulation(1, 1, 1, {{ID::kModNotch, 700}})},
        {"swept high-pass before the mix, saw", modulation(2, 0, 2, {{ID::kModCutoff, 300}})},
        {"phaser after the mix, triangle", modulation(3, 1, 0, {{ID::kModIntensity, 70}})},
        {"phaser before the mix, square", modulation(3, 0, 3)},
        {"chorus after the mix, sine", modulation(4, 1, 1)},
        {"chorus before the mix, triangle", modulation(4, 0, 0)},
        {"volume after the mix, square", modulation(5, 1, 3)},
        {"volume before the mix, saw", modulation(5, 0, 2)},
        {"reverse", with({{ID::kReverse, 60}, {ID::kFeedbackLeft, 40}})},
        {"diffusion", with({{ID::kDiffusion, 70}})},
        {"overdrive", with({{ID::kOverdrive, 60}, {ID::kWetLevel, 80}})},
        {"ducking", with({{ID::kDucking, 60}})},
        {"gate", with({{ID::kGate, 3}, {ID::kDelayLeft, 300}})},
        {"feedback above 100 %", {{ID::kDelayLeft, 5}, {ID::kFeedbackLeft, 120}, {ID::kInputGain, 12}}},
        {"feedback above 100 % on the left only", OneSidedFeedbackAboveFull(ID::kFeedbackLeft)},
        {"feedback above 100 % on the right only", OneSidedFeedbackAboveFull(ID::kFeedbackRight)},
        {"sleep", with({{ID::kSleep, -60}, {ID::kFeedbackLeft, 10}})},
        {"synced delays and LFO at 120 BPM", {{ID::kSyncLeft, 1}, {ID::kDelayLeftSynced, 9}, {ID::kLinkDelay, 0},
                                              {ID::kSyncRight, 1}, {ID::kDelayRightSynced, 12}, {ID::kModPower, 1},
                                              {ID::kModEffect, 0}, {ID::kLFOSync, 1}, {ID::kModSyncedRate, 15}}},
        {"synced delays and LFO at 90 BPM", {{ID::kSyncLeft, 1}, {ID::kDelayLeftSynced, 9}, {ID::kLinkDelay, 0},
                                             {ID::kSyncRight, 1}, {ID::kDelayRightSynced, 12}, {ID::kModPower, 1},
                                             {ID::kModEffect, 3}, {ID::kLFOSync, 1}, {ID::kModSyncedRate, 12}},
         48000, 90.0},
        {"every effect at 44.1 kHz", modulation(3, 1, 1, {{ID::kHighCut, 5000}, {ID::kLowCut, 200},
                                                          {ID::kOverdrive, 50}, {ID::kDiffusion, 50},
                                                          {ID::kDucking, 50}, {ID::kGate, 4}, {ID::kReverse, 30},
                                                          {ID::kFeedbackLeft, 60}, {ID::kInputGain, -3},
                                                          {ID::kOutputGain, 4}, {ID::kWetLevel, 65}}),
         44100},
        {"every effect at 96 kHz, ping-pong", modulation(4, 0, 0, {{ID::kOutputMode, 2}, {ID::kHighCut, 5000},
                                                                   {ID::kLowCut, 200}, {ID::kOverdrive, 50},
                                                                   {ID::kDiffusion, 50}, {ID::kDucking, 50},
                                                                   {ID::kGate, 4}, {ID::kReverse, 30},
                                                                   {ID::kFeedbackLeft, 60}}),
         96000},
    };
    for (const Configuration& c : configurations) {
        SCOPED_TRACE(c.name);
        const Rendered r = RenderBoth(c.parameters, c.sampleRate, c.tempo, TestSignal(c.sampleRate));
        const double peak = Peak(r.model);
        ASSERT_GT(peak, 0.01);
        const auto [largest, at] = LargestDifference(r);
        EXPECT_LE(largest, kRelativeTolerance * peak) << "at frame " << at << " of peak " << peak;
    }
}

TEST(LiteralModel, ReverseSwitchedOnLateMatchesFromTheNextNoteAfterAPause)
{
    // While "Reverse" is 0 the reverse logic does not run; switched on, it starts as after a
    // set-up (no pass, silent detectors) where the model has kept its detectors and passes
    // running all along. The first passes may differ; from the first note after a pause that
    // ends both passes the two agree again.
    const int fs = 48000;
    StereoBuffer input = Silence(4 * fs);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-0.4f, 0.4f);
    for (int n = 0; n < fs; ++n) {
        input.left[n] = uniform(random);
        input.right[n] = uniform(random);
    }
    const int secondNote = 2 * fs + fs / 2;
    for (int n = secondNote; n < secondNote + fs / 2; ++n) {
        input.left[n] = uniform(random);
        input.right[n] = uniform(random);
    }
    const LiteralModel::Parameters parameters = {{ID::kDelayLeft, 200}, {ID::kFeedbackLeft, 0}};
    const int switchFrame = 512 * 40;
    const Rendered r = RenderBoth(parameters, fs, 120.0, input, {{switchFrame, ID::kReverse, 80}});
    const double peak = Peak(r.model);
    Rendered beforeSwitch = r;
    for (StereoBuffer* b : {&beforeSwitch.product, &beforeSwitch.model}) {
        b->left.resize(switchFrame);
        b->right.resize(switchFrame);
    }
    EXPECT_LE(LargestDifference(beforeSwitch).first, kRelativeTolerance * peak);
    const auto [after, atAfter] = LargestDifference(r, secondNote);
    EXPECT_LE(after, kRelativeTolerance * peak) << "at frame " << atAfter;
    // What the first passes differ by (the closing note reports it).
    RecordProperty("transient", (testing::Message() << LargestDifference(r, switchFrame).first / peak).GetString());
}

TEST(LiteralModel, FeedbackRaisedAboveFullMidwayMatches)
{
    // The limiter's level detectors rest while both feedbacks are at most 100 % and start from
    // silence when one is raised above, where the model has kept them running. While the
    // echoes are below full scale the limiter does not act, and the detectors have long caught
    // up when the echoes reach it, so the output is the model's throughout.
    const int fs = 48000;
    StereoBuffer input = Silence(3 * fs);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-0.2f, 0.2f);
    for (int n = 0; n < fs / 2; ++n) {
        input.left[n] = uniform(random);
        input.right[n] = uniform(random);
    }
    const LiteralModel::Parameters parameters = {{ID::kDelayLeft, 50}, {ID::kFeedbackLeft, 90}};
    const Rendered r = RenderBoth(parameters, fs, 120.0, input, {{512 * 60, ID::kFeedbackLeft, 115}});
    const double peak = Peak(r.model);
    ASSERT_GT(peak, 1.0);  // the echoes grow past full scale and the limiter acts
    const auto [largest, at] = LargestDifference(r);
    EXPECT_LE(largest, kRelativeTolerance * peak) << "at frame " << at;
}

TEST(LiteralModel, FeedbackAboveFullOnOneSideGivesMirroredOutputForMirroredInput)
{
    // The routing is symmetric: the right-only setting fed the mirrored signal must give the
    // left-only setting's output with its sides swapped.
    const int fs = 48000;
    const StereoBuffer input = TestSignal(fs);
    const StereoBuffer mirroredInput{input.right, input.left};
    auto render = [fs](const LiteralModel::Parameters& parameters, const StereoBuffer& signal) {
        PlugInHarness harness(fs);
        for (const auto& [id, value] : parameters)
            harness.Set(id, value);
        harness.Prepare();
        return harness.Process(signal);
    };
    const StereoBuffer leftAbove = render(OneSidedFeedbackAboveFull(ID::kFeedbackLeft), input);
    const StereoBuffer rightAbove = render(OneSidedFeedbackAboveFull(ID::kFeedbackRight), mirroredInput);
    const double peak = Peak(leftAbove);
    StereoBuffer tail = leftAbove;
    for (auto* side : {&tail.left, &tail.right})
        side->erase(side->begin(), side->begin() + fs);
    // A second after the input the side above 100 % still rings, held by the limiter; the
    // other side has died away.
    ASSERT_GT(Peak({tail.left, tail.left}), 1.0);
    ASSERT_LT(Peak({tail.right, tail.right}), 1e-3);
    for (size_t n = 0; n < input.left.size(); ++n) {
        ASSERT_NEAR(rightAbove.right[n], leftAbove.left[n], kRelativeTolerance * peak) << "frame " << n;
        ASSERT_NEAR(rightAbove.left[n], leftAbove.right[n], kRelativeTolerance * peak) << "frame " << n;
    }
}

namespace {

using Steinberg::Vst::Sock2VST3::Processor;

// The processor as a host drives it: set up at a sample rate for blocks of a size, then blocks
// with their parameter changes (normalized values at sample offsets) and tempo.
class HostedProcessor {
public:
    HostedProcessor(int sampleRate, int blockSize) : m_processor(new Processor())
    {
        using namespace Steinberg;
        using namespace Steinberg::Vst;
        EXPECT_EQ(m_processor->initialize(nullptr), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, blockSize, static_cast<double>(sampleRate)};
        EXPECT_EQ(m_processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(m_processor->setActive(true), kResultOk);
        m_processor->setProcessing(true);
    }
    ~HostedProcessor()
    {
        m_processor->setProcessing(false);
        m_processor->setActive(false);
        m_processor->terminate();
        m_processor->release();
    }
    HostedProcessor(const HostedProcessor&) = delete;
    HostedProcessor& operator=(const HostedProcessor&) = delete;

    // One block of frames starting at start; no transport position is reported, only the tempo.
    void Process(const StereoBuffer& input, StereoBuffer& output, int start, int frames,
                 vst3test::ParamChanges& changes, double tempo)
    {
        using namespace Steinberg::Vst;
        float* in[2] = {const_cast<float*>(&input.left[start]), const_cast<float*>(&input.right[start])};
        float* out[2] = {&output.left[start], &output.right[start]};
        AudioBusBuffers inputBus{};
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = in;
        AudioBusBuffers outputBus{};
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = out;
        ProcessContext context{};
        context.state = ProcessContext::kTempoValid;
        context.tempo = tempo;
        ProcessData data;
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &changes;
        data.processContext = &context;
        EXPECT_EQ(m_processor->process(data), Steinberg::kResultOk);
    }

private:
    Processor* m_processor;
};

// List positions of the parameters (their host parameter IDs).
constexpr int kParameterCount = 36;
constexpr int kSyncLeftPosition = 19;
constexpr int kDelayLeftSyncedPosition = 20;
constexpr int kModSyncedRatePosition = 22;
constexpr int kSyncRightPosition = 25;
constexpr int kDelayRightSyncedPosition = 26;
constexpr int kLFOSyncPosition = 27;
constexpr int kLinkDelayPosition = 32;
constexpr int kModPowerPosition = 34;
constexpr int kPowerPosition = 35;
constexpr int kSyncedDelayCount = 30;
constexpr int kSyncedRateCount = 22;

// A session drawn from a seed: the sample rate, the block size, the tempo of each block, the
// input, every parameter over its range in the first block and a few changes at random frames.
struct RandomSession {
    LiteralModel::HostSession host;
    StereoBuffer input;
};

RandomSession DrawSession(unsigned seed)
{
    std::mt19937 random(seed);
    auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto integer = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    RandomSession s;
    LiteralModel::HostSession& host = s.host;
    host.sampleRate = integer(22050, 96000);
    const int blockSizes[] = {32, 64, 100, 256, 512, 1024};
    host.blockSize = blockSizes[integer(0, 5)];
    const int frames = static_cast<int>(uniform(0.4, 0.8) * host.sampleRate);
    const int blocks = (frames + host.blockSize - 1) / host.blockSize;
    // Even sessions run the delays in sync with the tempo and odd ones the right delay alone;
    // between them they take every note value on each side, and the even ones every LFO rate.
    // Their tempos offer every note value (at 270 BPM and above none is longer than 4 s).
    const bool synced = seed % 2 == 0;
    const int syncedIndex = static_cast<int>(seed / 2);
    host.tempos.assign(1, uniform(synced || seed % 4 == 1 ? 270.0 : 30.0, 399.0));
    if (integer(0, 2) == 0) {
        host.tempos.resize(integer(1, blocks), host.tempos[0]);
        host.tempos.push_back(uniform(30.0, 399.0));
    }

    // Every parameter over its range, in the first block at random offsets. The effect starts
    // on (later changes may switch it) and the modulation is on in most sessions, so that the
    // engine's output is heard.
    const int firstBlock = std::min(host.blockSize, frames);
    for (int position = 0; position < kParameterCount; ++position) {
        double value = uniform(0.0, 1.0);
        if (position == kModPowerPosition)
            value = integer(0, 3) > 0 ? 1.0 : 0.0;
        host.changes.push_back({integer(0, firstBlock - 1), position, value});
    }
    auto set = [&host](int position, double value) {
        for (LiteralModel::HostChange& c : host.changes)
            if (c.position == position)
                c.normalized = value;
    };
    // A note value arriving in the first block is limited at the tempo before the host's (60
    // BPM, where nothing beyond 4 s is offered); it arrives again in the second block.
    const double noteValue = (syncedIndex % kSyncedDelayCount) / (kSyncedDelayCount - 1.0);
    const int secondBlock = integer(firstBlock, std::min(2 * host.blockSize, frames) - 1);
    set(kPowerPosition, 1.0);
    if (synced) {
        set(kSyncLeftPosition, 1.0);
        host.changes.push_back({secondBlock, kDelayLeftSyncedPosition, noteValue});
        set(kModPowerPosition, 1.0);
        set(kLFOSyncPosition, 1.0);
        set(kModSyncedRatePosition, (syncedIndex % kSyncedRateCount) / (kSyncedRateCount - 1.0));
    } else {
        set(kLinkDelayPosition, 0.0);
        set(kSyncRightPosition, 1.0);
        host.changes.push_back({secondBlock, kDelayRightSyncedPosition, noteValue});
    }
    // Changes inside later blocks, one or two values each (the host's last one counts).
    for (int n = integer(3, 8); n > 0; --n) {
        const int frame = integer(firstBlock, frames - 1);
        const int position = integer(0, kParameterCount - 1);
        host.changes.push_back({frame, position, uniform(0.0, 1.0)});
        const int blockEnd = (frame / host.blockSize + 1) * host.blockSize;
        if (integer(0, 1) == 0 && frame + 1 < std::min(blockEnd, frames))
            host.changes.push_back({integer(frame + 1, std::min(blockEnd, frames) - 1), position, uniform(0.0, 1.0)});
    }
    std::stable_sort(host.changes.begin(), host.changes.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });

    // Noise bursts of random level and length with silence between, and a click.
    s.input = Silence(frames);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (int start = 0; start < frames;) {
        const int length = integer(host.sampleRate / 50, host.sampleRate / 6);
        const float level = static_cast<float>(uniform(0.02, 0.4));
        for (int n = start; n < std::min(frames, start + length); ++n) {
            s.input.left[n] = level * noise(random);
            s.input.right[n] = level * noise(random);
        }
        start += length + integer(host.sampleRate / 20, host.sampleRate / 4);
    }
    s.input.left[integer(0, frames - 1)] = 0.9f;
    return s;
}

std::string Describe(const RandomSession& s)
{
    std::ostringstream text;
    text << "fs " << s.host.sampleRate << ", blocks of " << s.host.blockSize << ", " << s.input.left.size()
         << " frames, tempo " << s.host.tempos.front();
    if (s.host.tempos.size() > 1)
        text << " then " << s.host.tempos.back() << " from block " << s.host.tempos.size() - 1;
    text << "\n  changes (frame: position = normalized):";
    for (const LiteralModel::HostChange& c : s.host.changes)
        text << " " << c.frame << ":" << c.position << "=" << c.normalized;
    return text.str();
}

Rendered RenderAsHost(const RandomSession& s)
{
    Rendered rendered;
    const int frames = static_cast<int>(s.input.left.size());
    rendered.product = Silence(frames);
    HostedProcessor processor(s.host.sampleRate, s.host.blockSize);
    size_t next = 0;
    int block = 0;
    for (int start = 0; start < frames; start += s.host.blockSize, ++block) {
        const int count = std::min(s.host.blockSize, frames - start);
        vst3test::ParamChanges changes;
        for (; next < s.host.changes.size() && s.host.changes[next].frame < start + count; ++next) {
            const LiteralModel::HostChange& c = s.host.changes[next];
            const auto position = static_cast<Steinberg::Vst::ParamID>(c.position);
            Steinberg::int32 index = 0;
            if (vst3test::ParamQueue* queue = changes.find(position))
                queue->addPoint(c.frame - start, c.normalized, index);
            else
                changes.add(position, {{c.frame - start, c.normalized}});
        }
        const double tempo = s.host.tempos[std::min<size_t>(block, s.host.tempos.size() - 1)];
        processor.Process(s.input, rendered.product, start, count, changes, tempo);
    }
    LiteralModel::RenderAsHost(s.host, s.input.left, s.input.right, rendered.model.left, rendered.model.right);
    return rendered;
}

}  // namespace

TEST(LiteralModel, PlugInMatchesTheModelInRandomSessionsAsAHostDrivesIt)
{
    constexpr unsigned kFirstSeed = 5700;
    constexpr unsigned kSessions = 60;
    for (unsigned seed = kFirstSeed; seed < kFirstSeed + kSessions; ++seed) {
        const RandomSession session = DrawSession(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << Describe(session));
        const Rendered r = RenderAsHost(session);
        const double peak = Peak(r.model);
        ASSERT_TRUE(std::isfinite(Peak(r.product)));
        ASSERT_TRUE(std::isfinite(peak));
        const auto [largest, at] = LargestDifference(r);
        EXPECT_LE(largest, kRelativeTolerance * peak) << "at frame " << at << " of peak " << peak;
    }
}

namespace {

// The swept low-pass computed from its formulas in long double: the LFO's single-position step
// on its table, the logarithmic cutoff law and the trapezoidal state-variable filter, applied
// to a signal, one channel. A third computation beside the plug-in and the model.
struct SweptLowPassReference {
    long double fs, increment, depth, minCutoff, decades, damping;
    int wave;
    long double phase = 0.0L, band = 0.0L, low = 0.0L;

    SweptLowPassReference(int sampleRate, double rateHz, double depthFraction, double cutoff, double q, int waveItem)
        : fs(sampleRate), increment(rateHz * 1024.0L / sampleRate), depth(depthFraction),
          minCutoff(std::max(20.0L, 0.1L * cutoff)), damping(1.0L / q), wave(waveItem)
    {
        const long double maxCutoff = std::min(20000.0L, 10.0L * cutoff);
        decades = -std::log10(minCutoff / maxCutoff);
    }
    // The table point i of the wave of an "LFO Wave" item: TRI, SINE, SAW, SQUARE.
    long double TablePoint(int i) const
    {
        constexpr long double kPiL = 3.141592653589793238462643383279502884L;
        switch (wave) {
        case 0: return i < 256 ? i / 256.0L : (i < 768 ? 1.0L - (i - 256) / 256.0L : (i - 768) / 256.0L - 1.0L);
        case 1: return std::sin(2.0L * kPiL * i / 1024.0L);
        case 2: return i <= 511 ? i / 512.0L : (i - 511) / 512.0L - 1.0L;
        default: return i == 0 ? 0.0L : (i <= 511 ? 1.0L : -1.0L);
        }
    }
    long double Cutoff()
    {
        const int i = static_cast<int>(phase);
        const long double f = phase - i;
        const long double read = (1.0L - f) * TablePoint(i) + f * TablePoint(i >= 1023 ? 0 : i + 1);
        phase += increment;
        while (phase >= 1024.0L)
            phase -= 1024.0L;
        const long double v = (0.5L * read + 0.5L) * depth - 0.5L * depth + 0.5L;
        return minCutoff * std::pow(10.0L, decades * v);
    }
    long double Step(long double u)
    {
        constexpr long double kPiL = 3.141592653589793238462643383279502884L;
        const long double w = Cutoff() * kPiL / fs;
        const long double s1 = std::sin(w), s2 = std::sin(2.0L * w);
        const long double n = 1.0L / (2.0L + damping * s2);
        const long double g0 = s2 * n, g1 = (-2.0L * s1 * s1 - damping * s2) * n, g2 = 2.0L * s1 * s1 * n;
        const long double t0 = u - low;
        const long double t1 = g0 * t0 + g1 * band;
        const long double t2 = g2 * t0 + g0 * band;
        const long double out = low + t2;
        band += 2.0L * t1;
        low += 2.0L * t2;
        return out;
    }
};

}  // namespace

TEST(LiteralModel, SweptResonantLowPassMatchesALongDoubleComputationOfItsFormulas)
{
    // The dry signal alone (Dry / Wet 0) goes through the swept low-pass after the mix, so the
    // output is the filter's response to the input. Sweeps of about 5 Hz with resonances of 4
    // to 4.6 at 22.05 and 44.1 kHz; the last three reach above 0.95 of the Nyquist frequency
    // but stay below it, where the filter is stable and nothing is held.
    struct Case {
        int sampleRate;
        double cutoff, resonance, rate;
        int depth, wave;
    };
    const Case cases[] = {
        {22050, 1000, 4.0f, 5.0, 100, 1}, {22050, 1040, 4.6f, 4.8, 100, 0}, {22050, 300, 4.3f, 5.2, 80, 2},
        {22050, 3000, 4.5f, 5.0, 50, 3},  {44100, 2000, 4.6f, 5.0, 100, 1}, {44100, 1500, 4.2f, 5.1, 100, 0},
        {44100, 5000, 4.0f, 4.9, 60, 2},  {44100, 20000, 4.4f, 5.0, 100, 1}, {22050, 1050, 4.0f, 5.0, 100, 1},
        {22050, 1080, 4.6f, 5.0, 100, 1}, {22050, 1100, 4.3f, 5.0, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampleRate << " Hz, cutoff " << c.cutoff << ", resonance " << c.resonance
                                        << ", wave " << c.wave);
        const LiteralModel::Parameters parameters = {
            {ID::kModPower, 1},  {ID::kModEffect, 0},          {ID::kModMix, 1},           {ID::kWetLevel, 0},
            {ID::kModRate, c.rate}, {ID::kModResonance, c.resonance}, {ID::kModCutoff, c.cutoff},
            {ID::kModDepth, c.depth}, {ID::kLFOWave, c.wave}};
        const StereoBuffer input = TestSignal(c.sampleRate, 17);
        const Rendered r = RenderBoth(parameters, c.sampleRate, 120.0, input);
        SweptLowPassReference reference(c.sampleRate, static_cast<float>(c.rate), c.depth / 100.0, c.cutoff,
                                        0.707 + 3.293 * (static_cast<float>(c.resonance) / 5.0), c.wave);
        std::vector<long double> expected;
        for (float x : input.left)
            expected.push_back(reference.Step(x));
        long double peak = 0.0L, product = 0.0L, model = 0.0L;
        for (size_t n = 0; n < expected.size(); ++n) {
            peak = std::max(peak, std::fabs(expected[n]));
            product = std::max(product, std::fabs(r.product.left[n] - expected[n]));
            model = std::max(model, std::fabs(r.model.left[n] - expected[n]));
        }
        EXPECT_LE(product, 1e-7L * peak);
        EXPECT_LE(model, 1e-7L * peak);
    }
}
