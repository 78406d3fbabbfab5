#pragma once
// CMeasuringContext: a draw context on a one-pixel image, for measuring text in a font where no
// view is being drawn (a press mapped to a character, say). It draws nothing anyone sees.

#include <cairo.h>

#include "sdk/vstgui/DrawContext.h"

namespace VSTGUI {

class CFontDesc;

class CMeasuringContext {
public:
    // `font` is selected for measuring; null keeps the context's own.
    explicit CMeasuringContext(CFontDesc* font);
    ~CMeasuringContext();
    CMeasuringContext(const CMeasuringContext&) = delete;
    CMeasuringContext& operator=(const CMeasuringContext&) = delete;

    CDrawContext& context() { return m_context; }

private:
    cairo_surface_t* m_image;
    CDrawContext m_context;
};

}  // namespace VSTGUI
