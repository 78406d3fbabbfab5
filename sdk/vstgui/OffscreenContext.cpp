/*
 * Creates a draw context over a new platform bitmap's surface, with a CBitmap wrapping those
 * pixels; the context holds that bitmap until destruction.
 */
#include "sdk/vstgui/OffscreenContext.h"

#include <cairo.h>

#include "sdk/vstgui/PlatformBitmap.h"

namespace VSTGUI {

SharedPointer<COffscreenContext> COffscreenContext::create(CFrame*, CCoord width, CCoord height, double) {
    // Fractional sizes are truncated: 10.7 becomes 10.
    auto* platform = PlatformBitmap::createWithSize(static_cast<int32>(width), static_cast<int32>(height));
    if (!platform)
        return {};
    auto* bitmap = new CBitmap(platform);
    platform->forget();
    CRect size(0, 0, platform->getSize().x, platform->getSize().y);
    return SharedPointer<COffscreenContext>::adopt(new COffscreenContext(bitmap, platform->getSurface(), size));
}

COffscreenContext::COffscreenContext(CBitmap* bitmap, cairo_surface_t* surface, const CRect& size)
    : CDrawContext(surface, size), m_bitmap(bitmap) {}

COffscreenContext::~COffscreenContext() { m_bitmap->forget(); }

}  // namespace VSTGUI
