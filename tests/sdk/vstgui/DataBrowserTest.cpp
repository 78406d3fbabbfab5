// The data browser: which scroll bars show, where cells lie as the content scrolls, presses
// on cells and on scroll bars, and cells drawn by the delegate.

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

}  // namespace
