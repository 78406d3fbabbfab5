// Repainting part of a frame: the area a view invalidates at a fractional position grows to
// the whole pixels it touches, so a partial repaint leaves the window as a full redraw would.

#include <gtest/gtest.h>

#include <cairo.h>

#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/ImageProbe.h"

#include <ostream>
#include <vector>

using namespace VSTGUI;

namespace VSTGUI {
static void PrintTo(const CRect& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
}  // namespace VSTGUI

namespace {

// A view filled with one colour over its exact, possibly fractional, area: its edge pixels are
// partly covered, as those of a picture drawn at a scaled position are.
class Solid : public CView {
public:
    Solid(const CRect& size, CColor color, CDrawMode mode = kAntiAliasing | kNonIntegralMode)
        : CView(size), m_color(color), m_mode(mode) {}
    void draw(CDrawContext* context) override {
        context->setDrawMode(m_mode);
        context->setFillColor(m_color);
        context->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    CColor m_color;
    CDrawMode m_mode;
};

CRect scaled(const CRect& design, float scale) {
    return CRect(design.left * scale, design.top * scale, design.right * scale, design.bottom * scale);
}

// How many pixels of two images of one size differ.
int differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    int count = 0;
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const vktest::Rgba p = vktest::pixelAt(a, x, y);
            const vktest::Rgba q = vktest::pixelAt(b, x, y);
            count += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
    return count;
}

// Every pixel of `window` equals a full redraw of `frame`; saved as `name` when not.
void expectWindowEqualsAFullRedraw(CFrame* frame, vktest::Canvas& window, const char* name) {
    cairo_surface_t* full = frame->renderToImage();
    const int differing = differingPixels(window.image(), full);
    EXPECT_EQ(differing, 0);
    if (differing)
        window.save(name);
    cairo_surface_destroy(full);
}

// The editor's sizes: "75%" to "200%" are single-precision scales 0.5 to 1.0 of the design.
const float kScales[] = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

}  // namespace

TEST(FrameRepaint, InvalidatedAreaGrowsToTheWholePixelsItTouches) {
    const struct {
        const char* what;
        CRect invalidated;
        CRect dirty;
    } cases[] = {
        {"whole pixels stay", CRect(10, 5, 40, 20), CRect(10, 5, 40, 20)},
        {"left edge inside a pixel", CRect(10.8, 5, 40, 20), CRect(10, 5, 40, 20)},
        {"top edge inside a pixel", CRect(10, 5.9, 40, 20), CRect(10, 5, 40, 20)},
        {"right edge just past a pixel", CRect(10, 5, 40.2, 20), CRect(10, 5, 41, 20)},
        {"bottom edge just past a pixel", CRect(10, 5, 40, 20.1), CRect(10, 5, 40, 21)},
        {"every edge inside a pixel", CRect(10.25, 5.5, 40.75, 20.5), CRect(10, 5, 41, 21)},
        {"under a pixel wide", CRect(10.2, 5, 10.7, 20), CRect(10, 5, 11, 20)},
        {"under a pixel high", CRect(10, 5.2, 40, 5.6), CRect(10, 5, 40, 6)},
        {"past the frame's corner", CRect(190.5, 90.5, 210.3, 120), CRect(190, 90, 200, 100)},
        // A view at design (37, 13, 91, 47) at each size.
        {"75%", scaled(CRect(37, 13, 91, 47), 0.5f), CRect(18, 6, 46, 24)},        // 18.5 6.5 45.5 23.5
        {"100%", scaled(CRect(37, 13, 91, 47), 0.6f), CRect(22, 7, 55, 29)},       // 22.2 7.8 54.6 28.2
        {"125%", scaled(CRect(37, 13, 91, 47), 0.7f), CRect(25, 9, 64, 33)},       // 25.9 9.1 63.7 32.9
        {"150%", scaled(CRect(37, 13, 91, 47), 0.8f), CRect(29, 10, 73, 38)},      // 29.6 10.4 72.8 37.6
        {"175%", scaled(CRect(37, 13, 91, 47), 0.9f), CRect(33, 11, 82, 43)},      // 33.3 11.7 81.9 42.3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
        frame->invalidRect(c.invalidated);
        EXPECT_EQ(frame->getDirtyRect(), c.dirty);
        frame->forget();
    }
}

// A view at a fractional position changes colour and is repainted alone: every pixel of the
// window then equals a full redraw, its partly covered edge pixels included.
TEST(FrameRepaint, PartialRepaintOfAViewAtAFractionalPositionEqualsAFullRedraw) {
    const CRect designs[] = {CRect(37, 13, 91, 47), CRect(101, 21, 102.5, 77), CRect(3, 55, 190, 56)};
    for (float scale : kScales) {
        for (const CRect& design : designs) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " view " << design.left << ","
                                              << design.top << "," << design.right << "," << design.bottom);
            auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
            frame->addView(new Solid(CRect(0, 0, 200, 100), CColor(90, 90, 90)));
            auto* view = new Solid(scaled(design, scale), CColor(250, 40, 10));
            frame->addView(view);
            vktest::Canvas window(200, 100);
            frame->invalid();
            frame->paintDirty(window.image());

            view->m_color = CColor(10, 60, 240);
            view->invalid();
            frame->paintDirty(window.image());
            expectWindowEqualsAFullRedraw(frame, window, "frame_repaint_partial");
            frame->forget();
        }
    }
}

