// The component state stream, the controller's reading of it, factory-preset recall and the
// hand-over of main-thread values while blocks run.
#include "tests/frame/Vst3ProcessorFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace vst3test {
namespace {

using namespace Steinberg::Vst::Sock2VST3;

// Little-endian bytes built field by field, independently of the processor's writer.
struct Bytes {
    // Appends the raw bytes of one value and returns the builder so calls chain; any trivially
    // copyable type works, and its size alone sets how many bytes are added.
    template <class T>
    Bytes& put(T value)
    {
        // Copying through a byte buffer with memcpy keeps the value's exact bits, including a
        // NaN's sign bit, which the clamping test relies on.
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.insert(data.end(), raw, raw + sizeof(T));
        return *this;
    }
    // The test plug-in's records in list order (the meter has no value).
    Bytes& records(int32 i, float f, double d, uint32 list, uint32 sw, float rate, float logGain, int32 hidden,
                   float smooth)
    {
        // The nine records are 4+4+8+4+4+4+4+4+4 = 40 bytes. After the 8-byte version they end at
        // offset 48, which is where the bypass field starts.
        return put(i).put(f).put(d).put(list).put(sw).put(rate).put(logGain).put(hidden).put(smooth);
    }
    // The bytes collected so far. Tests read this member from the temporary builder to get the
    // finished stream.
    std::vector<uint8> data;
};

// Saves the processor's state into a fresh memory stream and returns what was written. A failing
// getState is recorded with EXPECT, so the calling test goes on and its byte comparison shows the
// difference.
std::vector<uint8> saved(Processor& processor)
{
    Stream stream;
    EXPECT_EQ(processor.getState(&stream), kResultOk);
    return stream.data();
}

// Feeds the bytes to setState from a stream positioned at its start and passes the result back, so
// callers can check partial or failed reads.
tresult restore(Processor& processor, const std::vector<uint8>& bytes)
{
    Stream stream(bytes.data(), int32(bytes.size()));
    return processor.setState(&stream);
}

// Checks the exact save layout: version 1, the records at their defaults, bypass 0, then joystick
// X and Y.
TEST_F(ProcessorTest, StateHoldsEveryValueByDataTypeThenBypassAndJoystick)
{
    make();
    // Sets joystick X away from zero so the saved X field is told apart from Y.
    plugIn->setVectorJSXValue(0.5f, false);
    const std::vector<uint8> expected = Bytes()
                                            .put(uint64(1))
                                            .records(1000, 0.0f, double(0.12f), 0, 0, 1000.0f, 20.0f, 7, 50.0f)
                                            .put(int16(0))
                                            .put(0.5f)
                                            .put(0.0f)
                                            .data;
    EXPECT_EQ(saved(*processor), expected);
    // 8 version + 40 records + 2 bypass + 4 + 4 joystick = 58 bytes.
    EXPECT_EQ(expected.size(), 58u);
}

TEST_F(ProcessorTest, RestoredStateReachesThePlugInAndReadsBackTheSame)
{
    make();
    const std::vector<uint8> state = Bytes()
                                         .put(uint64(1))
                                         .records(1234, -3.5f, 0.75, 2, 1, 440.0f, 300.0f, 9, 12.5f)
                                         .put(int16(1))
                                         .put(-0.25f)
                                         .put(0.75f)
                                         .data;
    // ASSERT, because every later check reads values that only a successful restore sets.
    ASSERT_EQ(restore(*processor, state), kResultOk);
    EXPECT_EQ(plugIn->m_int, 1234);
    EXPECT_EQ(plugIn->m_float, -3.5f);
    EXPECT_EQ(plugIn->m_double, 0.75);
    EXPECT_EQ(plugIn->m_list, 2u);
    EXPECT_EQ(plugIn->m_switch, 1u);
    EXPECT_EQ(plugIn->m_hidden, 9);
    // Smoothed, but no audio runs to glide with: the value is taken at once.
    EXPECT_EQ(plugIn->m_smooth, 12.5f);
    // The target matches the value, so a later block has nothing to glide towards.
    EXPECT_EQ(plugIn->m_controlTable[kSmooth]->smoothingTarget, 12.5f);
    float x = 0, y = 0;
    plugIn->getVectorJSValues(x, y);
    EXPECT_EQ(x, -0.25f);
    EXPECT_EQ(y, 0.75f);
    // The save reproduces the input byte for byte. That also covers the Rate and LogGain records,
    // which are not checked one by one.
    EXPECT_EQ(saved(*processor), state);
}

// A project restore may come before the set-up, between it and activation, or while the
// processor is switched off: each time the restored values must survive the activation (which
// prepares the smoothers again) and be what the next save writes.
TEST_F(ProcessorTest, RestoredSmoothedValueSurvivesActivationAndTheNextSave)
{
    const std::vector<uint8> state = Bytes()
                                         .put(uint64(1))
                                         .records(1234, -3.5f, 0.75, 2, 1, 440.0f, 300.0f, 9, 12.5f)
                                         .put(int16(0))
                                         .put(0.0f)
                                         .put(0.0f)
                                         .data;
    // Three moments relative to setupProcessing and setActive at which the restore is made.
    enum When { BeforeSetUp, BetweenSetUpAndActivation, WhileSwitchedOff };
    for (const When when : {BeforeSetUp, BetweenSetUpAndActivation, WhileSwitchedOff}) {
        // Prints 0, 1 or 2 on failure, so it is clear which moment failed.
        SCOPED_TRACE(int(when));
        // Each pass builds a new processor, so no state carries over between passes.
        make();
        ProcessSetup setup{kRealtime, kSample32, 256, 48000.0};
        // The switched-off case has to go through a full activation first, then turn it off again.
        if (when == WhileSwitchedOff) {
            activate();
            ASSERT_EQ(processor->setActive(false), kResultOk);
        } else if (when == BetweenSetUpAndActivation) {
            ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        }
        ASSERT_EQ(restore(*processor, state), kResultOk);
        // Before activation the save already reports the restored bytes.
        EXPECT_EQ(saved(*processor), state);
        // Every case ends with the same set-up and activation, so the only thing that differs is
        // where the restore came.
        ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
        ASSERT_EQ(processor->setActive(true), kResultOk);
        EXPECT_EQ(plugIn->m_smooth, 12.5f);
        AudioBlock block(64);
        // One block runs with the restored value in place. It must still be 12.5 afterwards, so
        // activation left the smoother at its target.
        processor->process(block.data);
        EXPECT_EQ(plugIn->m_smooth, 12.5f);
        EXPECT_EQ(saved(*processor), state);
        // The processor is torn down by hand because the next pass makes another one. The pointer
        // is cleared once it has been released.
        processor->setActive(false);
        processor->terminate();
        processor->release();
        processor = nullptr;
    }
}

TEST_F(ProcessorTest, StreamsThatEndEarlyOrComeFromElsewhere)
{
    const std::vector<uint8> full = Bytes()
                                        .put(uint64(1))
                                        .records(1234, -3.5f, 0.75, 2, 1, 440.0f, 300.0f, 9, 12.5f)
                                        .put(int16(1))
                                        .put(-0.25f)
                                        .put(0.75f)
                                        .data;
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
        tresult result;
        int intValue;
        double doubleValue;
        float joystickX;
    };
    // Version 0 carries no joystick fields, so the read stops after bypass, succeeds, and leaves
    // joystick X at the 0.5 set beforehand.
    std::vector<uint8> versionZero = Bytes()
                                         .put(uint64(0))
                                         .records(1234, -3.5f, 0.75, 2, 1, 440.0f, 300.0f, 9, 12.5f)
                                         .put(int16(1))
                                         .data;
    // 8 version + 4 Int + 4 Float + 3 of the Double's 8 bytes = 19 bytes.
    std::vector<uint8> cutInRecords(full.begin(), full.begin() + 8 + 4 + 4 + 3);
    // 56 bytes: joystick X is read in full and applied, but only 2 of Y's 4 bytes are there, so
    // the read reports kResultFalse.
    std::vector<uint8> cutInJoystick(full.begin(), full.end() - 2);
    const Case cases[] = {
        {"version 0 ends after bypass", versionZero, kResultOk, 1234, 0.75, 0.5f},
        {"cut inside the third record: the first two stay", cutInRecords, kResultFalse, 1234, 0.12, 0.5f},
        {"cut inside joystick Y", cutInJoystick, kResultFalse, 1234, 0.75, -0.25f},
        {"empty stream", {}, kResultFalse, 1000, 0.12, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        // Setting X to 0.5 before each restore shows whether a case reached the joystick fields or
        // not.
        plugIn->setVectorJSXValue(0.5f, false);
        EXPECT_EQ(restore(*processor, c.bytes), c.result);
        EXPECT_EQ(plugIn->m_int, c.intValue);
        EXPECT_EQ(plugIn->m_double, c.doubleValue);
        float x = 0, y = 0;
        plugIn->getVectorJSValues(x, y);
        EXPECT_EQ(x, c.joystickX);
        // Torn down per case so that each case starts from the defaults.
        TearDown();
        processor = nullptr;
    }
}

// Each out-of-range value ends at the nearer end of its record's range. A NaN of either sign ends
// at the low end: Float at -12, joystick Y at -1.
TEST_F(ProcessorTest, ValuesOutsideTheRecordsRangeAreHeldToIt)
{
    make();
    // The stream negates this value to get a NaN with its sign bit set.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<uint8> state = Bytes()
                                         .put(uint64(1))
                                         .records(-99999, nan, 1e300, 4000000000u, 7, 1e9f, -5.0f, 11, 1e30f)
                                         .put(int16(-3))
                                         .put(9.0f)
                                         .put(-nan)
                                         .data;
    ASSERT_EQ(restore(*processor, state), kResultOk);
    // -99999 is below Int's minimum of 0. Likewise 1e300 becomes Double's 1.0, 4000000000 becomes
    // List's 2, and switch 7 becomes 1.
    EXPECT_EQ(plugIn->m_int, 0);
    EXPECT_EQ(plugIn->m_float, -12.0f);
    EXPECT_EQ(plugIn->m_double, 1.0);
    EXPECT_EQ(plugIn->m_list, 2u);
    EXPECT_EQ(plugIn->m_switch, 1u);
    EXPECT_EQ(plugIn->m_rate, 20000.0f);
    EXPECT_EQ(plugIn->m_logGain, 20.0f);
    EXPECT_EQ(plugIn->m_hidden, 10);
    float x = 0, y = 0;
    plugIn->getVectorJSValues(x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, -1.0f);
    // And the controller side reads the same stream into 0..1.
    Stream stream(state.data(), int32(state.size()));
    // The same processor also answers as the controller, so the same bytes are read again through
    // setComponentState.
    ASSERT_EQ(processor->setComponentState(&stream), kResultOk);
    EXPECT_EQ(processor->getParamNormalized(kFloat), 0.0);
    EXPECT_EQ(processor->getParamNormalized(kDouble), 1.0);
    EXPECT_EQ(processor->getParamNormalized(kSwitch), 1.0);
    // Bypass was stored as int16 -3, and it reads as on.
    EXPECT_EQ(processor->getParamNormalized(HOST_PARAM_BYPASS), 1.0);
}

// A stream that takes only so many bytes, as a full disk would.
class LimitedStream : public Stream {
public:
    // Takes at most limit bytes in total over all writes.
    explicit LimitedStream(int32 limit) : limit_(limit) {}
    tresult write(void* buffer, int32 numBytes, int32* written) override
    {
        // Room is the limit minus what has already been written. For example, with a limit of 7,
        // the 8-byte version write gets room 7 and comes out one byte short.
        const int32 room = limit_ - int32(data().size());
        // A write is shortened to the room left and never refused. So getState has to notice the
        // short count that comes back.
        return Stream::write(buffer, numBytes < room ? numBytes : room, written);
    }

private:
    int32 limit_;
};

TEST_F(ProcessorTest, SaveFailsAtTheFirstWriteThatDoesNotFit)
{
    make();
    // 0 fails before the version, 7 inside the version, 30 inside the Switch record (bytes
    // 28..32), and 57 one byte short of joystick Y.
    for (int32 limit : {0, 7, 30, 57}) {
        LimitedStream stream(limit);
        EXPECT_EQ(processor->getState(&stream), kResultFalse) << limit;
    }
    // 58 bytes is exactly the full save, so it fits.
    LimitedStream exact(58);
    EXPECT_EQ(processor->getState(&exact), kResultOk);
    // A null stream is rejected by every entry point rather than read or written.
    EXPECT_EQ(processor->getState(nullptr), kResultFalse);
    EXPECT_EQ(processor->setState(nullptr), kResultFalse);
    EXPECT_EQ(processor->setComponentState(nullptr), kResultFalse);
}

TEST_F(ProcessorTest, StateIsReadFromTheStreamsCurrentPosition)
{
    make();
    // The arguments convert to the parameter types of records, so each field keeps its width even
    // when written as integer literals.
    const std::vector<uint8> state =
        Bytes().put(uint64(1)).records(321, 1, 0, 0, 0, 20, 20, 0, 0).put(int16(0)).put(0.0f).put(0.0f).data;
    // 16 filler bytes come before the 58-byte state. The read must begin where the stream was
    // seeked to, not at byte 0.
    std::vector<uint8> container(16 + state.size(), 0xAB);
    std::memcpy(container.data() + 16, state.data(), state.size());
    Stream stream(container.data(), int32(container.size()));
    stream.seek(16, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(processor->setState(&stream), kResultOk);
    EXPECT_EQ(plugIn->m_int, 321);
}

TEST_F(ProcessorTest, ComponentStateSetsTheHostSideAndAsksForDependentChanges)
{
    make();
    processor->setComponentHandler(&handler);
    const std::vector<uint8> state = Bytes()
                                         .put(uint64(1))
                                         .records(500, 6.0f, 0.25, 2, 1, 1000.0f, 20.0f, 3, 25.0f)
                                         .put(int16(1))
                                         .put(0.5f)
                                         .put(-1.0f)
                                         .data;
    Stream stream(state.data(), int32(state.size()));
    // Normalised values: Float 6 in -12..12 gives (6+12)/24 = 0.75, and List 2 of 0..2 gives 1.0.
    ASSERT_EQ(processor->setComponentState(&stream), kResultOk);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kFloat), 0.75);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kDouble), 0.25);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kList), 1.0);
    // Rate 1000 on a log scale over 20..20000 gives log2(1000/20) / log2(20000/20).
    EXPECT_NEAR(processor->getParamNormalized(kRate), std::log2(50.0) / std::log2(1000.0), 2e-3);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(HOST_PARAM_BYPASS), 1.0);
    // Joystick X 0.5 in -1..1 gives 0.75, and Y -1 gives 0.
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(HOST_PARAM_JOYSTICK_X), 0.75);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(HOST_PARAM_JOYSTICK_Y), 0.0);
    // List at PINGPONG asks for Int = 1500 (the plug-in's dependent change).
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kInt), 0.75);
    EXPECT_EQ(handler.calls, std::vector<std::string>{"perform 0 0.750000"});
    EXPECT_EQ(plugIn->m_int, 1000);  // the controller side leaves the plug-in alone

    // 20 bytes ends inside the Double record, which spans 16..24.
    std::vector<uint8> cut(state.begin(), state.begin() + 20);
    Stream truncated(cut.data(), int32(cut.size()));
    EXPECT_EQ(processor->setComponentState(&truncated), kResultFalse);
}

