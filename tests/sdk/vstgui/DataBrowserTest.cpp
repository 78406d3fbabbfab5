// The data browser: which scroll bars show, where cells lie as the content scrolls, which way
// the wheel scrolls, presses on cells and on scroll bars, and cells drawn by the delegate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/vstgui/DataBrowser.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/ImageProbe.h"

using namespace VSTGUI;

namespace {

// rows x columns cells of 20 x 50 pixels; logs presses and fills each drawn cell with a
// colour that encodes its row and column.
struct GridDelegate : IDataBrowserDelegate {
    int32 rows = 0;
    int32 columns = 0;
    std::vector<std::string> presses;

    int32 dbGetNumRows(CDataBrowser*) override { return rows; }
    int32 dbGetNumColumns(CDataBrowser*) override { return columns; }
    CCoord dbGetCurrentColumnWidth(int32, CDataBrowser*) override { return 50; }
    CCoord dbGetRowHeight(CDataBrowser*) override { return 20; }
    void dbDrawCell(CDrawContext* context, const CRect& size, int32 row, int32 column, int32,
                    CDataBrowser*) override {
        context->setFillColor(CColor(uint8(10 * row), uint8(10 * column), 200, 255));
        context->drawRect(size, kDrawFilled);
    }
    CMouseEventResult dbOnMouseDown(const CPoint&, const CButtonState&, int32 row, int32 column,
                                    CDataBrowser*) override {
        presses.push_back(std::to_string(row) + "," + std::to_string(column));
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
};

constexpr int32 kAutoBoth = CDataBrowser::kVerticalScrollbar | CDataBrowser::kHorizontalScrollbar |
                            CDataBrowser::kAutoHideScrollbars | CDataBrowser::kDontDrawFrame;

struct BarsCase {
    const char* what;
    int32 style;
    int32 rows, columns;
    bool vertical, horizontal;
};

TEST(DataBrowser, ScrollBarsShowWhenTheCellsDoNotFit) {
    // The browser is 200 x 100: 5 rows of 20 and 4 columns of 50 fit exactly.
    const std::vector<BarsCase> cases = {
        {"everything fits", kAutoBoth, 5, 4, false, false},
        {"one row too many", kAutoBoth, 6, 3, true, false},
        {"the vertical bar then hides a column", kAutoBoth, 6, 4, true, true},
        {"one column too many", kAutoBoth, 4, 5, false, true},
        {"overlay bars take no room", kAutoBoth | CDataBrowser::kOverlayScrollbars, 5, 5, false, true},
        {"bars always shown without auto-hide", CDataBrowser::kVerticalScrollbar, 1, 1, true, false},
        {"no bar without its style", CDataBrowser::kAutoHideScrollbars, 50, 50, false, false},
    };
    for (const BarsCase& c : cases) {
        SCOPED_TRACE(c.what);
        GridDelegate grid;
        grid.rows = c.rows;
        grid.columns = c.columns;
        CDataBrowser browser(CRect(0, 0, 200, 100), &grid, c.style, 16);
        EXPECT_EQ(browser.isVerticalScrollbarVisible(), c.vertical);
        EXPECT_EQ(browser.isHorizontalScrollbarVisible(), c.horizontal);
    }
}

class BrowserInFrame : public testing::Test {
protected:
    void SetUp() override {
        grid.rows = 12;
        grid.columns = 3;
        frame = new CFrame(CRect(0, 0, 300, 200), &editor);
        browser = new CDataBrowser(CRect(50, 50, 250, 150), &grid, kAutoBoth, 16);
        frame->addView(browser);
    }
    void TearDown() override { frame->forget(); }
    void click(double x, double y) {
        CPoint p(x, y);
        frame->onMouseDown(p, kLButton);
        frame->onMouseUp(p, kLButton);
    }

    VSTGUIEditorInterface editor;
    GridDelegate grid;
    CFrame* frame = nullptr;
    CDataBrowser* browser = nullptr;
};

TEST_F(BrowserInFrame, PressesReachTheCellUnderThePointerAsScrolled) {
    click(60, 55);
    click(160, 95);
    browser->setScrollOffset(CPoint(0, 40));
    click(60, 55);
    click(60, 145);  // below the last visible row lies the content, not a bar: row 6 of 12
    EXPECT_EQ(grid.presses, (std::vector<std::string>{"0,0", "2,2", "2,0", "6,0"}));
    EXPECT_EQ(browser->getSelectedRow(), 6);
}

TEST_F(BrowserInFrame, ScrollOffsetStaysWithinTheContent) {
    browser->setScrollOffset(CPoint(-5, 1e9));
    // 12 rows of 20 in 100 pixels; 150 of columns in 184 (the vertical bar takes 16).
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 140));
    grid.rows = 2;
    browser->recalculateLayout();
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 0));
}

