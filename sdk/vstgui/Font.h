#pragma once
// Font descriptions: a face name, a size in pixels and style bits. Fonts are resolved by
// fontconfig when text is drawn, so "Arial" finds a font with Arial's metrics.

#include <string>

#include "sdk/vstgui/BaseObject.h"

namespace VSTGUI {

enum CTxtFace : int32 {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

class CFontDesc : public CBaseObject {
public:
    // Style bits other than the CTxtFace ones are ignored (the face stays normal).
    CFontDesc(UTF8StringPtr name = "", CCoord size = 0, int32 style = kNormalFace);
    CFontDesc(const CFontDesc& other) = default;
    CFontDesc& operator=(const CFontDesc& other) = default;

    const UTF8String& getName() const { return m_name; }
    CCoord getSize() const { return m_size; }
    int32 getStyle() const { return m_style; }
    void setName(UTF8StringPtr name) { m_name = name ? name : ""; }
    void setSize(CCoord size) { m_size = size; }
    void setStyle(int32 style) { m_style = style; }

    bool operator==(const CFontDesc& o) const {
        return m_name == o.m_name && m_size == o.m_size && m_style == o.m_style;
    }

private:
    UTF8String m_name;
    CCoord m_size;
    int32 m_style;
};

using CFontRef = CFontDesc*;

// Fonts shared by the whole process; never released. kNormalFont is the default font of
// text labels.
extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;
extern const CFontRef kNormalFontBig;
extern const CFontRef kNormalFont;
extern const CFontRef kNormalFontSmall;
extern const CFontRef kNormalFontSmaller;
extern const CFontRef kNormalFontVerySmall;

}  // namespace VSTGUI
