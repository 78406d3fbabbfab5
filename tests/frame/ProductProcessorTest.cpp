// The processor around the product's plug-in: the 51 host parameters and the 166-byte state
// stream, with the expected values taken from the product's parameter table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/StereoDelayTQSock.h"
#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "sdk/vst3/MemoryStream.h"
#include "sdk/vst3/UString.h"

// Defines the factory hook in this test binary so that each call returns a new StereoDelayTQSock,
// which makes it the plug-in behind the Processor these tests check.
CPlugIn* CSockPluginFactory::getSockPlugIn()
{
    return new StereoDelayTQSock();
}

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Sock2VST3;

// Picks how a record's expected values are derived: its default normalization, the decimals shown,
// and its encoding in the state stream (Int as int32, Float as float, Double as a double converted
// from a float, List as a uint32 item index).
enum class Type { Int, Float, Double, List };

// One row of the parameter table, whose position is also the parameter ID. items only matters for
// List rows. voltOctave marks log-scaled rows, normalized as log2(v/min)/log2(max/min), so Mod
// Rate 0.12 in 0.01..15 gives log2(12)/log2(1500), about 0.340.
struct ProductRecord {
    const char* title;
    const char* units;
    Type type;
    double min, max, defaultValue;
    int32 items;  // list records
    bool voltOctave;
};

// The product's parameter table in list order.
const ProductRecord kRecords[36] = {
    {"Delay Left", "Msec", Type::Int, 0, 2000, 1000, 0, false},
    {"FB Left", "%", Type::Float, 0, 120, 25, 0, false},
    {"Dry / Wet", "%", Type::Float, 0, 100, 50, 0, false},
    {"Output Mode", "", Type::List, 0, 2, 0, 3, false},
    {"High Cut", "Hz", Type::Int, 200, 20000, 20000, 0, false},
    {"Low Cut", "Hz", Type::Int, 10, 1000, 10, 0, false},
    {"FB Right", "%", Type::Float, 0, 120, 25, 0, false},
    {"Reverse", "%", Type::Int, 0, 100, 0, 0, false},
    {"Diffusion", "%", Type::Int, 0, 100, 0, 0, false},
    {"Mod Effect", "", Type::List, 0, 5, 0, 6, false},
    {"Mod Rate", "Hz", Type::Double, 0.01, 15, 0.12, 0, true},
    {"Mod Depth", "%", Type::Int, 0, 100, 50, 0, false},
    {"LFO Wave", "", Type::List, 0, 3, 0, 4, false},
    {"Mod Cutoff", "Hz", Type::Int, 20, 20000, 1000, 0, true},
    {"Mod Intensity", "%", Type::Float, 0, 100, 50, 0, false},
    {"Mod Mix", "", Type::List, 0, 1, 0, 2, false},
    {"Mod Resonance", "", Type::Float, 0, 5, 0, 0, false},
    {"Ducking", "%", Type::Int, 0, 100, 0, 0, false},
    {"Overdrive", "", Type::Int, 0, 100, 0, 0, false},
    {"Sync Left", "", Type::List, 0, 1, 0, 2, false},
    {"Delay L Synced", "", Type::Int, 0, 29, 4, 0, false},
    {"MS Width", "%", Type::Int, 0, 200, 100, 0, false},
    {"Mod Synced Rate", "", Type::Int, 0, 21, 5, 0, false},
    {"Gate", "", Type::Int, 0, 10, 0, 0, false},
    {"Delay Right", "mSec", Type::Int, 0, 2000, 1000, 0, false},
    {"Sync Right", "Units", Type::List, 0, 1, 0, 2, false},
    {"Delay R Synced", "Units", Type::Int, 0, 29, 4, 0, false},
    {"LFO Sync", "Units", Type::List, 0, 1, 0, 2, false},
    {"Mod Notch", "Units", Type::Int, 500, 5000, 1000, 0, false},
    {"Input Gain", "Units", Type::Float, -12, 12, 0, 0, false},
    {"Sleep", "dB", Type::Int, -120, -30, -120, 0, false},
    {"Output Gain", "", Type::Float, -12, 12, 0, 0, false},
    {"Link Delay", "", Type::List, 0, 1, 1, 2, false},
    {"Link FB", "", Type::List, 0, 1, 1, 2, false},
    {"Mod Power", "", Type::List, 0, 1, 0, 2, false},
    {"Power", "", Type::List, 0, 1, 1, 2, false},
};

