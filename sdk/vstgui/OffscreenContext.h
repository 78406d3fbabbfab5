#pragma once
// COffscreenContext: a draw context over fresh pixel memory, whose result is kept as a
// CBitmap.

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/DrawContext.h"

namespace VSTGUI {

class CFrame;

class COffscreenContext : public CDrawContext {
public:
    // A transparent context of width x height pixels; null when the size is below 1 x 1.
    // The frame and scale factor are accepted for the caller's convenience: drawing is
    // always one pixel per unit.
    static SharedPointer<COffscreenContext> create(CFrame* frame, CCoord width, CCoord height,
                                                   double scaleFactor = 1.);

    ~COffscreenContext() override;

    // The pixels drawn so far, as a bitmap owned by this context (remember it to keep it).
    CBitmap* getBitmap() const { return m_bitmap; }

private:
    COffscreenContext(CBitmap* bitmap, cairo_surface_t* surface, const CRect& size);

    CBitmap* m_bitmap;
};

}  // namespace VSTGUI
