#pragma once
// The kit's static support class (the one colour and font provider of the process, and
// bitmap loading at an exact pixel size) and its two bitmap classes.

#include "sdk/vstgui/Bitmap.h"
#include "widgets/IThornGUIColors.h"
#include "widgets/IThornGUIFonts.h"

namespace VSTGUI {

// A bitmap whose picture is loaded at a forced pixel size and resampled once, when it is
// first drawn.
class TQGUIBitmap : public CBitmap {
public:
    // Loads `resource` at trunc(width) x trunc(height) pixels (0 keeps the file's size in
    // that dimension). When the picture cannot be loaded the bitmap stays empty: 0 x 0,
    // drawing nothing.
    TQGUIBitmap(const CResourceDescription& resource, double width, double height);
    // Transparent pixel memory of that size.
    TQGUIBitmap(double width, double height);
};

// Repeats the whole picture of a TQGUIBitmap across any rectangle it is drawn into. It
// shares the picture, so it keeps drawing after the plain bitmap is released.
class TQGUITiledBitmap : public CNinePartTiledBitmap {
public:
    // Does not take a reference to `bitmap`: the caller may release it afterwards.
    explicit TQGUITiledBitmap(TQGUIBitmap* bitmap);
};

class TQGUIHelper {
public:
    // The providers; null until assigned. Every control of the process uses these.
    static IThornGUIColors* m_colors;
    static IThornGUIFonts* m_fonts;

    static void AssignColorsClass(IThornGUIColors* provider) { m_colors = provider; }
    static void AssignFontsClass(IThornGUIFonts* provider) { m_fonts = provider; }

    // A new bitmap the caller owns (one reference); never null, but empty (width 0) when
    // the picture failed to load.
    static TQGUIBitmap* LoadTQBitmap(const CResourceDescription& resource, double width, double height);
    // A new tiled bitmap the caller owns; never null.
    static TQGUITiledBitmap* LoadTQTiledBitmap(const CResourceDescription& resource, double width, double height);
};

}  // namespace VSTGUI
