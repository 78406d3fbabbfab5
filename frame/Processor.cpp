// Construction, initialize / terminate and the set-up calls of the processor.
#include "frame/Processor.h"
#include "frame/SockCustomView.h"

#include "frame/HostParameters.h"
#include "frame/MidiEventList.h"
#include "frame/ParamUpdateQueue.h"
#include "frame/SockPluginFactory.h"
#include "sdk/vst3/UString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

// The four words make up the processor's class ID.
const FUID Processor::cid(0xD6B72470, 0x4336470A, 0xBFFB81FE, 0xD5DA28D1);

namespace {

constexpr int32 kCanAutomate = ParameterInfo::kCanAutomate;

// Only these four control types become host parameters. Meters are handled separately in
// addRecordParameter, and every other type gets no host parameter.
bool isHostParameterType(uint32_t controlType)
{
    return controlType == CTRLTYPE_PARAM_100 || controlType == CTRLTYPE_PARAM_102 ||
           controlType == CTRLTYPE_PARAM_104 || controlType == CTRLTYPE_PARAM_106;
}

} // namespace

FUnknown* Processor::createInstance(void*)
{
    // The cast picks the IAudioProcessor base, so the FUnknown pointer handed back is the one that
    // base presents. The plug-in is already created by the constructor.
    return static_cast<IAudioProcessor*>(new Processor());
}

Processor::Processor()
{
    // The plug-in is created and initialized at construction. If the factory gives null, each
    // later caller of ensurePlugIn tries again.
    ensurePlugIn();
}

Processor::~Processor()
{
    // Order matters here. The editor and the queues go first, since freeing the queues clears each
    // record's updateQueue pointer. The hand-over is detached before the plug-in is deleted.
    CSockCustomView::releaseEditorOf(m_plugIn);
    freeUpdateQueues();
    delete m_midiEventList;
    m_handOver.detach();
    delete m_plugIn;
    releaseUnitsAndLists();
}

// Returns whether a plug-in exists, creating it on first success. A null from the factory leaves
// m_plugIn null and returns false.
bool Processor::ensurePlugIn()
{
    if (m_plugIn)
        return true;
    m_plugIn = CSockPluginFactory::getSockPlugIn();
    if (!m_plugIn)
        return false;
    m_plugIn->initialize();
    // Copied after initialize, so the settings the plug-in sets there are the ones seen. They are
    // read only here, so later changes of the plug-in's settings are not picked up.
    copyPlugInSettings();
    m_handOver.attach(m_plugIn, m_bypass);
    return true;
}

void Processor::copyPlugInSettings()
{
    // Latency is truncated to whole samples, so 12.7 gives 12.
    m_latency = int32(m_plugIn->m_latencySamples);
    m_auxInputEnabled = m_plugIn->m_auxInputBus != 0;
    m_sampleAccurate = m_plugIn->m_sampleAccurateUpdates != 0;
    m_queueGranularity = int(m_plugIn->m_updateGranularity);
}

tresult Processor::queryInterface(const TUID iid, void** obj)
{
    // A null out-pointer is refused before any interface is looked up.
    if (!obj)
        return kInvalidArgument;
    // MIDI mapping and unit info are answered here; every other interface goes to the base.
    if (queryAs<IMidiMapping>(this, iid, obj) || queryAs<IUnitInfo>(this, iid, obj))
        return kResultOk;
    return SingleComponentEffect::queryInterface(iid, obj);
}

bool Processor::isTypeOf(FClassID name, bool askBaseClass) const
{
    // True for "Processor" and, when the base is asked, for every name the base accepts.
    return classIDsEqual(name, "Processor") || (askBaseClass && SingleComponentEffect::isTypeOf(name, true));
}

tresult Processor::initialize(FUnknown* context)
{
    // A host may call initialize a second time through the controller interface of this same
    // object; the base refuses it, and nothing may be created twice.
    const tresult result = SingleComponentEffect::initialize(context);
    // When the base refuses, nothing is created and its result is returned.
    if (result != kResultOk)
        return result;
    // Without a plug-in there are no buses, MIDI list or parameters, but the root unit is still
    // added.
    if (ensurePlugIn()) {
        addBuses();
        m_midiEventList = new CVSTMidiEventList(m_plugIn);
        PROCESS_INFO info{};
        info.midiEventList = m_midiEventList;
        // Message 5 hands the plug-in the event list; terminate sends the same message with a null
        // list.
        m_plugIn->processSockMessage(SOCK_MSG_MIDI_EVENT_LIST, info);
        // Queues and record parameters both rely on m_controlCount and m_controlTable, which the
        // plug-in filled during initialize.
        createUpdateQueues();
        addRecordParameters();
        addFixedParameters();
    }
    addUnitsAndPresets();
    return result;
}

