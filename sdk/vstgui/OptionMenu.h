#pragma once
// COptionMenu: a control whose value is the index of one of its entries. Entries are texts
// or separators. The menu itself shows its background and the current entry's title; popup()
// opens the list of entries as a pop-up drawn inside a frame, above every other view. A
// press on an entry closes the pop-up, makes that entry the value and tells the listener; a
// press anywhere else closes the pop-up and changes nothing. Separators cannot be chosen.
// The pop-up opens with the current entry highlighted, and the highlight follows the pointer.
// While the pop-up is open it takes the frame's keys: Up and Down move the highlighted entry
// (over separators), Return or Enter chooses it as a press would, Escape closes the pop-up.
//
// The menu does not have to be part of the frame's view tree to pop up in it.

#include <string>
#include <vector>

#include "sdk/vstgui/Control.h"

namespace VSTGUI {

class CFontDesc;
class COptionMenuPopup;

class COptionMenu : public CControl {
public:
    COptionMenu(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background = nullptr,
                CBitmap* secondBackground = nullptr, int32 style = 0);
    ~COptionMenu() override;

    // Appends an entry; "-" as the title makes a separator. Answers the new entry's index.
    int32 addEntry(UTF8StringPtr title);
    int32 addSeparator();
    int32 getNbEntries() const { return static_cast<int32>(m_entries.size()); }
    // The title of entry `index` ("" for a separator or an index out of range).
    UTF8StringPtr getEntryTitle(int32 index) const;
    bool isSeparator(int32 index) const;
    void removeAllEntry();

    // The value is the index of the current entry (0 .. entries - 1).
    void setValue(float value) override;
    int32 getCurrentIndex() const { return static_cast<int32>(getValue()); }
    // The current entry's title, "" when there is none.
    UTF8StringPtr getCurrentTitle() const { return getEntryTitle(getCurrentIndex()); }

    // Opens the pop-up in `frame` with its top-left corner at `where` (frame coordinates),
    // moved inside the frame where it would stick out. False without a frame or entries.
    bool popup(CFrame* frame, const CPoint& where);
    bool isPopupOpen() const;
    // The open list's box in frame coordinates (empty while closed); entries are rows of equal
    // height from its top.
    CRect getPopupBox() const;
    // Chooses entry `index` as a press on it in the open pop-up would (closing the pop-up);
    // false for a separator or an index out of range.
    bool selectEntry(int32 index);
    // Closes the pop-up without a choice.
    void closePopup();

    // The font of the menu and its pop-up (the menu keeps a reference) and its colours.
    void setFont(CFontDesc* font);
    CFontDesc* getFont() const { return m_font; }
    void setFontColor(const CColor& color) { m_fontColor = color; }
    CColor getFontColor() const { return m_fontColor; }
    void setBackColor(const CColor& color) { m_backColor = color; }
    CColor getBackColor() const { return m_backColor; }
    void setHighlightColor(const CColor& color) { m_highlightColor = color; }
    int32 getStyle() const { return m_style; }

    void draw(CDrawContext* context) override;
    // A press on the menu itself opens the pop-up under it.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

private:
    friend class COptionMenuPopup;
    struct Entry {
        std::string title;
        bool separator = false;
    };

    std::vector<Entry> m_entries;
    CBitmap* m_secondBackground = nullptr;
    int32 m_style;
    CFontDesc* m_font = nullptr;
    CColor m_fontColor = kWhiteCColor;
    CColor m_backColor = CColor(40, 40, 40, 240);
    CColor m_highlightColor = CColor(80, 80, 80, 255);
    COptionMenuPopup* m_popup = nullptr;  // one reference while it exists
};

}  // namespace VSTGUI
