// Drawing through CDrawContext, checked by probing pixels at computed points.

#include <gtest/gtest.h>

#include <cmath>

#include "sdk/vstgui/ImageProbe.h"
#include "sdk/vstgui/DrawContext.h"

using namespace VSTGUI;
using vktest::Canvas;

namespace {
constexpr double kPi = 3.14159265358979323846;
const CColor kRed(255, 0, 0);
const CColor kBlue(0, 0, 255);
const CColor kNone(0, 0, 0, 0);

// The point at `degrees` (0 = 3 o'clock, 90 = 6 o'clock) on a circle.
CPoint onCircle(CPoint centre, double radius, double degrees) {
    return CPoint(centre.x + radius * std::cos(degrees * kPi / 180), centre.y + radius * std::sin(degrees * kPi / 180));
}
}  // namespace

// Arcs run clockwise on screen from the first angle to the second, in degrees.
TEST(DrawContext, ArcsRunClockwiseFromStartToEnd) {
    struct Case {
        float start, end;
        double inside, outside;  // angles that must be painted / stay empty
    } cases[] = {
        {0, 90, 45, 315},      // 3 o'clock to 6 o'clock: the bottom-right quarter
        {270, 360, 315, 45},   // 12 o'clock to 3 o'clock: the top-right quarter
        {138, 402, 270, 90},   // a knob's travel: over the top, gap at the bottom
        {270, 138, 60, 200},   // an end below the start wraps all the way round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end);
        Canvas canvas(100, 100);
        auto* ctx = canvas.context();
        ctx->setDrawMode(kAntiAliasing | kNonIntegralMode);
        ctx->setLineWidth(6);
        ctx->setFrameColor(kRed);
        ctx->drawArc(CRect(10, 10, 90, 90), c.start, c.end, kDrawStroked);
        CPoint in = onCircle(CPoint(50, 50), 40, c.inside);
        CPoint out = onCircle(CPoint(50, 50), 40, c.outside);
        EXPECT_TRUE(vktest::matches(canvas.at(int(in.x), int(in.y)), kRed)) << vktest::describe(canvas.at(int(in.x), int(in.y)));
        EXPECT_TRUE(vktest::matches(canvas.at(int(out.x), int(out.y)), kNone));
        EXPECT_TRUE(vktest::matches(canvas.at(50, 50), kNone));  // stroked, not filled
    }
}

TEST(DrawContext, FillsAndFramesRectanglesOnWholePixels) {
    Canvas canvas(40, 40);
    auto* ctx = canvas.context();
    ctx->setFillColor(kBlue);
    ctx->setFrameColor(kRed);
    ctx->setLineWidth(1);
    ctx->drawRect(CRect(10, 10, 30, 30), kDrawFilledAndStroked);
    EXPECT_TRUE(vktest::matches(canvas.at(20, 20), kBlue));
    EXPECT_TRUE(vktest::matches(canvas.at(10, 20), kRed));  // the frame's column, crisp
    EXPECT_TRUE(vktest::matches(canvas.at(29, 20), kRed));
    EXPECT_TRUE(vktest::matches(canvas.at(9, 20), kNone));
    EXPECT_TRUE(vktest::matches(canvas.at(30, 20), kNone));
}

TEST(DrawContext, ClipOffsetAndGlobalAlphaApplyToLaterDrawing) {
    Canvas canvas(60, 60);
    auto* ctx = canvas.context();
    ctx->saveGlobalState();
    ctx->setOffset(CPoint(10, 10));
    ctx->setClipRect(CRect(0, 0, 20, 20));  // surface pixels 10..30
    ctx->setGlobalAlpha(0.5f);
    ctx->setFillColor(kRed);
    ctx->drawRect(CRect(-10, -10, 50, 50), kDrawFilled);
    CRect clip;
    EXPECT_EQ(ctx->getClipRect(clip), CRect(0, 0, 20, 20));
    ctx->restoreGlobalState();

    vktest::Rgba inside = canvas.at(15, 15);
    EXPECT_EQ(inside.r, 255);
    EXPECT_NEAR(inside.a, 128, 2);
    EXPECT_EQ(canvas.at(5, 15).a, 0);
    EXPECT_EQ(canvas.at(35, 35).a, 0);

    // Restoring brings back the whole surface, no offset and full alpha.
    ctx->setFillColor(kBlue);
    ctx->drawRect(CRect(40, 40, 50, 50), kDrawFilled);
    EXPECT_TRUE(vktest::matches(canvas.at(45, 45), kBlue));
}

