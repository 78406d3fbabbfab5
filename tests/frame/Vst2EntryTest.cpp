// The VST 2.4 side of the built bundle, driven through its exported VSTPluginMain exactly as a
// VST 2.4 host drives it: dispatcher opcodes, parameters, chunks and processReplacing.
#include "frame/BundleModule.h"
#include "sdk/vst2/Vst2Abi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using bundle_test::Module;

// Time info shared with hostCallback, which hands out its address. SetUp resets it for each test,
// and the LFO test rewrites it between blocks.
VstTimeInfo hostTime{};

// Answers the version query with 2400 and the time query with the address of hostTime. Every other
// opcode gets 0.
VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(&hostTime);
    default:
        return 0;
    }
}

// A host that answers 0 to everything, including the version query, so the entry point must refuse
// it.
VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

// One loaded Module is shared by the whole suite. Each test gets its own AEffect instances from
// VSTPluginMain, then drives and closes them.
class Vst2Entry : public ::testing::Test {
protected:
    // The library is loaded once for all tests. SetUp checks that it really loaded and uses
    // dlerror to show the reason if not.
    static void SetUpTestSuite() { module_ = new Module; }
    static void TearDownTestSuite()
    {
        delete module_;
        module_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(module_->loaded()) << dlerror();
        entry_ = module_->symbol<VstPluginMainProc>("VSTPluginMain");
        ASSERT_NE(entry_, nullptr);
        // Resets to a playing 4/4 transport at 120 BPM and 48 kHz, so a test that moved the
        // position or flags does not carry them into the next test.
        hostTime = VstTimeInfo{};
        hostTime.sampleRate = 48000;
        hostTime.tempo = 120;
        hostTime.timeSigNumerator = 4;
        hostTime.timeSigDenominator = 4;
        hostTime.flags = kVstTempoValid | kVstTimeSigValid | kVstTransportPlaying;
    }

    // Creates an instance through the entry point with hostCallback and sends effOpen. A null
    // effect is recorded as a failure but still returned, so the caller's ASSERT stops the test.
    AEffect* open()
    {
        AEffect* effect = entry_(&hostCallback);
        EXPECT_NE(effect, nullptr);
        if (effect)
            call(effect, effOpen);
        return effect;
    }

    // Passes the effect itself as the first dispatcher argument, as the VST 2.4 ABI expects.
    static VstIntPtr call(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f)
    {
        return e->dispatcher(e, opcode, index, value, ptr, opt);
    }

    // The buffer is zero-filled, so an opcode that writes nothing reads back as an empty string
    // rather than garbage.
    static std::string text(AEffect* e, VstInt32 opcode, VstInt32 index = 0)
    {
        char buffer[256] = {};
        call(e, opcode, index, 0, buffer);
        return buffer;
    }

    // Searches parameters by name, so the tests do not depend on parameter order. It returns -1
    // when no parameter has that name, and every caller asserts against that.
    static int indexOf(AEffect* e, const std::string& name)
    {
        for (int i = 0; i < e->numParams; ++i)
            if (text(e, effGetParamName, i) == name)
                return i;
        return -1;
    }

    // Copies the bytes at once, because the pointer belongs to the plug-in. A size of zero or
    // less, or a null pointer, gives an empty vector.
    static std::vector<char> chunk(AEffect* e)
    {
        void* data = nullptr;
        const VstIntPtr size = call(e, effGetChunk, 0, 0, &data);
        if (size <= 0 || !data)
            return {};
        const char* bytes = static_cast<const char*>(data);
        return std::vector<char>(bytes, bytes + size);
    }

    // Sets 48 kHz and a 512-frame block before resuming with effMainsChanged 1. run never hands
    // over more than 512 frames, so no block exceeds this size.
    static void start(AEffect* e)
    {
        call(e, effSetSampleRate, 0, 0, nullptr, 48000.0f);
        call(e, effSetBlockSize, 0, 512);
        call(e, effMainsChanged, 0, 1);
    }