void Processor::addBuses()
{
    addAudioOutput(u"Audio Output", SpeakerArr::kStereo);
    // A plug-in without audio input gets only the stereo output. The aux input is offered only
    // alongside the main input and when the plug-in's aux setting is non-zero.
    if (!m_plugIn->m_noAudioInput) {
        addAudioInput(u"AudioInput", SpeakerArr::kStereo);
        if (m_auxInputEnabled)
            addAudioInput(u"AuxInput", SpeakerArr::kStereo, kAux);
    }
    addEventInput(u"Event Input", 16);
}

void Processor::createUpdateQueues()
{
    // Without sample-accurate updates m_updateQueues stays null, which freeUpdateQueues checks
    // first.
    if (!m_sampleAccurate)
        return;
    const uint32_t count = m_plugIn->m_controlCount;
    // The pointer array starts zeroed. Every queue gets the record's min and max and a pointer to
    // the same m_queueGranularity, so a change of that field reaches all queues.
    m_updateQueues = new CVSTParamUpdateQueue*[count]();
    for (uint32_t i = 0; i < count; ++i) {
        const CUICtrl* ctrl = m_plugIn->m_controlTable[i];
        m_updateQueues[i] = new CVSTParamUpdateQueue();
        m_updateQueues[i]->initialize(0.0, ctrl->minValue, ctrl->maxValue, &m_queueGranularity);
    }
}

void Processor::freeUpdateQueues()
{
    if (!m_updateQueues)
        return;
    // Records stop pointing at the queues before the queues are deleted.
    detachUpdateQueues();
    const uint32_t count = m_plugIn ? m_plugIn->m_controlCount : 0;
    for (uint32_t i = 0; i < count; ++i)
        delete m_updateQueues[i];
    delete[] m_updateQueues;
    m_updateQueues = nullptr;
}

void Processor::detachUpdateQueues()
{
    // Does nothing when there is no plug-in or no table.
    if (!m_plugIn || !m_plugIn->m_controlTable)
        return;
    for (uint32_t i = 0; i < m_plugIn->m_controlCount; ++i)
        m_plugIn->m_controlTable[i]->updateQueue = nullptr;
}

void Processor::addRecordParameters()
{
    // Each record's list position becomes its host parameter ID.
    for (uint32_t i = 0; i < m_plugIn->m_controlCount; ++i)
        addRecordParameter(i, *m_plugIn->m_controlTable[i]);
}

void Processor::addRecordParameter(uint32_t position, const CUICtrl& ctrl)
{
    const std::u16string title = utf8ToUtf16(ctrl.name);
    const std::u16string units = utf8ToUtf16(ctrl.units);
    // Meters become read-only peak parameters starting at zero. Their IDs are kept only when the
    // container accepts the parameter.
    if (ctrl.controlType == CTRLTYPE_METER) {
        auto* peak = new PeakParameter(ParameterInfo::kIsReadOnly, int32(position), title.c_str());
        peak->setNormalized(0.0);
        if (parameters.addParameter(peak))
            m_meterParameterIDs.push_back(int(position));
        return;
    }
    if (!isHostParameterType(ctrl.controlType))
        return;
    // List items are read one by one until getEnumString returns null, and each returned copy is
    // freed with delete[].
    if (ctrl.dataType == CTRLDATA_LIST_INDEX) {
        auto* list = new StringListParameter(title.c_str(), position, nullptr,
                                             kCanAutomate | ParameterInfo::kIsList, kRootUnitId);
        for (int item = 0;; ++item) {
            char* text = getEnumString(ctrl.listItems, item);
            if (!text)
                break;
            list->appendString(utf8ToUtf16(text).c_str());
            delete[] text;
        }
        // The host starts on the item the plug-in starts on, and resets to it.
        const double item = list->toNormalized(m_plugIn->getParameterValue(position));
        list->getInfo().defaultNormalizedValue = item;
        list->setNormalized(item);
        parameters.addParameter(list);
        return;
    }
    // The record's current plain value becomes the host default. The taper is chosen log first,
    // then volt/octave, else linear; the step count of 0 makes each parameter continuous.
    const double defaultPlain = m_plugIn->getParameterValue(position);
    Parameter* p;
    if (ctrl.logTaper)
        p = new LogParameter(title.c_str(), position, units.c_str(), ctrl.minValue, ctrl.maxValue, defaultPlain, 0,
                             kCanAutomate, kRootUnitId);
    else if (ctrl.voltOctaveTaper)
        p = new VoltOctaveParameter(title.c_str(), position, units.c_str(), ctrl.minValue, ctrl.maxValue,
                                    defaultPlain, 0, kCanAutomate, kRootUnitId);
    else
        p = new RangeParameter(title.c_str(), position, units.c_str(), ctrl.minValue, ctrl.maxValue, defaultPlain,
                               0, kCanAutomate, kRootUnitId);
    // Only float and double records show decimals, using the record's display precision; all other
    // data types show none.
    const bool hasDecimals = ctrl.dataType == CTRLDATA_FLOAT || ctrl.dataType == CTRLDATA_DOUBLE;
    p->setPrecision(hasDecimals ? int32(ctrl.displaySettings[CUICtrl::kDisplayPrecisionSetting]) : 0);
    parameters.addParameter(p);
}

