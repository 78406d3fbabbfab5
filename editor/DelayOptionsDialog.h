#pragma once
// DelayOptionsDialog: the editor's options (default size, tool tips, LFO animation,
// brightness) as rows stepped with arrows, twelve colour-scheme swatches and a Close
// button. Every change goes at once to the editor (OptionDialogChanged); the preferences
// file is filled from and written back through SetPreferences and GetPreferences.

#include <map>
#include <vector>

#include "sdk/vstgui/Control.h"
#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

class CBitmap;
class CTextLabel;
class TQGUIOnOffButton;

// One option row: a caption, a left and a right arrow and the current value between them.
class DelayOptionsRow : public CViewContainer, public IControlListener {
public:
    enum ArrowTag { TAG_ARROW_BACK = 0, TAG_ARROW_FORWARD = 1 };

    DelayOptionsRow(const CRect& size, float scale, int tag, const char* caption, int rowIndex);
    ~DelayOptionsRow() override;

    // Shows `text` as the row's value (nothing when the value box has no picture).
    void SetValue(const char* text);
    // The arrows: step the row back (left arrow) or forward in its dialog.
    void valueChanged(CControl* control) override;

    CTextLabel* m_valueLabel = nullptr;
    int m_rowIndex;
    int m_tag;
};

class DelayOptionsDialog : public CViewContainer, public IControlListener {
public:
    static constexpr int kSwatchCount = 12;
    static constexpr int kRowCount = 4;

    // All values start at index 0 ("75%", "On", "On", "1") with swatch 0 on.
    DelayOptionsDialog(const CRect& size, float scale, CBitmap* background);
    ~DelayOptionsDialog() override;

    // Keys 0 to 4: the rows' indexes and the selected swatch.
    std::map<int, int> GetPreferences();
    // Takes the entries whose key and value are in range (others are left as they are),
    // refreshes the rows and the swatches and reports nothing.
    void SetPreferences(std::map<int, int> values);
    // Steps a row with wrap-around, shows its new text and reports it.
    void UpdateOptionValue(int row, bool back);
    // The swatches and the Close button.
    void valueChanged(CControl* control) override;

    const char* GetOptionText(int row) const;

    TQGUIOnOffButton* m_swatches[kSwatchCount] = {};
    DelayOptionsRow* m_rows[kRowCount] = {};

private:
    void showRow(int row);
    void selectSwatch(int swatch);
    void report(int tag, int value);

    float m_scale;
    std::vector<std::vector<const char*>> m_optionTexts;
    int m_preferenceValues[5] = {};
};

}  // namespace VSTGUI