    // Runs `frames` frames of `input` on the left (silence on the right) and returns the left output.
    static std::vector<float> run(AEffect* e, const std::vector<float>& input)
    {
        // The right input is all zeros. The right output is written but dropped, and only the left
        // output is returned.
        std::vector<float> left(input.size()), right(input.size()), silence(input.size(), 0.0f);
        // The input is copied because processReplacing takes non-const float pointers.
        std::vector<float> in = input;
        // Example: 1024 frames run as two blocks of 512, and 50000 frames run as 97 full blocks
        // plus one of 336.
        for (size_t at = 0; at < input.size(); at += 512) {
            const VstInt32 n = static_cast<VstInt32>(std::min<size_t>(512, input.size() - at));
            float* ins[2] = {&in[at], &silence[at]};
            float* outs[2] = {&left[at], &right[at]};
            e->processReplacing(e, ins, outs, n);
        }
        return left;
    }

    // Static, so the loaded library outlives every effect created from it in the suite.
    static Module* module_;
    VstPluginMainProc entry_ = nullptr;
};

Module* Vst2Entry::module_ = nullptr;

// A null callback and a host that answers 0 to audioMasterVersion must both make the entry point
// return null instead of an effect.
TEST_F(Vst2Entry, RefusesHostsThatDoNotAnswerTheVersionQuery)
{
    EXPECT_EQ(entry_(nullptr), nullptr);
    EXPECT_EQ(entry_(&silentHost), nullptr);
}

TEST_F(Vst2Entry, DescribesTheEffect)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->magic, 0x56737450);
    EXPECT_EQ(e->uniqueID, 0x56515A4C); // 'V','Q','Z','L', first character most significant
    EXPECT_EQ((e->uniqueID >> 24) & 0xFF, 'V');
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->numPrograms, 1);
    // 51 host parameters less bypass and the factory-preset list.
    EXPECT_EQ(e->numParams, 49);
    // The mask and the expected value are the same pair, so both flags must be set.
    EXPECT_EQ(e->flags & (effFlagsCanReplacing | effFlagsProgramChunks), effFlagsCanReplacing | effFlagsProgramChunks);
    // Neither synth nor double-replacing is claimed, which fits the 64-bit precision request being
    // refused below while the 32-bit request is accepted.
    EXPECT_EQ(e->flags & (effFlagsIsSynth | effFlagsCanDoubleReplacing), 0);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_EQ(text(e, effGetEffectName), "VantrelDelay");
    EXPECT_EQ(text(e, effGetVendorString), "Thornquiller");
    EXPECT_EQ(call(e, effGetVendorVersion), 0x01010000);
    EXPECT_EQ(call(e, effGetVstVersion), 2400);
    // Known capability strings answer 1 and unknown ones answer 0, so a host can tell support from
    // silence.
    EXPECT_EQ(call(e, effCanDo, 0, 0, const_cast<char*>("receiveVstTimeInfo")), 1);
    EXPECT_EQ(call(e, effCanDo, 0, 0, const_cast<char*>("bypass")), 1);
    EXPECT_EQ(call(e, effCanDo, 0, 0, const_cast<char*>("no such thing")), 0);
    EXPECT_EQ(call(e, effSetProcessPrecision, 0, kVstProcessPrecision64), 0);
    EXPECT_EQ(call(e, effSetProcessPrecision, 0, kVstProcessPrecision32), 1);
    call(e, effClose);
}

