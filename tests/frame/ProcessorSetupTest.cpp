// The processor as a host sees it after initialize: parameters, units, buses, set-up calls,
// interfaces, and the call sequence a real host makes.
#include "tests/frame/Vst3ProcessorFixture.h"

#include <cmath>
#include <vector>

#include "sdk/vst3/IConnectionPoint.h"
#include "sdk/vst3/IMidiMapping.h"

namespace vst3test {
namespace {

using namespace Steinberg::Vst::Sock2VST3;

// Short names for the flag bits. The trailing underscore keeps kList_ apart from the kList
// parameter id.
constexpr int32 kAuto = ParameterInfo::kCanAutomate;
constexpr int32 kList_ = ParameterInfo::kIsList;

// One row of the expected table. flags is compared as a whole, so a missing or extra bit fails the
// row.
struct ExpectedParameter {
    ParamID id;
    const char* title;
    const char* units;
    int32 stepCount;
    int32 flags;
    double defaultNormalized;
    double showAt;            // a normalized value whose text shows the precision
    const char* textAtValue;  // its text
};

// The plug-in's records come first in declaration order, then the fixed host parameters, with the
// factory preset list last. Every parameter sits in unit 0.
TEST_F(ProcessorTest, EveryHostParameterInEnumerationOrder)
{
    make();
    // Log default: 10^((x - 1) / 0.41666) at x = 0; volt/octave default log2(50)/log2(1000).
    const ExpectedParameter expected[] = {
        {kInt, "Int", "ms", 0, kAuto, 0.5, 0.25, "500"},
        {kFloat, "Float", "dB", 0, kAuto, 0.5, 0.75, "6.00"},
        {kDouble, "Double", "", 0, kAuto, double(0.12f), 0.5, "0.500"},
        {kList, "List", "", 2, kAuto | kList_, 0.0, 0.5, "MIDSIDE"},
        {kSwitch, "Switch", "", 1, kAuto | kList_, 0.0, 1.0, "ON"},
        {kRate, "Rate", "Hz", 0, kAuto, std::log2(50.0) / std::log2(1000.0), 0.0, "20.0"},
        {kLogGain, "LogGain", "Hz", 0, kAuto, std::pow(10.0, -2.4), 1.0, "20000.0"},
        {kMeter, "Meter", "", 0, ParameterInfo::kIsReadOnly, 0.5, 0.5, "-6.021"},
        {kSmooth, "Smooth", "%", 0, kAuto, 0.5, 0.5, "50.0"},
        {HOST_PARAM_JOYSTICK_X, "VectorJoystick X", "", 0, kAuto, 0.5, 0.5, "0.50"},
        {HOST_PARAM_JOYSTICK_Y, "VectorJoystick Y", "", 0, kAuto, 0.5, 0.5, "0.50"},
        {HOST_PARAM_BUTTON_1, "B1", "", 0, kAuto, 0.0, 1.0, "1"},
        {HOST_PARAM_BUTTON_2, "B2", "", 0, kAuto, 0.0, 1.0, "1"},
        {HOST_PARAM_BUTTON_3, "B3", "", 0, kAuto, 0.0, 1.0, "1"},
        {HOST_PARAM_BYPASS, "Bypass", "", 0, kAuto | ParameterInfo::kIsBypass, 0.0, 1.0, "1.0000"},
        {HOST_PARAM_PITCH_BEND, "PitchBend", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_VOLUME, "MIDI Vol", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_PAN, "MIDI Pan", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_MOD_WHEEL, "MIDI Mod Wheel", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_EXPRESSION, "MIDI Expression", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_CHANNEL_PRESSURE, "MIDI Channel Pressure", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_SUSTAIN_PEDAL, "MIDI Sustain Pedal", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_ALL_NOTES_OFF, "All Notes Off", "", 0, kAuto, 0.0, 0.5, "0.5"},
        {HOST_PARAM_FACTORY_PRESETS, "Factory Presets", "", 0, kList_ | ParameterInfo::kIsProgramChange, 0.0, 0.0,
         "Init"},
    };
    // The count must match the table exactly, so an added or lost parameter fails before any row
    // is checked.
    ASSERT_EQ(processor->getParameterCount(), int32(std::size(expected)));
    for (int32 index = 0; index < int32(std::size(expected)); ++index) {
        const ExpectedParameter& e = expected[index];
        SCOPED_TRACE(e.title);
        ParameterInfo info{};
        ASSERT_EQ(processor->getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(info.id, e.id);
        EXPECT_EQ(utf16ToUtf8(info.title), e.title);
        EXPECT_EQ(utf16ToUtf8(info.units), e.units);
        EXPECT_EQ(info.stepCount, e.stepCount);
        EXPECT_EQ(info.flags, e.flags);
        // Defaults are compared within 2e-3 because the log and volt/octave defaults come from
        // float arithmetic. Double's default is written as double(0.12f) because the value is
        // stored as a float.
        EXPECT_NEAR(info.defaultNormalizedValue, e.defaultNormalized, 2e-3);
        EXPECT_EQ(info.unitId, 0);
        // Each row renders one normalized value through the parameter's text conversion. This
        // shows each kind's precision: none for ms, two decimals for dB, three for Double, and
        // list entries by name.
        EXPECT_EQ(text(e.id, e.showAt), e.textAtValue);
    }
    ParameterInfo info{};
    // An index one past the last parameter is refused.
    EXPECT_EQ(processor->getParameterInfo(int32(std::size(expected)), info), kResultFalse);
    // The meter starts at 0; the hidden record has no parameter, its position stays unused.
    EXPECT_EQ(processor->getParamNormalized(kMeter), 0.0);
    EXPECT_EQ(processor->getParameterObject(kHidden), nullptr);
    // Meters are tracked by parameter id, and kMeter is the only one.
    EXPECT_EQ(processor->m_meterParameterIDs, std::vector<int>{int(kMeter)});
}

// The preset list parameter and each button parameter exist only when the plug-in gives them a
// name. With everything present there are 24 parameters, and 23 without presets. When only empty
// names are given, the preset list and two buttons disappear, leaving 21.
TEST_F(ProcessorTest, OptionalParametersAndUnitsFollowThePlugInsNames)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> presets;
        const char* buttons[3];
        int32 parameterCount;
        int32 unitCount;
    };
    const Case cases[] = {
        {"one preset, three buttons", {{0, "Init"}}, {"B1", "B2", "B3"}, 24, 2},
        {"no presets", {}, {"B1", "B2", "B3"}, 23, 1},
        {"empty names count as none", {{0, ""}, {3, ""}}, {"", "Two", ""}, 21, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh config for each case, so settings from the previous case do not carry over.
        config = TestConfig{};
        config.presetNames = c.presets;
        // Copies the three names into the config's fixed array. An empty string means no button.
        std::copy(std::begin(c.buttons), std::end(c.buttons), config.buttonNames);
        Processor& p = make();
        EXPECT_EQ(p.getParameterCount(), c.parameterCount);
        EXPECT_EQ(p.getUnitCount(), c.unitCount);
        // There is one program list exactly when the presets unit exists.
        EXPECT_EQ(p.getProgramListCount(), c.unitCount - 1);
        EXPECT_EQ(p.getParameterObject(HOST_PARAM_FACTORY_PRESETS) != nullptr, c.unitCount == 2);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(p.getParameterObject(HOST_PARAM_BUTTON_1 + b) != nullptr, c.buttons[b][0] != 0);
        // Each case builds its own processor, so this one is torn down and the pointer cleared
        // before the next make().
        TearDown();
        processor = nullptr;
    }
}

TEST_F(ProcessorTest, UnitsNameThePresetListUnderTheRootUnit)
{
    make();
    struct {
        UnitID id, parent;
        const char* name;
        ProgramListID list;
    } const expected[] = {{1, 0, "RootUnit", kNoProgramListId}, {0, 1, "PresetsUnit", HOST_PARAM_FACTORY_PRESETS}};
    ASSERT_EQ(processor->getUnitCount(), 2);
    for (int32 i = 0; i < 2; ++i) {
        UnitInfo info{};
        ASSERT_EQ(processor->getUnitInfo(i, info), kResultOk);
        EXPECT_EQ(info.id, expected[i].id);
        EXPECT_EQ(info.parentUnitId, expected[i].parent);
        EXPECT_EQ(utf16ToUtf8(info.name), expected[i].name);
        EXPECT_EQ(info.programListId, expected[i].list);
    }
    UnitInfo info{};
    // Only two units exist, so index 2 is refused.
    EXPECT_EQ(processor->getUnitInfo(2, info), kResultFalse);
    ProgramListInfo list{};
    ASSERT_EQ(processor->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.id, ProgramListID(HOST_PARAM_FACTORY_PRESETS));
    EXPECT_EQ(utf16ToUtf8(list.name), "Presets");
    // The default config has the single preset "Init".
    EXPECT_EQ(list.programCount, 1);
    EXPECT_EQ(processor->getProgramListInfo(1, list), kResultFalse);
    String128 name{};
    EXPECT_EQ(processor->getProgramName(HOST_PARAM_FACTORY_PRESETS, 0, name), kResultOk);
    EXPECT_EQ(utf16ToUtf8(name), "Init");
    // A program index past the list and an unknown list id are both refused.
    EXPECT_EQ(processor->getProgramName(HOST_PARAM_FACTORY_PRESETS, 1, name), kResultFalse);
    EXPECT_EQ(processor->getProgramName(42, 0, name), kResultFalse);
    // The selected unit is stored and read back unchanged.
    EXPECT_EQ(processor->selectUnit(1), kResultOk);
    EXPECT_EQ(processor->getSelectedUnit(), 1);
}

// Input buses are the main "AudioInput", followed by "AuxInput" when aux is on, and none when the
// plug-in takes no audio. Every audio bus has two channels and is active by default. The single
// event input has 16 channels.
TEST_F(ProcessorTest, BusesDependOnInputAndAuxSettings)
{
    struct Case {
        const char* name;
        bool noInput, aux;
        std::vector<const char*> inputs;
    };
    const Case cases[] = {
        {"stereo effect", false, false, {"AudioInput"}},
        {"with aux input", false, true, {"AudioInput", "AuxInput"}},
        {"no audio input", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config = TestConfig{};
        config.noAudioInput = c.noInput;
        config.auxInput = c.aux;
        Processor& p = make();
        ASSERT_EQ(p.getBusCount(kAudio, kInput), int32(c.inputs.size()));
        for (int32 i = 0; i < int32(c.inputs.size()); ++i) {
            BusInfo bus{};
            ASSERT_EQ(p.getBusInfo(kAudio, kInput, i, bus), kResultOk);
            EXPECT_EQ(utf16ToUtf8(bus.name), c.inputs[i]);
            EXPECT_EQ(bus.channelCount, 2);
            // The first input bus is main and any later one is aux.
            EXPECT_EQ(bus.busType, i == 0 ? kMain : kAux);
            EXPECT_EQ(bus.flags, uint32(BusInfo::kDefaultActive));
        }
        BusInfo bus{};
        ASSERT_EQ(p.getBusCount(kAudio, kOutput), 1);
        ASSERT_EQ(p.getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
        EXPECT_EQ(utf16ToUtf8(bus.name), "Audio Output");
        ASSERT_EQ(p.getBusCount(kEvent, kInput), 1);
        ASSERT_EQ(p.getBusInfo(kEvent, kInput, 0, bus), kResultOk);
        EXPECT_EQ(utf16ToUtf8(bus.name), "Event Input");
        EXPECT_EQ(bus.channelCount, 16);
        // There is exactly one output bus, so index 1 is refused.
        EXPECT_EQ(p.getBusInfo(kAudio, kOutput, 1, bus), kResultFalse);
        TearDown();
        processor = nullptr;
    }
}

TEST_F(ProcessorTest, OnlyMatchingMonoOrStereoArrangementsAreAccepted)
{
    using namespace SpeakerArr;
    // Six speaker bits, more channels than the plug-in accepts.
    constexpr SpeakerArrangement k51 = 0x3F;
    struct Case {
        bool noInput;
        std::vector<SpeakerArrangement> in, out;
        tresult result;
    };
    // The number of arrangements must match the plug-in's buses. With an input, input and output
    // must be equal mono or stereo. Without one, no input is allowed and the output must be
    // stereo.
    const Case cases[] = {
        {false, {kStereo}, {kStereo}, kResultOk},
        {false, {kMono}, {kMono}, kResultOk},
        {false, {kStereo}, {kMono}, kResultFalse},
        {false, {k51}, {k51}, kResultFalse},  // the plug-in processes at most two channels
        {false, {}, {kStereo}, kResultFalse},
        {false, {kStereo, kStereo}, {kStereo}, kResultFalse},
        {true, {}, {kStereo}, kResultOk},
        {true, {kStereo}, {kStereo}, kResultFalse},
        {true, {}, {kMono}, kResultFalse},
    };
    for (const Case& c : cases) {
        // The trace prints only the first output arrangement, and every case has one.
        SCOPED_TRACE(testing::Message() << c.noInput << " " << c.in.size() << " in, out " << c.out[0]);
        config = TestConfig{};
        config.noAudioInput = c.noInput;
        Processor& p = make();
        // Copied, because setBusArrangements takes non-const pointers.
        std::vector<SpeakerArrangement> in = c.in, out = c.out;
        EXPECT_EQ(p.setBusArrangements(in.data(), int32(in.size()), out.data(), int32(out.size())), c.result);
        SpeakerArrangement now = 0;
        ASSERT_EQ(p.getBusArrangement(kOutput, 0, now), kResultOk);
        // A refused arrangement leaves the output at its stereo default.
        EXPECT_EQ(now, c.result == kResultOk ? c.out[0] : kStereo);
        TearDown();
        processor = nullptr;
    }
}

TEST_F(ProcessorTest, SetUpReachesThePlugInWithTheSampleRate)
{
    make();
    // Only 32-bit samples are supported, and a 64-bit setup is refused before the plug-in is
    // prepared.
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultOk);
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultFalse);
    ProcessSetup doubles{kRealtime, kSample64, 512, 44100.0};
    EXPECT_EQ(processor->setupProcessing(doubles), kResultFalse);
    EXPECT_EQ(plugIn->prepareCount, 0);

    ProcessSetup setup{kRealtime, kSample32, 512, 96000.7};
    EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
    // The plug-in gets an integer rate, so 96000.7 arrives as 96000.
    EXPECT_EQ(plugIn->sampleRateAtPrepare, 96000);
    EXPECT_EQ(processor->setActive(false), kResultOk);
    // Deactivating does not prepare again. Activating does, which makes the second prepare.
    EXPECT_EQ(plugIn->prepareCount, 1);
    EXPECT_EQ(processor->setActive(true), kResultOk);
    EXPECT_EQ(plugIn->prepareCount, 2);

    setup.sampleRate = 48000.0;
    processor->setupProcessing(setup);
    // The tail is 500 ms at the current rate: 0.5 × 48000 = 24000 samples.
    EXPECT_EQ(processor->getTailSamples(), 24000u);  // 500 ms
    plugIn->m_infiniteTail = 1;
    // Setting m_infiniteTail to 1 switches the answer to kInfiniteTail.
    EXPECT_EQ(processor->getTailSamples(), kInfiniteTail);
    EXPECT_EQ(processor->getLatencySamples(), 0u);
}

TEST_F(ProcessorTest, UnusableSampleRatesAreRefusedAndChangeNothing)
{
    make();
    ProcessSetup good{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(processor->setupProcessing(good), kResultOk);
    const int prepared = plugIn->prepareCount;
    // The refused rates are NaN, both infinities, zero, a negative rate, a rate below one, and
    // rates too large, such as 3e9, which is beyond a 32-bit int. Each refusal must leave the
    // prepare count, the plug-in's rate and the tail as the 48000 setup left them.
    for (const double rate : {std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0, -48000.0, 0.5, 1e12, 3e9}) {
        SCOPED_TRACE(rate);
        ProcessSetup bad{kRealtime, kSample32, 512, rate};
        EXPECT_NE(processor->setupProcessing(bad), kResultOk);
        EXPECT_EQ(plugIn->prepareCount, prepared);
        EXPECT_EQ(plugIn->m_sampleRate, 48000);
        EXPECT_EQ(processor->getTailSamples(), 24000u);
    }
    // Activation afterwards prepares with the last accepted rate.
    EXPECT_EQ(processor->setActive(true), kResultOk);
    EXPECT_EQ(plugIn->sampleRateAtPrepare, 48000);
    EXPECT_EQ(processor->setActive(false), kResultOk);
}

TEST_F(ProcessorTest, InterfacesAreDistinctSubObjectsOfOneObject)
{
    make();
    struct {
        const char* name;
        const TUID& iid;
    } const answered[] = {
        {"FUnknown", FUnknown::iid.toTUID()},           {"IPluginBase", IPluginBase::iid.toTUID()},
        {"IComponent", IComponent::iid.toTUID()},       {"IAudioProcessor", IAudioProcessor::iid.toTUID()},
        {"IEditController", IEditController::iid.toTUID()}, {"IEditController2", IEditController2::iid.toTUID()},
        {"IMidiMapping", IMidiMapping::iid.toTUID()},   {"IUnitInfo", IUnitInfo::iid.toTUID()},
    };
    // Answers in table order, so indices 2, 3, 4, 6 and 7 match the rows checked below.
    std::vector<void*> seen;
    for (const auto& a : answered) {
        SCOPED_TRACE(a.name);
        void* obj = nullptr;
        ASSERT_EQ(processor->queryInterface(a.iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        // A host calls through the answer as that interface: its own release must work.
        static_cast<FUnknown*>(obj)->release();
        seen.push_back(obj);
    }
    // Each answer must equal the static_cast to that interface. One object thus answers for all of
    // them, at the addresses of its own sub-objects.
    EXPECT_EQ(seen[2], static_cast<IComponent*>(processor));
    EXPECT_EQ(seen[3], static_cast<IAudioProcessor*>(processor));
    EXPECT_EQ(seen[4], static_cast<IEditController*>(processor));
    EXPECT_EQ(seen[6], static_cast<IMidiMapping*>(processor));
    EXPECT_EQ(seen[7], static_cast<IUnitInfo*>(processor));
    void* again = nullptr;
    processor->queryInterface(FUnknown::iid.toTUID(), &again);
    static_cast<FUnknown*>(again)->release();
    // A second FUnknown query gives the same pointer as the first.
    EXPECT_EQ(again, seen[0]);

    // Starts non-null to show that a refused query writes nullptr into the out-pointer.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(processor->queryInterface(IConnectionPoint::iid.toTUID(), &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
    // Every answered query was released, so the count is back to 1.
    EXPECT_EQ(processor->getRefCount(), 1);

    // With the base-class search off, isTypeOf answers only for the processor's own class name.
    // With it on, it also answers for each listed base.
    EXPECT_TRUE(processor->isA("Processor"));
    for (const char* base : {"SingleComponentEffect", "EditController", "ComponentBase", "FObject"}) {
        EXPECT_TRUE(processor->isTypeOf(base, true)) << base;
        EXPECT_FALSE(processor->isTypeOf(base, false)) << base;
    }
}

// The controller holds the host's handler, and the IComponentHandler2 it asks of the same object,
// only while the handler is set. Every way of letting go (replace, clear, terminate, release
// without terminate) gives back each reference it took, or the host's handler leaks.
TEST_F(ProcessorTest, HostHandlerGetsBackEveryReferenceTheControllerTook)
{
    // Steps run in order. kDestroy drops the last reference without calling terminate.
    enum Step { kSetFirst, kSetSecond, kClear, kTerminate, kDestroy };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"set, terminate", {kSetFirst, kTerminate}},
        {"set, replace, clear", {kSetFirst, kSetSecond, kClear}},
        {"set, replace, terminate", {kSetFirst, kSetSecond, kTerminate}},
        {"set, destroy without terminate", {kSetFirst, kDestroy}},
        {"set, set again, replace, destroy", {kSetFirst, kSetFirst, kSetSecond, kDestroy}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingComponentHandler first;
        CountingComponentHandler second;
        make();
        for (Step step : c.steps) {
            switch (step) {
            case kSetFirst:
            case kSetSecond: {
                CountingComponentHandler& host = step == kSetFirst ? first : second;
                EXPECT_EQ(processor->setComponentHandler(&host), kResultOk);
                // Above 1 means the controller holds its own reference on top of the one the
                // handler starts with.
                EXPECT_GT(host.references, 1);  // kept while set
                const int before = host.groupEdits;
                EXPECT_EQ(processor->startGroupEdit(), kResultOk);
                // The group edit reaching this handler shows that the second interface was taken
                // from the handler just set.
                EXPECT_EQ(host.groupEdits, before + 1);  // the second interface is in use
                break;
            }
            case kClear: EXPECT_EQ(processor->setComponentHandler(nullptr), kResultOk); break;
            case kTerminate: EXPECT_EQ(processor->terminate(), kResultOk); break;
            case kDestroy:
                // A return of 0 means the processor was destroyed, and clearing the pointer
                // prevents a second release.
                EXPECT_EQ(processor->release(), 0u);
                processor = nullptr;
                break;
            }
        }
        // Whatever the order of steps, each handler ends at its starting count of 1.
        EXPECT_EQ(first.references, 1);
        EXPECT_EQ(second.references, 1);
        TearDown();
        processor = nullptr;
    }
}

// What a real host does with a single-component effect: initialize and terminate through both
// interfaces, ask for views with odd names, release the interfaces in its own order.
TEST_F(ProcessorTest, RealHostCallSequenceLeavesOneSetOfEverything)
{
    // Built the way a host does it, through the factory function, not through make().
    FUnknown* created = Processor::createInstance(nullptr);
    void* componentObj = nullptr;
    ASSERT_EQ(created->queryInterface(IComponent::iid.toTUID(), &componentObj), kResultOk);
    // The created pointer is released at once, so the IComponent answer now holds the only
    // reference.
    created->release();
    auto* component = static_cast<IComponent*>(componentObj);
    ASSERT_EQ(component->initialize(nullptr), kResultOk);

    void* controllerObj = nullptr;
    ASSERT_EQ(component->queryInterface(IEditController::iid.toTUID(), &controllerObj), kResultOk);
    auto* controller = static_cast<IEditController*>(controllerObj);
    // Both interfaces belong to one object, so initializing a second time through the controller
    // is refused.
    EXPECT_EQ(controller->initialize(nullptr), kResultFalse);  // second call changes nothing
    EXPECT_EQ(controller->getParameterCount(), 24);
    FUnknownPtr<IUnitInfo> units(controller);
    EXPECT_EQ(units->getUnitCount(), 2);

    ComponentHandler handler;
    EXPECT_EQ(controller->setComponentHandler(&handler), kResultOk);
    // createView returns nullptr for every name tried, including a null one.
    EXPECT_EQ(controller->createView("editor"), nullptr);  // no editor in this build
    EXPECT_EQ(controller->createView(nullptr), nullptr);
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    EXPECT_EQ(controller->setComponentHandler(nullptr), kResultOk);

    EXPECT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(component->terminate(), kResultOk);
    // After the component terminates, the controller reports no parameters, because both
    // interfaces share one set of state.
    EXPECT_EQ(controller->getParameterCount(), 0);
    // Assigning nullptr drops the FUnknownPtr's reference, so the two releases that follow are the
    // last ones.
    units = nullptr;
    controller->release();
    // A return of 0 means the object is destroyed once the component's reference goes.
    EXPECT_EQ(component->release(), 0u);
}

} // namespace
} // namespace vst3test
