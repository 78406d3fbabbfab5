/*
 * Bitmaps of the view kit, each backed by a reference-counted PlatformBitmap that holds a cairo
 * image surface. CBitmap shares its platform bitmap through remember and forget, answers size and
 * per-pixel alpha from the surface, and draws through the draw context. CNinePartTiledBitmap cuts
 * the image into a 3x3 grid by its offsets instead: corners stay fixed, while the edges and the
 * middle repeat to fill any rectangle.
 */
#include "sdk/vstgui/Bitmap.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/PlatformBitmap.h"

namespace VSTGUI {

CBitmap::CBitmap(const CResourceDescription& resource) : m_resourceDesc(resource) {
    // A failed load drops the only reference, so m_platformBitmap stays null and the size reads as
    // 0 by 0.
    auto* platform = new PlatformBitmap;
    if (platform->load(resource, 0, 0))
        m_platformBitmap = platform;
    else
        platform->forget();
}

// Takes over the reference the factory returns, with no remember().
CBitmap::CBitmap(CCoord width, CCoord height)
    : m_platformBitmap(PlatformBitmap::createWithSize(static_cast<int32>(width), static_cast<int32>(height))) {}

// Takes an additional reference; the caller keeps its own.
CBitmap::CBitmap(PlatformBitmap* platformBitmap) { setPlatformBitmap(platformBitmap); }

CBitmap::~CBitmap() {
    if (m_platformBitmap)
        m_platformBitmap->forget();
}

void CBitmap::setPlatformBitmap(PlatformBitmap* bitmap) {
    // remember() comes before forget(), so setting the bitmap it already holds does not delete it
    // in between.
    if (bitmap)
        bitmap->remember();
    if (m_platformBitmap)
        m_platformBitmap->forget();
    m_platformBitmap = bitmap;
}

CCoord CBitmap::getWidth() const { return m_platformBitmap ? m_platformBitmap->getSize().x : 0; }
CCoord CBitmap::getHeight() const { return m_platformBitmap ? m_platformBitmap->getSize().y : 0; }

uint8 CBitmap::alphaAt(int32 x, int32 y) const {
    cairo_surface_t* image = m_platformBitmap ? m_platformBitmap->getSurface() : nullptr;
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        return 0;
    // Points outside the picture read as fully transparent.
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(image) || y >= cairo_image_surface_get_height(image))
        return 0;
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return 255;  // a picture without alpha is opaque everywhere
    // Flushing makes pending drawing reach the pixel memory before it is read.
    cairo_surface_flush(image);
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32 pixel;
    // An ARGB32 pixel is one native 32-bit word with alpha in the top 8 bits; memcpy reads it
    // without an unaligned access.
    std::memcpy(&pixel, row + 4 * x, 4);
    return static_cast<uint8>(pixel >> 24);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha) {
    if (context)
        context->drawBitmap(this, rect, offset, alpha);
}

CNinePartTiledBitmap::CNinePartTiledBitmap(const CResourceDescription& resource,
                                           const CNinePartTiledDescription& offsets)
    : CBitmap(resource), m_offsets(offsets) {}

CNinePartTiledBitmap::CNinePartTiledBitmap(PlatformBitmap* platformBitmap, const CNinePartTiledDescription& offsets)
    : CBitmap(platformBitmap), m_offsets(offsets) {}

namespace {
// Repeats the source part `src` (pixels of `image`) across `dest`, starting at dest's
// top-left corner.
void tilePart(cairo_t* cr, cairo_surface_t* image, const CRect& src, const CRect& dest, double alpha) {
    if (src.isEmpty() || dest.isEmpty())
        return;
    // A view into the image limited to src, released after painting.
    cairo_surface_t* part = cairo_surface_create_for_rectangle(image, src.left, src.top, src.getWidth(), src.getHeight());
    cairo_save(cr);
    CDrawContext::clipToPixels(cr, dest);
    cairo_set_source_surface(cr, part, dest.left, dest.top);
    // REPEAT tiles the part from dest's top-left corner, and NEAREST keeps the tile edges sharp
    // when scaled.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(part);
}
}  // namespace

// The offset is not used: the parts always fill rect.
void CNinePartTiledBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint&, float alpha) {
    if (!context || !m_platformBitmap)
        return;
    cairo_surface_t* image = m_platformBitmap->getSurface();
    if (!image)
        return;
    // Rounding keeps the nine parts meeting on whole pixels.
    CRect r(std::round(rect.left), std::round(rect.top), std::round(rect.right), std::round(rect.bottom));
    double w = cairo_image_surface_get_width(image);
    double h = cairo_image_surface_get_height(image);
    const auto& o = m_offsets;
    // Source and destination columns and rows: fixed edge, repeated middle, fixed edge.
    double sx[4] = {0, o.left, w - o.right, w};
    double sy[4] = {0, o.top, h - o.bottom, h};
    // Example: a 30-wide image with left and right offsets of 10, drawn into 0..100, has source
    // columns 0,10,20,30 and destination columns 0,10,90,100, so its 10-pixel middle column
    // repeats eight times across 80 pixels.
    double dx[4] = {r.left, r.left + o.left, r.right - o.right, r.right};
    double dy[4] = {r.top, r.top + o.top, r.bottom - o.bottom, r.bottom};
    // The per-call alpha is multiplied by the context's global alpha.
    double a = alpha * context->getGlobalAlpha();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            tilePart(context->getCairo(), image, CRect(sx[col], sy[row], sx[col + 1], sy[row + 1]),
                     CRect(dx[col], dy[row], dx[col + 1], dy[row + 1]), a);
}

}  // namespace VSTGUI