TEST_F(Vst2Entry, ParametersAreTheControllersButBypassAndPresets)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < e->numParams; ++i) {
        SCOPED_TRACE(i);
        const std::string name = text(e, effGetParamName, i);
        EXPECT_FALSE(name.empty());
        // Names are allowed up to 32 characters, while labels and displays must fit within
        // kVstMaxParamStrLen.
        EXPECT_LE(name.size(), 32u);
        EXPECT_LE(text(e, effGetParamLabel, i).size(), size_t(kVstMaxParamStrLen));
        EXPECT_LE(text(e, effGetParamDisplay, i).size(), size_t(kVstMaxParamStrLen));
        EXPECT_EQ(call(e, effCanBeAutomated, i), 1);
        EXPECT_NE(name, "Bypass");
        EXPECT_NE(name, "Factory Presets");
    }
    const int delayLeft = indexOf(e, "Delay Left");
    const int syncLeft = indexOf(e, "Sync Left");
    const int outputMode = indexOf(e, "Output Mode");
    ASSERT_GE(delayLeft, 0);
    ASSERT_GE(syncLeft, 0);
    ASSERT_GE(outputMode, 0);

    VstParameterProperties props{};
    // Sync Left must report only the switch flag, and Output Mode only the integer min/max flag
    // with a maximum of 2.
    ASSERT_EQ(call(e, effGetParameterProperties, syncLeft, 0, &props), 1);
    EXPECT_EQ(props.flags, kVstParameterIsSwitch);
    ASSERT_EQ(call(e, effGetParameterProperties, outputMode, 0, &props), 1);
    EXPECT_EQ(props.flags, kVstParameterUsesIntegerMinMax);
    EXPECT_EQ(props.maxInteger, 2);

    // A value set by the host reads back at once and shows as plain text.
    e->setParameter(e, delayLeft, 0.25f);
    // The normalized 0.25 must display as 500. std::stod parses only the leading number, so
    // trailing text in the display would still pass.
    EXPECT_FLOAT_EQ(e->getParameter(e, delayLeft), 0.25f);
    EXPECT_EQ(std::stod(text(e, effGetParamDisplay, delayLeft)), 500.0);
    call(e, effClose);
}

// At load the host reads and shows the value each switch and list runs with.
TEST_F(Vst2Entry, ListsShowTheValueThePlugInStartsWith)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    // Each entry pairs a parameter with its expected normalized start value and display text. A
    // null shown skips the text check for the two multi-entry lists.
    const struct {
        const char* name;
        float value;
        const char* shown;
    } lists[] = {
        {"Power", 1.0f, "ON"},      {"Link Delay", 1.0f, "ON"}, {"Link FB", 1.0f, "ON"},
        {"Mod Power", 0.0f, "OFF"}, {"Sync Left", 0.0f, "OFF"}, {"Sync Right", 0.0f, "OFF"},
        {"LFO Sync", 0.0f, "OFF"},  {"Output Mode", 0.0f, nullptr}, {"Mod Effect", 0.0f, nullptr},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        const int index = indexOf(e, list.name);
        ASSERT_GE(index, 0);
        // Exact comparison is sound here, because every expected value is exactly 0 or 1.
        EXPECT_EQ(e->getParameter(e, index), list.value);
        if (list.shown) {
            EXPECT_EQ(text(e, effGetParamDisplay, index), list.shown);
        }
    }
    call(e, effClose);
}

// A value the host set just before restoring a chunk is overridden by the chunk, also in the
// blocks after it.
TEST_F(Vst2Entry, RestoredChunkWinsOverAnEarlierSetParameter)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    // Processing is started before the chunk is taken, so the restore below happens on an active
    // effect.
    start(e);
    const std::vector<char> original = chunk(e);
    const int feedback = indexOf(e, "FB Left");
    ASSERT_GE(feedback, 0);
    const float before = e->getParameter(e, feedback);
    // 0.9 is set but not yet processed. The chunk restore right after must supersede it.
    e->setParameter(e, feedback, 0.9f);
    ASSERT_EQ(call(e, effSetChunk, 0, static_cast<VstIntPtr>(original.size()), const_cast<char*>(original.data())),
              1);
    // Two 512-frame blocks run after the restore, so a queued 0.9 would have had its chance to
    // reach the processor and the chunk.
    run(e, std::vector<float>(1024, 0.0f));
    EXPECT_FLOAT_EQ(e->getParameter(e, feedback), before);
    EXPECT_EQ(chunk(e), original);
    call(e, effClose);
}

