// Outside input that reaches drawing (text read from disk or typed, pictures at absurd
// sizes) must never stop the drawing of what comes after it.

#include <gtest/gtest.h>

#include <climits>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/ImageProbe.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "sdk/vstgui/TextControls.h"

using namespace VSTGUI;

namespace {
const CColor kRed(255, 0, 0);
const CColor kGreen(0, 255, 0);
const std::string kFFFD = "\xEF\xBF\xBD";

// Text that is not well-formed UTF-8, each kind once.
const char* const kBadTexts[] = {
    "Preset \xE9t\xE9",          // Latin-1 from an old file name
    "\xED\xA0\x80 lone high",    // a UTF-16 surrogate written as UTF-8
    "cut \xE2\x82",              // a sequence cut at the end
    "\xC0\xAF overlong",         // overlong slash
    "\xF4\x90\x80\x80 too high",  // above U+10FFFF
    "\x80\xBF stray",
    "\xFF\xFE",
};
}  // namespace

TEST(ValidUTF8, ReplacesEachIllFormedPartAndKeepsTheRest) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8E\xB8", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x8E\xB8"},
        {"\xEF\xBF\xBD", kFFFD},                                   // U+FFFD itself is fine
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},                           // U+D7FF, just below the surrogates
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},                   // U+10FFFF
        {"a\xE9" "b", "a" + kFFFD + "b"},                            // Latin-1 byte
        {"\xED\xA0\x80", kFFFD + kFFFD + kFFFD},                    // surrogate: lead and two strays
        {"\xE2\x82", kFFFD},                                        // cut sequence: one replacement
        {"\xE2\x82" "A", kFFFD + "A"},                              // ... and the next character survives
        {"\xC0\xAF", kFFFD + kFFFD},                                // overlong
        {"\xE0\x80\x80", kFFFD + kFFFD + kFFFD},                    // overlong three-byte form
        {"\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},        // above U+10FFFF
        {"\xF0\x9F\x8E", kFFFD},                                    // cut four-byte sequence
        {"\x80\x80", kFFFD + kFFFD},
        {"\xFE\xFF", kFFFD + kFFFD},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeValidUTF8(c.in), c.out) << testing::PrintToString(c.in);
}

TEST(DrawingSafety, BadTextNeitherBlanksLaterDrawingNorTheTextAround) {
    for (const char* text : kBadTexts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        vktest::Canvas canvas(200, 60);
        CDrawContext* context = canvas.context();
        context->setFontColor(kGreen);
        CFontDesc font("Sans", 14);
        context->setFont(&font);
        EXPECT_GT(context->getStringWidth(text), 0);
        context->drawString(text, CRect(0, 0, 200, 30), kLeftText);
        context->drawString(text, CPoint(0, 50));
        context->setFillColor(kRed);
        context->drawRect(CRect(150, 40, 190, 58), kDrawFilled);
        EXPECT_EQ(cairo_status(context->getCairo()), CAIRO_STATUS_SUCCESS);
        EXPECT_TRUE(vktest::matches(canvas.at(170, 50), kRed)) << vktest::describe(canvas.at(170, 50));
        // The replacement and the readable part were drawn.
        int inked = 0;
        for (int x = 0; x < 150; ++x)
            for (int y = 0; y < 30; ++y)
                inked += canvas.at(x, y).a > 0;
        EXPECT_GT(inked, 20);
    }
}

// The views of a frame drawn after a label with a bad preset name still draw.
TEST(DrawingSafety, ViewsAfterALabelWithBadTextStillDraw) {
    auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
    frame->setBackgroundColor(CColor(0, 0, 0, 255));
    auto* label = new CTextLabel(CRect(0, 0, 200, 40), "Folder \xE9t\xE9 \xED\xA0\x80");
    label->setFontColor(kGreen);
    auto* after = new CTextLabel(CRect(0, 50, 200, 100), "");
    after->setBackColor(kRed);
    frame->addView(label);
    frame->addView(after);
    cairo_surface_t* image = frame->renderToImage();
    EXPECT_TRUE(vktest::matches(vktest::pixelAt(image, 100, 75), kRed)) << vktest::describe(vktest::pixelAt(image, 100, 75));
    cairo_surface_destroy(image);
    frame->forget();
}

TEST(DrawingSafety, TypedLoneSurrogateBecomesAReplacementCharacter) {
    auto* frame = new CFrame(CRect(0, 0, 200, 40), nullptr);
    auto* edit = new CTextEdit(CRect(0, 0, 200, 40), nullptr, 1, "");
    frame->addView(edit);
    frame->setFocusView(edit);
    VstKeyCode key{};
    key.character = 0xD83D;  // the first half of a pair, alone
    frame->onKeyDown(key);
    frame->setFocusView(nullptr);  // commits the text
    EXPECT_EQ(std::string(edit->getText()), kFFFD);
    frame->forget();
}

