// The component state stream, parameter sets from the host with the factory-preset recall,
// and the unit and program-list queries. Main thread.
#include "frame/Processor.h"

#include "frame/HostParameters.h"
#include "sdk/vst3/IBStreamer.h"
#include "sdk/vst3/UString.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

namespace {

// One record's value as the stream stores it, read as the float the plug-in takes.
bool readRecordValue(IBStreamer& stream, const CUICtrl& ctrl, float& value)
{
    // Each stored type has its own width in the stream: INT is a signed 32-bit value, LIST_INDEX
    // an unsigned 32-bit value, and DOUBLE is narrowed to float. Any other type reads nothing and
    // returns false, but readRecordValues only calls this for types that pass hasStreamValue.
    switch (ctrl.dataType) {
    case CTRLDATA_INT: {
        int32 v = 0;
        if (!stream.readInt32(v))
            return false;
        value = float(v);
        return true;
    }
    case CTRLDATA_FLOAT:
        return stream.readFloat(value);
    case CTRLDATA_DOUBLE: {
        double v = 0;
        if (!stream.readDouble(v))
            return false;
        value = float(v);
        return true;
    }
    case CTRLDATA_LIST_INDEX: {
        uint32 v = 0;
        if (!stream.readInt32u(v))
            return false;
        value = float(v);
        return true;
    }
    default:
        return false;
    }
}

bool hasStreamValue(const CUICtrl& ctrl)
{
    // This relies on enumerator order: every data type not greater than CTRLDATA_LIST_INDEX counts
    // as stored. The rest occupy no bytes in the stream, and writeRecordValue writes nothing for
    // them.
    return ctrl.dataType <= CTRLDATA_LIST_INDEX;
}

// This is declared ahead because readRecordValues below uses it before its definition.
float clampToRecord(const CUICtrl& ctrl, float value);

// Reads every stored record value in list order and hands each, held to its record's range,
// to apply(index, value); false when the stream ends early.
template <typename Apply>
bool readRecordValues(IBStreamer& stream, const CPlugIn& plugIn, Apply apply)
{
    // The index i is both the control-table index and the parameter ID used by the callers. The
    // stream advances only on stored records, so the read order must match getState's write order
    // exactly.
    for (uint32_t i = 0; i < plugIn.m_controlCount; ++i) {
        const CUICtrl& ctrl = *plugIn.m_controlTable[i];
        if (!hasStreamValue(ctrl))
            continue;
        float value = 0.0f;
        // A short stream stops here, after apply has already run for the earlier records; the
        // caller sees false and the partial changes stay.
        if (!readRecordValue(stream, ctrl, value))
            return false;
        apply(i, clampToRecord(ctrl, value));
    }
    return true;
}

// A stream may come from anywhere: a value outside the record's range (or not a number) is
// held to the range before it reaches the plug-in or the host parameter.
float clampToRange(float value, float lowest, float highest)
{
    // A record with minValue above maxValue still gets a usable range.
    if (lowest > highest)
        std::swap(lowest, highest);
    // Written as a negated comparison so that NaN, which fails every comparison, also returns
    // lowest. For example, NaN in -1..1 gives -1, and 2.0 gives 1.
    if (!(value >= lowest))
        return lowest;
    return value <= highest ? value : highest;
}

float clampToRecord(const CUICtrl& ctrl, float value)
{
    return clampToRange(value, ctrl.minValue, ctrl.maxValue);
}

// Whether two plain values of a record are one setting: whole-number records compare what they
// round to, others within a millionth of their range (a value saved as float32 comes back so).
bool sameRecordValue(const CUICtrl& ctrl, float a, float b)
{
    // For example, an INT record reading 3 and 3.4 is one setting. A float record spanning 0 to
    // 1000 tolerates a difference of 0.001.
    if (ctrl.dataType == CTRLDATA_INT || ctrl.dataType == CTRLDATA_LIST_INDEX)
        return std::fabs(a - b) < 0.5f;
    return std::fabs(a - b) <= 1e-6f * std::fabs(ctrl.maxValue - ctrl.minValue);
}

int32 toInt32(float value)
{
    // The value is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN is the only value
    // unequal to itself and maps to 0. The clamp keeps the cast inside the int32 range.
    const double truncated = std::trunc(double(value));
    if (!(truncated == truncated))
        return 0;
    return int32(std::clamp(truncated, double(std::numeric_limits<int32>::min()),
                            double(std::numeric_limits<int32>::max())));
}

uint32 toUint32(float value)
{
    // Zero, negatives and NaN all fail this test and give 0. Larger values are capped at the
    // uint32 maximum before the cast.
    if (!(value > 0.0f))
        return 0;
    return uint32(std::min(double(value), double(std::numeric_limits<uint32>::max())));
}

bool writeRecordValue(IBStreamer& stream, const CUICtrl& ctrl, float value)
{
    switch (ctrl.dataType) {
    case CTRLDATA_INT: return stream.writeInt32(toInt32(value));
    case CTRLDATA_FLOAT: return stream.writeFloat(value);
    case CTRLDATA_DOUBLE: return stream.writeDouble(double(value));
    case CTRLDATA_LIST_INDEX: return stream.writeInt32u(toUint32(value));
    // Types without a stored value write nothing and still succeed, so the layout stays the one
    // readRecordValues expects.
    default: return true;
    }
}

} // namespace