TEST_F(Vst2Entry, ChunkIsTheComponentStateTwiceAndRestores)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    start(e);
    const std::vector<char> original = chunk(e);
    // The chunk is a 16-byte header of two int64 sizes followed by two 166-byte states: 16 + 166 +
    // 166 = 348 bytes.
    ASSERT_EQ(original.size(), 16u + 166u + 166u);
    int64_t sizes[2];
    // The sizes are read in host byte order straight from the first 16 bytes.
    std::memcpy(sizes, original.data(), sizeof(sizes));
    EXPECT_EQ(sizes[0], 166);
    EXPECT_EQ(sizes[1], 166);
    const char version1[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    // The first state starts right after the header with an 8-byte version field, which is
    // compared with version1.
    EXPECT_EQ(std::memcmp(original.data() + 16, version1, 8), 0);

    const int feedback = indexOf(e, "FB Left");
    ASSERT_GE(feedback, 0);
    const float before = e->getParameter(e, feedback);
    e->setParameter(e, feedback, 0.5f);
    // One block lets the new value reach the processor, so the chunk must now differ from the
    // original.
    run(e, std::vector<float>(512, 0.0f));
    EXPECT_NE(chunk(e), original);

    ASSERT_EQ(call(e, effSetChunk, 0, static_cast<VstIntPtr>(original.size()), const_cast<char*>(original.data())),
              1);
    // After the restore, both the bytes and the FB Left value must be back to the original.
    EXPECT_EQ(chunk(e), original);
    EXPECT_FLOAT_EQ(e->getParameter(e, feedback), before);
    call(e, effClose);
}

// Hosts select the current program after restoring a session's chunk. With one program there
// is nothing to switch to: the session's values stay, in the controller and in the blocks.
TEST_F(Vst2Entry, SelectingTheProgramAfterAChunkKeepsTheSessionsValues)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    start(e);
    const int feedback = indexOf(e, "FB Left");
    ASSERT_GE(feedback, 0);
    const float fresh = e->getParameter(e, feedback);
    // Picks a session value well away from the fresh one either way: a fresh value below 0.5 gives
    // 0.8, otherwise 0.2.
    const float session = fresh < 0.5f ? 0.8f : 0.2f;
    e->setParameter(e, feedback, session);
    run(e, std::vector<float>(512, 0.0f));
    const std::vector<char> saved = chunk(e);
    call(e, effClose);

    // A second instance starts from defaults and receives only the saved chunk, as a reloaded
    // session would.
    AEffect* restored = open();
    ASSERT_NE(restored, nullptr);
    start(restored);
    ASSERT_EQ(call(restored, effSetChunk, 0, static_cast<VstIntPtr>(saved.size()), const_cast<char*>(saved.data())),
              1);
    // Value 0 selects the single program and is accepted, and the restored values must survive it.
    EXPECT_EQ(call(restored, effSetProgram, 0, 0), 1);
    run(restored, std::vector<float>(1024, 0.0f));
    EXPECT_NEAR(restored->getParameter(restored, feedback), session, 1e-3);
    EXPECT_EQ(chunk(restored), saved);
    call(restored, effClose);
}