TEST_F(ProcessorTest, FactoryPresetRecallSetsPlugInHostAndEditor)
{
    make();
    processor->setComponentHandler(&handler);
    // The processor applies the recall at once, since no blocks are running.
    ASSERT_EQ(processor->setParamNormalized(HOST_PARAM_FACTORY_PRESETS, 0.9), kResultOk);
    // Slot 0 presets: Int 500, Float 6, Double 0.25, List 1, Switch 1, Rate 1000, LogGain 20.
    EXPECT_EQ(plugIn->m_int, 500);
    EXPECT_EQ(plugIn->m_float, 6.0f);
    EXPECT_EQ(plugIn->m_double, 0.25);
    EXPECT_EQ(plugIn->m_list, 1u);
    EXPECT_NEAR(plugIn->m_rate, 1000.0f, 1e-3f);
    // Int 500 over 0..2000 gives 0.25, and LogGain 20 sits at its minimum, 0.
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kInt), 0.25);
    EXPECT_NEAR(processor->getParamNormalized(kRate), std::log2(50.0) / std::log2(1000.0), 2e-3);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kLogGain), 0.0);
    // Joystick presets (0.5, -0.5) turned by 45 degrees.
    const double a = ((0.5 + 0.5) / 1.41421356) / 1.414;
    EXPECT_NEAR(processor->getParamNormalized(HOST_PARAM_JOYSTICK_X), a * 0.5 + 0.5, 1e-6);
    EXPECT_NEAR(processor->getParamNormalized(HOST_PARAM_JOYSTICK_Y), 0.5, 1e-6);
    EXPECT_EQ(handler.calls.front(), "restart 4");
    // The editor hears the preset parameter first, then every record.
    ASSERT_GE(plugIn->guiMessages.size(), 2u);
    EXPECT_EQ(plugIn->guiMessages[0], "13 1886548852 0.9000");
    // Record 0 is sent with 0.25, the same as Int 500 normalised above.
    EXPECT_EQ(plugIn->guiMessages[1], "13 0 0.2500");

    // With no handler attached the recall still applies. Int is zeroed first so the restored 500
    // can be seen.
    processor->setComponentHandler(nullptr);
    plugIn->m_int = 0;
    EXPECT_EQ(processor->setParamNormalized(HOST_PARAM_FACTORY_PRESETS, 0.0), kResultOk);
    EXPECT_EQ(plugIn->m_int, 500);
}

