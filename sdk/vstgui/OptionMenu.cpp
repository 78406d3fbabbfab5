#include "sdk/vstgui/OptionMenu.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/Frame.h"

namespace VSTGUI {

// The open list of a menu. It covers the whole frame, so that a press anywhere reaches it
// (it is the frame's modal view), and draws the list box at its place. It opens with the
// menu's current entry highlighted, and the highlight follows the pointer over the entries.
// While open it is also the frame's focus view: Up and Down move the highlighted entry,
// Return or Enter chooses it and Escape closes the list.
class COptionMenuPopup : public CView {
public:
    COptionMenuPopup(COptionMenu* menu, const CRect& frameSize, const CRect& box, CCoord rowHeight)
        : CView(frameSize), m_menu(menu), m_box(box), m_rowHeight(rowHeight), m_highlight(menu->getCurrentIndex())
    {
        setTransparency(true);
        if (m_menu->isSeparator(m_highlight))
            moveHighlight(1);
    }

    void detachMenu() { m_menu = nullptr; }
    const CRect& box() const { return m_box; }

    // The entry under `where` (frame coordinates), or -1.
    int32 entryAt(const CPoint& where) const
    {
        if (!m_menu || !m_box.pointInside(where))
            return -1;
        const int32 index = static_cast<int32>((where.y - m_box.top) / m_rowHeight);
        return index < m_menu->getNbEntries() ? index : -1;
    }

    void draw(CDrawContext* context) override
    {
        if (!m_menu)
            return;
        context->setDrawMode(kAntiAliasing);
        context->setFillColor(m_menu->m_backColor);
        context->drawRect(m_box, kDrawFilled);
        context->setFrameColor(CColor(0, 0, 0, 255));
        context->setLineWidth(1);
        context->drawRect(m_box, kDrawStroked);
        context->setFont(m_menu->m_font ? m_menu->m_font : kNormalFont);
        const CCoord inset = m_rowHeight / 2;
        for (int32 i = 0; i < m_menu->getNbEntries(); ++i) {
            const CRect row(m_box.left, m_box.top + i * m_rowHeight, m_box.right, m_box.top + (i + 1) * m_rowHeight);
            if (m_menu->isSeparator(i)) {
                context->setFrameColor(CColor(128, 128, 128, 255));
                const CCoord y = std::floor((row.top + row.bottom) / 2) + 0.5;
                context->drawLine(CPoint(row.left + inset / 2, y), CPoint(row.right - inset / 2, y));
                continue;
            }
            if (i == m_highlight) {
                context->setFillColor(m_menu->m_highlightColor);
                context->drawRect(row, kDrawFilled);
            }
            context->setFontColor(m_menu->m_fontColor);
            CRect text = row;
            text.left += inset;
            context->drawString(m_menu->getEntryTitle(i), text, kLeftText);
        }
        setDirty(false);
    }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        if (!buttons.isLeftButton() && !buttons.isRightButton())
            return kMouseEventHandled;
        // The menu may be released by its listener; keep it until the choice is reported.
        SharedPointer<COptionMenu> menu(m_menu);
        const int32 index = entryAt(where);
        if (!menu)
            return kMouseEventHandled;
        if (index >= 0 && !menu->isSeparator(index))
            menu->selectEntry(index);
        else if (index < 0)
            menu->closePopup();
        return kMouseEventHandled;
    }

    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        // Off the entries (outside the box, or over a separator) the highlight stays where
        // it was, so that Return still chooses what was last pointed at.
        const int32 index = entryAt(where);
        if (index >= 0 && !m_menu->isSeparator(index) && index != m_highlight) {
            m_highlight = index;
            invalid();
        }
        return kMouseEventHandled;
    }

    bool hitTest(const CPoint&, const CButtonState&) override { return true; }
    bool wantsFocus() const override { return true; }

    int32 onKeyDown(VstKeyCode& keyCode) override
    {
        if (!m_menu)
            return -1;
        // The menu may be released by its listener; keep it until the choice is reported.
        SharedPointer<COptionMenu> menu(m_menu);
        switch (keyCode.virt) {
            case VKEY_UP:
                moveHighlight(-1);
                return 1;
            case VKEY_DOWN:
                moveHighlight(1);
                return 1;
            case VKEY_RETURN:
            case VKEY_ENTER:
                if (!menu->selectEntry(m_highlight))
                    menu->closePopup();
                return 1;
            case VKEY_ESCAPE:
                menu->closePopup();
                return 1;
            default:
                return -1;
        }
    }

private:
    // Moves the highlight one choosable entry in `step`'s direction; it stays put at either
    // end of the list.
    void moveHighlight(int32 step)
    {
        for (int32 i = m_highlight + step; i >= 0 && i < m_menu->getNbEntries(); i += step) {
            if (!m_menu->isSeparator(i)) {
                m_highlight = i;
                invalid();
                return;
            }
        }
    }

    COptionMenu* m_menu;
    CRect m_box;
    CCoord m_rowHeight;
    int32 m_highlight;  // the entry Return would choose
};

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                         CBitmap* secondBackground, int32 style)
    : CControl(size, listener, tag, background), m_secondBackground(secondBackground), m_style(style)
{
    if (m_secondBackground)
        m_secondBackground->remember();
    setMin(0.f);
    setMax(0.f);
}