TEST_F(BrowserInFrame, DraggingTheVerticalBarScrolls) {
    ASSERT_TRUE(browser->isVerticalScrollbarVisible());
    CPoint down(242, 52);
    frame->onMouseDown(down, kLButton);
    CPoint bottom(242, 400);
    frame->onMouseMoved(bottom, kLButton);
    frame->onMouseUp(bottom, kLButton);
    EXPECT_EQ(browser->getScrollOffset().y, 140);
    EXPECT_TRUE(grid.presses.empty());  // the bar took the presses
}

TEST_F(BrowserInFrame, CellsAreDrawnWhereTheyLieAndClippedToTheBrowser) {
    browser->setScrollOffset(CPoint(0, 20));
    cairo_surface_t* image = frame->renderToImage();
    // Row 1 is now on top; column 1 starts 50 pixels in.
    EXPECT_TRUE(vktest::matches(vktest::pixelAt(image, 105, 55), CColor(10, 10, 200, 255)));
    EXPECT_TRUE(vktest::matches(vktest::pixelAt(image, 55, 145), CColor(50, 0, 200, 255)));
    // Nothing drawn outside the browser.
    EXPECT_EQ(vktest::pixelAt(image, 55, 160).b, 0);
    EXPECT_EQ(vktest::pixelAt(image, 55, 45).b, 0);
    cairo_surface_destroy(image);
}

// 12 rows of 20 in a content area 100 high: the rows scroll from 0 to 140.
TEST_F(BrowserInFrame, WheelScrollsARowPerNotchWithinTheContent) {
    struct Case {
        const char* what;
        double startY;
        CMouseWheelAxis axis;
        float distance;
        double endY;
        bool used;
    };
    const std::vector<Case> cases = {
        {"down one notch", 0, kMouseWheelAxisY, -1, 20, true},
        {"up two notches", 60, kMouseWheelAxisY, 2, 20, true},
        {"half a notch down", 0, kMouseWheelAxisY, -0.5f, 10, true},
        {"clamped at the end", 130, kMouseWheelAxisY, -3, 140, true},
        {"clamped at the start", 10, kMouseWheelAxisY, 5, 0, true},
        {"already at the start", 0, kMouseWheelAxisY, 1, 0, false},
        {"already at the end", 140, kMouseWheelAxisY, -1, 140, false},
        {"nothing to scroll sideways", 40, kMouseWheelAxisX, -1, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        browser->setScrollOffset(CPoint(0, c.startY));
        EXPECT_EQ(frame->onWheel(CPoint(100, 100), c.axis, c.distance, CButtonState()), c.used);
        EXPECT_EQ(browser->getScrollOffset(), CPoint(0, c.endY));
    }
}

// The horizontal wheel, and the vertical one with Shift held, scroll the columns, a column a notch.
TEST_F(BrowserInFrame, HorizontalWheelScrollsTheColumns) {
    grid.columns = 5;  // 250 wide in 184 beside the vertical bar
    browser->recalculateLayout();
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift and the vertical wheel" : "the horizontal wheel");
        const CMouseWheelAxis axis = shift ? kMouseWheelAxisY : kMouseWheelAxisX;
        const CButtonState buttons(shift ? kShift : 0);
        browser->setScrollOffset(CPoint(0, 0));
        EXPECT_TRUE(frame->onWheel(CPoint(100, 100), axis, -1, buttons));
        EXPECT_EQ(browser->getScrollOffset(), CPoint(50, 0));
        EXPECT_TRUE(frame->onWheel(CPoint(100, 100), axis, -10, buttons));
        EXPECT_EQ(browser->getScrollOffset(), CPoint(66, 0));
        EXPECT_TRUE(frame->onWheel(CPoint(100, 100), axis, 1, buttons));
        EXPECT_EQ(browser->getScrollOffset(), CPoint(16, 0));
    }
}