void Processor::addFixedParameters()
{
    // Every fixed parameter is a 0..1 range; a negative precision keeps the parameter's default
    // precision.
    auto addRange = [this](const char16* title, ParamID id, double defaultPlain, int32 flags, int32 precision) {
        auto* p = new RangeParameter(title, id, nullptr, 0.0, 1.0, defaultPlain, 0, flags, kRootUnitId);
        if (precision >= 0)
            p->setPrecision(precision);
        parameters.addParameter(p);
    };
    // The joystick axes start centred at 0.5.
    addRange(u"VectorJoystick X", HOST_PARAM_JOYSTICK_X, 0.5, kCanAutomate, 2);
    addRange(u"VectorJoystick Y", HOST_PARAM_JOYSTICK_Y, 0.5, kCanAutomate, 2);
    const ParamID buttons[3] = {HOST_PARAM_BUTTON_1, HOST_PARAM_BUTTON_2, HOST_PARAM_BUTTON_3};
    for (int b = 0; b < 3; ++b) {
        const char* name = m_plugIn->m_assignableButtonNames[b];
        // A button with a null or empty name gets no parameter.
        if (name && name[0])
            addRange(utf8ToUtf16(name).c_str(), buttons[b], 0.0, kCanAutomate, 0);
    }
    addRange(u"Bypass", HOST_PARAM_BYPASS, 0.0, kCanAutomate | ParameterInfo::kIsBypass, -1);
    addRange(u"PitchBend", HOST_PARAM_PITCH_BEND, 0.0, kCanAutomate, 1);
    addRange(u"MIDI Vol", HOST_PARAM_VOLUME, 0.0, kCanAutomate, 1);
    addRange(u"MIDI Pan", HOST_PARAM_PAN, 0.0, kCanAutomate, 1);
    addRange(u"MIDI Mod Wheel", HOST_PARAM_MOD_WHEEL, 0.0, kCanAutomate, 1);
    addRange(u"MIDI Expression", HOST_PARAM_EXPRESSION, 0.0, kCanAutomate, 1);
    addRange(u"MIDI Channel Pressure", HOST_PARAM_CHANNEL_PRESSURE, 0.0, kCanAutomate, 1);
    addRange(u"MIDI Sustain Pedal", HOST_PARAM_SUSTAIN_PEDAL, 0.0, kCanAutomate, 1);
    addRange(u"All Notes Off", HOST_PARAM_ALL_NOTES_OFF, 0.0, kCanAutomate, 1);
}

void Processor::addUnitsAndPresets()
{
    // The root unit is added even without a plug-in.
    addUnit(new Unit(u"RootUnit", 1, 0, kNoProgramListId));
    if (!m_plugIn)
        return;
    auto* presets = new StringListParameter(u"Factory Presets", HOST_PARAM_FACTORY_PRESETS, nullptr,
                                            ParameterInfo::kIsList | ParameterInfo::kIsProgramChange, kRootUnitId);
    // Null and empty names are skipped, so list items count only named slots. For example, names
    // in slots 0 and 3 become items 0 and 1.
    int names = 0;
    for (const char* name : m_plugIn->m_factoryPresetNames) {
        if (name && name[0]) {
            presets->appendString(utf8ToUtf16(name).c_str());
            ++names;
        }
    }
    // With no named preset, the list parameter is released and no presets unit is added.
    if (names == 0) {
        presets->release();
        return;
    }
    addUnit(new Unit(u"PresetsUnit", 0, 1, HOST_PARAM_FACTORY_PRESETS));
    parameters.addParameter(presets);
}