// A host-side parameter that follows the 36 table records. Its ID comes from a HOST_PARAM constant
// rather than from its position.
struct FixedParameter {
    ParamID id;
    const char* title;
    int32 flags;
    double defaultValue;
};

// Order matters: entry k is checked against list index 36 + k, so the 15 entries fill indices
// 36..50.
const FixedParameter kFixed[15] = {
    {HOST_PARAM_JOYSTICK_X, "VectorJoystick X", ParameterInfo::kCanAutomate, 0.5},
    {HOST_PARAM_JOYSTICK_Y, "VectorJoystick Y", ParameterInfo::kCanAutomate, 0.5},
    {HOST_PARAM_BUTTON_1, "B1", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_BUTTON_2, "B2", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_BUTTON_3, "B3", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_BYPASS, "Bypass", ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 0},
    {HOST_PARAM_PITCH_BEND, "PitchBend", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_VOLUME, "MIDI Vol", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_PAN, "MIDI Pan", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_MOD_WHEEL, "MIDI Mod Wheel", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_EXPRESSION, "MIDI Expression", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_CHANNEL_PRESSURE, "MIDI Channel Pressure", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_SUSTAIN_PEDAL, "MIDI Sustain Pedal", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_ALL_NOTES_OFF, "All Notes Off", ParameterInfo::kCanAutomate, 0},
    {HOST_PARAM_FACTORY_PRESETS, "Factory Presets", ParameterInfo::kIsList | ParameterInfo::kIsProgramChange, 0},
};

// Each test gets a fresh Processor initialized with no host context. TearDown calls terminate and
// then release, and never deletes the object directly.
class ProductProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        processor = new Processor();
        ASSERT_EQ(processor->initialize(nullptr), kResultOk);
    }
    void TearDown() override
    {
        processor->terminate();
        processor->release();
    }
    // Serializes the current state into a memory stream and returns its bytes. EXPECT rather than
    // ASSERT lets a failed getState still return bytes for the caller's comparison.
    std::vector<uint8> saved()
    {
        MemoryStream stream;
        EXPECT_EQ(processor->getState(&stream), kResultOk);
        return stream.data();
    }
    Processor* processor = nullptr;
};