// ---- Values for the plug-in: directly while no block runs, else through the hand-over ----

void Processor::setPlugInPlain(uint32_t index, float plain)
{
    // While blocks run, the value is posted to m_handOver instead of being written to the plug-in.
    // Otherwise it is set directly and the smoothing target is jumped to at once.
    if (blocksRunning())
        m_handOver.postPlainValue(index, plain);
    else {
        m_plugIn->setParameterValue(index, plain);
        m_plugIn->jumpToSmoothingTarget(index);
    }
}

void Processor::setPlugInNormalized(uint32_t index, float normalized)
{
    if (blocksRunning())
        m_handOver.postNormalizedValue(index, normalized);
    else {
        m_plugIn->setNormalizedParameter(index, normalized, false);
        m_plugIn->jumpToSmoothingTarget(index);
    }
}

void Processor::setPlugInBypass(bool bypass)
{
    // With no block running, bypass lives only in m_bypass, which getState reads back under the
    // same condition.
    if (blocksRunning())
        m_handOver.postBypass(bypass);
    else
        m_bypass = bypass;
}

void Processor::setPlugInJoystick(float x, float y)
{
    if (blocksRunning()) {
        m_handOver.postJoystickX(x);
        m_handOver.postJoystickY(y);
    } else {
        m_plugIn->setVectorJSXValue(x, true);
        m_plugIn->setVectorJSYValue(y, true);
    }
}

void Processor::plugInJoystick(float& x, float& y) const
{
    if (blocksRunning())
        m_handOver.joystick(x, y);
    else
        m_plugIn->getVectorJSValues(x, y);
}

float Processor::plugInValueForSave(uint32_t index) const
{
    // While blocks run, the value for the save comes from the hand-over, not from the plug-in.
    return blocksRunning() ? m_handOver.recordValue(index) : m_plugIn->getParameterValue(index);
}

// ---- Component state ----

tresult Processor::setState(IBStream* state)
{
    // The stream layout, little-endian: a uint64 version, the stored record values in control
    // order, an int16 bypass, and for any nonzero version a joystick X and Y float.
    if (!m_plugIn || !state)
        return kResultFalse;
    // m_setUpMutex is held for the whole read, so this never interleaves with getState or with
    // anything else that takes the same mutex.
    const std::lock_guard<std::mutex> setUp(m_setUpMutex);
    IBStreamer stream(state, kLittleEndian);
    uint64 version = 0;
    if (!stream.readInt64u(version))
        return kResultFalse;
    if (!readRecordValues(stream, *m_plugIn, [this](uint32_t i, float value) { setPlugInPlain(i, value); }))
        return kResultFalse;
    int16 bypass = 0;
    if (!stream.readInt16(bypass))
        return kResultFalse;
    setPlugInBypass(bypass != 0);
    // A version 0 stream ends after bypass, and the joystick is left as it is.
    if (version == 0)
        return kResultOk;
    float x = 0.0f;
    float y = 0.0f;
    if (!stream.readFloat(x))
        return kResultFalse;
    // If Y is missing, X is still applied, Y keeps its current value and the call reports false.
    // The current joystick is read first for exactly that case.
    const bool haveY = stream.readFloat(y);
    float currentX = 0.0f;
    float currentY = 0.0f;
    plugInJoystick(currentX, currentY);
    setPlugInJoystick(clampToRange(x, -1.0f, 1.0f), haveY ? clampToRange(y, -1.0f, 1.0f) : currentY);
    return haveY ? kResultOk : kResultFalse;
}