// A view fills its fractional rectangle without antialiasing, as a picture drawn on whole pixels
// does: its clip alone decides its edge pixels. The clip must take the same pixels in a full
// redraw, where a view drawn just before it filled without antialiasing, and in a repaint of the
// area around its edge alone, where the last view drawn before it filled with antialiasing.
TEST(FrameRepaint, AViewsClipTakesTheSamePixelsWhateverWasDrawnBeforeIt) {
    for (float scale : kScales) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
        frame->addView(new Solid(CRect(0, 0, 200, 100), CColor(90, 90, 90)));
        frame->addView(new Solid(CRect(150, 5, 190, 20), CColor(30, 200, 30), kAliasing));  // far away
        frame->addView(new Solid(scaled(CRect(41.5, 13.5, 141.5, 127.5), scale), CColor(250, 40, 10), kAliasing));
        vktest::Canvas window(200, 100);
        frame->invalid();
        frame->paintDirty(window.image());

        frame->invalidRect(CRect(0, 30, 140, 100));  // the lower edge of the view, not the far one
        frame->paintDirty(window.image());
        expectWindowEqualsAFullRedraw(frame, window, "frame_repaint_clip");
        frame->forget();
    }
}

// Areas invalidated apart are kept and painted apart: two changes at opposite ends of the
// window repaint nothing between them. Areas that overlap become one, also when the merged area
// reaches a third; many scattered areas become the one rectangle around them.
TEST(FrameRepaint, AreasApartArePaintedApartAndOverlappingAreasAsOne) {
    std::vector<CRect> scattered;
    for (int i = 0; i < 17; ++i)
        scattered.push_back(CRect(i * 11, 0, i * 11 + 10, 10));
    const struct {
        const char* what;
        std::vector<CRect> invalidated;
        std::vector<CRect> dirty;
    } cases[] = {
        {"apart", {CRect(0, 0, 10, 10), CRect(150, 80, 160, 90)}, {CRect(0, 0, 10, 10), CRect(150, 80, 160, 90)}},
        {"sharing an edge", {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)}, {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)}},
        {"overlapping", {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)}, {CRect(0, 0, 20, 20)}},
        {"one inside the other", {CRect(0, 0, 50, 50), CRect(10, 10, 20, 20)}, {CRect(0, 0, 50, 50)}},
        {"a merge reaching a third",
         {CRect(0, 0, 10, 10), CRect(30, 0, 40, 10), CRect(5, 0, 35, 10)},
         {CRect(0, 0, 40, 10)}},
        {"many scattered", scattered, {CRect(0, 0, 186, 10)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
        for (const CRect& r : c.invalidated)
            frame->invalidRect(r);
        EXPECT_EQ(frame->getDirtyRects(), c.dirty);
        frame->forget();
    }

    // Painted: a view between the two areas is not drawn.
    auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
    frame->addView(new Solid(CRect(0, 0, 200, 100), CColor(90, 90, 90)));
    auto* between = new Solid(CRect(60, 30, 120, 70), CColor(250, 40, 10));
    frame->addView(between);
    vktest::Canvas window(200, 100);
    frame->invalid();
    frame->paintDirty(window.image());
    between->m_color = CColor(10, 60, 240);  // changed without asking to be drawn
    frame->invalidRect(CRect(0, 0, 10, 10));
    frame->invalidRect(CRect(150, 80, 160, 90));
    EXPECT_EQ(frame->paintDirty(window.image()), CRect(0, 0, 160, 90));
    EXPECT_TRUE(vktest::matches(window.at(90, 50), CColor(250, 40, 10))) << "the view between was drawn";
    frame->forget();
}