COptionMenu::~COptionMenu()
{
    closePopup();
    if (m_secondBackground)
        m_secondBackground->forget();
    if (m_font)
        m_font->forget();
}

int32 COptionMenu::addEntry(UTF8StringPtr title)
{
    const std::string text = title ? title : "";
    if (text == "-")
        return addSeparator();
    m_entries.push_back({text, false});
    setMax(static_cast<float>(m_entries.size() - 1));
    return getNbEntries() - 1;
}

int32 COptionMenu::addSeparator()
{
    m_entries.push_back({"", true});
    setMax(static_cast<float>(m_entries.size() - 1));
    return getNbEntries() - 1;
}

UTF8StringPtr COptionMenu::getEntryTitle(int32 index) const
{
    if (index < 0 || index >= getNbEntries())
        return "";
    return m_entries[static_cast<size_t>(index)].title.c_str();
}

bool COptionMenu::isSeparator(int32 index) const
{
    return index >= 0 && index < getNbEntries() && m_entries[static_cast<size_t>(index)].separator;
}

void COptionMenu::removeAllEntry()
{
    closePopup();
    m_entries.clear();
    setMax(0.f);
    CControl::setValue(0.f);
}

void COptionMenu::setValue(float value)
{
    // Whole indexes only; NaN goes to the first entry.
    CControl::setValue(std::isnan(value) ? 0.f : std::trunc(value));
}

void COptionMenu::setFont(CFontDesc* font)
{
    if (font)
        font->remember();
    if (m_font)
        m_font->forget();
    m_font = font;
}

bool COptionMenu::isPopupOpen() const { return m_popup && m_popup->isAttached(); }

CRect COptionMenu::getPopupBox() const { return isPopupOpen() ? m_popup->box() : CRect(); }

bool COptionMenu::popup(CFrame* frame, const CPoint& where)
{
    if (!frame || m_entries.empty())
        return false;
    closePopup();
    const CFontDesc* font = m_font ? m_font : kNormalFont;
    const CCoord rowHeight = std::ceil(std::max<CCoord>(font->getSize(), 8) * 1.6);
    // The box is as wide as the longest title needs (estimated from the font size: the
    // width of a text is known only while drawing).
    CCoord width = getWidth();
    for (const Entry& entry : m_entries)
        width = std::max(width, static_cast<CCoord>(entry.title.size()) * font->getSize() * 0.6 + rowHeight);
    const CRect frameSize(0, 0, frame->getWidth(), frame->getHeight());
    CRect box(where.x, where.y, where.x + width, where.y + rowHeight * getNbEntries());
    // Keep the box inside the frame where it fits.
    if (box.right > frameSize.right)
        box.offset(std::max(frameSize.left - box.left, frameSize.right - box.right), 0);
    if (box.bottom > frameSize.bottom)
        box.offset(0, std::max(frameSize.top - box.top, frameSize.bottom - box.bottom));
    m_popup = new COptionMenuPopup(this, frameSize, box, rowHeight);
    m_popup->remember();  // ours, besides the frame's
    frame->addView(m_popup);
    frame->setModalView(m_popup);
    frame->setFocusView(m_popup);
    m_popup->invalid();
    return true;
}

void COptionMenu::closePopup()
{
    if (!m_popup)
        return;
    COptionMenuPopup* popup = m_popup;
    m_popup = nullptr;
    popup->detachMenu();
    if (CView* parent = popup->getParentView()) {
        if (CFrame* frame = popup->getFrame()) {
            if (frame->getModalView() == popup)
                frame->setModalView(nullptr);
            if (frame->getFocusView() == popup)
                frame->setFocusView(nullptr);
        }
        popup->invalid();
        static_cast<CViewContainer*>(parent)->removeView(popup, true);
    }
    popup->forget();
}

bool COptionMenu::selectEntry(int32 index)
{
    if (index < 0 || index >= getNbEntries() || isSeparator(index))
        return false;
    closePopup();
    beginEdit();
    setValue(static_cast<float>(index));
    valueChanged();
    endEdit();
    return true;
}

void COptionMenu::draw(CDrawContext* context)
{
    CView::draw(context);
    if (m_style & kNoTextStyle) {
        setDirty(false);
        return;
    }
    context->setFont(m_font ? m_font : kNormalFont);
    context->setFontColor(m_fontColor);
    context->drawString(getCurrentTitle(), getViewSize(), kCenterText);
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    CFrame* frame = getFrame();
    if (!frame)
        return kMouseEventNotHandled;
    CPoint corner(getViewSize().left, getViewSize().bottom);
    localToFrame(corner);
    (void)where;
    return popup(frame, corner) ? kMouseEventHandled : kMouseEventNotHandled;
}

}  // namespace VSTGUI
