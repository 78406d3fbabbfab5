#pragma once
// CDataBrowser: a table of rows and columns whose content a delegate supplies and draws.
// The browser lays the cells out, scrolls them (with scroll bars the user drags), keeps a
// selected row and hands presses on cells to the delegate. The wheel scrolls a row (or, on the
// horizontal axis, with Shift held, or in a list that has nothing to scroll but sideways, a
// column sideways) per notch. A press takes the frame's keyboard focus; then Up/Down scroll a
// row, PageUp/PageDown a visible page and Home/End to either end.

#include "sdk/vstgui/View.h"

namespace VSTGUI {

class CDataBrowser;
class CTextEdit;

class IDataBrowserDelegate {
public:
    // Flags handed to dbDrawCell.
    enum CellFlags : int32 { kRowSelected = 1 << 0 };

    virtual ~IDataBrowserDelegate() = default;

    virtual int32 dbGetNumRows(CDataBrowser* browser) = 0;
    virtual int32 dbGetNumColumns(CDataBrowser* browser) = 0;
    // The widths a column may take; false when the column has no such limits.
    virtual bool dbGetColumnDescription(int32 /*index*/, CCoord& /*minWidth*/, CCoord& /*maxWidth*/,
                                        CDataBrowser* /*browser*/) {
        return false;
    }
    virtual CCoord dbGetCurrentColumnWidth(int32 index, CDataBrowser* browser) = 0;
    virtual void dbSetCurrentColumnWidth(int32 /*index*/, const CCoord& /*width*/, CDataBrowser* /*browser*/) {}
    virtual CCoord dbGetRowHeight(CDataBrowser* browser) = 0;
    virtual CCoord dbGetHeaderHeight(CDataBrowser* browser) { return dbGetRowHeight(browser); }
    // Width and colour of the row and column lines; false draws none.
    virtual bool dbGetLineWidthAndColor(CCoord& /*width*/, CColor& /*color*/, CDataBrowser* /*browser*/) {
        return false;
    }
    virtual void dbDrawHeader(CDrawContext* /*context*/, const CRect& /*size*/, int32 /*column*/, int32 /*flags*/,
                              CDataBrowser* /*browser*/) {}
    virtual void dbDrawCell(CDrawContext* context, const CRect& size, int32 row, int32 column, int32 flags,
                            CDataBrowser* browser) = 0;
    // `where` is in the browser's parent coordinates.
    virtual CMouseEventResult dbOnMouseDown(const CPoint& /*where*/, const CButtonState& /*buttons*/, int32 /*row*/,
                                            int32 /*column*/, CDataBrowser* /*browser*/) {
        return kMouseEventNotHandled;
    }
    virtual CMouseEventResult dbOnMouseMoved(const CPoint& /*where*/, const CButtonState& /*buttons*/,
                                             int32 /*row*/, int32 /*column*/, CDataBrowser* /*browser*/) {
        return kMouseEventNotHandled;
    }
    virtual CMouseEventResult dbOnMouseUp(const CPoint& /*where*/, const CButtonState& /*buttons*/, int32 /*row*/,
                                          int32 /*column*/, CDataBrowser* /*browser*/) {
        return kMouseEventNotHandled;
    }
    virtual void dbSelectionChanged(CDataBrowser* /*browser*/) {}
    virtual void dbCellTextChanged(int32 /*row*/, int32 /*column*/, UTF8StringPtr /*newText*/,
                                   CDataBrowser* /*browser*/) {}
    virtual void dbCellSetupTextEdit(int32 /*row*/, int32 /*column*/, CTextEdit* /*textEdit*/,
                                     CDataBrowser* /*browser*/) {}
};

class CDataBrowser : public CView {
public:
    enum Style : int32 {
        kDrawRowLines = 1 << 0,
        kDrawColumnLines = 1 << 1,
        kDrawHeader = 1 << 2,
        kHorizontalScrollbar = 1 << 3,
        kVerticalScrollbar = 1 << 4,
        kDontDrawFrame = 1 << 5,
        // Scroll bars lie over the cells instead of taking room beside them.
        kOverlayScrollbars = 1 << 6,
        // A scroll bar is shown only while the cells do not fit.
        kAutoHideScrollbars = 1 << 7,
    };
    static constexpr int32 kNoSelection = -1;

    // The delegate is not owned: it must outlive the browser (or be cleared first).
    CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32 style = 0, CCoord scrollbarWidth = 16);

    IDataBrowserDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(IDataBrowserDelegate* delegate);
    int32 getStyle() const { return m_style; }
    CCoord getScrollbarWidth() const { return m_scrollbarWidth; }
    void setScrollbarWidth(CCoord width);

    // Re-reads the layout from the delegate (after its rows or columns changed); the
    // scroll position is kept within the new content.
    void recalculateLayout(bool rememberSelection = false);

    int32 getSelectedRow() const { return m_selectedRow; }
    void setSelectedRow(int32 row, bool makeVisible = false);

    // The cell under `where` (parent coordinates); false outside every cell.
    bool getCellAt(const CPoint& where, int32& row, int32& column) const;
    // A cell's rectangle in parent coordinates, as currently scrolled.
    CRect getCellBounds(int32 row, int32 column) const;

    // How far the cells are scrolled (0, 0 at the top-left), kept within the content.
    CPoint getScrollOffset() const { return m_scroll; }
    void setScrollOffset(const CPoint& offset);
    void makeRowVisible(int32 row);

    // Which scroll bars are shown with the current content and size.
    bool isVerticalScrollbarVisible() const;
    bool isHorizontalScrollbarVisible() const;
    // The area the cells (and the header) show in, in parent coordinates.
    CRect getContentArea() const;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    // True when the wheel moved the cells (false at the end they were turned towards).
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32 onKeyDown(VstKeyCode& keyCode) override;
    bool wantsFocus() const override { return true; }
    void setViewSize(const CRect& rect, bool invalidate = true) override;

private:
    enum class Bar { None, Vertical, Horizontal };

    int32 rowCount() const;
    int32 columnCount() const;
    CCoord rowHeight() const;
    CCoord headerHeight() const;
    CCoord columnWidth(int32 column) const;
    CCoord contentWidth() const;
    // The width of the column under content position x (the last column beyond them all).
    CCoord columnWidthAt(CCoord x) const;
    CCoord contentHeight() const;
    bool needsVertical(CCoord viewWidth, CCoord viewHeight) const;
    bool needsHorizontal(CCoord viewWidth, CCoord viewHeight) const;
    void barsShown(bool& vertical, bool& horizontal) const;
    CRect verticalTrack() const;
    CRect horizontalTrack() const;
    CRect thumbOf(Bar bar) const;
    CPoint maxScroll() const;
    // The height of the rows' part of the content area (the header stays in place).
    CCoord pageHeight() const;
    void scrollToThumb(Bar bar, CCoord mouse);
    void drawCells(CDrawContext* context);
    void drawLines(CDrawContext* context, const CRect& area);
    void drawScrollbar(CDrawContext* context, Bar bar);

    IDataBrowserDelegate* m_delegate;
    int32 m_style;
    CCoord m_scrollbarWidth;
    CPoint m_scroll;
    int32 m_selectedRow = kNoSelection;
    Bar m_dragBar = Bar::None;
    CCoord m_dragGrip = 0;  // where in the thumb the drag took hold
};

}  // namespace VSTGUI