tresult Processor::getState(IBStream* state)
{
    if (!m_plugIn || !state)
        return kResultFalse;
    const std::lock_guard<std::mutex> setUp(m_setUpMutex);
    IBStreamer stream(state, kLittleEndian);
    // The version is always written as 1, so the two joystick floats always follow the bypass.
    if (!stream.writeInt64u(1))
        return kResultFalse;
    for (uint32_t i = 0; i < m_plugIn->m_controlCount; ++i) {
        const CUICtrl& ctrl = *m_plugIn->m_controlTable[i];
        // Records without a stored value write nothing here, matching the records readRecordValues
        // skips.
        if (!writeRecordValue(stream, ctrl, plugInValueForSave(i)))
            return kResultFalse;
    }
    // Bypass is taken from the same source setPlugInBypass wrote to.
    const bool bypass = blocksRunning() ? m_handOver.bypass() : m_bypass;
    float x = 0.0f;
    float y = 0.0f;
    plugInJoystick(x, y);
    if (!stream.writeInt16(bypass ? 1 : 0) || !stream.writeFloat(x) || !stream.writeFloat(y))
        return kResultFalse;
    return kResultOk;
}

tresult Processor::setComponentState(IBStream* state)
{
    if (!m_plugIn || !state)
        return kResultFalse;
    // This reads the same layout as setState but feeds the host-side parameters, and it takes no
    // lock.
    IBStreamer stream(state, kLittleEndian);
    uint64 version = 0;
    if (!stream.readInt64u(version))
        return kResultFalse;
    // The parameters whose values the restore changes: an open editor shows them, and the
    // plug-in learns that what is in use is no longer what its editor named.
    std::vector<uint32_t> changed;
    const bool complete = readRecordValues(stream, *m_plugIn, [this, &changed](uint32_t i, float value) {
        // A record without a parameter object is skipped entirely, so it is neither set nor
        // counted as changed.
        Parameter* p = getParameterObject(i);
        if (!p)
            return;
        // The current host value is turned back to plain to compare it in the record's own units.
        // For example, a saved 0.5000001 against a held 0.5 on a 0..1 float record is not a
        // change.
        if (!sameRecordValue(*m_plugIn->m_controlTable[i], float(normalizedParamToPlain(i, getParamNormalized(i))), value))
            changed.push_back(i);
        EditController::setParamNormalized(i, p->toNormalized(value));
    });
    // The restore message goes out once and ahead of the per-parameter messages, and only when
    // something changed. It is sent even when the stream ended early.
    if (!changed.empty()) {
        VSTGUI_VIEW_INFO restored{};
        restored.messageCode = GUI_MSG_PARAMETERS_RESTORED;
        m_plugIn->showGUI(&restored);
        for (const uint32_t index : changed)
            sendParameterToEditor(index, getParamNormalized(index));
    }
    // An incomplete stream returns false after the changes it did carry are applied and shown.
    // doBulkCheckUpdateGUI is then skipped.
    if (!complete)
        return kResultFalse;
    int16 bypass = 0;
    if (!stream.readInt16(bypass))
        return kResultFalse;
    if (Parameter* p = getParameterObject(HOST_PARAM_BYPASS))
        EditController::setParamNormalized(HOST_PARAM_BYPASS, p->toNormalized(bypass != 0 ? 1.0 : 0.0));
    if (version != 0) {
        const ParamID axes[2] = {HOST_PARAM_JOYSTICK_X, HOST_PARAM_JOYSTICK_Y};
        for (ParamID axis : axes) {
            float value = 0.0f;
            if (!stream.readFloat(value))
                return kResultFalse;
            if (Parameter* p = getParameterObject(axis))
                EditController::setParamNormalized(axis, p->toNormalized(clampToRange(value, -1.0f, 1.0f) * 0.5 + 0.5));
        }
    }
    doBulkCheckUpdateGUI();
    return kResultOk;
}

// ---- Parameter sets and the factory-preset recall ----

void Processor::sendParameterToEditor(uint32_t index, double value)
{
    if (!m_plugIn)
        return;
    VSTGUI_VIEW_INFO info{};
    info.messageCode = GUI_MSG_PARAMETER_CHANGED;
    info.parameterIndex = index;
    info.parameterValue = value;
    m_plugIn->showGUI(&info);
}