TEST_F(ProcessorTest, PresetListPositionRecallsTheSlotOfThatName)
{
    // Only slots 0 and 2 are named, so the preset list has two positions.
    config.presetNames = {{0, "First"}, {2, "Third"}};
    make();
    // 1.0 picks the last of the two positions, which is slot 2, "Third".
    processor->setParamNormalized(HOST_PARAM_FACTORY_PRESETS, 1.0);  // second listed name
    EXPECT_EQ(plugIn->m_int, 0);       // slot 2 holds each record's minimum
    EXPECT_EQ(plugIn->m_float, -12.0f);
    String128 name{};
    // Position 1 is read back as the name of slot 2.
    ASSERT_EQ(processor->getProgramName(HOST_PARAM_FACTORY_PRESETS, 1, name), kResultOk);
    EXPECT_EQ(utf16ToUtf8(name), "Third");
}

// While blocks run, main-thread values wait for the next block; a save in between reports
// them already.
TEST_F(ProcessorTest, ValuesFromTheMainThreadArriveWithTheNextBlock)
{
    make();
    // Once activated, a restore from the main thread is held until the next block.
    activate();
    const std::vector<uint8> state = Bytes()
                                         .put(uint64(1))
                                         .records(1234, -3.5f, 0.75, 2, 1, 440.0f, 300.0f, 9, 12.5f)
                                         .put(int16(1))
                                         .put(-0.25f)
                                         .put(0.75f)
                                         .data;
    ASSERT_EQ(restore(*processor, state), kResultOk);
    // Int still holds its default 1000.
    EXPECT_EQ(plugIn->m_int, 1000);
    std::vector<uint8> reported = saved(*processor);
    std::vector<uint8> expected = state;
    // The smoothed record sits at offset 44, the ninth record after the 8-byte version. This gives
    // it its value from before the restore.
    std::memcpy(expected.data() + 8 + 36, "\0\0\x48\x42", 4);  // smoothed: still 50 until smoothed
    // The smoothed record reports its target while pending (the value a later save converges to).
    EXPECT_EQ(std::vector<uint8>(reported.begin(), reported.begin() + 44),
              std::vector<uint8>(state.begin(), state.begin() + 44));

    AudioBlock block(16);
    // The held values are applied at the start of this 16-sample block.
    processor->process(block.data);
    EXPECT_EQ(plugIn->m_int, 1234);
    EXPECT_EQ(plugIn->m_list, 2u);
    // The state set bypass to 1, so the output equals the input.
    EXPECT_EQ(block.out, block.in);  // bypass came with the state
    // After the block, the save reports the smoothed record's current value rather than its
    // target.
    EXPECT_EQ(saved(*processor), expected);

    processor->setActive(false);
    processor->setParamNormalized(HOST_PARAM_FACTORY_PRESETS, 0.0);
    // Once the processor is inactive, a preset recall applies directly instead of waiting for a
    // block.
    EXPECT_EQ(plugIn->m_int, 500);  // inactive: applied at once
}