// The plain wheel goes sideways in a list that has nothing to scroll up or down (a grid of one
// row of pages), and stays vertical in one that has.
TEST(DataBrowser, ThePlainWheelScrollsSidewaysOnlyWhereNothingScrollsUpOrDown) {
    struct Case {
        const char* what;
        int32 rows, columns;
        CPoint after;
        bool used;
    };
    // 200 x 100: 5 columns of 50 do not fit; 4 rows of 20 fit above the horizontal bar, 12 do not.
    const std::vector<Case> cases = {
        {"only columns to scroll", 4, 5, CPoint(50, 0), true},
        {"rows and columns to scroll", 12, 5, CPoint(0, 20), true},
        {"nothing to scroll", 4, 4, CPoint(0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridDelegate grid;
        grid.rows = c.rows;
        grid.columns = c.columns;
        CDataBrowser browser(CRect(0, 0, 200, 100), &grid, kAutoBoth, 16);
        EXPECT_EQ(browser.onWheel(CPoint(100, 50), kMouseWheelAxisY, -1, CButtonState()), c.used);
        EXPECT_EQ(browser.getScrollOffset(), c.after);
    }
}

TEST_F(BrowserInFrame, KeysScrollOnceAPressGaveTheBrowserTheFocus) {
    auto key = [this](uint8 virt) {
        VstKeyCode code;
        code.virt = virt;
        return frame->onKeyDown(code);
    };
    EXPECT_EQ(key(VKEY_DOWN), -1);  // no focus yet
    click(60, 55);
    ASSERT_EQ(frame->getFocusView(), browser);
    struct Step {
        uint8 key;
        double y;
    };
    // Rows are 20 high, a page is the 100 pixels shown, the end is at 140.
    const std::vector<Step> steps = {
        {VKEY_DOWN, 20},  {VKEY_PAGEDOWN, 120}, {VKEY_PAGEDOWN, 140}, {VKEY_DOWN, 140}, {VKEY_UP, 120},
        {VKEY_HOME, 0},   {VKEY_UP, 0},         {VKEY_END, 140},      {VKEY_PAGEUP, 40}, {VKEY_PAGEUP, 0},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(key(steps[i].key), 1);
        EXPECT_EQ(browser->getScrollOffset(), CPoint(0, steps[i].y));
    }
    VstKeyCode letter;
    letter.character = 'a';
    EXPECT_EQ(frame->onKeyDown(letter), -1);
    // A press elsewhere ends the focus.
    click(280, 190);
    EXPECT_EQ(key(VKEY_END), -1);
    EXPECT_EQ(browser->getScrollOffset(), CPoint(0, 0));
}

// A press on the thumb that does not move, wherever on the thumb it lands, leaves the content
// where it was. A thumb is as long as its track times the part of the content shown, and at
// half the scroll range it sits in the middle of its track.
TEST_F(BrowserInFrame, APressOnTheThumbWithoutMovingKeepsTheScrollOffset) {
    struct Case {
        const char* what;
        int32 columns;
        CPoint offset;
        CPoint press;
    };
    // Vertical: 12 rows of 20 in 100 pixels, track y 50..150 at x 234..250, thumb 100 x 100 / 240
    // long, at offset 70 from y 79.2 to 120.8. Horizontal (5 columns of 50, 250 in 184 beside the
    // vertical bar): track x 50..234 at y 134..150, thumb 184 x 184 / 250 long, at offset 33
    // from x 74.3 to 209.7.
    const std::vector<Case> cases = {
        {"vertical, near the thumb's top", 3, CPoint(0, 70), CPoint(242, 82)},
        {"vertical, in its middle", 3, CPoint(0, 70), CPoint(242, 100)},
        {"vertical, near its bottom", 3, CPoint(0, 70), CPoint(242, 118)},
        {"horizontal, near the thumb's left end", 5, CPoint(33, 70), CPoint(78, 142)},
        {"horizontal, near its right end", 5, CPoint(33, 70), CPoint(206, 142)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid.columns = c.columns;
        browser->recalculateLayout();
        browser->setScrollOffset(c.offset);
        ASSERT_EQ(browser->getScrollOffset(), c.offset);
        // The offset goes through the thumb's geometry and back: equal to rounding.
        auto expectOffsetKept = [&] {
            EXPECT_NEAR(browser->getScrollOffset().x, c.offset.x, 1e-9);
            EXPECT_NEAR(browser->getScrollOffset().y, c.offset.y, 1e-9);
        };
        CPoint where = c.press;
        frame->onMouseDown(where, kLButton);
        expectOffsetKept();
        frame->onMouseUp(where, kLButton);
        expectOffsetKept();
    }
    EXPECT_TRUE(grid.presses.empty());  // the bars took every press
}

}  // namespace