namespace {
class AbsurdPictures : public testing::Test {
protected:
    void SetUp() override {
        setResourceFolder(dir.path());
        vktest::writePng(dir.file("small.png"), 8, 8, [](int, int) { return kGreen; });
    }
    void TearDown() override { setResourceFolder(""); }
    vktest::TempDir dir;
};
}  // namespace

TEST_F(AbsurdPictures, LoadEmptyAndLeaveLaterDrawingAlone) {
    const struct {
        int32 width, height;
    } sizes[] = {{100000, 10}, {10, 100000}, {INT32_MAX, INT32_MAX}, {40000, 0}, {0, 40000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        SharedPointer<PlatformBitmap> platform = SharedPointer<PlatformBitmap>::adopt(new PlatformBitmap);
        EXPECT_FALSE(platform->load("small.png", size.width, size.height));
        SharedPointer<CBitmap> bitmap = SharedPointer<CBitmap>::adopt(new CBitmap(platform.get()));
        EXPECT_EQ(bitmap->getWidth(), 0);

        vktest::Canvas canvas(40, 40);
        bitmap->draw(canvas.context(), CRect(0, 0, 40, 40));
        canvas.context()->setFillColor(kRed);
        canvas.context()->drawRect(CRect(10, 10, 30, 30), kDrawFilled);
        EXPECT_EQ(cairo_status(canvas.context()->getCairo()), CAIRO_STATUS_SUCCESS);
        EXPECT_TRUE(vktest::matches(canvas.at(20, 20), kRed));
    }
}

namespace {
// Draws red and, on its first paint only, leaves its draw context in an error state, as
// drawing code that talks to cairo directly might.
class PoisonOnce : public CView {
public:
    using CView::CView;
    void draw(CDrawContext* context) override {
        context->setFillColor(kRed);
        context->drawRect(getViewSize(), kDrawFilled);
        if (!m_poisoned) {
            cairo_show_text(context->getCairo(), "\xFF");
            m_poisoned = true;
        }
    }
    bool m_poisoned = false;
};

class Solid : public CView {
public:
    Solid(const CRect& size, CColor color) : CView(size), m_color(color) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(m_color);
        context->drawRect(getViewSize(), kDrawFilled);
        setDirty(false);
    }
    CColor m_color;
};
}  // namespace

TEST(DrawingSafety, EveryPaintGetsAFreshDrawContext) {
    auto* frame = new CFrame(CRect(0, 0, 60, 20), nullptr);
    auto* poison = new PoisonOnce(CRect(0, 0, 20, 20));
    auto* green = new Solid(CRect(30, 0, 60, 20), kGreen);
    frame->addView(poison);
    frame->addView(green);
    vktest::Canvas window(60, 20);

    frame->invalid();
    EXPECT_EQ(frame->paintDirty(window.image()), CRect(0, 0, 60, 20));
    EXPECT_TRUE(vktest::matches(window.at(10, 10), kRed));
    EXPECT_EQ(frame->paintDirty(window.image()), CRect());  // nothing invalid: nothing painted

    // The first paint's context ended in an error; the next paint draws all the same.
    green->m_color = CColor(0, 0, 255);
    green->invalid();
    EXPECT_EQ(frame->paintDirty(window.image()), CRect(30, 0, 60, 20));
    EXPECT_TRUE(vktest::matches(window.at(45, 10), CColor(0, 0, 255))) << vktest::describe(window.at(45, 10));
    frame->forget();
}

// A layer kept fully transparent (a brightness overlay at alpha 0) is never drawn, so its
// dirty mark never clears; it must not make every idle pass repaint the window.
TEST(DrawingSafety, IdleRepaintsNothingWhenOnlyATransparentLayerIsMarked) {
    auto* frame = new CFrame(CRect(0, 0, 60, 20), nullptr);
    auto* base = new Solid(CRect(0, 0, 60, 20), kGreen);
    auto* overlay = new Solid(CRect(0, 0, 60, 20), CColor(255, 255, 255));
    overlay->setAlphaValue(0.f);
    frame->addView(base);
    frame->addView(overlay);
    vktest::Canvas window(60, 20);
    frame->invalid();
    frame->paintDirty(window.image());

    overlay->setDirty(true);
    frame->idle();
    EXPECT_EQ(frame->paintDirty(window.image()), CRect());
    EXPECT_FALSE(frame->isDirty());

    overlay->setAlphaValue(0.5f);  // showing it repaints its area
    frame->idle();
    EXPECT_EQ(frame->paintDirty(window.image()), CRect(0, 0, 60, 20));
    EXPECT_FALSE(vktest::matches(window.at(30, 10), kGreen));
    frame->forget();
}
