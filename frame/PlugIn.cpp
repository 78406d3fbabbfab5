/*
 * Base behaviour of a plug-in whose parameters are records (CUICtrl) bound to its own variables.
 * buildControlTable turns the record list into an indexed table plus a GUI parameter array with
 * two extra entries for the joystick axes; the setters write normalized or plain values into each
 * record's variable, either directly or through a one-pole smoother whose coefficients
 * prepareForPlay computes from the sample rate. smoothParameterValues and
 * doVSTSampleAccurateParamUpdates then move the variables frame by frame, mixJoystick turns
 * joystick positions into corner weights, and most hooks return true without doing anything.
 */
#include "frame/PlugIn.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string& modulePath() {
    // A function-local static shared by setModulePath and getMyDLLDirectory; it starts empty, so
    // getMyDLLDirectory returns null until a path is set.
    static std::string path;
    return path;
}

// A whole-numbered double as an int, saturated at the ends of the range; NaN becomes 0.
// Values from hosts and stored states are not trusted to be finite.
int saturateToInt(double whole) {
    // NaN is the only value unequal to itself.
    if (!(whole == whole))
        return 0;
    // Infinities and out-of-range values land on the int limits, so the cast never overflows.
    return int(std::clamp(whole, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int roundToInt(float x) {
    // Halves round up: 2.5 gives 3 and -2.5 gives -2.
    return saturateToInt(std::floor(double(x) + 0.5));
}

int truncateToInt(float x) {
    return saturateToInt(std::trunc(double(x)));
}

// A list index is never negative.
unsigned int roundToListIndex(float x) {
    // For example -0.7 rounds to -1, which is held at 0.
    return unsigned(std::max(0, roundToInt(x)));
}

// Restarts a smoother at `value` (target and output), keeping its coefficient, so that a
// value written directly is not pulled back to an older target.
void settleSmoother(CUICtrl& ctrl, double value) {
    ctrl.smoothingTarget = float(value);
    // Index 2 is the filter state and index 3 the previous output, as stepSmoother reads them.
    ctrl.floatSmoother[2] = ctrl.floatSmoother[3] = float(value);
    ctrl.doubleSmoother[2] = ctrl.doubleSmoother[3] = value;
}

// prepareForPlay gives every smoother a coefficient below one.
bool smootherPrepared(const CUICtrl& ctrl) {
    // Index 1 holds 1 - b once initSmoother has run; zero there means no coefficient yet.
    return ctrl.floatSmoother[1] != 0.0f;
}

// Writes a plain value into the record's variable: a smoothed float or double only moves its
// smoothing target (until it is prepared there is nothing to glide with, so it is written
// directly), an int takes toInt(plain), a list index rounds. Returns whether the change is to
// be reported: everything but an unchanged list index is.
bool writePlainValue(CUICtrl& ctrl, float plain, bool smoothed, int (*toInt)(float)) {
    const bool glide = smoothed && smootherPrepared(ctrl);
    switch (ctrl.dataType) {
    case CTRLDATA_INT:
        // An int is written and reported even when its value is unchanged.
        if (ctrl.intVariable)
            *ctrl.intVariable = toInt(plain);
        return true;
    case CTRLDATA_FLOAT:
        if (glide) {
            ctrl.smoothingTarget = plain;
            return true;
        }
        if (ctrl.floatVariable)
            *ctrl.floatVariable = plain;
        if (ctrl.smoothingEnabled)
            settleSmoother(ctrl, plain);
        return true;
    case CTRLDATA_DOUBLE:
        if (glide) {
            ctrl.smoothingTarget = plain;
            return true;
        }
        if (ctrl.doubleVariable)
            *ctrl.doubleVariable = double(plain);
        if (ctrl.smoothingEnabled)
            settleSmoother(ctrl, double(plain));
        return true;
    case CTRLDATA_LIST_INDEX: {
        const unsigned int index = roundToListIndex(plain);
        // A list without a bound variable, or the same index again, is not reported.
        if (!ctrl.listIndexVariable || *ctrl.listIndexVariable == index)
            return false;
        *ctrl.listIndexVariable = index;
        return true;
    }
    default:
        return false;
    }
}

void initJoystickRecord(CUICtrl& ctrl, const char* name, uint32_t controller) {
    std::strcpy(ctrl.name, name);
    // Both axes are bound as MIDI control-change messages, on controllers 16 (X) and 17 (Y).
    ctrl.midiStatus = 0xB0;
    ctrl.midiController = controller;
}

}  // namespace

// No view is built here: every GUI request gets null.
void* CSockViewFactory::createGUI(VSTGUI_VIEW_INFO*, CPlugIn*) { return nullptr; }
void* CSockViewFactory::destroyGUI() { return nullptr; }
void* CSockViewFactory::timerPing() { return nullptr; }
void* CSockViewFactory::initControls() { return nullptr; }
void* CSockViewFactory::syncGUI() { return nullptr; }

CPlugIn::CPlugIn() {
    // The () zero-fills the program table.
    m_joystickProgramTable = new float[kJoystickProgramFloats]();
    initJoystickRecord(m_joystickXControl, "MIDI JS X", 16);
    initJoystickRecord(m_joystickYControl, "MIDI JS Y", 17);

    // Equal temperament from MIDI note 0, as a running product in double precision.
    double frequency = 8.175798915636872;
    for (int note = 0; note < kNoteCount; ++note) {
        // The start is the frequency of MIDI note 0 and the factor about 2^(1/12), so note 69
        // comes out at about 440 Hz.
        m_noteFrequencies[note] = float(frequency);
        frequency *= 1.059463094359;
    }
}

CPlugIn::~CPlugIn() {
    delete[] m_guiParameters;
    // Each del takes the head's record out, so the loop ends once the list is empty.
    while (m_controlList.head)
        m_controlList.del(m_controlList.head->ctrl);
    delete[] m_controlTable;
    delete[] m_joystickProgramTable;
    for (int slot = 0; slot < kPresetSlots; ++slot) {
        delete[] m_presetJoystickPrograms[slot];
        delete[] m_reservedPresetArrays[slot];
    }
}

void CPlugIn::buildControlTable() {
    delete[] m_controlTable;
    delete[] m_guiParameters;
    m_controlCount = uint32_t(m_controlList.count());
    // Two entries past the records hold the joystick axes, and the () leaves the record table's
    // two extra entries null. Rebuilding frees the previous arrays, so pointers into them go
    // stale.
    m_controlTable = new CUICtrl*[m_controlCount + 2]();
    m_guiParameters = new GUI_PARAMETER[m_controlCount + 2]();
    for (uint32_t i = 0; i < m_controlCount; ++i) {
        m_controlTable[i] = m_controlList.getAt(int(i));
        m_guiParameters[i].index = i;
        m_guiParameters[i].controlID = m_controlTable[i]->controlID;
    }
    m_guiParameters[m_controlCount].index = m_controlCount;
    m_guiParameters[m_controlCount].controlID = m_joystickXControl.controlID;
    m_guiParameters[m_controlCount + 1].index = m_controlCount + 1;
    m_guiParameters[m_controlCount + 1].controlID = m_joystickYControl.controlID;
}

// ---- Hooks with the base behaviour ----

bool CPlugIn::prepareForPlay() {
    if (!m_controlTable)
        return true;
    for (uint32_t i = 0; i < m_controlCount; ++i) {
        CUICtrl* ctrl = m_controlTable[i];
        // Only records with smoothing enabled get coefficients, and each smoother starts at the
        // variable's current value so nothing jumps on the first block; m_sampleRate must already
        // be set.
        if (!ctrl || !ctrl->smoothingEnabled)
            continue;
        if (ctrl->dataType == CTRLDATA_FLOAT && ctrl->floatVariable)
            initSmoother(*ctrl, *ctrl->floatVariable);
        else if (ctrl->dataType == CTRLDATA_DOUBLE && ctrl->doubleVariable)
            initSmoother(*ctrl, *ctrl->doubleVariable);
    }
    // The joystick axes check their own smoothing flags here.
    for (CUICtrl* joystick : {&m_joystickXControl, &m_joystickYControl})
        if (joystick->smoothingEnabled)
            initSmoother(*joystick, joystick->joystickValue);
    return true;
}

// Default hooks do nothing and report success; checkUpdateGUI reports no change.
bool CPlugIn::processAudioFrame(float*, float*, uint32_t, uint32_t) { return true; }
bool CPlugIn::userInterfaceChange(int) { return true; }
bool CPlugIn::initialize() { return true; }
bool CPlugIn::joystickControlChange(float, float, float, float, float, float) { return true; }
bool CPlugIn::processSockAudioBuffer(float*, float*, uint32_t, uint32_t, uint32_t) { return true; }
bool CPlugIn::processVSTAudioBuffer(float**, float**, uint32_t, int) { return true; }
bool CPlugIn::midiNoteOn(uint32_t, uint32_t, uint32_t) { return true; }
bool CPlugIn::midiNoteOff(uint32_t, uint32_t, uint32_t, bool) { return true; }
bool CPlugIn::midiModWheel(uint32_t, uint32_t) { return true; }
bool CPlugIn::midiPitchBend(uint32_t, int, float) { return true; }
bool CPlugIn::midiClock() { return true; }
bool CPlugIn::midiMessage(uint8_t, uint8_t, uint8_t, uint8_t) { return true; }
bool CPlugIn::initUI() { return true; }
bool CPlugIn::checkUpdateGUI(int, float, CLinkedList<GUI_PARAMETER>&, bool) { return false; }
void CPlugIn::clearUpdateGUIParameters(CLinkedList<GUI_PARAMETER>& changes) { changes.clear(); }
bool CPlugIn::processAuxInputBus(audioProcessData*) { return true; }
bool CPlugIn::activate(bool) { return true; }

void* CPlugIn::showGUI(void* info) {
    if (!info)
        return nullptr;
    auto* viewInfo = static_cast<VSTGUI_VIEW_INFO*>(info);
    switch (viewInfo->messageCode) {
    case GUI_MSG_TIMER_PING: return CSockViewFactory::timerPing();
    case GUI_MSG_CREATE_GUI: return CSockViewFactory::createGUI(viewInfo, this);
    case GUI_MSG_DESTROY_GUI: return CSockViewFactory::destroyGUI();
    case GUI_MSG_INIT_CONTROLS: return CSockViewFactory::initControls();
    case GUI_MSG_SYNC_GUI: return CSockViewFactory::syncGUI();
    // Unknown codes give null, as does a null info.
    default: return nullptr;
    }
}

bool CPlugIn::processSockMessage(uint32_t message, PROCESS_INFO& info) {
    switch (message) {
    case SOCK_MSG_GUI_TO_PLUGIN: applyGuiToPlugIn(info); break;
    case SOCK_MSG_PLUGIN_TO_GUI: reportPlugInToGui(info); break;
    case SOCK_MSG_TRANSPORT:
        // A transport message without transport data keeps the last transport.
        if (info.transport)
            m_transport = *info.transport;
        break;
    default: break;
    }
    return true;
}

void CPlugIn::applyGuiToPlugIn(PROCESS_INFO& info) {
    // Only a GUI array laid out like m_guiParameters, the records plus the two axes, is accepted;
    // anything else ignores the whole message.
    if (!info.guiParamsIn || !info.transport || !m_controlTable || info.guiParamCount != m_controlCount + 2)
        return;
    m_transport = *info.transport;
    for (uint32_t i = 0; i < m_controlCount; ++i)
        if (info.guiParamsIn[i].changed)
            setNormalizedParameter(m_controlTable[i], info.guiParamsIn[i].normalizedValue, info.skipSmoothing);

    const GUI_PARAMETER& x = info.guiParamsIn[m_controlCount];
    const GUI_PARAMETER& y = info.guiParamsIn[m_controlCount + 1];
    // Without a changed axis there is nothing to remix.
    if (!x.changed && !y.changed)
        return;
    m_joystickXControl.joystickRotate = x.joystickRotate;
    // Y takes X's rotate flag, as advanceJoystickSmoothing mixes both with it.
    m_joystickYControl.joystickRotate = x.joystickRotate;
    for (auto [ctrl, value] : {std::pair{&m_joystickXControl, x.actualValue}, std::pair{&m_joystickYControl, y.actualValue}}) {
        if (ctrl->smoothingEnabled && !info.skipSmoothing)
            ctrl->smoothingTarget = value;
        else
            ctrl->joystickValue = value;
    }
    // With X smoothing, advanceJoystickSmoothing does the mixing on each step instead.
    if (!(m_joystickXControl.smoothingEnabled && !info.skipSmoothing))
        mixJoystick(x.joystickRotate);
}

void CPlugIn::reportPlugInToGui(PROCESS_INFO& info) {
    if (!m_guiParameters || !m_controlTable || info.guiParamCount != m_controlCount + 2)
        return;
    for (uint32_t i = 0; i < m_controlCount; ++i) {
        const CUICtrl* ctrl = m_controlTable[i];
        // Records whose GUI index lies outside the array are skipped.
        if (ctrl->guiIndex < 0 || uint32_t(ctrl->guiIndex) >= m_controlCount + 2)
            continue;
        GUI_PARAMETER& entry = m_guiParameters[ctrl->guiIndex];
        entry.changed = false;
        // Only meters are reported; every other entry is marked unchanged.
        if (ctrl->controlType == CTRLTYPE_METER && ctrl->meterVariable) {
            entry.normalizedValue = *ctrl->meterVariable;
            entry.changed = true;
        }
    }
    // The caller receives the plug-in's own array, which stays valid until the table is rebuilt or
    // the plug-in is destroyed.
    info.guiParamsOut = m_guiParameters;
}

// ---- Records ----

CUICtrl* CPlugIn::getUICtrlByControlID(uint32_t id) const {
    if (!m_controlTable)
        return nullptr;
    // A linear search; with duplicate IDs the first record in table order wins.
    for (uint32_t i = 0; i < m_controlCount; ++i)
        if (m_controlTable[i] && m_controlTable[i]->controlID == id)
            return m_controlTable[i];
    return nullptr;
}

void CPlugIn::setNormalizedParameter(uint32_t index, float value, bool skipSmoothing) {
    if (isTableIndex(index))
        setNormalizedParameter(m_controlTable[index], value, skipSmoothing);
}

void CPlugIn::setNormalizedParameter(CUICtrl* ctrl, float value, bool skipSmoothing) {
    // Data types after CTRLDATA_LIST_INDEX are ignored.
    if (!ctrl || ctrl->dataType > CTRLDATA_LIST_INDEX)
        return;
    // With min 20, max 20000 and value 0.5, plain is 10010; an int record then takes roundToInt of
    // it.
    const float plain = ctrl->minValue + (ctrl->maxValue - ctrl->minValue) * value;
    // Smoothing applies only when the record allows it and the caller does not skip it; a reported
    // change calls userInterfaceChange with the control ID.
    if (writePlainValue(*ctrl, plain, ctrl->smoothingEnabled && !skipSmoothing, roundToInt))
        userInterfaceChange(int(ctrl->controlID));
}

void CPlugIn::setParameterValue(uint32_t index, float plain) {
    if (isTableIndex(index))
        setParameterValue(m_controlTable[index], plain);
}

// Plain values set an int by truncation, where normalized ones round.
void CPlugIn::setParameterValue(CUICtrl* ctrl, float plain) {
    if (!ctrl || ctrl->dataType > CTRLDATA_LIST_INDEX)
        return;
    // There is no skip flag here, so a smoothed record glides whenever its smoother is prepared. A
    // plain 4.9 sets an int to 4, while a normalized value meaning 4.9 sets 5.
    if (writePlainValue(*ctrl, plain, ctrl->smoothingEnabled, truncateToInt))
        userInterfaceChange(int(ctrl->controlID));
}

void CPlugIn::jumpToSmoothingTarget(uint32_t index) {
    if (!isTableIndex(index) || !m_controlTable[index])
        return;
    CUICtrl& ctrl = *m_controlTable[index];
    // Without enabled and prepared smoothing the variable already holds its written value.
    if (!ctrl.smoothingEnabled || !smootherPrepared(ctrl))
        return;
    const float target = ctrl.smoothingTarget;
    // Only a variable that differs from its target is moved and reported; every other case returns
    // before settling.
    if (ctrl.dataType == CTRLDATA_FLOAT && ctrl.floatVariable && *ctrl.floatVariable != target)
        *ctrl.floatVariable = target;
    else if (ctrl.dataType == CTRLDATA_DOUBLE && ctrl.doubleVariable && *ctrl.doubleVariable != double(target))
        *ctrl.doubleVariable = double(target);
    else
        return;
    settleSmoother(ctrl, double(target));
    userInterfaceChange(int(ctrl.controlID));
}

void CPlugIn::jumpToSmoothingTargets() {
    // Walks indices from 0 until isTableIndex fails.
    for (uint32_t i = 0; isTableIndex(i); ++i)
        jumpToSmoothingTarget(i);
}

float CPlugIn::getParameterValue(uint32_t index) const {
    if (!isTableIndex(index) || !m_controlTable[index])
        return 0.0f;
    const CUICtrl* ctrl = m_controlTable[index];
    switch (ctrl->dataType) {
    // A missing variable reads as 0; ints and list indices come back as floats.
    case CTRLDATA_INT: return ctrl->intVariable ? float(*ctrl->intVariable) : 0.0f;
    case CTRLDATA_FLOAT: return ctrl->floatVariable ? *ctrl->floatVariable : 0.0f;
    case CTRLDATA_DOUBLE: return ctrl->doubleVariable ? float(*ctrl->doubleVariable) : 0.0f;
    case CTRLDATA_LIST_INDEX: return ctrl->listIndexVariable ? float(*ctrl->listIndexVariable) : 0.0f;
    default: return 0.0f;
    }
}

float CPlugIn::getNormalizedParameter(uint32_t index) const {
    if (!isTableIndex(index) || !m_controlTable[index] || m_controlTable[index]->dataType > CTRLDATA_LIST_INDEX)
        return 0.0f;
    const CUICtrl* ctrl = m_controlTable[index];
    // The inverse of the normalized write; for ints and list indices the rounding means it need
    // not return the value that was set.
    return (getParameterValue(index) - ctrl->minValue) / (ctrl->maxValue - ctrl->minValue);
}

// ---- Smoothing ----

void CPlugIn::initSmoother(CUICtrl& ctrl, double value) const {
    // b = exp(-2π / n), where n is the smoothing time in samples: 100 ms at 48000 Hz gives n =
    // 4800 and b about 0.99869.
    const float exponent = float(-2.0 * M_PI) / (ctrl.smoothingTimeMs * 0.001f * float(m_sampleRate));
    const float b = float(std::exp(double(exponent)));
    const float v = float(value);
    ctrl.floatSmoother[0] = b;
    ctrl.floatSmoother[1] = 1.0f - b;
    // State and previous output both start at value, so the first step moves from there.
    ctrl.floatSmoother[2] = v;
    ctrl.floatSmoother[3] = v;
    ctrl.doubleSmoother[0] = double(b);
    ctrl.doubleSmoother[1] = 1.0 - double(b);
    ctrl.doubleSmoother[2] = value;
    ctrl.doubleSmoother[3] = value;
    // With the target equal to value, the smoother starts at rest.
    ctrl.smoothingTarget = v;
}

namespace {

// One step of y = (1 - b) * target + b * y. Returns false once the output stops moving.
template <typename T>
bool stepSmoother(T (&smoother)[4], T target, T& output) {
    const T y = smoother[1] * target + smoother[0] * smoother[2];
    smoother[2] = y;
    // Once the output repeats the previous one in this precision, the filter has stopped moving:
    // the output snaps to the target and no movement is reported.
    if (y == smoother[3]) {
        output = target;
        return false;
    }
    smoother[3] = y;
    output = y;
    return true;
}

}  // namespace

void CPlugIn::smoothParameterValue(CUICtrl* ctrl) {
    if (!ctrl || !ctrl->smoothingEnabled)
        return;
    bool moved = false;
    if (ctrl->dataType == CTRLDATA_FLOAT && ctrl->floatVariable)
        moved = stepSmoother(ctrl->floatSmoother, ctrl->smoothingTarget, *ctrl->floatVariable);
    else if (ctrl->dataType == CTRLDATA_DOUBLE && ctrl->doubleVariable)
        moved = stepSmoother(ctrl->doubleSmoother, double(ctrl->smoothingTarget), *ctrl->doubleVariable);
    // Each call is one step, and only a step that moved the variable is reported.
    if (moved)
        userInterfaceChange(int(ctrl->controlID));
}

void CPlugIn::smoothParameterValues() {
    if (!m_controlTable)
        return;
    for (uint32_t i = 0; i < m_controlCount; ++i)
        smoothParameterValue(m_controlTable[i]);
    // Both axes advance only when X has smoothing enabled.
    if (m_joystickXControl.smoothingEnabled)
        advanceJoystickSmoothing();
}

// The Y record follows the X record's smoothing flag; both mix with X's rotate flag.
void CPlugIn::advanceJoystickSmoothing() {
    for (CUICtrl* joystick : {&m_joystickXControl, &m_joystickYControl})
        stepSmoother(joystick->floatSmoother, joystick->smoothingTarget, joystick->joystickValue);
    mixJoystick(m_joystickXControl.joystickRotate);
}

void CPlugIn::doVSTSampleAccurateParamUpdates() {
    if (!m_controlTable)
        return;
    for (uint32_t i = 0; i < m_controlCount; ++i) {
        CUICtrl* ctrl = m_controlTable[i];
        double value = 0.0;
        // getNextValue moves the queue's cursor one sample per call, so this must run once per
        // frame, in order. Its values are normalized and applied without smoothing, because the
        // ramp already supplies the values between points.
        if (ctrl && ctrl->updateQueue && ctrl->updateQueue->getNextValue(value))
            setNormalizedParameter(ctrl, float(value), true);
    }
}

// ---- Vector joystick ----

void CPlugIn::setVectorJSXValue(float x, bool rotate) {
    m_joystickXControl.joystickRotate = rotate;
    // With smoothing, only the target moves; advanceJoystickSmoothing mixes as X glides.
    if (m_joystickXControl.smoothingEnabled) {
        m_joystickXControl.smoothingTarget = x;
        return;
    }
    m_joystickXControl.joystickValue = x;
    mixJoystick(rotate);
}

void CPlugIn::setVectorJSYValue(float y, bool rotate) {
    // Y's own flag chooses between target and value, but whether to mix now depends on X's flag.
    if (m_joystickYControl.smoothingEnabled)
        m_joystickYControl.smoothingTarget = y;
    else
        m_joystickYControl.joystickValue = y;
    m_joystickYControl.joystickRotate = rotate;
    if (!m_joystickXControl.smoothingEnabled)
        mixJoystick(m_joystickXControl.joystickRotate);
}

void CPlugIn::getVectorJSValues(float& x, float& y) const {
    x = m_joystickXControl.joystickValue;
    y = m_joystickYControl.joystickValue;
}

// Turns the joystick position into four corner weights and two axis mixes.
void CPlugIn::mixJoystick(bool rotate) {
    const double s = 1.41421356;
    const double x = m_joystickXControl.joystickValue;
    const double y = m_joystickYControl.joystickValue;
    double cornerX, cornerY, ac, bd;
    if (rotate) {
        // The s factors cancel: rotate gives cornerX = x + y and cornerY = y - x, while the other
        // mode gives ac about (x - y) / 2 and bd about (x + y) / 2.
        cornerX = (x * s + y * s) / s;
        cornerY = (y * s - x * s) / s;
        ac = x;
        bd = y;
    } else {
        cornerX = x;
        cornerY = y;
        ac = ((x - y) / s) / s;
        bd = ((x + y) / s) / s;
    }
    // Each corner coordinate is scaled by 127, held to -128..127 and shifted, so px and py lie in
    // -1..254 with 127 at the centre.
    const double px = std::clamp(127.0 * cornerX, -128.0, 127.0) + 127.0;
    const double py = std::clamp(127.0 * cornerY, -128.0, 127.0) + 127.0;
    const double mixAC = (ac + 1.0) * 0.5;
    const double mixBD = (bd + 1.0) * 0.5;

    double mixA = 0.25, mixB = 0.25, mixC = 0.25, mixD = 0.25;
    // The centre, x = y = 0, keeps four equal weights of 0.25.
    if (!(px == 127.0 && py == 127.0)) {
        const double a = px * py / 645.0;
        const double b = px * (255.0 - py) / 645.0;
        const double c = (255.0 - px) * (255.0 - py) / 645.0;
        // Without rotate at x = y = 1: px = py = 254, a = 254 * 254 / 645, about 100.02, b about
        // 0.39 and c about 0.0016, so mixA holds at 0, mixB at 1, mixC is about 0.004 and mixD
        // near 0, with mixAC 0.5 and mixBD about 1.
        mixA = std::clamp((100.0 - a - b - c) / 100.0, 0.0, 1.0);
        mixB = std::clamp(a / 100.0, 0.0, 1.0);
        mixC = std::clamp(b / 100.0, 0.0, 1.0);
        mixD = std::clamp(c / 100.0, 0.0, 1.0);
    }
    joystickControlChange(float(mixA), float(mixB), float(mixC), float(mixD), float(mixAC), float(mixBD));
}

// ---- Misc ----

void CPlugIn::copyControlList(CUIControlList* destination) const {
    if (!destination || !m_controlTable)
        return;
    for (uint32_t i = 0; i < m_controlCount; ++i)
        destination->append(*m_controlTable[i]);
}

void CPlugIn::setModulePath(const char* path) {
    // A null path is stored as an empty one.
    modulePath() = path ? path : "";
}

char* CPlugIn::getMyDLLDirectory() const {
    const std::string& path = modulePath();
    if (path.empty())
        return nullptr;
    const size_t slash = path.rfind('/');
    // A path without a slash is returned whole; "/a/b/x.so" gives "/a/b".
    const std::string folder = slash == std::string::npos ? path : path.substr(0, slash);
    // The caller owns the returned buffer and frees it with delete[].
    char* copy = new char[folder.size() + 1];
    std::memcpy(copy, folder.c_str(), folder.size() + 1);
    return copy;
}