void Processor::setHostValueAndTellEditor(ParamID id, ParamValue value)
{
    // This calls the base setter, not the override below, so a preset recall that sets values
    // never starts another recall.
    EditController::setParamNormalized(id, value);
    sendParameterToEditor(id, value);
}

tresult Processor::setParamNormalized(ParamID id, ParamValue value)
{
    // Every host set is forwarded to the editor. Only a successful set of the presets parameter
    // starts a recall, with its plain value taken as the list position.
    const tresult result = EditController::setParamNormalized(id, value);
    sendParameterToEditor(id, value);
    if (id == HOST_PARAM_FACTORY_PRESETS && result == kResultOk && m_plugIn) {
        const Parameter* presets = getParameterObject(id);
        recallFactoryPreset(int32(presets->toPlain(presets->getNormalized())));
    }
    return result;
}

// The list shows only the non-empty preset names; position p is the slot of the p-th of
// them (with names in every slot from 0 on, position and slot agree).
int Processor::presetSlotOfListPosition(int32 listPosition) const
{
    // For example, with names "", "A", "", "B", position 0 gives slot 1, position 1 gives slot 3,
    // and position 2 gives -1.
    int32 position = 0;
    for (int slot = 0; slot < CPlugIn::kPresetSlots; ++slot) {
        const char* name = m_plugIn->m_factoryPresetNames[slot];
        if (!name || !name[0])
            continue;
        if (position == listPosition)
            return slot;
        ++position;
    }
    return -1;
}

void Processor::recallFactoryPreset(int32 listPosition)
{
    const int slot = presetSlotOfListPosition(listPosition);
    // An unknown position changes nothing, and no restart is sent.
    if (slot < 0)
        return;
    for (uint32_t i = 0; i < m_plugIn->m_controlCount; ++i) {
        const CUICtrl& ctrl = *m_plugIn->m_controlTable[i];
        const float preset = float(ctrl.presetValues[slot]);
        // This is a linear position in the record's range: a preset of 5 on 0..10 gives 0.5. The
        // plug-in receives this value as is.
        const float x = (preset - ctrl.minValue) / (ctrl.maxValue - ctrl.minValue);
        setPlugInNormalized(i, x);
        double hostValue = x;
        // The host value is reshaped for the tapers. With a log taper, x = 0.5 gives (3.162 - 1) /
        // 9 ≈ 0.240, and the ends stay 0 and 1. With the volt-octave taper on 20..20480, a preset
        // of 640 gives log2(32) / log2(1024) = 0.5.
        if (ctrl.logTaper)
            hostValue = (std::pow(10.0, double(x)) - 1.0) / 9.0;
        else if (ctrl.voltOctaveTaper)
            hostValue = fastlog2(preset / ctrl.minValue) / fastlog2(ctrl.maxValue / ctrl.minValue);
        setHostValueAndTellEditor(i, hostValue);
    }
    const double jx = m_plugIn->m_joystickXControl.presetValues[slot];
    const double jy = m_plugIn->m_joystickYControl.presetValues[slot];
    // The preset axes are turned by 45 degrees, dividing by 1.41421356, then scaled again by
    // 1/1.414. For example, jx = 1 and jy = 0 give a ≈ b ≈ 0.5, while jx = jy = 1 gives a = 0 and
    // b ≈ 1.0.
    const float a = float(((jx - jy) / 1.41421356) / 1.414);
    const float b = float(((jx + jy) / 1.41421356) / 1.414);
    setPlugInJoystick(a, b);
    // The host axes use the same -1..1 to 0..1 shift as setComponentState.
    setHostValueAndTellEditor(HOST_PARAM_JOYSTICK_X, a * 0.5 + 0.5);
    setHostValueAndTellEditor(HOST_PARAM_JOYSTICK_Y, b * 0.5 + 0.5);
    // This asks the host to reread all parameter values, and only when a component handler is set.
    if (componentHandler)
        componentHandler->restartComponent(kParamValuesChanged);
    doBulkCheckUpdateGUI();
}

tresult Processor::setParamNormalizedFromFile(ParamID id, ParamValue plainValue)
{
    const Parameter* p = getParameterObject(id);
    if (!p)
        return kResultFalse;
    // The value arrives in plain units and is converted. It is not forwarded to the editor, and an
    // unknown ID returns false.
    return EditController::setParamNormalized(id, p->toNormalized(plainValue));
}

