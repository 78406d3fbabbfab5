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

    static void AssignColorsClass(IThornGUIColors* provider);
    static void AssignFontsClass(IThornGUIFonts* provider);

    // Several editors may live in one process, each with its own providers. An editor
    // registers its pair for its whole life (which also installs it) and withdraws it before
    // it is destroyed: the statics then fall back to the most recently registered pair still
    // alive, or to null, and never keep pointing at a destroyed provider.
    static void RegisterProviders(IThornGUIColors* colors, IThornGUIFonts* fonts);
    static void WithdrawProviders(IThornGUIColors* colors, IThornGUIFonts* fonts);

    // Installs a pair for the life of the scope (while one editor builds its views, which
    // read the statics) and puts the previous pair back afterwards.
    class ScopedProviders {
    public:
        ScopedProviders(IThornGUIColors* colors, IThornGUIFonts* fonts);
        ~ScopedProviders();
        ScopedProviders(const ScopedProviders&) = delete;
        ScopedProviders& operator=(const ScopedProviders&) = delete;

    private:
        IThornGUIColors* m_previousColors;
        IThornGUIFonts* m_previousFonts;
    };

    // A new bitmap the caller owns (one reference); never null, but empty (width 0) when
    // the picture failed to load.
    static TQGUIBitmap* LoadTQBitmap(const CResourceDescription& resource, double width, double height);
    // A new tiled bitmap the caller owns; never null.
    static TQGUITiledBitmap* LoadTQTiledBitmap(const CResourceDescription& resource, double width, double height);
};

}  // namespace VSTGUI