bool Processor::addUnit(Unit* unit)
{
    if (!unit)
        return false;
    m_units.push_back(unit);
    return true;
}

void Processor::releaseUnitsAndLists()
{
    // Each program list drops this processor as a dependent before it is released.
    for (Unit* unit : m_units)
        unit->release();
    m_units.clear();
    for (auto& [id, list] : m_programLists) {
        list->removeDependent(this);
        list->release();
    }
    m_programLists.clear();
}

tresult Processor::terminate()
{
    // A view the host never removed must not keep the editor open past the plug-in's life.
    CSockCustomView::releaseEditorOf(m_plugIn);
    // The meter IDs belong to parameters that the base's terminate removes.
    m_meterParameterIDs.clear();
    freeUpdateQueues();
    if (m_midiEventList) {
        // The plug-in must not keep a pointer to the list it is about to lose.
        PROCESS_INFO info{};
        if (m_plugIn)
            m_plugIn->processSockMessage(SOCK_MSG_MIDI_EVENT_LIST, info);
        delete m_midiEventList;
        m_midiEventList = nullptr;
    }
    // Units go with the parameters the base removes, so that a later initialize starts afresh.
    releaseUnitsAndLists();
    return SingleComponentEffect::terminate();
}

tresult Processor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                      int32 numOuts)
{
    // Negative counts, null arrays with non-zero counts, and a missing plug-in are refused.
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs) || !m_plugIn)
        return kResultFalse;
    // The plug-in processes one or two channels (the frame and the bypass copy carry at most
    // two), so only mono and stereo are offered.
    const auto monoOrStereo = [](SpeakerArrangement arr) {
        return arr == SpeakerArr::kMono || arr == SpeakerArr::kStereo;
    };
    if (m_plugIn->m_noAudioInput) {
        // A plug-in without input takes no inputs and exactly one stereo output. Any other plug-in
        // needs one input and one output of the same arrangement, mono or stereo; mono in with
        // stereo out is refused.
        if (numIns != 0 || numOuts != 1 || outputs[0] != SpeakerArr::kStereo)
            return kResultFalse;
    } else if (numIns != 1 || numOuts != 1 || inputs[0] != outputs[0] || !monoOrStereo(outputs[0])) {
        return kResultFalse;
    }
    return SingleComponentEffect::setBusArrangements(inputs, numIns, outputs, numOuts);
}

