/*
 * Connects the VSTGUI editor to the hosted plug-in. Editor events and the texts "VSTGUITimerPing"
 * and "RecreateView" become GUI messages passed to the plug-in's showGUI through the processor's
 * single VSTGUI_VIEW_INFO record, which every message reuses. createSubController turns pad names
 * into pad controllers over two parameters. createCustomView builds kick buttons, XY pads, units
 * texts and meters from element names and attributes, and hands other names to the plug-in as a
 * create-view message. didOpen, willClose, receiveText, createSubController and createCustomView
 * return early or null when plugIn() is null.
 */
#include "generic/SockEditorDelegate.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "frame/Processor.h"
#include "generic/FrameworkControls.h"
#include "generic/Meters.h"
#include "generic/PadControls.h"
#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/PlatformBitmap.h"

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

using VSTGUI::CBitmap;
using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;
using VSTGUI::CView;
using VSTGUI::IUIDescription;
using VSTGUI::UIAttributes;

namespace {

// atoi without its undefined overflow: the leading integer, saturated to the int range.
int toInt(const char* text) {
    // Null gives 0. strtol stops at the first non-digit, so "12px" gives 12 and "abc" gives 0; it
    // saturates to LONG_MAX or LONG_MIN, which the checks bring into the int range.
    if (!text)
        return 0;
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int toInt(const std::string* text) { return text ? toInt(text->c_str()) : 0; }

// A coordinate for the message record, saturated to the int32 range.
int32_t toRecordCoordinate(double value) {
    // Negated comparisons make NaN fail both tests and become INT32_MIN. Fractions are truncated
    // toward zero.
    if (!(value > INT32_MIN))
        return INT32_MIN;
    if (!(value < INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

bool hasText(const std::string* text) { return text && !text->empty(); }

// Parses "<prefix>..._X<x>_Y<y>": 1 when parsed, 0 when "_X" or "_Y" is missing, -1 when
// "_X" does not come before "_Y".
int parseAxes(const std::string& name, int& x, int& y) {
    // The first "_X" and the first "_Y" are taken, and x and y are written only on success.
    // "Joystick_X12_Y34" gives x = 12 and y = 34.
    const size_t xAt = name.find("_X");
    const size_t yAt = name.find("_Y");
    if (xAt == std::string::npos || yAt == std::string::npos)
        return 0;
    if (xAt >= yAt)
        return -1;
    x = toInt(name.substr(xAt + 2, yAt - xAt - 2).c_str());
    y = toInt(name.c_str() + yAt + 2);
    return 1;
}

// A bitmap name stays a plain name inside the resource folder.
bool isPlainResourceName(const std::string& name) {
    // Rejects an empty name and any name containing '/' or "..".
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

// A new bitmap of "<name>.png" from the resources; an empty bitmap when it cannot be loaded.
CBitmap* loadPng(const std::string& name) {
    if (isPlainResourceName(name)) {
        const std::string file = name + ".png";
        // The CBitmap is built on the platform bitmap, then this function's own reference is
        // dropped on both paths.
        auto* platform = new VSTGUI::PlatformBitmap;
        if (platform->load(VSTGUI::CResourceDescription(file.c_str()))) {
            auto* bitmap = new CBitmap(platform);
            platform->forget();
            return bitmap;
        }
        platform->forget();
    }
    // A failed or rejected load still returns a new bitmap, never null, so callers call forget on
    // it without a test.
    return new CBitmap(VSTGUI::CResourceDescription());
}

CRect viewRect(const UIAttributes& attributes) {
    CPoint origin;
    CPoint size;
    // A missing origin or size attribute leaves that point at its default.
    attributes.getPointAttribute("origin", origin);
    attributes.getPointAttribute("size", size);
    return CRect(origin, size);
}

bool hasAll(const UIAttributes& attributes, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!attributes.hasAttribute(name))
            return false;
    return true;
}

// A colour attribute: white, then the description's colour of that name or text.
bool lookUpColor(const UIAttributes& attributes, const char* name, const IUIDescription* description,
                 CColor& color) {
    const std::string* text = attributes.getAttributeValue(name);
    // An absent or empty attribute returns false and leaves the colour untouched. A present one
    // returns true even when the description has no colour of that name.
    if (!hasText(text))
        return false;
    color = VSTGUI::kWhiteCColor;
    if (description)
        description->getColor(text->c_str(), color);
    return true;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

SubControllerName parseSubControllerName(const char* text) {
    SubControllerName result;
    if (!text)
        return result;
    const std::string name(text);
    // The exact name "VectorJoystick" needs no axes; createSubController maps it to the host
    // joystick parameters.
    if (name == "VectorJoystick") {
        result.kind = SubControllerName::kVectorJoystick;
        return result;
    }
    if (contains(name, "Joystick_")) {
        const int parsed = parseAxes(name, result.xID, result.yID);
        // A "Joystick_" name without both axes stops here, even if it also contains "TrackPad_".
        // Only a wrong axis order goes on to the TrackPad test.
        if (parsed == 0)
            return result;
        if (parsed == 1) {
            result.kind = SubControllerName::kPad;
            return result;
        }
    }
    // For example, "TrackPad_X3_Y4" gives a pad over parameters 3 and 4.
    if (contains(name, "TrackPad_") && parseAxes(name, result.xID, result.yID) == 1)
        result.kind = SubControllerName::kPad;
    return result;
}

bool parseAnalogMeterName(const std::string& name, double& imageHeight, double& zeroFrame) {
    const size_t h = name.find("_H");
    const size_t z = name.find("_Z");
    // "AnalogMeterView_H40_Z12" gives height 40 and zero frame 12. On false, both outputs are left
    // as they were.
    if (h == std::string::npos || z == std::string::npos || h + 2 > z)
        return false;
    imageHeight = std::atof(name.substr(h + 2, z - h - 2).c_str());
    zeroFrame = std::atof(name.c_str() + z + 2);
    return true;
}

void trimTrailingBlanks(char* text) {
    if (!text)
        return;
    size_t length = std::strlen(text);
    // Removes blanks and tabs in place, such as the padding from setPaddedUnits; text of only
    // blanks ends up empty.
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        text[--length] = '\0';
}

// Null when there is no processor, so callers test plugIn() before they touch the record.
CPlugIn* CSockEditorDelegate::plugIn() const { return m_processor ? m_processor->m_plugIn : nullptr; }

// --- messages ---

void CSockEditorDelegate::sendOpened(uint32_t code) {
    // Clears the text and pointer fields so nothing left from an earlier create-view message
    // reaches the plug-in with this code. Other fields keep their values, and callers have already
    // checked plugIn().
    VSTGUI_VIEW_INFO& info = m_processor->m_viewInfo;
    info.messageCode = code;
    info.textA = "";
    info.textB = "";
    info.vst3View = nullptr;
    info.reservedPointer = nullptr;
    info.hasCustomGUI = false;
    plugIn()->showGUI(&info);
}

void CSockEditorDelegate::didOpen(VSTGUI::VST3Editor* editor) {
    if (editor && plugIn())
        sendOpened(GUI_MSG_EDITOR_OPENED);
}

void CSockEditorDelegate::willClose(VSTGUI::VST3Editor*) {
    if (plugIn())
        sendOpened(GUI_MSG_EDITOR_CLOSING);
}

tresult CSockEditorDelegate::receiveText(const char* text) {
    if (!plugIn() || !text)
        return kResultOk;
    // The ping reuses the record as it stands and changes only the code. Other texts are ignored,
    // and every text returns kResultOk.
    if (std::strcmp(text, "VSTGUITimerPing") == 0) {
        m_processor->m_viewInfo.messageCode = GUI_MSG_TIMER_PING;
        plugIn()->showGUI(&m_processor->m_viewInfo);
    } else if (std::strcmp(text, "RecreateView") == 0) {
        sendOpened(GUI_MSG_EDITOR_OPENED);
    }
    return kResultOk;
}

// --- sub-controllers ---

VSTGUI::IController* CSockEditorDelegate::createSubController(VSTGUI::UTF8StringPtr name,
                                                              const IUIDescription*, VSTGUI::VST3Editor* editor) {
    if (!plugIn())
        return nullptr;
    // Without an editor, the controller has no parent.
    VSTGUI::IController* parent = editor ? static_cast<VSTGUI::IController*>(editor) : nullptr;
    const SubControllerName parsed = parseSubControllerName(name);
    // The vector joystick uses the stock PadController over the host joystick parameters, not
    // CPadControllerZK.
    if (parsed.kind == SubControllerName::kVectorJoystick)
        return new VSTGUI::PadController(parent, m_processor, m_processor->getParameterObject(HOST_PARAM_JOYSTICK_X),
                                         m_processor->getParameterObject(HOST_PARAM_JOYSTICK_Y));
    // Negative IDs, such as a name written with "_X-1", give no controller.
    if (parsed.kind != SubControllerName::kPad || parsed.xID < 0 || parsed.yID < 0)
        return nullptr;
    Parameter* x = m_processor->getParameterObject(static_cast<ParamID>(parsed.xID));
    Parameter* y = m_processor->getParameterObject(static_cast<ParamID>(parsed.yID));
    if (!x || !y)
        return nullptr;  // a pad over a parameter that does not exist would edit nothing
    return new VSTGUI::CPadControllerZK(parent, m_processor, x, y);
}

// --- custom views ---

namespace {

CView* makeKickButton(const std::string& name, const UIAttributes& a, const IUIDescription* description) {
    // Every listed attribute and a description are required, since the listener and the tag are
    // looked up by the control-tag name.
    if (!hasAll(a, {"size", "origin", "bitmap", "control-tag", "background-offset"}) || !description)
        return nullptr;
    const std::string& tagName = *a.getAttributeValue("control-tag");
    CBitmap* bitmap = loadPng(*a.getAttributeValue("bitmap"));
    CPoint offset;
    a.getPointAttribute("background-offset", offset);
    auto* button = new VSTGUI::CKickButtonZK(viewRect(a), description->getControlListener(tagName.c_str()),
                                             description->getTagForName(tagName.c_str()), bitmap, offset);
    // The button already holds the bitmap when this reference is dropped.
    bitmap->forget();
    // Only the D and DU names change the mode; "SockKickButton" and "SockKickButtonU" both get up
    // mode.
    if (name == "SockKickButtonDU")
        button->m_mode = VSTGUI::KICK_MODE_DOWN_UP;
    else if (name == "SockKickButtonD")
        button->m_mode = VSTGUI::KICK_MODE_DOWN;
    else
        button->m_mode = VSTGUI::KICK_MODE_UP;
    return button;
}

CView* makePad(const std::string& name, const UIAttributes& a, const IUIDescription* description) {
    // All nine attributes must be present, even though the colours fall back to white.
    if (!hasAll(a, {"size", "origin", "back-color", "frame-color", "font-color", "frame-width", "round-rect-radius",
                    "style-round-rect", "style-no-frame"}))
        return nullptr;
    CColor back = VSTGUI::kWhiteCColor;
    CColor frame = VSTGUI::kWhiteCColor;
    CColor font = VSTGUI::kWhiteCColor;
    lookUpColor(a, "back-color", description, back);
    lookUpColor(a, "frame-color", description, frame);
    lookUpColor(a, "font-color", description, font);
    auto* pad = new VSTGUI::CXYPadZK(viewRect(a));
    pad->m_joystickMode = name == "Joystick";
    pad->setBackColor(back);
    pad->setFrameColor(frame);
    pad->setFontColor(font);
    pad->setFrameWidth(toInt(a.getAttributeValue("frame-width")));
    pad->setRoundRectRadius(toInt(a.getAttributeValue("round-rect-radius")));
    VSTGUI::int32 style = pad->getStyle();
    // Each style bit is set for exactly "true" and cleared otherwise. The second step starts from
    // the first one's result, so both bits survive.
    style = *a.getAttributeValue("style-round-rect") == "true" ? style | VSTGUI::kRoundRectStyle
                                                               : style & ~VSTGUI::kRoundRectStyle;
    pad->setStyle(style);
    style = *a.getAttributeValue("style-no-frame") == "true" ? style | VSTGUI::kNoFrame : style & ~VSTGUI::kNoFrame;
    pad->setStyle(style);
    return pad;
}

CView* makeUnitsView(bool edit, const UIAttributes& a, const IUIDescription* description, CPlugIn& plugIn) {
    if (!hasAll(a, {"origin", "size", "title", "control-tag"}) || !description)
        return nullptr;
    const std::string& tagName = *a.getAttributeValue("control-tag");
    const VSTGUI::int32 tag = description->getTagForName(tagName.c_str());
    // The description's tag is used directly as the index into the plug-in's control list. A tag
    // with no record there gives no view.
    CUICtrl* record = plugIn.m_controlList.getAt(tag);
    if (!record)
        return nullptr;
    const std::string* bitmapName = a.getAttributeValue("bitmap");
    CBitmap* bitmap = hasText(bitmapName) ? loadPng(*bitmapName) : nullptr;
    const char* title = a.getAttributeValue("title")->c_str();
    // Trimming changes the record itself, so every later view and reader of these units sees them
    // without padding.
    trimTrailingBlanks(record->units);
    CView* view = nullptr;
    if (edit) {
        auto* textEdit = new CTextEditZK(viewRect(a), description->getControlListener(tagName.c_str()), tag, title,
                                         bitmap, 0);
        textEdit->m_units = record->units;
        view = textEdit;
    } else {
        auto* label = new VSTGUI::CTextLabelZK(viewRect(a), title, bitmap, 0);
        label->m_units = record->units;
        view = label;
    }
    // A view built without a bitmap has no reference to release.
    if (bitmap)
        bitmap->forget();
    return view;
}

// A meter, or null when the element lacks what a meter needs (the name then goes on).
CView* makeMeter(const std::string& name, bool analog, bool inverted, const UIAttributes& a, CPlugIn& plugIn) {
    if (!hasAll(a, {"size", "origin", "bitmap", "off-bitmap", "num-led"}))
        return nullptr;
    const std::string& ledText = *a.getAttributeValue("num-led");
    const long count = std::strtol(ledText.c_str(), nullptr, 10);
    // A count outside 1 to 100000, or text that is not a number, gives no meter.
    if (count < 1 || count > 100000)
        return nullptr;  // no LEDs to divide the strip into
    CBitmap* on = loadPng(*a.getAttributeValue("bitmap"));
    CBitmap* off = loadPng(*a.getAttributeValue("off-bitmap"));
    auto* meter = new VSTGUI::CVuMeterZK(viewRect(a), on, off, static_cast<VSTGUI::int32>(count), inverted, analog,
                                         VSTGUI::kVertical);
    on->forget();
    off->forget();
    // An analog meter reads its image height and zero frame from its name, and takes num-led, as a
    // float, as its frame count.
    if (analog) {
        parseAnalogMeterName(name, meter->m_imageHeight, meter->m_zeroFrame);
        meter->m_frameCount = std::atof(ledText.c_str());
    }
    const std::string* tagName = a.getAttributeValue("control-tag");
    if (!tagName)
        return meter;
    for (int i = 0; i < plugIn.m_controlList.count(); ++i) {
        const CUICtrl* record = plugIn.m_controlList.getAt(i);
        // The control-tag is matched against record names, not description tags, and an analog
        // meter also needs a meter variable. With several matches, the last one sets the detector.
        if (!record || *tagName != record->name || (analog && !record->meterVariable))
            continue;
        meter->m_detector.init(20, record->meterAttackMs, record->meterReleaseMs, true, record->meterDetectMode,
                               record->meterLogScale);
        meter->m_detector.prepareForPlay();
    }
    return meter;
}

} // namespace

CView* CSockEditorDelegate::createCustomView(VSTGUI::UTF8StringPtr nameText, const UIAttributes& attributes,
                                             const IUIDescription* description, VSTGUI::VST3Editor*) {
    CPlugIn* plugin = plugIn();
    // An empty name or a missing plug-in gives no view.
    if (!plugin || !nameText || !*nameText)
        return nullptr;
    const std::string name(nameText);
    if (name == "SockKickButton" || name == "SockKickButtonDU" || name == "SockKickButtonU" ||
        name == "SockKickButtonD")
        return makeKickButton(name, attributes, description);
    if (name == "TrackPad" || name == "Joystick")
        return makePad(name, attributes, description);
    if (name == "UnitsEdit" || name == "UnitsLabel")
        return makeUnitsView(name == "UnitsEdit", attributes, description, *plugin);
    // Any name containing "AnalogMeterView" tries an analog meter; "InvertedAnalogMeterView" makes
    // it inverted. A failed one goes on to the exact MeterView names and then to the plug-in.
    if (contains(name, "AnalogMeterView"))
        if (CView* meter = makeMeter(name, true, contains(name, "InvertedAnalogMeterView"), attributes, *plugin))
            return meter;
    if (name == "InvertedMeterView" || name == "MeterView")
        if (CView* meter = makeMeter(name, false, name == "InvertedMeterView", attributes, *plugin))
            return meter;
    // Other names, and meter names whose meter could not be built, are offered to the plug-in.
    // Kick buttons, pads and units views that fail return null without this fallback.
    return createPluginView(name, attributes, description);
}

CView* CSockEditorDelegate::createPluginView(const std::string& name, const UIAttributes& a,
                                             const IUIDescription* description) {
    VSTGUI_VIEW_INFO& info = m_processor->m_viewInfo;
    // Starts from an empty record, so no field of an earlier message survives.
    info = VSTGUI_VIEW_INFO{};
    info.messageCode = GUI_MSG_CREATE_CUSTOM_VIEW;
    info.textA = name.c_str();
    const std::string* tagName = a.getAttributeValue("control-tag");
    if (hasText(tagName) && description)
        info.controlTag = description->getTagForName(tagName->c_str());
    const CRect rect = viewRect(a);
    info.viewLeft = toRecordCoordinate(rect.left);
    info.viewTop = toRecordCoordinate(rect.top);
    info.viewBottom = toRecordCoordinate(rect.bottom);
    info.viewRight = toRecordCoordinate(rect.right);
    CPoint offset;
    a.getPointAttribute("background-offset", offset);
    info.backgroundOffsetX = toRecordCoordinate(offset.x);
    info.backgroundOffsetY = toRecordCoordinate(offset.y);
    auto pngName = [&](const char* attribute) {
        const std::string* text = a.getAttributeValue(attribute);
        return text ? *text + ".png" : std::string();
    };
    const std::string bitmap = pngName("bitmap");
    const std::string handle = pngName("handle-bitmap");
    // An off bitmap is passed only when there is no handle bitmap.
    const std::string off = handle.empty() ? pngName("off-bitmap") : std::string();
    const std::string* orientation = a.getAttributeValue("orientation");
    info.bitmapName = bitmap.c_str();
    info.handleBitmapName = handle.c_str();
    info.offBitmapName = off.c_str();
    info.orientation = orientation ? orientation->c_str() : "";
    CColor back;
    CColor frame;
    CColor font;
    // Colours are passed as pointers to locals of this call, and are null when the attribute is
    // absent or empty.
    info.backColor = lookUpColor(a, "back-color", description, back) ? &back : nullptr;
    info.frameColor = lookUpColor(a, "frame-color", description, frame) ? &frame : nullptr;
    info.fontColor = lookUpColor(a, "font-color", description, font) ? &font : nullptr;
    info.frameWidth = toInt(a.getAttributeValue("frame-width"));
    info.roundRectRadius = toInt(a.getAttributeValue("round-rect-radius"));
    const std::string* noFrame = a.getAttributeValue("style-no-frame");
    const std::string* roundRect = a.getAttributeValue("style-round-rect");
    info.styleNoFrame = noFrame && *noFrame == "true";
    info.styleRoundRect = roundRect && *roundRect == "true";
    info.heightOfOneImage = toInt(a.getAttributeValue("height-of-one-image"));
    info.subPixmaps = toInt(a.getAttributeValue("sub-pixmaps"));
    // The control listener for the tag is carried in reservedPointer.
    info.reservedPointer = hasText(tagName) && description ? description->getControlListener(tagName->c_str())
                                                           : nullptr;
    info.textB = "";
    // Whatever the plug-in returns is taken as the view; null means none.
    auto* view = static_cast<CView*>(plugIn()->showGUI(&info));
    // The texts and colours above die here: later messages must not hand them on.
    info.textA = info.textB = info.bitmapName = info.handleBitmapName = info.offBitmapName = info.orientation = "";
    info.backColor = info.frameColor = info.fontColor = nullptr;
    info.reservedPointer = nullptr;
    return view;
}

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
