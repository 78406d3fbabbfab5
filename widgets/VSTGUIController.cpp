/*
 * Maps between control IDs, the plug-in's control records and host parameter indexes. It converts
 * values between normalized, actual and label text forms, using each record's range, taper and
 * data type. open() takes the host's connector and starts a 50 ms idle timer whose ticks notify()
 * passes to the frame. controlBeginEdit and controlEndEdit bracket edits with begin and end calls,
 * and close() ends any edit still open before releasing the frame. The log and volt-per-octave
 * conversions are written as inverses of each other.
 */
#include "widgets/VSTGUIController.h"

#include "frame/FastMath.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace VSTGUI;

// The timer targets this controller and is created stopped; open() sets its period to 50 ms and
// starts it.
CVSTGUIController::CVSTGUIController() : m_idleTimer(new CVSTGUITimer(this, 100, false)) {}

CVSTGUIController::~CVSTGUIController() {
    // Stopped before the reference is released, so no further tick reaches this controller.
    m_idleTimer->stop();
    m_idleTimer->forget();
}

bool CVSTGUIController::open(CPlugIn* plugIn, VSTGUI_VIEW_INFO* info) {
    if (!info || !info->parentWindow)
        return false;
    m_plugIn = plugIn;
    // Only m_parameterConnector receives begin and end calls; an alternate host's connector is
    // stored apart and gets none of them here.
    if (info->alternateHostFlag != 0) {
        m_alternateHost = true;
        m_alternateConnector = info->parameterConnector;
    } else {
        m_parameterConnector = info->parameterConnector;
    }
    m_moduleHandle = info->pluginModuleHandle;
    if (m_idleTimer) {
        m_idleTimer->setFireTime(50);
        m_idleTimer->start();
    }
    return true;
}

void CVSTGUIController::close() {
    // Without a frame it returns before ending open edits or stopping the timer.
    if (!frame)
        return;
    // Each edit begun and not yet ended gets its end call, so the host is not left in the middle
    // of a change.
    if (m_parameterConnector)
        for (int index : m_openGestures)
            m_parameterConnector->endValueChange(index);
    m_openGestures.clear();
    m_idleTimer->stop();
    CFrame* closing = frame;
    // frame is cleared before the release, so idle() and notify() find no frame from here on.
    frame = nullptr;
    closing->forget();
}

void CVSTGUIController::idle() {
    if (frame)
        frame->idle();
}

CMessageResult CVSTGUIController::notify(CBaseObject*, IdStringPtr message) {
    // The message is compared by pointer with kMsgTimer, and a tick counts as handled even without
    // a frame.
    if (message != CVSTGUITimer::kMsgTimer)
        return kMessageUnknown;
    if (frame)
        idle();
    return kMessageNotified;
}

void CVSTGUIController::controlBeginEdit(CControl* control) {
    if (!m_parameterConnector || !control)
        return;
    // The control's tag is a control ID, turned into the host parameter index; a control without a
    // record is not reported.
    int index = getTagForSOCKControlId(control->getTag());
    if (index >= 0) {
        // Remembered so close() can end the edit if the control never does.
        m_openGestures.insert(index);
        m_parameterConnector->beginValueChange(index);
    }
}

void CVSTGUIController::controlEndEdit(CControl* control) {
    if (!m_parameterConnector || !control)
        return;
    int index = getTagForSOCKControlId(control->getTag());
    if (index < 0)
        return;
    // The end call is sent even for an index never recorded as begun.
    if (const auto open = m_openGestures.find(index); open != m_openGestures.end())
        m_openGestures.erase(open);
    m_parameterConnector->endValueChange(index);
}

void CVSTGUIController::setGUIControlsWithActualParameter(int tag, double actual, CControl* sender) {
    // For a log-taper record from 0 to 1, actual 0.5 becomes about 0.240.
    setGUIControlsWithNormalizedParameter(tag, getNormalizedValue(tag, actual, true), sender);
}

int CVSTGUIController::getTagForSOCKControlId(int controlID) const {
    // Negative IDs are rejected before the cast to uint32_t; -1 also means an ID without a record.
    if (!m_plugIn || controlID < 0)
        return -1;
    CUICtrl* record = m_plugIn->getUICtrlByControlID(static_cast<uint32_t>(controlID));
    return record ? record->guiIndex : -1;
}

int CVSTGUIController::getSOCKControlIdForTag(int tag) const {
    CUICtrl* record = recordAt(tag);
    return record ? static_cast<int>(record->controlID) : -1;
}

CUICtrl* CVSTGUIController::recordAt(int tag) const {
    // The tag indexes the plug-in's control list directly; without a plug-in there is no record.
    return m_plugIn ? m_plugIn->m_controlList.getAt(tag) : nullptr;
}

// --- value mapping ---

float CVSTGUIController::fastlog2(float x) { return ::fastlog2(x); }

// The :: prefix reaches the free functions from FastMath.h, to which these members only forward.
float CVSTGUIController::fastpow2(float p) { return ::fastpow2(p); }