tresult Processor::canProcessSampleSize(int32 symbolicSampleSize)
{
    // Only 32-bit float samples are processed.
    return symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

namespace {

// The plug-in holds its rate as an int and sizes its delay lines by it: a rate that is not a
// number, below one frame a second or beyond what audio interfaces offer is refused.
constexpr double kHighestSampleRate = 768000.0;

bool usableSampleRate(double rate)
{
    // NaN fails isfinite. For example, 0.5 and 1e6 are refused, while 48000 is accepted.
    return std::isfinite(rate) && rate >= 1.0 && rate <= kHighestSampleRate;
}

} // namespace

tresult Processor::setupProcessing(ProcessSetup& setup)
{
    // The rate is checked before the lock, so a bad set-up changes no state.
    if (!usableSampleRate(setup.sampleRate))
        return kInvalidArgument;
    // The same mutex as setActive, so set-up and activation never overlap.
    const std::lock_guard<std::mutex> setUp(m_setUpMutex);
    const tresult result = SingleComponentEffect::setupProcessing(setup);
    // Without a plug-in, the base's result is returned unchanged.
    if (result != kResultOk || !ensurePlugIn())
        return result;
    prepareSilentInput(setup.maxSamplesPerBlock);
    // Pending host values are applied and smoothers jumped first. Then the rate is set, so
    // prepareForPlay sees both the final values and the rate; publishing comes last.
    m_handOver.applyPending(m_bypass);
    m_plugIn->jumpToSmoothingTargets();
    // The rate is truncated, so 88200.5 gives 88200.
    m_plugIn->m_sampleRate = int32_t(setup.sampleRate);
    m_plugIn->prepareForPlay();
    m_handOver.publish(m_bypass);
    return result;
}

void Processor::prepareSilentInput(int32 maxSamples)
{
    // At least one frame, even for a zero or negative maximum. Both channels share one buffer: a
    // maximum of 512 gives 1024 floats, with channel 1 starting at 512.
    const size_t length = size_t(std::max<int32>(maxSamples, 1));
    m_silentInput.assign(2 * length, 0.0f);
    m_silentChannels[0] = m_silentInput.data();
    m_silentChannels[1] = m_silentInput.data() + length;
}

tresult Processor::setActive(TBool state)
{
    // Without a plug-in, activation reports success and does nothing.
    if (!ensurePlugIn())
        return kResultOk;
    const std::lock_guard<std::mutex> setUp(m_setUpMutex);
    // No block runs while the host switches activation: pending values can be applied here.
    m_handOver.applyPending(m_bypass);
    m_plugIn->jumpToSmoothingTargets();
    if (state) {
        // Built here when setupProcessing never ran.
        if (m_silentInput.empty())
            prepareSilentInput(processSetup.maxSamplesPerBlock);
        // An unusable rate leaves the plug-in's earlier rate in place.
        if (usableSampleRate(processSetup.sampleRate))
            m_plugIn->m_sampleRate = int32_t(processSetup.sampleRate);
        // Only activation prepares for play; deactivation just applies and publishes pending
        // values.
        m_plugIn->prepareForPlay();
    }
    m_handOver.publish(m_bypass);
    // The release store comes after all the preparation above, so an acquire load that sees true
    // also sees the prepared plug-in.
    m_active.store(state != 0, std::memory_order_release);
    return kResultOk;
}

uint32 Processor::getTailSamples()
{
    if (!m_plugIn)
        return 0;
    // Only the exact value 1 means an infinite tail.
    if (m_plugIn->m_infiniteTail == 1)
        return kInfiniteTail;
    // The rate the plug-in runs at (the set-up's, once a usable one was given).
    const double samples = double(m_plugIn->m_tailTimeMs) / 1000.0 * double(m_plugIn->m_sampleRate);
    // Zero, negative and NaN tails all give 0.
    if (!(samples > 0.0))
        return 0;
    // Clamped below kInfiniteTail, so a finite tail never reads as infinite.
    return uint32(std::min(samples, double(kInfiniteTail - 1)));
}

uint32 Processor::getLatencySamples()
{
    return uint32(m_latency);
}

// Returns a new copy, freed with delete[], of the item at index in a comma-separated list. A null
// list, a negative index, or too few commas give null. For example, "LOW,SWITCH_ON,HIGH" gives
// "ON" at index 1 and null at index 3.
char* Processor::getEnumString(const char* list, int index)
{
    if (!list || index < 0)
        return nullptr;
    const char* start = list;
    for (int i = 0; i < index; ++i) {
        start = std::strchr(start, ',');
        if (!start)
            return nullptr;
        ++start;
    }
    const char* end = std::strchr(start, ',');
    std::string item(start, end ? size_t(end - start) : std::strlen(start));
    // Only exact matches are renamed.
    if (item == "SWITCH_OFF")
        item = "OFF";
    else if (item == "SWITCH_ON")
        item = "ON";
    char* text = new char[item.size() + 1];
    std::memcpy(text, item.c_str(), item.size() + 1);
    return text;
}

IPlugView* Processor::createView(FIDString name)
{
    // The editor is offered only under the exact name "editor" and only by a plug-in with an
    // editor of its own; hosts also ask with a null name.
    if (!name || !m_plugIn || std::strcmp(name, ViewType::kEditor) != 0 || !m_plugIn->m_ownEditor)
        return nullptr;
    ViewRect rect;
    // A custom editor that reports itself and fills rect comes first. Otherwise the registered
    // UI-description maker is used, and without one there is no view.
    if (CSockCustomView::queryCustomEditor(m_plugIn, rect)) {
        auto* view = new CSockCustomView(this, &rect);
        view->m_plugIn = m_plugIn;
        return view;
    }
    const UIDescriptionEditorMaker maker = uiDescriptionEditorMaker();
    return maker ? maker(this, m_plugIn) : nullptr;
}

Processor::UIDescriptionEditorMaker& Processor::uiDescriptionEditorMaker()
{
    // A function-local static, so one maker serves every processor; it is null until
    // setUIDescriptionEditorMaker runs.
    static UIDescriptionEditorMaker maker = nullptr;
    return maker;
}

void Processor::setUIDescriptionEditorMaker(UIDescriptionEditorMaker maker)
{
    uiDescriptionEditorMaker() = maker;
}

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