// 36 table records plus 15 fixed host parameters give the 51 that are published.
TEST_F(ProductProcessorTest, PublishesFiftyOneParameters)
{
    ASSERT_EQ(processor->getParameterCount(), 51);
    for (int32 index = 0; index < 36; ++index) {
        const ProductRecord& r = kRecords[index];
        SCOPED_TRACE(r.title);
        ParameterInfo info{};
        ASSERT_EQ(processor->getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(info.id, ParamID(index));
        EXPECT_EQ(utf16ToUtf8(info.title), r.title);
        // List records publish no units, even where the table gives some, such as "Units" for Sync
        // Right.
        EXPECT_EQ(utf16ToUtf8(info.units), r.type == Type::List ? "" : r.units);
        EXPECT_EQ(info.unitId, 0);
        if (r.type == Type::List) {
            // A list of n items has n - 1 steps, so Mod Effect with 6 items has 5. Its default
            // normalizes to index/(n - 1), so Link Delay's item 1 of 2 maps to 1.0.
            EXPECT_EQ(info.stepCount, r.items - 1);
            EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList);
            EXPECT_EQ(info.defaultNormalizedValue, r.defaultValue / (r.items - 1));
            continue;
        }
        EXPECT_EQ(info.stepCount, 0);
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
        // Linear records give, for example, Delay Left 1000 in 0..2000 → 0.5. Log records give Mod
        // Cutoff 1000 in 20..20000 → log2(50)/log2(1000), about 0.566, checked with the looser
        // 1e-3 tolerance.
        const double expected = r.voltOctave ? std::log2(r.defaultValue / r.min) / std::log2(r.max / r.min)
                                             : (r.defaultValue - r.min) / (r.max - r.min);
        EXPECT_NEAR(info.defaultNormalizedValue, expected, r.voltOctave ? 1e-3 : 1e-6);
        // Two decimals for float and double records, none for int records.
        String128 text{};
        processor->getParamStringByValue(info.id, info.defaultNormalizedValue, text);
        const std::string shown = utf16ToUtf8(text);
        // Counts the digits after the dot: "1000" has none and "25.00" has two. Text without a dot
        // counts as zero.
        const size_t dot = shown.find('.');
        EXPECT_EQ(dot == std::string::npos ? 0 : shown.size() - dot - 1, r.type == Type::Int ? 0u : 2u) << shown;
    }
    for (int32 k = 0; k < 15; ++k) {
        const FixedParameter& f = kFixed[k];
        SCOPED_TRACE(f.title);
        ParameterInfo info{};
        // The fixed parameters are published after the table records, at indices 36..50.
        ASSERT_EQ(processor->getParameterInfo(36 + k, info), kResultOk);
        EXPECT_EQ(info.id, f.id);
        EXPECT_EQ(utf16ToUtf8(info.title), f.title);
        EXPECT_EQ(info.flags, f.flags);
        EXPECT_EQ(info.defaultNormalizedValue, f.defaultValue);
        EXPECT_EQ(info.unitId, 0);
    }
    String128 text{};
    // ID 19 is Sync Left, a two-item list, so normalized 1.0 selects its second item.
    processor->getParamStringByValue(19, 1.0, text);
    EXPECT_EQ(utf16ToUtf8(text), "ON");
    processor->getParamStringByValue(HOST_PARAM_FACTORY_PRESETS, 0.0, text);
    EXPECT_EQ(utf16ToUtf8(text), "Factory Preset");
    EXPECT_EQ(processor->getUnitCount(), 2);
}

// At load, what the host shows and resets to is what the plug-in runs with: the host's value
// maps back to the plug-in's value, and the text shows it (a list's item, or the number).
TEST_F(ProductProcessorTest, HostValuesAndTextsMatchThePlugInAtLoad)
{
    // Reads values straight from the wrapped plug-in, so the host's view can be compared with what
    // the engine actually runs with.
    CPlugIn* plugIn = processor->getPlugIn();
    for (int32 index = 0; index < 36; ++index) {
        const ProductRecord& r = kRecords[index];
        SCOPED_TRACE(r.title);
        ParameterInfo info{};
        ASSERT_EQ(processor->getParameterInfo(index, info), kResultOk);
        const ParamValue current = processor->getParamNormalized(info.id);
        // Exact equality: at load, the processor's current normalized value is the published
        // default itself.
        EXPECT_EQ(info.defaultNormalizedValue, current);
        const double running = plugIn->getParameterValue(uint32(index));
        // Compared as float, so Mod Rate expects float(0.12) rather than the double 0.12.
        EXPECT_EQ(running, float(r.defaultValue));
        String128 text{};
        ASSERT_EQ(processor->getParamStringByValue(info.id, current, text), kResultOk);
        const std::string shown = utf16ToUtf8(text);
        if (r.type == Type::List) {
            // For a list, the plain value is the item index. getEnumString picks that item from
            // the record's listItems and returns a new[] array, which is freed below with
            // delete[].
            EXPECT_EQ(processor->normalizedParamToPlain(info.id, current), running);
            char* item = Processor::getEnumString(plugIn->m_controlTable[index]->listItems, int(running));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(shown, item);
            delete[] item;
        } else {
            // Tolerance scales with the range: Delay Left gets 2000 × 1e-6 = 0.002. The text check
            // allows at least 0.005 because two shown decimals round by up to half a hundredth.
            const double tolerance = (r.max - r.min) * (r.voltOctave ? 1e-3 : 1e-6);
            EXPECT_NEAR(processor->normalizedParamToPlain(info.id, current), running, tolerance);
            EXPECT_NEAR(std::stod(shown), running, std::max(tolerance, 0.005)) << shown;
        }
    }
    // These three lists default to item 1, which shows as "ON".
    for (const ParamID id : {ParamID(35), ParamID(32), ParamID(33)}) {  // Power, Link Delay, Link FB
        String128 text{};
        processor->getParamStringByValue(id, processor->getParamNormalized(id), text);
        EXPECT_EQ(utf16ToUtf8(text), "ON") << id;
    }
}