void Processor::setPureCustomGUIParamNormalized(unsigned int index, double value)
{
    // Only the editor is told; the host value stays as it is.
    sendParameterToEditor(index, value);
}

// ---- Units and program lists ----

int32 Processor::getUnitCount()
{
    return int32(m_units.size());
}

tresult Processor::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex < 0 || unitIndex >= getUnitCount())
        return kResultFalse;
    info = m_units[unitIndex]->getInfo();
    return kResultOk;
}

int32 Processor::getProgramListCount()
{
    // There is one program list exactly when the presets parameter exists.
    return getParameterObject(HOST_PARAM_FACTORY_PRESETS) ? 1 : 0;
}

tresult Processor::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    const Parameter* presets = getParameterObject(HOST_PARAM_FACTORY_PRESETS);
    if (listIndex != 0 || !presets)
        return kResultFalse;
    info.id = HOST_PARAM_FACTORY_PRESETS;
    strncpy16(info.name, u"Presets", 128);
    // The count is the plain maximum plus one: a maximum of 7 gives 8 programs, positions 0 to 7.
    info.programCount = int32(presets->toPlain(1.0)) + 1;
    return kResultOk;
}

tresult Processor::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    const Parameter* presets = getParameterObject(HOST_PARAM_FACTORY_PRESETS);
    if (ProgramListID(HOST_PARAM_FACTORY_PRESETS) != listId || !presets || !name)
        return kResultFalse;
    // An index past the list has no name (rather than the last item's).
    const int32 count = int32(presets->toPlain(1.0)) + 1;
    if (programIndex < 0 || programIndex >= count)
        return kResultFalse;
    // The name is the presets parameter's own text for that step.
    presets->toString(presets->toNormalized(programIndex), name);
    return kResultOk;
}

tresult Processor::getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                  String128 attributeValue)
{
    // The remaining program queries go only to lists registered through addProgramList.
    const ProgramList* list = getProgramList(listId);
    return list ? list->getProgramInfo(programIndex, attributeId, attributeValue) : kResultFalse;
}

tresult Processor::hasProgramPitchNames(ProgramListID listId, int32 programIndex)
{
    const ProgramList* list = getProgramList(listId);
    return list ? list->hasPitchNames(programIndex) : kResultFalse;
}

tresult Processor::getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch, String128 name)
{
    const ProgramList* list = getProgramList(listId);
    return list ? list->getPitchName(programIndex, midiPitch, name) : kResultFalse;
}

UnitID Processor::getSelectedUnit()
{
    return m_selectedUnit;
}

tresult Processor::selectUnit(UnitID unitId)
{
    // Any ID is accepted and stored without a check.
    m_selectedUnit = unitId;
    return kResultOk;
}

tresult Processor::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    return kResultFalse;
}

tresult Processor::setUnitProgramData(int32, int32, IBStream*)
{
    return kResultFalse;
}

bool Processor::addProgramList(ProgramList* list)
{
    // A null list or an ID already present is refused, and the existing entry is kept.
    if (!list || m_programLists.count(list->getID()))
        return false;
    m_programLists[list->getID()] = list;
    // Becoming a dependent is what makes update below run when the list changes.
    list->addDependent(this);
    return true;
}

ProgramList* Processor::getProgramList(ProgramListID listId) const
{
    const auto found = m_programLists.find(listId);
    return found == m_programLists.end() ? nullptr : found->second;
}

tresult Processor::notifyUnitSelection()
{
    FUnknownPtr<IUnitHandler> unitHandler(componentHandler);
    // This fails when the host's component handler does not provide IUnitHandler.
    return unitHandler ? unitHandler->notifyUnitSelection(m_selectedUnit) : kResultFalse;
}

tresult Processor::notifyPogramListChange(ProgramListID listId, int32 programIndex)
{
    FUnknownPtr<IUnitHandler> unitHandler(componentHandler);
    return unitHandler ? unitHandler->notifyProgramListChange(listId, programIndex) : kResultFalse;
}

void Processor::update(FUnknown* changedUnknown, int32 message)
{
    // A change from a registered list is reported with program index -1, and the base class does
    // not see it. Any other change goes to the base.
    for (auto& [id, list] : m_programLists) {
        if (list->unknownCast() == changedUnknown) {
            notifyPogramListChange(id, -1);
            return;
        }
    }
    SingleComponentEffect::update(changedUnknown, message);
}

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