TEST(DrawContext, RoundCapsTurnAZeroLengthLineIntoADisc) {
    Canvas canvas(40, 40);
    auto* ctx = canvas.context();
    ctx->setDrawMode(kAntiAliasing | kNonIntegralMode);
    ctx->setLineStyle(CLineStyle(CLineStyle::kLineCapRound, CLineStyle::kLineJoinRound));
    ctx->setLineWidth(10);
    ctx->setFrameColor(kRed);
    ctx->drawLine(CPoint(20, 20), CPoint(20, 20));
    EXPECT_TRUE(vktest::matches(canvas.at(20, 20), kRed));
    EXPECT_TRUE(vktest::matches(canvas.at(23, 20), kRed));
    EXPECT_TRUE(vktest::matches(canvas.at(27, 20), kNone));
}

TEST(DrawContext, EllipsePathTakesATwoStopGradientAlongItsLine) {
    Canvas canvas(100, 100);
    auto* ctx = canvas.context();
    ctx->setDrawMode(kAntiAliasing | kNonIntegralMode);
    SharedPointer<CGraphicsPath> path = SharedPointer<CGraphicsPath>::adopt(ctx->createGraphicsPath());
    path->addEllipse(CRect(0, 0, 100, 100));
    SharedPointer<CGradient> gradient = SharedPointer<CGradient>::adopt(CGradient::create(0, 1, kRed, kBlue));
    ctx->fillLinearGradient(path, *gradient, CPoint(0, 0), CPoint(0, 100));
    vktest::Rgba top = canvas.at(50, 3);
    vktest::Rgba bottom = canvas.at(50, 96);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 15);
    EXPECT_GT(bottom.b, 240);
    EXPECT_EQ(canvas.at(2, 2).a, 0);  // the corner is outside the ellipse
}

TEST(DrawContext, RoundRectLeavesItsCornersEmpty) {
    Canvas canvas(60, 40);
    auto* ctx = canvas.context();
    ctx->setDrawMode(kAntiAliasing | kNonIntegralMode);
    ctx->setFillColor(kBlue);
    CGraphicsPath path;
    path.addRoundRect(CRect(0, 0, 60, 40), 12);
    ctx->drawGraphicsPath(&path, CDrawContext::kPathFilled);
    EXPECT_EQ(canvas.at(0, 0).a, 0);
    EXPECT_TRUE(vktest::matches(canvas.at(12, 1), kBlue, 10));
    EXPECT_TRUE(vktest::matches(canvas.at(30, 20), kBlue));
}

// Text lands inside the rectangle it is drawn in, aligned as asked, in the font colour.
TEST(DrawContext, TextStaysInItsRectangleWithTheRequestedAlignment) {
    struct Case {
        CHoriTxtAlign align;
        int minX, maxX;  // where ink may appear within the 0..200 box
    } cases[] = {{kLeftText, 0, 100}, {kCenterText, 50, 150}, {kRightText, 100, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        Canvas canvas(200, 60);
        auto* ctx = canvas.context();
        CFontDesc font("Arial", 20);
        ctx->setFont(&font);
        ctx->setFontColor(kRed);
        CRect box(0, 10, 200, 50);
        ctx->drawString("HHHH", box, c.align);
        int inkLeft = 1000, inkRight = -1, inkTop = 1000, inkBottom = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.at(x, y).a > 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
        ASSERT_GE(inkRight, 0) << "no text drawn";
        EXPECT_GE(inkLeft, c.minX);
        EXPECT_LE(inkRight, c.maxX);
        EXPECT_GE(inkTop, 10);
        EXPECT_LT(inkBottom, 50);
        // Vertically centred: the capitals' middle is near the box's middle.
        EXPECT_NEAR((inkTop + inkBottom) / 2.0, 30, 3);
        EXPECT_GT(ctx->getStringWidth("HHHH"), 40);
    }
}