// Expected layout: a uint64 version of 1, the 36 records in table order, an int16, then two
// floats. With 34 four-byte records and one eight-byte Double record, that is 8 + 34×4 + 8 + 2 + 4
// + 4 = 166 bytes.
TEST_F(ProductProcessorTest, DefaultStateIs166BytesOfTheTablesDefaults)
{
    std::vector<uint8> expected;
    // Appends each value's raw in-memory bytes back to back, with no padding between values.
    auto put = [&expected](const auto& value) {
        const auto* raw = reinterpret_cast<const uint8*>(&value);
        expected.insert(expected.end(), raw, raw + sizeof(value));
    };
    put(uint64(1));
    for (const ProductRecord& r : kRecords) {
        switch (r.type) {
        case Type::Int: put(int32(r.defaultValue)); break;
        case Type::Float: put(float(r.defaultValue)); break;
        // Mod Rate's 0.12 goes through float first, so the stream holds double(float(0.12)) and
        // not the exact double.
        case Type::Double: put(double(float(r.defaultValue))); break;  // saved through a float
        case Type::List: put(uint32(r.defaultValue)); break;
        }
    }
    // The int16 is the bypass flag, here 0 (off), as the round-trip test sets it to 1 for on. Two
    // zero floats complete the fixed tail.
    put(int16(0));
    put(0.0f);
    put(0.0f);
    ASSERT_EQ(expected.size(), 166u);
    EXPECT_EQ(saved(), expected);
}

// Builds a full non-default stream, loads it, and expects getState to write the exact same bytes
// back.
TEST_F(ProductProcessorTest, StateRoundTripsThroughAnotherInstance)
{
    // Every value moved off its default, bypass on.
    std::vector<uint8> state;
    auto put = [&state](const auto& value) {
        const auto* raw = reinterpret_cast<const uint8*>(&value);
        state.insert(state.end(), raw, raw + sizeof(value));
    };
    put(uint64(1));
    for (const ProductRecord& r : kRecords) {
        switch (r.type) {
        // Int records take the truncated midpoint (Sleep: (-120 + -30)/2 = -75). Float records
        // take min + 1.5 (Input Gain -10.5). Lists take their last item. Every one of these stays
        // inside its range.
        case Type::Int: put(int32((r.min + r.max) / 2)); break;
        case Type::Float: put(float(r.min + 1.5)); break;
        case Type::Double: put(double(float(5.5))); break;
        case Type::List: put(uint32(r.max)); break;
        }
    }
    // Bypass on, in the int16 after the records.
    put(int16(1));
    put(0.0f);
    put(0.0f);
    MemoryStream in(state.data(), int32(state.size()));
    ASSERT_EQ(processor->setState(&in), kResultOk);
    EXPECT_EQ(saved(), state);

    // 100 bytes ends partway through the records, so setState must report kResultFalse.
    std::vector<uint8> cut(state.begin(), state.begin() + 100);
    MemoryStream truncated(cut.data(), int32(cut.size()));
    EXPECT_EQ(processor->setState(&truncated), kResultFalse);
}