namespace {
// List records map linearly whatever their taper flags say.
bool isList(const CUICtrl& record) { return record.dataType == CTRLDATA_LIST_INDEX; }
}  // namespace

float CVSTGUIController::taperedPosition(const CUICtrl& record, double value) {
    const float min = record.minValue;
    const float max = record.maxValue;
    // A record without a range has no position to speak of (and would divide by zero).
    if (max == min)
        return 0.f;
    const float linear = static_cast<float>((value - min) / (max - min));
    // Log taper inverts getActualValue's log10(9n + 1), so linear 0.5 gives about 0.240. The
    // volt-per-octave branch divides octaves above min by octaves in the range: on 20..20000,
    // value 632 gives about 0.5.
    if (record.logTaper)
        return static_cast<float>((std::pow(10.0, linear) - 1.0) / 9.0);
    // The exponential taper needs a positive range; otherwise the position is linear, as
    // the inverse mapping already does.
    if (record.voltOctaveTaper && min > 0)
        return fastlog2(static_cast<float>(value / min)) / fastlog2(max / min);
    return linear;
}

float CVSTGUIController::getNormalizedValue(int tag, double actual, bool applyTaper) const {
    CUICtrl* record = recordAt(tag);
    if (!record)
        return 0.f;
    if (record->maxValue == record->minValue)
        return 0.f;
    // Without taper, or for a list, the position is linear and unclamped: 150 on 0..100 gives 1.5.
    if (!applyTaper || isList(*record))
        return static_cast<float>((actual - record->minValue) / (record->maxValue - record->minValue));
    return taperedPosition(*record, actual);
}

float CVSTGUIController::getActualValue(float normalized, CUICtrl* record, bool applyTaper) const {
    if (!record)
        return 0.f;
    const float min = record->minValue;
    const float max = record->maxValue;
    if (applyTaper && !isList(*record)) {
        // log10(9n + 1) maps 0 to min and 1 to max, rising fastest at the low end.
        if (record->logTaper)
            return static_cast<float>(min + (max - min) * std::log10(9.0 * normalized + 1.0));
        // Works out min * 2^(n * log2(max / min)) with the fast approximations, so n 0.5 on
        // 20..20000 gives about 632.
        if (record->voltOctaveTaper && min > 0)
            return min + (max - min) * ((fastpow2(normalized * fastlog2(max / min)) * min - min) / (max - min));
    }
    // Also the fallback for a volt-per-octave record whose minimum is not positive.
    return min + (max - min) * normalized;
}

// --- text ---