TEST_F(Vst2Entry, RefusesBadInputWithoutHarm)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    start(e);
    const std::vector<char> original = chunk(e);
    ASSERT_FALSE(original.empty());

    // Builds a chunk of exactly length bytes from the front of the original, zero-padded, and
    // overwrites both header sizes when there is room. Example: withSizes(100, 0, 116) agrees with
    // its length (16 + 100 + 0) but cuts the first 166-byte state at 100 bytes.
    auto withSizes = [&](int64_t a, int64_t b, size_t length) {
        std::vector<char> bad(original.begin(), original.begin() + std::min(length, original.size()));
        bad.resize(length, 0);
        if (length >= 16) {
            std::memcpy(bad.data(), &a, 8);
            std::memcpy(bad.data() + 8, &b, 8);
        }
        return bad;
    };
    struct BadChunk {
        const char* what;
        std::vector<char> bytes;
    } badChunks[] = {
        {"empty", {}},
        {"shorter than the header", std::vector<char>(original.begin(), original.begin() + 15)},
        {"sizes beyond the chunk", withSizes(166, 166, 200)},
        {"negative size", withSizes(-1, 0, original.size())},
        {"huge size", withSizes(INT64_MAX, 0, original.size())},
        {"component state cut inside the records", withSizes(100, 0, 116)},
        {"no component state", withSizes(0, 0, 16)},
    };
    for (const BadChunk& bad : badChunks) {
        SCOPED_TRACE(bad.what);
        std::vector<char> bytes = bad.bytes;
        // An empty chunk goes in as a null pointer with size 0. Every bad chunk must be refused
        // with 0.
        EXPECT_EQ(call(e, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.empty() ? nullptr : bytes.data()),
                  0);
    }
    // A positive size with a null pointer is refused as well.
    EXPECT_EQ(call(e, effSetChunk, 0, static_cast<VstIntPtr>(original.size()), nullptr), 0);
    // None of the refused chunks changed the state, so the chunk still equals the original.
    EXPECT_EQ(chunk(e), original);

    // Each call below must return 0. Its pointer is null in every entry, so the null and range
    // checks of each opcode are exercised.
    struct Call {
        const char* what;
        VstInt32 opcode, index;
        void* ptr;
    } refused[] = {
        {"unknown opcode", 9999, 0, nullptr},
        {"negative opcode", -1, 0, nullptr},
        {"name of parameter -1", effGetParamName, -1, nullptr},
        {"name past the last parameter", effGetParamName, e->numParams, nullptr},
        {"display past the last parameter", effGetParamDisplay, 1000, nullptr},
        {"name into null", effGetParamName, 0, nullptr},
        {"properties into null", effGetParameterProperties, 0, nullptr},
        {"properties of parameter -1", effGetParameterProperties, -1, nullptr},
        {"chunk into null", effGetChunk, 0, nullptr},
        {"events from null", effProcessEvents, 0, nullptr},
        {"can-do of null", effCanDo, 0, nullptr},
        {"editor size into null", effEditGetRect, 0, nullptr},
        {"editor into no window", effEditOpen, 0, nullptr},
        {"program name past the last", effGetProgramNameIndexed, 5, nullptr},
        {"effect name into null", effGetEffectName, 0, nullptr},
        {"automation of parameter -1", effCanBeAutomated, -1, nullptr},
    };
    char buffer[256];
    for (const Call& c : refused) {
        SCOPED_TRACE(c.what);
        void* ptr = c.ptr;
        // effGetParamDisplay gets a real buffer, so its out-of-range index alone is what makes it
        // refuse.
        if (!ptr && c.opcode == effGetParamDisplay)
            ptr = buffer;
        EXPECT_EQ(call(e, c.opcode, c.index, 0, ptr), 0);
    }
    // Program index 5 is refused even with a valid buffer, since numPrograms is 1.
    EXPECT_EQ(call(e, effGetProgramNameIndexed, 5, 0, buffer), 0);
    EXPECT_EQ(call(e, effSetProgram, 0, 7), 0);

    // Out-of-range reads return 0. The out-of-range and NaN writes below must be ignored, and the
    // chunk comparison further down shows that they left no trace.
    EXPECT_EQ(e->getParameter(e, -1), 0.0f);
    EXPECT_EQ(e->getParameter(e, e->numParams), 0.0f);
    e->setParameter(e, -1, 0.5f);
    e->setParameter(e, e->numParams, 0.5f);
    e->setParameter(e, 0, std::nanf(""));

    // MIDI with holes in the list, then blocks the host could send by mistake.
    VstMidiEvent note{kVstMidiType, sizeof(VstMidiEvent), 3, 0, 0, 0, {char(0x90), 60, 100, 0}, 0, 0, 0, 0};
    // The note is at deltaFrames 3 and the bend at -5, which is before the block start. The list's
    // middle slot is null, and the call must still report 1.
    VstMidiEvent bend{kVstMidiType, sizeof(VstMidiEvent), -5, 0, 0, 0, {char(0xE0), 0, 64, 0}, 0, 0, 0, 0};
    struct {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[3];
    } events{3, 0, {reinterpret_cast<VstEvent*>(&note), nullptr, reinterpret_cast<VstEvent*>(&bend)}};
    EXPECT_EQ(call(e, effProcessEvents, 0, 0, &events), 1);
    float sample = 0.0f;
    float* one[2] = {&sample, &sample};
    float* holes[2] = {&sample, nullptr};
    // A null output array, a null output channel, null inputs, and zero or negative frame counts
    // must each be survived without changing the state.
    e->processReplacing(e, one, nullptr, 1);
    e->processReplacing(e, one, holes, 1);
    e->processReplacing(e, nullptr, one, 1);
    e->processReplacing(e, one, one, 0);
    e->processReplacing(e, one, one, -3);

    // Still a working effect.
    EXPECT_EQ(chunk(e), original);
    std::vector<float> impulse(1024, 0.0f);
    impulse[0] = 1.0f;
    // After all of that, an impulse still gives the default dry level of 0.7 at frame 0.
    EXPECT_NEAR(run(e, impulse)[0], 0.7f, 1e-3);
    call(e, effClose);
}