// A stream from a later version of the plug-in (version above 1, same layout) restores like
// version 1, and what it restores is what the plug-in then plays: its 250 ms echo.
TEST_F(ProductProcessorTest, LaterStreamVersionsRestoreAndChangeTheSound)
{
    // Offset 8 is Delay Left's int32, right after the 8-byte version, and offset 12 is FB Left's
    // float. Zero feedback leaves exactly one echo to detect.
    std::vector<uint8> defaults = saved();
    ASSERT_EQ(defaults.size(), 166u);
    const int32 delayLeft = 250;  // first record, right after the version
    const float feedbackLeft = 0.0f;
    std::memcpy(defaults.data() + 8, &delayLeft, 4);
    std::memcpy(defaults.data() + 12, &feedbackLeft, 4);
    // Versions 1, 2 and the largest uint64 are all accepted with the same layout.
    for (const uint64 version : {uint64(1), uint64(2), uint64(0xFFFFFFFFFFFFFFFFull)}) {
        SCOPED_TRACE(version);
        std::vector<uint8> state = defaults;
        std::memcpy(state.data(), &version, 8);
        Processor* fresh = new Processor();
        ASSERT_EQ(fresh->initialize(nullptr), kResultOk);
        MemoryStream in(state.data(), int32(state.size()));
        ASSERT_EQ(fresh->setState(&in), kResultOk);
        MemoryStream out;
        EXPECT_EQ(fresh->getState(&out), kResultOk);
        // getState always writes version 1, so each restored stream saves back as the edited
        // defaults.
        EXPECT_EQ(out.data(), defaults);  // written back as version 1

        // At 48 kHz, 250 ms is 12000 samples. Thirty 512-sample blocks cover 15360 samples, enough
        // to reach the echo, which falls in block 23 at offset 224.
        ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
        ASSERT_EQ(fresh->setupProcessing(setup), kResultOk);
        ASSERT_EQ(fresh->setActive(true), kResultOk);
        std::vector<float> left(512), right(512), outLeft(512), outRight(512);
        float* ins[2] = {left.data(), right.data()};
        float* outs[2] = {outLeft.data(), outRight.data()};
        // Two channels, no silence flags, and the 32-bit channel pointers.
        AudioBusBuffers inputs{2, 0, {ins}};
        AudioBusBuffers outputs{2, 0, {outs}};
        ProcessData data;
        data.numSamples = 512;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;
        // Collects absolute sample positions where the left output exceeds 0.3. The impulse is fed
        // only on the left, at sample 0 of block 0.
        std::vector<int> loud;
        for (int block = 0; block < 30; ++block) {
            std::fill(left.begin(), left.end(), 0.0f);
            if (block == 0)
                left[0] = 1.0f;
            ASSERT_EQ(fresh->process(data), kResultOk);
            for (int i = 0; i < 512; ++i)
                if (std::fabs(outLeft[i]) > 0.3f)
                    loud.push_back(block * 512 + i);
        }
        EXPECT_EQ(loud, (std::vector<int>{0, 12000}));  // the dry impulse and one echo at 250 ms
        fresh->setActive(false);
        fresh->terminate();
        fresh->release();
    }
}

TEST_F(ProductProcessorTest, ProcessesAStereoBlock)
{
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(processor->setActive(true), kResultOk);
    // 24000 samples is 500 ms at 48 kHz.
    EXPECT_EQ(processor->getTailSamples(), 24000u);
    // A unit impulse on both channels. The check below only requires every output sample to be
    // finite.
    std::vector<float> left(512, 0.0f), right(512, 0.0f), outLeft(512, 1.0f), outRight(512, 1.0f);
    left[0] = right[0] = 1.0f;
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    AudioBusBuffers inputs{2, 0, {in}};
    AudioBusBuffers outputs{2, 0, {out}};
    ProcessData data;
    data.numSamples = 512;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inputs;
    data.outputs = &outputs;
    EXPECT_EQ(processor->process(data), kResultOk);
    for (int i = 0; i < 512; ++i)
        ASSERT_TRUE(std::isfinite(outLeft[i]) && std::isfinite(outRight[i])) << i;
    processor->setActive(false);
}

} // namespace
