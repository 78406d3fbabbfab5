#include "sdk/vstgui/MeasuringContext.h"

namespace VSTGUI {

CMeasuringContext::CMeasuringContext(CFontDesc* font)
    : m_image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), m_context(m_image, CRect(0, 0, 1, 1)) {
    m_context.setFont(font);
}

// The context is destroyed after this body, while the image it drew on still lives: cairo
// keeps its own reference to the image until then.
CMeasuringContext::~CMeasuringContext() { cairo_surface_destroy(m_image); }

}  // namespace VSTGUI