namespace {
// "SWITCH_OFF,SWITCH_ON" lists read as "OFF,ON", both ways.
const char* displayList(const char* list) {
    return std::strcmp(list, "SWITCH_OFF,SWITCH_ON") == 0 ? "OFF,ON" : list;
}

// The leading integer of `text`, kept within int's range (where atoi would be undefined).
int leadingInt(const char* text) {
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    // With a 64-bit long, "99999999999" gives INT_MAX; text with no leading number gives 0.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

float CVSTGUIController::parseAndUpdateTextControl(CTextLabel* label, CUICtrl* record) {
    if (!label || !record)
        return -1.f;
    // A type past the list type returns 0 and leaves the label untouched.
    if (record->dataType > CTRLDATA_LIST_INDEX)
        return 0.f;
    const std::string typed = label->getText();
    const float min = record->minValue;
    const float max = record->maxValue;
    std::string text;
    float normalized = 0.f;

    // Each branch clamps to the range, rewrites the label with the clamped text and takes the
    // tapered position: 150 on an integer record from 0 to 100 shows 100 and returns 1.
    if (record->dataType == CTRLDATA_INT) {
        int value = leadingInt(typed.c_str());
        if (static_cast<float>(value) > max)
            value = static_cast<int>(max);
        if (min > static_cast<float>(value))
            value = static_cast<int>(min);
        text = std::to_string(value);
        normalized = taperedPosition(*record, value);
    } else if (record->dataType == CTRLDATA_FLOAT || record->dataType == CTRLDATA_DOUBLE) {
        // atof gives 0 for text that is not a number.
        auto value = static_cast<float>(std::atof(typed.c_str()));
        if (std::isnan(value))  // typed "nan": no number, as for any other text
            value = 0.f;
        if (value > max)
            value = max;
        if (value < min)
            value = min;
        // Precision is held at 32 so the output fits the buffer.
        int precision = std::min<int>(label->getPrecision(), 32);
        char buffer[128];  // 39 integer digits at most, a sign, a point and 32 decimals
        std::snprintf(buffer, sizeof buffer, "%.*f", precision, static_cast<double>(value));
        text = buffer;
        normalized = taperedPosition(*record, value);
    } else {
        // Typed text is matched against the list's display form; the fallback is the first item,
        // also given its display form by getEnumString.
        const char* list = displayList(record->listItems ? record->listItems : "");
        std::stringstream firstItem;
        getEnumString(record->listItems ? record->listItems : "", 0, firstItem);
        const float range = max - min;
        // Empty text, or a substring of the list that is no whole item (such as "OF" in "OFF,ON"),
        // falls back to the first item with position 0.
        if (typed.empty() || std::strstr(list, typed.c_str())) {
            int index = getEnumStringIndex(list, typed.c_str());
            if (index >= 0) {
                // "ON" in "OFF,ON" with min 0 and max 1 gives 1.
                normalized = range != 0 ? (static_cast<float>(index) - min) / range : 0.f;
                text = typed;
            } else {
                normalized = 0.f;
                text = firstItem.str();
            }
        } else {
            // Text not in the list takes index 0's place in the range, which differs from 0 when
            // min is not 0.
            normalized = range != 0 ? (0.f - min) / range : 0.f;
            text = firstItem.str();
        }
    }
    label->setValue(normalized);
    label->setText(text.c_str());
    return normalized;
}

bool CVSTGUIController::getEnumString(const char* list, int index, std::stringstream& out) {
    // A null list, a negative index or an index past the last item writes nothing and returns
    // false.
    if (!list || index < 0)
        return false;
    std::string rest = list;
    for (int i = 0; i < index; ++i) {
        size_t comma = rest.find(',');
        if (comma == std::string::npos)
            return false;
        rest.erase(0, comma + 1);
    }
    // Index 1 in "A,B,C" writes "B".
    std::string item = rest.substr(0, rest.find(','));
    if (item == "SWITCH_OFF")
        item = "OFF";
    else if (item == "SWITCH_ON")
        item = "ON";
    out << item;
    return true;
}

int CVSTGUIController::getEnumStringIndex(const char* list, const char* item) {
    if (!list || !item)
        return -1;
    std::string rest = list;
    int position = 0;
    for (;;) {
        size_t comma = rest.find(',');
        // The last item or an empty field ends the search with a whole comparison: in "A,,B", "B"
        // is never found.
        if (comma == std::string::npos || comma == 0)
            return rest == item ? position : -1;
        // An item matches only when it equals the whole field before the comma.
        if (rest.compare(0, comma, item) == 0 && std::strlen(item) == comma)
            return position;
        rest.erase(0, comma + 1);
        ++position;
    }
}

void CVSTGUIController::updateTextControl(CTextLabel* label, int tag, double normalized) {
    CUICtrl* record = recordAt(tag);
    if (!label || !record)
        return;
    const double min = record->minValue;
    const double max = record->maxValue;
    // Undoes the taper that getNormalizedValue applied, giving a position in the range.
    double position = normalized;
    if (record->logTaper) {
        position = std::log10(9.0 * normalized + 1.0);
    } else if (record->voltOctaveTaper) {
        // A volt-per-octave list reads its position from the variable listIndexVariable points to,
        // or 0 without one, ignoring normalized.
        if (!isList(*record))
            position = (fastpow2(static_cast<float>(normalized) * fastlog2(static_cast<float>(max / min))) * min - min) /
                       (max - min);
        else
            position = record->listIndexVariable ? *record->listIndexVariable : 0;
    }
    const double actual = min + (max - min) * position;
    std::string text;
    if (record->dataType == CTRLDATA_FLOAT || record->dataType == CTRLDATA_DOUBLE) {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(label->getPrecision()), actual);
        text = buffer;
    } else if (record->dataType == CTRLDATA_INT) {
        // The conversion truncates toward zero, so 3.9 shows as 3.
        text = std::to_string(static_cast<long long>(actual));
    } else if (isList(*record)) {
        std::stringstream item;
        // Rounds to the nearest index, so 1.6 shows item 2; an index with no item, or any other
        // data type, leaves the text empty.
        getEnumString(record->listItems, static_cast<int>(std::floor(actual + 0.5)), item);
        text = item.str();
    }
    label->setText(text.c_str());
}

// --- bitmaps ---

CBitmap* CVSTGUIController::loadBitmap(const CResourceDescription& resource) { return new CBitmap(resource); }

CNinePartTiledBitmap* CVSTGUIController::loadTiledBitmap(const CResourceDescription& resource, double left,
                                                         double top, double right, double bottom) {
    // The four insets become the nine-part description; the caller receives the new bitmap.
    return new CNinePartTiledBitmap(resource, CNinePartTiledDescription(left, top, right, bottom));
}

CBitmap* CVSTGUIController::getBitmap(const CResourceDescription& resource, double left, double top, double right,
                                      double bottom) {
    // Comparisons with NaN are false, so a NaN inset gives the plain bitmap.
    if (left >= 0 && top >= 0 && right >= 0 && bottom >= 0)
        return loadTiledBitmap(resource, left, top, right, bottom);
    // Any negative inset selects the plain bitmap: (-1, 0, 0, 0) loads untiled, while (0, 0, 0, 0)
    // still goes through loadTiledBitmap.
    return loadBitmap(resource);
}