TEST_F(Vst2Entry, EchoFollowsTheHostTempo)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    const int syncLeft = indexOf(e, "Sync Left");
    const int syncedValue = indexOf(e, "Delay L Synced");
    ASSERT_GE(syncLeft, 0);
    ASSERT_GE(syncedValue, 0);
    start(e);
    // With sync on, the left delay follows the note value instead of Delay Left.
    e->setParameter(e, syncLeft, 1.0f);
    e->setParameter(e, syncedValue, 12.0f / 29.0f); // entry 12 of the note values is "1/4"
    // One second at 48 kHz is processed, so the new settings take effect before the restart.
    run(e, std::vector<float>(48000, 0.0f));
    // A restart clears the lines, so the echoes below come from the impulse alone.
    call(e, effMainsChanged, 0, 0);
    call(e, effMainsChanged, 0, 1);

    std::vector<float> impulse(50000, 0.0f);
    impulse[0] = 1.0f;
    const std::vector<float> out = run(e, impulse);
    // A quarter note at 120 BPM and 48 kHz is 24000 samples; default mix and feedback give
    // 0.7 dry, 0.7 for the first echo and a quarter of that for the second.
    EXPECT_NEAR(out[0], 0.7f, 1e-3);
    EXPECT_NEAR(out[24000], 0.7f, 1e-3);
    // 0.175 = 0.7 × 0.25, the first echo's level scaled by the default feedback.
    EXPECT_NEAR(out[48000], 0.175f, 1e-3);
    // Nothing may sound between the dry sample and the first echo. A sample above 1e-4 would mean
    // the echo came early or the lines were not cleared.
    for (int i = 1; i < 24000; ++i)
        ASSERT_NEAR(out[i], 0.0f, 1e-4) << "at " << i;
    call(e, effClose);
}

