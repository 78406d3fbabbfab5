#pragma once
// Value types of the view kit: coordinates, points, rectangles, colours, mouse button
// states, key codes and resource descriptions. Plain data, copied freely.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace VSTGUI {

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using CCoord = double;
using UTF8String = std::string;
using UTF8StringPtr = const char*;
using IdStringPtr = const char*;

struct CPoint {
    CCoord x = 0;
    CCoord y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord px, CCoord py) : x(px), y(py) {}

    CPoint& offset(CCoord dx, CCoord dy) { x += dx; y += dy; return *this; }
    CPoint& offset(const CPoint& delta) { return offset(delta.x, delta.y); }
    CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    CPoint& operator+=(const CPoint& o) { return offset(o); }
    CPoint& operator-=(const CPoint& o) { return offset(-o.x, -o.y); }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};

struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b) : left(l), top(t), right(r), bottom(b) {}
    // A rectangle at `origin` of `size` (size.x = width, size.y = height).
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    CRect& setWidth(CCoord w) { right = left + w; return *this; }
    CRect& setHeight(CCoord h) { bottom = top + h; return *this; }
    CPoint getTopLeft() const { return {left, top}; }
    CPoint getTopRight() const { return {right, top}; }
    CPoint getBottomLeft() const { return {left, bottom}; }
    CPoint getBottomRight() const { return {right, bottom}; }
    CPoint getSize() const { return {getWidth(), getHeight()}; }
    CPoint getCenter() const { return {left + getWidth() / 2, top + getHeight() / 2}; }
    CRect& setTopLeft(const CPoint& p) { left = p.x; top = p.y; return *this; }
    CRect& setBottomRight(const CPoint& p) { right = p.x; bottom = p.y; return *this; }

    CRect& offset(CCoord dx, CCoord dy) { left += dx; right += dx; top += dy; bottom += dy; return *this; }
    CRect& offset(const CPoint& d) { return offset(d.x, d.y); }
    // Keeps the size, puts the top-left corner at `p`.
    CRect& moveTo(const CPoint& p) { return offset(p.x - left, p.y - top); }
    CRect& moveTo(CCoord x, CCoord y) { return moveTo(CPoint(x, y)); }
    CRect& inset(CCoord dx, CCoord dy) { left += dx; right -= dx; top += dy; bottom -= dy; return *this; }
    CRect& extend(CCoord dx, CCoord dy) { return inset(-dx, -dy); }
    // Moves the rectangle so that its top-left corner is (0, 0).
    CRect& originize() { return offset(-left, -top); }
    // Grows the rectangle to the whole pixels it touches.
    CRect& roundOutward() {
        left = std::floor(left);
        top = std::floor(top);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
        return *this;
    }

    bool isEmpty() const { return right <= left || bottom <= top; }
    // Half-open: the right and bottom edges belong to the neighbour.
    bool pointInside(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool rectOverlap(const CRect& o) const {
        return !(o.right <= left || o.left >= right || o.bottom <= top || o.top >= bottom);
    }
    // Intersection in place; an empty result collapses to a zero-size rectangle.
    CRect& bound(const CRect& o) {
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        right = std::max(left, std::min(right, o.right));
        bottom = std::max(top, std::min(bottom, o.bottom));
        return *this;
    }
    CRect& unite(const CRect& o) {
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
        return *this;
    }
    CRect& normalize() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        return *this;
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

struct CColor {
    uint8 red = 255;
    uint8 green = 255;
    uint8 blue = 255;
    uint8 alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) : red(r), green(g), blue(b), alpha(a) {}

    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

constexpr CColor kTransparentCColor(255, 255, 255, 0);
constexpr CColor kBlackCColor(0, 0, 0, 255);
constexpr CColor kWhiteCColor(255, 255, 255, 255);
constexpr CColor kGreyCColor(127, 127, 127, 255);
constexpr CColor kRedCColor(255, 0, 0, 255);
constexpr CColor kGreenCColor(0, 255, 0, 255);
constexpr CColor kBlueCColor(0, 0, 255, 255);
constexpr CColor kYellowCColor(255, 255, 0, 255);

// Mouse buttons and modifier keys of one event.
enum CButton : int32 {
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
};

enum CMouseWheelAxis : int32 { kMouseWheelAxisX = 0, kMouseWheelAxisY };

struct CButtonState {
    int32 state = 0;

    constexpr CButtonState() = default;
    constexpr CButtonState(int32 s) : state(s) {}  // NOLINT: implicit on purpose, flags read naturally

    bool isLeftButton() const { return (state & kLButton) != 0; }
    bool isRightButton() const { return (state & kRButton) != 0; }
    bool isDoubleClick() const { return (state & kDoubleClick) != 0; }
    int32 getButtonState() const { return state & (kLButton | kMButton | kRButton | kButton4 | kButton5); }
    int32 getModifierState() const { return state & (kShift | kControl | kAlt | kApple); }
    int32 operator&(int32 mask) const { return state & mask; }
    operator int32() const { return state; }
};

enum CMouseEventResult {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    // The press is consumed, and the view wants neither moves nor the release.
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
    kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMessageResult {
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

enum CHoriTxtAlign {
    kLeftText = 0,
    kCenterText,
    kRightText,
};

enum CDrawStyle {
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked,
};

// Style bits shared by the controls.
enum CViewStyle : int32 {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
    k3DIn = 1 << 7,
    k3DOut = 1 << 8,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kDoubleClickStyle = 1 << 13,
    kNoFrame = 1 << 14,
    kRoundRectStyle = 1 << 15,
};

// Virtual keys that are not characters.
enum VirtualKey : uint8 {
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_CLEAR,
    VKEY_RETURN,
    VKEY_PAUSE,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_NEXT,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_SELECT,
    VKEY_PRINT,
    VKEY_ENTER,
    VKEY_SNAPSHOT,
    VKEY_INSERT,
    VKEY_DELETE,
};

enum KeyModifier : uint8 {
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,
    MODIFIER_CONTROL = 1 << 3,
};

struct VstKeyCode {
    int32 character = 0;  // the key's character code, 0 for a virtual key
    uint8 virt = 0;       // a VirtualKey, 0 for a character
    uint8 modifier = 0;   // KeyModifier bits
};

// Which picture a bitmap comes from: a file name (relative to the bundle's resource
// folder, or absolute when it starts with '/') or a resource number. The name is not
// copied: it must stay valid while the description is used.
struct CResourceDescription {
    enum Type : uint32 { kUnknownType = 0, kIntegerType, kStringType };

    Type type = kUnknownType;
    union {
        int32 id;
        const char* name;
    } u{0};

    CResourceDescription() = default;
    CResourceDescription(int32 id) : type(kIntegerType) { u.id = id; }  // NOLINT: implicit like a number
    CResourceDescription(const char* name) : type(kStringType) { u.name = name; }  // NOLINT
};

}  // namespace VSTGUI
