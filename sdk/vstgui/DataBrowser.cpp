/*
 * A scrolling grid whose rows, columns, sizes and cell drawing all come from an
 * IDataBrowserDelegate; they are asked again on every call rather than stored. setScrollOffset
 * keeps the scroll offset m_scroll within 0..maxScroll, and it is rerun whenever the delegate, the
 * size or the scrollbar width changes. The view draws its own scrollbars, over or beside the
 * content depending on style. A thumb drag is held in m_dragBar and m_dragGrip across the press,
 * the moves and the release. A press on a cell selects its row and then goes to the delegate.
 */
#include "sdk/vstgui/DataBrowser.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Frame.h"

namespace VSTGUI {

namespace {
const CColor kTrackColor(255, 255, 255, 30);
const CColor kThumbColor(255, 255, 255, 110);
const CColor kFrameColor(128, 128, 128, 255);
}  // namespace

CDataBrowser::CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32 style, CCoord scrollbarWidth)
    : CView(size), m_delegate(delegate), m_style(style), m_scrollbarWidth(std::max<CCoord>(1, scrollbarWidth)) {}

void CDataBrowser::setDelegate(IDataBrowserDelegate* delegate) {
    m_delegate = delegate;
    // Called without rememberSelection, so any selection is dropped.
    recalculateLayout();
}

void CDataBrowser::setScrollbarWidth(CCoord width) {
    m_scrollbarWidth = std::max<CCoord>(1, width);
    recalculateLayout(true);
}

int32 CDataBrowser::rowCount() const {
    // A negative count from the delegate is read as none. Without a delegate every count is 0, so
    // the column loops never reach columnWidth, which calls the delegate unchecked.
    return m_delegate ? std::max(0, m_delegate->dbGetNumRows(const_cast<CDataBrowser*>(this))) : 0;
}

int32 CDataBrowser::columnCount() const {
    return m_delegate ? std::max(0, m_delegate->dbGetNumColumns(const_cast<CDataBrowser*>(this))) : 0;
}

CCoord CDataBrowser::rowHeight() const {
    const CCoord height = m_delegate ? m_delegate->dbGetRowHeight(const_cast<CDataBrowser*>(this)) : 0;
    // At least 1 (NaN and infinity also give 1), so the row divisions in getCellAt and drawCells
    // never divide by zero.
    return std::isfinite(height) && height >= 1 ? height : 1;
}

CCoord CDataBrowser::headerHeight() const {
    if (!m_delegate || (m_style & kDrawHeader) == 0)
        return 0;
    const CCoord height = m_delegate->dbGetHeaderHeight(const_cast<CDataBrowser*>(this));
    // Zero unless the style asks for a header; a non-finite or negative height counts as none.
    return std::isfinite(height) && height > 0 ? height : 0;
}

CCoord CDataBrowser::columnWidth(int32 column) const {
    auto* self = const_cast<CDataBrowser*>(this);
    CCoord width = m_delegate->dbGetCurrentColumnWidth(column, self);
    CCoord minWidth = 0;
    CCoord maxWidth = 0;
    // Clamped only when the delegate gives a description whose minimum is not above its maximum,
    // as std::clamp needs. For example, 300 with 50..200 gives 200.
    if (m_delegate->dbGetColumnDescription(column, minWidth, maxWidth, self) && minWidth <= maxWidth)
        width = std::clamp(width, minWidth, maxWidth);
    return std::isfinite(width) && width > 0 ? width : 0;
}

// The width of the column under content x. With widths 100 and 80, x = 150 gives 80, and an x past
// the last column still gives the last width, 80.
CCoord CDataBrowser::columnWidthAt(CCoord x) const {
    CCoord left = 0;
    CCoord width = rowHeight();  // without columns, as far as a row is high
    for (int32 column = 0; column < columnCount(); ++column) {
        width = columnWidth(column);
        if (x < left + width)
            break;
        left += width;
    }
    return width;
}