// The host's time info reaches the plug-in as playing and position: a tremolo synced to one
// cycle a beat, on a constant after the mix, gives at each jump the gain its place on the
// timeline calls for, 0.5 + 0.5 cos(2 pi beats) (it starts a quarter cycle in, at its top).
TEST_F(Vst2Entry, LFOsTakeTheirPhaseFromTheHostsPosition)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    const struct {
        const char* name;
        float value;
    } settings[] = {{"Mod Power", 1.0f}, {"Mod Effect", 1.0f},     {"LFO Sync", 1.0f},   {"Mod Synced Rate", 12.0f / 21.0f},
                    {"Mod Depth", 1.0f}, {"LFO Wave", 1.0f / 3.0f}, {"Dry / Wet", 0.0f}, {"Mod Mix", 1.0f}};
    for (const auto& setting : settings) {
        const int index = indexOf(e, setting.name);
        ASSERT_GE(index, 0) << setting.name;
        e->setParameter(e, index, setting.value);
    }
    start(e);
    run(e, std::vector<float>(64, 0.0f));
    // A restart puts the smoothed mix at its new value at once.
    call(e, effMainsChanged, 0, 0);
    call(e, effMainsChanged, 0, 1);
    const double twoPi = 2.0 * 3.14159265358979323846;
    // Example: 10.5 beats gives 0.5 + 0.5 cos(21π) = 0, and 3.25 beats gives 0.5 + 0.5 cos(6.5π) =
    // 0.5. Without a ppq position, a beat is 24000 samples, so 36000 samples is 1.5 beats and a
    // gain of 0. The 2^32 case places the position beyond what 32 bits can hold.
    const struct {
        const char* name;
        double samplePos;
        double ppqPos;  // < 0: no position in quarter notes
        bool playing;
        double gain;
    } cases[] = {
        {"on a beat", 0.0, 0.0, true, 1.0},
        {"between beats", 252000.0, 10.5, true, 0.0},
        {"a quarter beat on", 78000.0, 3.25, true, 0.5},
        {"in samples only, past 2^32", 4294967296.0, -1.0, true, 0.5 + 0.5 * std::cos(twoPi * 4294967296.0 / 24000.0)},
        {"in samples only, a beat and a half", 36000.0, -1.0, true, 0.0},
        // Stopped: the tremolo runs on from a beat and a half and 64 frames, near its bottom.
        {"stopped", 0.0, 0.0, false, 0.5 + 0.5 * std::cos(twoPi * (1.5 + 64.0 / 24000.0))},
    };
    // The cases run in order on one instance. The stopped case depends on the case before it,
    // which left the LFO at 1.5 beats plus that block's 64 frames.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hostTime.samplePos = c.samplePos;
        hostTime.ppqPos = c.ppqPos;
        // kVstPpqPosValid is set only when a ppq position is given, so a negative ppqPos leaves
        // only samplePos to go by.
        hostTime.flags = kVstTempoValid | kVstTimeSigValid | (c.ppqPos >= 0.0 ? kVstPpqPosValid : 0) |
                         (c.playing ? kVstTransportPlaying : 0);
        // Only frame 0 is checked, the sample at the jump itself, before the LFO moves on within
        // the block.
        EXPECT_NEAR(run(e, std::vector<float>(64, 1.0f))[0], c.gain, 1e-3);
    }
    call(e, effClose);
}

TEST_F(Vst2Entry, MidiControllersMoveTheirMappedParameters)
{
    AEffect* e = open();
    ASSERT_NE(e, nullptr);
    start(e);
    const int modWheel = indexOf(e, "MIDI Mod Wheel");
    const int pitchBend = indexOf(e, "PitchBend");
    ASSERT_GE(modWheel, 0);
    ASSERT_GE(pitchBend, 0);
    // Status 0xB3 is a control change on the fourth MIDI channel, controller 1 at value 127. 0xE0
    // with both data bytes 0x7F is pitch bend at its maximum 14-bit value.
    VstMidiEvent wheel{kVstMidiType, sizeof(VstMidiEvent), 0, 0, 0, 0, {char(0xB3), 1, 127, 0}, 0, 0, 0, 0};
    VstMidiEvent bend{kVstMidiType, sizeof(VstMidiEvent), 0, 0, 0, 0, {char(0xE0), 0x7F, 0x7F, 0}, 0, 0, 0, 0};
    struct {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[2];
    } events{2, 0, {reinterpret_cast<VstEvent*>(&wheel), reinterpret_cast<VstEvent*>(&bend)}};
    ASSERT_EQ(call(e, effProcessEvents, 0, 0, &events), 1);
    run(e, std::vector<float>(64, 0.0f));
    // After one block, both mapped parameters must sit at their top normalized value of 1.0.
    EXPECT_FLOAT_EQ(e->getParameter(e, modWheel), 1.0f);
    EXPECT_FLOAT_EQ(e->getParameter(e, pitchBend), 1.0f);
    call(e, effClose);
}

TEST_F(Vst2Entry, InstancesComeAndGoIndependently)
{
    AEffect* first = open();
    ASSERT_NE(first, nullptr);
    call(first, effClose);
    // The factory released by the first instance must be rebuilt, not reused.
    AEffect* a = open();
    AEffect* b = open();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two instances alive at once must be distinct objects, and a value set on one must not show
    // in the other.
    EXPECT_NE(a, b);
    const int delayLeft = indexOf(a, "Delay Left");
    a->setParameter(a, delayLeft, 0.1f);
    EXPECT_NE(b->getParameter(b, delayLeft), 0.1f);
    call(a, effClose);
    // Closing a must leave b fully usable.
    EXPECT_EQ(text(b, effGetEffectName), "VantrelDelay");
    call(b, effClose);
}

} // namespace
