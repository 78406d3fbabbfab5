// The processor on the audio thread: what a block's parameter changes, transport and events
// do to the plug-in, bypass, block and frame modes, and bad input from a host.
#include "tests/frame/Vst3ProcessorFixture.h"

#include <cmath>

namespace vst3test {
namespace {

using namespace Steinberg::Vst::Sock2VST3;

// Matches a whole entry of the plug-in's call log, not a prefix or substring, so "block 2 6" would
// not match "block 2 64".
bool contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Each queue hands the plug-in only its last point. The kInt queue ends at 0.7, and 0.7 of kInt's
// 0..2000 range is the expected 1400, so the earlier 0.2 leaves no trace. The empty kFloat queue
// leaves its record at zero.
TEST_F(ProcessorTest, OnlyTheLastPointOfEachQueueReachesTheRecord)
{
    make();
    activate();
    AudioBlock block(256);
    ParamChanges changes;
    // An empty queue first must not stop the ones after it.
    changes.add(kFloat, {}).add(kInt, {{0, 0.2}, {200, 0.7}}).add(kDouble, {{5, 0.5}});
    // Id 77 has no record and is dropped. kList has two steps, so 1.0 selects index 2. kSmooth at
    // 1.0 sets a target of 100 while its value stays at the 50 of its default.
    changes.add(kList, {{0, 1.0}}).add(kSmooth, {{0, 1.0}}).add(77, {{0, 1.0}});
    block.data.inputParameterChanges = &changes;
    // The call must still succeed although one id in the block is unknown.
    ASSERT_EQ(processor->process(block.data), kResultOk);
    EXPECT_EQ(plugIn->m_int, 1400);
    EXPECT_EQ(plugIn->m_float, 0.0f);
    EXPECT_EQ(plugIn->m_double, 0.5);
    EXPECT_EQ(plugIn->m_list, 2u);
    // A smoothed record takes the value as its target and still reports the change.
    EXPECT_EQ(plugIn->m_controlTable[kSmooth]->smoothingTarget, 100.0f);
    EXPECT_EQ(plugIn->m_smooth, 50.0f);
    // The UI hook fires for the smoothed record in the same block, before the value has moved
    // toward its target.
    EXPECT_TRUE(contains(plugIn->calls, "ui 109"));
}

TEST_F(ProcessorTest, TaperedRecordsReceiveTheirDeliveryMapping)
{
    make();
    activate();
    // Converts 1000 Hz through the processor's own mapping, so the test does not depend on the
    // range's constants.
    const double rateHost = processor->plainParamToNormalized(kRate, 1000.0);
    AudioBlock block(32);
    ParamChanges changes;
    changes.add(kRate, {{0, rateHost}}).add(kLogGain, {{0, 0.5}});
    block.data.inputParameterChanges = &changes;
    processor->process(block.data);
    // Volt/octave: host and delivery agree up to the fast approximations.
    EXPECT_NEAR(plugIn->m_rate, 1000.0f, 5.0f);
    // Log: the plug-in gets min + (max - min) * log10(1 + 9n).
    EXPECT_NEAR(plugIn->m_logGain, 20.0 + 19980.0 * std::log10(5.5), 0.05);
}

// Fixed host parameters land in no record: each becomes a call on a plug-in hook. The expected
// strings show the scaling. Pitch bend maps 0, 0.5 and 1 onto -8192, 0 and 8191. Volume 0.5 gives
// 63 and expression 0.25 gives 31, which is 127 times the value, truncated.
TEST_F(ProcessorTest, FixedParametersDriveTheMidiAndButtonHooks)
{
    struct Case {
        ParamID id;
        double value;
        const char* call;
    };
    // The sustain pedal switches on only above 0.5: 0.5 gives 0 and 0.51 gives 127. Channel
    // pressure is sent with status 208, and all-notes-off arrives as a noteOff call, not as a
    // controller.
    const Case cases[] = {
        {HOST_PARAM_BUTTON_1, 1.0, "ui 50"},
        {HOST_PARAM_BUTTON_3, 0.0, "ui 52"},
        {HOST_PARAM_PITCH_BEND, 0.0, "pitchBend 0 -8192 -1.0000"},
        {HOST_PARAM_PITCH_BEND, 0.5, "pitchBend 0 0 0.0000"},
        {HOST_PARAM_PITCH_BEND, 1.0, "pitchBend 0 8191 1.0000"},
        {HOST_PARAM_MOD_WHEEL, 1.0, "modWheel 0 127"},
        {HOST_PARAM_VOLUME, 0.5, "midi 0 7 63 0"},
        {HOST_PARAM_PAN, 1.0, "midi 0 10 127 0"},
        {HOST_PARAM_EXPRESSION, 0.25, "midi 0 11 31 0"},
        {HOST_PARAM_SUSTAIN_PEDAL, 0.5, "midi 0 64 0 0"},
        {HOST_PARAM_SUSTAIN_PEDAL, 0.51, "midi 0 64 127 0"},
        {HOST_PARAM_CHANNEL_PRESSURE, 1.0, "midi 0 208 127 0"},
        {HOST_PARAM_ALL_NOTES_OFF, 1.0, "noteOff 0 0 0 1"},
        {HOST_PARAM_JOYSTICK_X, 0.5, "joystick 0.250 0.250 0.250 0.250 0.500 0.500"},
        // A misbehaving host's value outside 0..1 is held to the range.
        {HOST_PARAM_MOD_WHEEL, 7.5, "modWheel 0 127"},
    };
    make();
    activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Each case starts from an empty log, so contains() can only find a call made by this
        // case's block.
        plugIn->calls.clear();
        AudioBlock block(16);
        ParamChanges changes;
        changes.add(c.id, {{0, c.value}});
        block.data.inputParameterChanges = &changes;
        processor->process(block.data);
        // On failure the first logged call is printed, to show what the plug-in got instead.
        EXPECT_TRUE(contains(plugIn->calls, c.call)) << (plugIn->calls.empty() ? "" : plugIn->calls.front());
    }
}

// Bypass comes in the same set of queues as ordinary parameters, so kInt still reaches its record
// (1.0 gives 2000) while the audio passes straight through.
TEST_F(ProcessorTest, BypassCopiesInputAndSkipsThePlugIn)
{
    make();
    activate();
    AudioBlock block(64);
    ParamChanges changes;
    changes.add(HOST_PARAM_BYPASS, {{0, 1.0}}).add(kInt, {{0, 1.0}});
    block.data.inputParameterChanges = &changes;
    processor->process(block.data);
    EXPECT_EQ(plugIn->m_int, 2000);  // both changes of the block arrive
    EXPECT_EQ(block.out, block.in);
    // The block hook never runs while bypass is on.
    EXPECT_FALSE(contains(plugIn->calls, "block 2 64"));

    AudioBlock next(64);
    ParamChanges off;
    off.add(HOST_PARAM_BYPASS, {{0, 0.0}});
    next.data.inputParameterChanges = &off;
    processor->process(next.data);
    // With bypass cleared the plug-in runs again, and it adds 10 to every sample, as the check at
    // channel 1, frame 3 shows.
    EXPECT_EQ(next.out[1][3], next.in[1][3] + 10.0f);
}

TEST_F(ProcessorTest, TransportFollowsTheContextAndStaysWithoutOne)
{
    make();
    activate(48000.0);
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid;
    context.tempo = 128.0;
    context.timeSigNumerator = 7;
    context.timeSigDenominator = 8;
    // Past 2^32 samples: a day into the timeline.
    context.projectTimeSamples = (int64(1) << 32) + 96000;
    context.projectTimeMusic = 190887.5;
    AudioBlock block(32);
    block.data.processContext = &context;
    processor->process(block.data);
    // Bound by reference, so the later checks read what each following block wrote into the
    // plug-in.
    const TRANSPORT_INFO& transport = plugIn->m_transport;
    EXPECT_EQ(transport.tempo, 128.0);
    EXPECT_EQ(transport.timeSigNumerator, 7.0f);
    EXPECT_EQ(transport.timeSigDenominator, 8u);
    // The position stays a signed 64-bit count, so values past 2^32 and below zero both survive.
    EXPECT_EQ(transport.samplePosition, (int64(1) << 32) + 96000);
    // Seconds are samples over the sample rate: (2^32 + 96000) / 48000 is 2^32 / 48000 plus
    // exactly 2.
    EXPECT_DOUBLE_EQ(transport.seconds, 4294967296.0 / 48000.0 + 2.0);
    EXPECT_TRUE(transport.playing);
    EXPECT_TRUE(transport.quarterNotesValid);
    EXPECT_EQ(transport.quarterNotes, 190887.5);

    // Stopped, and no position in quarter notes: the flags say so, whatever the fields hold.
    context.state = 0;
    context.projectTimeSamples = -480;  // before the timeline's start, as in a count-in
    AudioBlock stopped(32);
    stopped.data.processContext = &context;
    processor->process(stopped.data);
    EXPECT_FALSE(transport.playing);
    EXPECT_FALSE(transport.quarterNotesValid);
    EXPECT_EQ(transport.samplePosition, -480);
    // -480 / 48000 gives -0.01 s, so a negative position is converted as it stands, not clamped to
    // zero.
    EXPECT_DOUBLE_EQ(transport.seconds, -0.01);

    // This block has no process context, so every transport field keeps what the previous context
    // set.
    AudioBlock without(32);
    processor->process(without.data);
    EXPECT_EQ(transport.tempo, 128.0);
    EXPECT_EQ(transport.samplePosition, -480);
}

// Each case breaks one part of the audio data. process must still return kResultOk and deliver the
// parameter change, but no block hook may run.
TEST_F(ProcessorTest, CallsWithoutUsableAudioStillDeliverChanges)
{
    make();
    activate();
    struct Case {
        const char* name;
        void (*spoil)(AudioBlock&);
    };
    const Case cases[] = {
        {"no input buses", [](AudioBlock& b) { b.data.numInputs = 0; }},
        {"no output buffers", [](AudioBlock& b) { b.data.outputs = nullptr; }},
        {"null channel array", [](AudioBlock& b) { b.inputBus.channelBuffers32 = nullptr; }},
        {"null channel", [](AudioBlock& b) { b.outPointers[1] = nullptr; }},
        {"zero samples", [](AudioBlock& b) { b.data.numSamples = 0; }},
        {"negative samples", [](AudioBlock& b) { b.data.numSamples = -5; }},
        {"64-bit samples", [](AudioBlock& b) { b.data.symbolicSampleSize = kSample64; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plugIn->calls.clear();
        AudioBlock block(16);
        // The damage is applied after the block is built, so every other field of the block stays
        // valid.
        c.spoil(block);
        ParamChanges changes;
        changes.add(kInt, {{0, 0.25}});
        block.data.inputParameterChanges = &changes;
        // Reset so that the 500 can only come from this block's change: 0.25 of kInt's 0..2000
        // range.
        plugIn->m_int = 0;
        EXPECT_EQ(processor->process(block.data), kResultOk);
        EXPECT_EQ(plugIn->m_int, 500);
        // Counts log entries that begin with "block", because rfind at position 0 is a prefix
        // test.
        EXPECT_EQ(std::count_if(plugIn->calls.begin(), plugIn->calls.end(),
                                [](const std::string& s) { return s.rfind("block", 0) == 0; }),
                  0);
    }
}

TEST_F(ProcessorTest, ChannelsNeverExceedTheBuffersTheHostPassed)
{
    make();
    activate();
    // Stereo arrangement, but the host hands over one channel each way.
    AudioBlock block(8, 1);
    // The plug-in is told one channel, the number of buffers actually passed, not the two of the
    // arrangement.
    processor->process(block.data);
    EXPECT_TRUE(contains(plugIn->calls, "block 1 8"));
    EXPECT_EQ(block.out[0][2], block.in[0][2] + 10.0f);

    // Mono arrangement with stereo buffers: one channel is processed, the other left alone.
    SpeakerArrangement mono = SpeakerArr::kMono;
    // After the switch to mono the processor handles one channel even when the host passes two
    // buffers.
    ASSERT_EQ(processor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
    AudioBlock stereo(8, 2);
    processor->process(stereo.data);
    // -99 is what the second output buffer held before the call, so nothing wrote to it.
    EXPECT_EQ(stereo.out[1][0], -99.0f);
    EXPECT_EQ(stereo.out[0][0], stereo.in[0][0] + 10.0f);
}

// In frame mode the plug-in gets one frame call per sample, and the events due at that offset are
// delivered just before it. Frame 0 gets the two note-ons, frame 1 the raw mod wheel and pitch
// bend, and frame 2 the all-notes-off.
TEST_F(ProcessorTest, FrameModeDeliversEventsBeforeTheirFrame)
{
    config.blockProcessing = false;
    make();
    activate();
    // Only chord events whose text equals this string are read as raw MIDI. Events with a null
    // text or any other text are skipped.
    static const char16 kSockMidi[] = u"SOCKMIDI";
    static const char16 kOther[] = u"Cmaj7";
    EventList events;
    // Velocities 1.0 and 0.5 arrive scaled to 127 and 63.
    events.noteOn(0, 60, 1.0f).noteOn(0, 64, 0.5f);
    events.chord(1, 3, 0xB0, 1, 64, kSockMidi);       // mod wheel, data 2 in the length field
    events.chord(1, 0, 0xE0, 0, 0, kSockMidi);        // pitch bend raw 0
    events.chord(1, 0, 0xB0, 1, 5, nullptr);          // no text: not raw MIDI
    events.chord(1, 0, 0xB0, 1, 5, kOther);           // other text: ignored
    events.chord(2, 2, 0xB0, 123, 0, kSockMidi);      // all notes off
    events.chord(2, 0, 0x90, 60, 100, kSockMidi);     // not forwarded without m_forwardRawMidi
    // Three frames give three frame calls, one for each of the event offsets 0, 1 and 2.
    AudioBlock block(3);
    block.data.inputEvents = &events;
    processor->process(block.data);
    const std::vector<std::string> expected = {
        "noteOn 0 60 127", "noteOn 0 64 63", "frame 2 2",
        "modWheel 3 64", "pitchBend 0 -8192 -1.0000", "frame 2 2",
        "noteOff 2 0 0 1", "frame 2 2",
    };
    EXPECT_EQ(plugIn->calls, expected);
    // Frame-by-frame output gets the same +10 as block output.
    EXPECT_EQ(block.out[1][2], block.in[1][2] + 10.0f);

    // An event whose offset has passed ends delivery for the block.
    EventList late;
    // Only the first note at offset 2 is delivered. The note at offset 1 lies behind the current
    // frame, and the later note at offset 2 is never reached.
    late.noteOn(2, 60, 1.0f).noteOn(1, 61, 1.0f).noteOn(2, 62, 1.0f);
    AudioBlock next(4);
    next.data.inputEvents = &late;
    plugIn->calls.clear();
    processor->process(next.data);
    EXPECT_EQ(std::count_if(plugIn->calls.begin(), plugIn->calls.end(),
                            [](const std::string& s) { return s.rfind("noteOn", 0) == 0; }),
              1);
}

// Block mode ignores the event list. The log holds only the single block call for two channels and
// 16 frames.
TEST_F(ProcessorTest, BlockModeDeliversNoEvents)
{
    make();
    activate();
    EventList events;
    events.noteOn(0, 60, 1.0f);
    AudioBlock block(16);
    block.data.inputEvents = &events;
    processor->process(block.data);
    EXPECT_EQ(plugIn->calls, std::vector<std::string>{"block 2 16"});
}

TEST_F(ProcessorTest, PlugInWithoutInputGetsSilenceInPiecesOfItsBuffers)
{
    // With no audio input the processor feeds the plug-in silence from its own buffers, sized by
    // the second argument to activate.
    config.noAudioInput = true;
    make();
    activate(48000.0, 32);
    AudioBlock block(80);
    // The host passes no input buses at all.
    block.data.numInputs = 0;
    block.data.inputs = nullptr;
    processor->process(block.data);
    // 80 frames over 32-frame silent buffers.
    EXPECT_EQ(plugIn->calls, (std::vector<std::string>{"block 2 32", "block 2 32", "block 2 16"}));
    // Silence plus the plug-in's 10 gives 10 at frame 79, which falls in the last, 16-frame piece.
    EXPECT_EQ(block.out[0][79], 10.0f);
}

// In frame mode the meter record's value goes to the output changes as one point at offset 0. The
// plug-in reports 0.25, and under bypass 0.0 is written instead, so a bypassed plug-in shows an
// empty meter.
TEST_F(ProcessorTest, MeterPointsGoToTheOutputChanges)
{
    config.blockProcessing = false;
    make();
    activate();
    AudioBlock block(8);
    ParamChanges out;
    block.data.outputParameterChanges = &out;
    processor->process(block.data);
    ASSERT_NE(out.find(kMeter), nullptr);
    EXPECT_EQ(out.find(kMeter)->points(), (std::vector<std::pair<int32, ParamValue>>{{0, 0.25}}));

    // Cleared so that the second block's point is not mixed with the first.
    out.clear();
    ParamChanges bypass;
    bypass.add(HOST_PARAM_BYPASS, {{0, 1.0}});
    block.data.inputParameterChanges = &bypass;
    processor->process(block.data);
    EXPECT_EQ(out.find(kMeter)->points(), (std::vector<std::pair<int32, ParamValue>>{{0, 0.0}}));
}

// Channel does not matter, as channel 9 shows. Fixed MIDI parameters own the named controllers,
// aftertouch and pitch bend. Other controller numbers go to a record bound to them, and when two
// records share one the later record wins.
TEST_F(ProcessorTest, MidiControllersMapToFixedParametersOrTheLastRecord)
{
    make();
    struct Case {
        int32 bus;
        int16 channel;
        CtrlNumber controller;
        tresult result;
        ParamID id;
    };
    const Case cases[] = {
        {0, 0, kCtrlModWheel, kResultOk, HOST_PARAM_MOD_WHEEL},
        {0, 9, kCtrlModWheel, kResultOk, HOST_PARAM_MOD_WHEEL},
        {0, 0, kCtrlVolume, kResultOk, HOST_PARAM_VOLUME},
        {0, 0, kCtrlPan, kResultOk, HOST_PARAM_PAN},
        {0, 0, kCtrlExpression, kResultOk, HOST_PARAM_EXPRESSION},
        {0, 0, kCtrlSustainOnOff, kResultOk, HOST_PARAM_SUSTAIN_PEDAL},
        {0, 0, kCtrlAllNotesOff, kResultOk, HOST_PARAM_ALL_NOTES_OFF},
        {0, 0, kAfterTouch, kResultOk, HOST_PARAM_CHANNEL_PRESSURE},
        {0, 0, kPitchBend, kResultOk, HOST_PARAM_PITCH_BEND},
        {0, 0, 20, kResultOk, kFloat},  // two records follow CC 20: the later one
        {0, 0, 74, kResultFalse, 0},
        {1, 0, kCtrlModWheel, kResultFalse, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        // Set to 12345 to tell an id the call left alone from one it wrote.
        ParamID id = 12345;
        // CC 74 has no owner, so the call returns kResultFalse and writes 0. A bus other than 0
        // also returns kResultFalse but leaves 12345 in place.
        EXPECT_EQ(processor->getMidiControllerAssignment(c.bus, c.channel, c.controller, id), c.result);
        EXPECT_EQ(id, c.id);
    }
}

TEST_F(ProcessorTest, DependentChangesReachHostAndEditor)
{
    make();
    processor->setComponentHandler(&handler);
    // Setting kList to 2 makes the plug-in change kInt as a dependent. The processor passes that
    // change to the host as a perform edit and to the editor as a GUI message, both at 0.75.
    processor->checkSendUpdateGUI(int(controlIdOf(kList)), 2.0f, false);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kInt), 0.75);
    EXPECT_EQ(handler.calls, std::vector<std::string>{"perform 0 0.750000"});
    EXPECT_EQ(plugIn->guiMessages, std::vector<std::string>{"13 0 0.7500"});
    // Without a handler the host edit is skipped; the controller still follows.
    processor->setComponentHandler(nullptr);
    // Zeroed first, so the 0.75 below can only come from the second call.
    processor->setParamNormalized(kInt, 0.0);
    processor->checkSendUpdateGUI(int(controlIdOf(kList)), 2.0f, false);
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kInt), 0.75);
}

} // namespace
} // namespace vst3test