CCoord CDataBrowser::contentWidth() const {
    CCoord width = 0;
    for (int32 column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    return width;
}

CCoord CDataBrowser::contentHeight() const { return rowCount() * rowHeight() + headerHeight(); }

void CDataBrowser::barsShown(bool& vertical, bool& horizontal) const {
    const bool wantsV = (m_style & kVerticalScrollbar) != 0;
    const bool wantsH = (m_style & kHorizontalScrollbar) != 0;
    const bool autoHide = (m_style & kAutoHideScrollbars) != 0;
    const CCoord width = m_size.getWidth();
    const CCoord height = m_size.getHeight();
    if (!autoHide) {
        vertical = wantsV;
        horizontal = wantsH;
        return;
    }
    const bool overlay = (m_style & kOverlayScrollbars) != 0;
    const CCoord reserve = overlay ? 0 : m_scrollbarWidth;
    // With auto-hide, a bar shows only when the content overflows. The width check subtracts the
    // vertical bar's reserve when that bar shows; overlay bars reserve nothing.
    vertical = wantsV && contentHeight() > height;
    horizontal = wantsH && contentWidth() > width - (vertical ? reserve : 0);
    // A horizontal bar takes height, so the vertical bar is checked again. Example: view 200 x
    // 200, bar 10, content 250 wide and 195 high. Vertical is no (195 ≤ 200), horizontal is yes
    // (250 > 200), then vertical becomes yes since 195 > 190.
    if (!vertical && horizontal)
        vertical = wantsV && contentHeight() > height - reserve;
}

bool CDataBrowser::isVerticalScrollbarVisible() const {
    bool vertical = false;
    bool horizontal = false;
    barsShown(vertical, horizontal);
    return vertical;
}

bool CDataBrowser::isHorizontalScrollbarVisible() const {
    bool vertical = false;
    bool horizontal = false;
    barsShown(vertical, horizontal);
    return horizontal;
}

CRect CDataBrowser::getContentArea() const {
    CRect area = m_size;
    // Overlay bars are drawn over the cells, so the content keeps the whole view.
    if (m_style & kOverlayScrollbars)
        return area;
    bool vertical = false;
    bool horizontal = false;
    barsShown(vertical, horizontal);
    if (vertical)
        area.right = std::max(area.left, area.right - m_scrollbarWidth);
    if (horizontal)
        area.bottom = std::max(area.top, area.bottom - m_scrollbarWidth);
    return area;
}

CPoint CDataBrowser::maxScroll() const {
    const CRect area = getContentArea();
    return CPoint(std::max<CCoord>(0, contentWidth() - area.getWidth()),
                  std::max<CCoord>(0, contentHeight() - area.getHeight()));
}

void CDataBrowser::setScrollOffset(const CPoint& offset) {
    const CPoint limit = maxScroll();
    // A non-finite offset is read as 0. The result stays within 0..maxScroll, and an unchanged
    // offset redraws nothing.
    CPoint next(std::clamp<CCoord>(std::isfinite(offset.x) ? offset.x : 0, 0, limit.x),
                std::clamp<CCoord>(std::isfinite(offset.y) ? offset.y : 0, 0, limit.y));
    if (next == m_scroll)
        return;
    m_scroll = next;
    invalid();
}

CCoord CDataBrowser::pageHeight() const {
    // The rows area below the header, but never less than one row, so Page Up and Page Down always
    // move.
    return std::max<CCoord>(rowHeight(), getContentArea().getHeight() - headerHeight());
}

bool CDataBrowser::onWheel(const CPoint& /*where*/, const CMouseWheelAxis& axis, const float& distance,
                           const CButtonState& buttons) {
    if (!std::isfinite(distance))
        return false;
    const CPoint before = m_scroll;
    // Shift turns a vertical wheel sideways, for mice that have no horizontal wheel; so does a
    // list that scrolls only sideways, as desktop lists that scroll one way do.
    const CPoint range = maxScroll();
    const bool onlySideways = range.y <= 0 && range.x > 0;
    const bool sideways = axis == kMouseWheelAxisX || (buttons.getModifierState() & kShift) != 0 || onlySideways;
    // A notch moves a row down or a column across (up or left is positive: towards the start),
    // so a long grid is crossed in as many notches as it has columns.
    CPoint next = m_scroll;
    // Example: distance 2 with rows 20 high moves y up by 40. Sideways, the step is the width of
    // the column at the current left edge.
    if (sideways)
        next.x -= distance * columnWidthAt(m_scroll.x);
    else
        next.y -= distance * rowHeight();
    setScrollOffset(next);
    // Returns whether the offset moved, so the result is false at either end.
    return m_scroll != before;
}

int32 CDataBrowser::onKeyDown(VstKeyCode& keyCode) {
    // A typed character or any modifier is left to others (-1); the keys handled here answer 1.
    if (keyCode.character != 0 || keyCode.modifier != 0)
        return -1;
    CPoint next = m_scroll;
    switch (keyCode.virt) {
        case VKEY_UP: next.y -= rowHeight(); break;
        case VKEY_DOWN: next.y += rowHeight(); break;
        case VKEY_PAGEUP: next.y -= pageHeight(); break;
        case VKEY_PAGEDOWN: next.y += pageHeight(); break;
        case VKEY_HOME: next.y = 0; break;
        case VKEY_END: next.y = maxScroll().y; break;
        default: return -1;
    }
    setScrollOffset(next);
    return 1;
}

void CDataBrowser::recalculateLayout(bool rememberSelection) {
    // The selection survives only when asked for and while its row still exists. The scroll is
    // clamped again because the content or the area may have shrunk.
    if (!rememberSelection || m_selectedRow >= rowCount())
        m_selectedRow = kNoSelection;
    setScrollOffset(m_scroll);
    invalid();
}

void CDataBrowser::setViewSize(const CRect& rect, bool invalidate) {
    CView::setViewSize(rect, invalidate);
    // The content area has changed, so the offset is clamped to the new limit.
    setScrollOffset(m_scroll);
}

void CDataBrowser::setSelectedRow(int32 row, bool makeVisible) {
    // An out-of-range row means no selection. Scrolling into view happens even when the row is
    // already selected, but the delegate hears only about a real change.
    const int32 next = row >= 0 && row < rowCount() ? row : kNoSelection;
    if (makeVisible && next != kNoSelection)
        makeRowVisible(next);
    if (next == m_selectedRow)
        return;
    m_selectedRow = next;
    invalid();
    if (m_delegate)
        m_delegate->dbSelectionChanged(this);
}

void CDataBrowser::makeRowVisible(int32 row) {
    const CRect area = getContentArea();
    const CCoord visible = area.getHeight() - headerHeight();
    const CCoord top = row * rowHeight();
    CPoint scroll = m_scroll;
    // Example: rows 20 high, 100 visible below the header, offset 0. Row 10 has top 200, and 220 >
    // 100, so the offset becomes 120, which puts the row at the bottom edge.
    if (top < scroll.y)
        scroll.y = top;
    else if (top + rowHeight() > scroll.y + visible)
        scroll.y = top + rowHeight() - visible;
    setScrollOffset(scroll);
}

bool CDataBrowser::getCellAt(const CPoint& where, int32& row, int32& column) const {
    const CRect area = getContentArea();
    const CCoord header = headerHeight();
    if (!area.pointInside(where) || where.y < area.top + header)
        return false;
    // Converts into content coordinates: area top 0, header 20, pointer at 50 and offset 30 give y
    // = 60, which is row 3 with rows 20 high.
    const CCoord y = where.y - area.top - header + m_scroll.y;
    const auto r = static_cast<int32>(std::floor(y / rowHeight()));
    if (r < 0 || r >= rowCount())
        return false;
    // Columns are laid out from the left edge minus the horizontal offset; a point past the last
    // column hits no cell.
    CCoord x = area.left - m_scroll.x;
    for (int32 c = 0; c < columnCount(); ++c) {
        const CCoord width = columnWidth(c);
        if (where.x >= x && where.x < x + width) {
            row = r;
            column = c;
            return true;
        }
        x += width;
    }
    return false;
}

CRect CDataBrowser::getCellBounds(int32 row, int32 column) const {
    const CRect area = getContentArea();
    CCoord left = area.left - m_scroll.x;
    for (int32 c = 0; c < column && c < columnCount(); ++c)
        left += columnWidth(c);
    // Returns view coordinates: rows start below the header and move with the offset. A column
    // past the last gives a zero-width rectangle at the end of the last column.
    const CCoord top = area.top + headerHeight() - m_scroll.y + row * rowHeight();
    return CRect(left, top, left + (column < columnCount() ? columnWidth(column) : 0), top + rowHeight());
}

CRect CDataBrowser::verticalTrack() const {
    bool vertical = false;
    bool horizontal = false;
    barsShown(vertical, horizontal);
    // Runs along the right edge of the whole view, stopping above the horizontal bar so the corner
    // belongs to neither. It is taken from m_size, so overlay bars lie over the cells.
    return CRect(m_size.right - m_scrollbarWidth, m_size.top, m_size.right,
                 m_size.bottom - (horizontal ? m_scrollbarWidth : 0));
}

CRect CDataBrowser::horizontalTrack() const {
    bool vertical = false;
    bool horizontal = false;
    barsShown(vertical, horizontal);
    return CRect(m_size.left, m_size.bottom - m_scrollbarWidth, m_size.right - (vertical ? m_scrollbarWidth : 0),
                 m_size.bottom);
}

CRect CDataBrowser::thumbOf(Bar bar) const {
    const CRect area = getContentArea();
    const CPoint limit = maxScroll();
    if (bar == Bar::Vertical) {
        const CRect track = verticalTrack();
        const CCoord content = std::max<CCoord>(1, contentHeight());
        // The thumb shows the visible share: track 200, area 200 and content 800 give length 50.
        // It is never shorter than the bar width nor longer than the track.
        const CCoord length =
            std::clamp(track.getHeight() * area.getHeight() / content, std::min(m_scrollbarWidth, track.getHeight()),
                       track.getHeight());
        // The position follows the offset's share of its limit: with limit 600 and offset 300, the
        // top is (200 - 50) * 0.5 = 75 below the track's top.
        const CCoord top = track.top + (limit.y > 0 ? (track.getHeight() - length) * m_scroll.y / limit.y : 0);
        return CRect(track.left, top, track.right, top + length);
    }
    const CRect track = horizontalTrack();
    const CCoord content = std::max<CCoord>(1, contentWidth());
    const CCoord length = std::clamp(track.getWidth() * area.getWidth() / content,
                                     std::min(m_scrollbarWidth, track.getWidth()), track.getWidth());
    const CCoord left = track.left + (limit.x > 0 ? (track.getWidth() - length) * m_scroll.x / limit.x : 0);
    return CRect(left, track.top, left + length, track.bottom);
}

void CDataBrowser::scrollToThumb(Bar bar, CCoord mouse) {
    const CRect thumb = thumbOf(bar);
    const CPoint limit = maxScroll();
    CPoint scroll = m_scroll;
    if (bar == Bar::Vertical) {
        const CRect track = verticalTrack();
        const CCoord travel = track.getHeight() - thumb.getHeight();
        if (travel > 0)
            scroll.y = (mouse - m_dragGrip - track.top) / travel * limit.y;
    } else {
        const CRect track = horizontalTrack();
        const CCoord travel = track.getWidth() - thumb.getWidth();
        if (travel > 0)
            scroll.x = (mouse - m_dragGrip - track.left) / travel * limit.x;
    }
    setScrollOffset(scroll);
}

void CDataBrowser::drawLines(CDrawContext* context, const CRect& area) {
    CCoord width = 0;
    CColor color;
    // Lines need a style bit and the delegate's width and colour; when the delegate answers false,
    // none are drawn.
    if ((m_style & (kDrawRowLines | kDrawColumnLines)) == 0 || !m_delegate->dbGetLineWidthAndColor(width, color, this))
        return;
    context->setFrameColor(color);
    context->setLineWidth(width);
    if (m_style & kDrawRowLines)
        for (int32 row = 1; row <= rowCount(); ++row) {
            const CCoord y = getCellBounds(row, 0).top;
            if (y > area.top && y < area.bottom)
                context->drawLine(CPoint(area.left, y), CPoint(area.right, y));
        }
    if (m_style & kDrawColumnLines)
        for (int32 column = 1; column <= columnCount(); ++column) {
            const CCoord x = getCellBounds(0, column).left;
            if (x > area.left && x < area.right)
                context->drawLine(CPoint(x, area.top), CPoint(x, area.bottom));
        }
}

void CDataBrowser::drawCells(CDrawContext* context) {
    const CRect area = getContentArea();
    const CCoord header = headerHeight();
    CRect clip;
    context->getClipRect(clip);
    CRect cellsClip = area;
    cellsClip.top += header;
    // Cells are drawn only below the header and within the clip already set.
    cellsClip.bound(clip);
    if (!cellsClip.isEmpty()) {
        context->saveGlobalState();
        context->setClipRect(cellsClip);
        const CCoord height = rowHeight();
        // Only the rows in view are drawn: offset 30 with rows 20 high starts at row 1. The end
        // uses the whole area height, so one extra row may be drawn and then clipped.
        const auto first = static_cast<int32>(std::max<CCoord>(0, std::floor(m_scroll.y / height)));
        const auto last = std::min(rowCount() - 1,
                                   static_cast<int32>(std::ceil((m_scroll.y + area.getHeight()) / height)));
        for (int32 row = first; row <= last; ++row)
            for (int32 column = 0; column < columnCount(); ++column) {
                const CRect cell = getCellBounds(row, column);
                if (cell.right < area.left || cell.left > area.right || cell.getWidth() <= 0)
                    continue;
                const int32 flags = row == m_selectedRow ? IDataBrowserDelegate::kRowSelected : 0;
                // Each cell's drawing state is saved and restored, so a delegate's changes don't
                // reach the next cell.
                context->saveGlobalState();
                m_delegate->dbDrawCell(context, cell, row, column, flags, this);
                context->restoreGlobalState();
            }
        // Lines are drawn after the cells, over them, inside the same clip.
        drawLines(context, cellsClip);
        context->restoreGlobalState();
    }
    if (header > 0) {
        CRect headerClip(area.left, area.top, area.right, area.top + header);
        headerClip.bound(clip);
        context->saveGlobalState();
        context->setClipRect(headerClip);
        for (int32 column = 0; column < columnCount(); ++column) {
            // Row 0's bounds give the column's left edge and width, shifted by the horizontal
            // offset; the top and bottom are replaced by the header strip.
            CRect cell = getCellBounds(0, column);
            cell.top = area.top;
            cell.bottom = area.top + header;
            m_delegate->dbDrawHeader(context, cell, column, 0, this);
        }
        context->restoreGlobalState();
    }
}

void CDataBrowser::drawScrollbar(CDrawContext* context, Bar bar) {
    const CRect track = bar == Bar::Vertical ? verticalTrack() : horizontalTrack();
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(kTrackColor);
    context->drawRect(track, kDrawFilled);
    CRect thumb = thumbOf(bar);
    // The thumb is inset 2 from the track, with a radius of half the shorter side so its ends are
    // fully round.
    thumb.inset(2, 2);
    CGraphicsPath path;
    path.addRoundRect(thumb, std::min(thumb.getWidth(), thumb.getHeight()) / 2);
    context->setFillColor(kThumbColor);
    context->drawGraphicsPath(&path, CDrawContext::kPathFilled);
}

void CDataBrowser::draw(CDrawContext* context) {
    if (getDrawBackground())
        CView::draw(context);
    if (m_delegate) {
        drawCells(context);
        bool vertical = false;
        bool horizontal = false;
        barsShown(vertical, horizontal);
        // The bars are drawn after the cells, on top of them, and the frame comes last.
        if (vertical)
            drawScrollbar(context, Bar::Vertical);
        if (horizontal)
            drawScrollbar(context, Bar::Horizontal);
    }
    if ((m_style & kDontDrawFrame) == 0) {
        context->setDrawMode(kAliasing);
        context->setFrameColor(kFrameColor);
        context->setLineWidth(1);
        context->drawRect(m_size, kDrawStroked);
    }
    setDirty(false);
}

CMouseEventResult CDataBrowser::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!m_delegate || !buttons.isLeftButton())
        return kMouseEventNotHandled;
    // Before the delegate sees the press: a text editor it opens takes the focus from here.
    if (CFrame* frame = getFrame())
        frame->setFocusView(this);
    bool vertical = false;
    bool horizontal = false;
    barsShown(vertical, horizontal);
    for (Bar bar : {Bar::Vertical, Bar::Horizontal}) {
        const bool shown = bar == Bar::Vertical ? vertical : horizontal;
        if (!shown || !(bar == Bar::Vertical ? verticalTrack() : horizontalTrack()).pointInside(where))
            continue;
        const CRect thumb = thumbOf(bar);
        const CCoord mouse = bar == Bar::Vertical ? where.y : where.x;
        const CCoord start = bar == Bar::Vertical ? thumb.top : thumb.left;
        const CCoord length = bar == Bar::Vertical ? thumb.getHeight() : thumb.getWidth();
        // A press beside the thumb moves the thumb's middle there; on it, the thumb is held
        // where it was taken.
        m_dragGrip = thumb.pointInside(where) ? mouse - start : length / 2;
        m_dragBar = bar;
        // A press beside the thumb jumps there at once. kMouseEventHandled asks for the moves and
        // the release of the drag.
        scrollToThumb(bar, mouse);
        return kMouseEventHandled;
    }
    int32 row = 0;
    int32 column = 0;
    if (!getCellAt(where, row, column))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // The row is selected before the delegate sees the press, and the delegate's answer decides
    // which events follow.
    setSelectedRow(row);
    return m_delegate->dbOnMouseDown(where, buttons, row, column, this);
}

CMouseEventResult CDataBrowser::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (m_dragBar != Bar::None) {
        // While a thumb is held, moves only scroll; the delegate sees moves again after the
        // release.
        scrollToThumb(m_dragBar, m_dragBar == Bar::Vertical ? where.y : where.x);
        return kMouseEventHandled;
    }
    int32 row = 0;
    int32 column = 0;
    if (m_delegate && getCellAt(where, row, column))
        return m_delegate->dbOnMouseMoved(where, buttons, row, column, this);
    return kMouseEventNotHandled;
}

CMouseEventResult CDataBrowser::onMouseUp(CPoint& where, const CButtonState& buttons) {
    if (m_dragBar != Bar::None) {
        m_dragBar = Bar::None;
        return kMouseEventHandled;
    }
    int32 row = 0;
    int32 column = 0;
    if (m_delegate && getCellAt(where, row, column))
        return m_delegate->dbOnMouseUp(where, buttons, row, column, this);
    return kMouseEventNotHandled;
}

CMouseEventResult CDataBrowser::onMouseCancel() {
    m_dragBar = Bar::None;
    // A cancelled drag leaves the scroll where it had reached.
    return kMouseEventHandled;
}

}  // namespace VSTGUI