// While blocks run a save reports what the plug-in holds: what the host changed, right after its
// block; what the plug-in changed by itself, once a few blocks have run.
TEST_F(ProcessorTest, SavesWhileBlocksRunFollowTheHostAndThePlugIn)
{
    config.logCalls = false;
    config.hiddenFromBlocks = 9;
    make();
    activate();
    // Reads one field of a fresh save at a byte offset. The second argument gives only the field's
    // type and size.
    auto savedField = [this](size_t offset, auto field) {
        const std::vector<uint8> state = saved(*processor);
        std::memcpy(&field, state.data() + offset, sizeof field);
        return field;
    };
    // List is at 8+4+4+8 = 24, Hidden at 24+4+4+4+4 = 40, bypass right after the 40 record bytes
    // at 48, and joystick X at 50.
    constexpr size_t kListAt = 24, kHiddenAt = 40, kBypassAt = 48, kJoystickXAt = 50;

    AudioBlock block(64);
    ParamChanges changes;
    // List at 1.0 is saved as 2, its maximum. Joystick X at 0.75 normalised is saved as 0.5.
    changes.add(kList, {{0, 1.0}}).add(HOST_PARAM_JOYSTICK_X, {{10, 0.75}});
    block.data.inputParameterChanges = &changes;
    processor->process(block.data);
    EXPECT_EQ(savedField(kListAt, uint32(0)), 2u);
    EXPECT_EQ(savedField(kJoystickXAt, 0.0f), 0.5f);

    block.data.inputParameterChanges = nullptr;
    // Seven more blocks of 64 run, 512 samples in all, giving the plug-in's own change to Hidden
    // time to show.
    for (int frames = 64; frames < 512; frames += 64)
        processor->process(block.data);
    EXPECT_EQ(savedField(kHiddenAt, int32(0)), 9);

    ParamChanges bypass;
    bypass.add(HOST_PARAM_BYPASS, {{0, 1.0}});
    block.data.inputParameterChanges = &bypass;
    // A host bypass change is in the save right after its block.
    processor->process(block.data);
    EXPECT_EQ(savedField(kBypassAt, int16(0)), 1);
}

} // namespace
} // namespace vst3test
