/*
 * Builds the options dialog: four rows that step through fixed value lists with left and right
 * arrows, a colour-scheme panel of twelve swatch buttons over coloured patches, and a Close
 * button. Each row keeps its index and sends its arrow clicks to the dialog that holds it. The
 * dialog steps the stored index, redraws the row's text and passes the row's tag and new index to
 * the dialog host. One index array backs GetPreferences and SetPreferences: the row indexes double
 * as preference keys, and one more entry holds the colour scheme. Most positions are design pixels
 * passed through Scaled.
 */
#include "editor/DelayOptionsDialog.h"

#include "editor/DelayDialogHost.h"
#include "editor/DelayDialogParts.h"
#include "editor/DelayHelper.h"
#include "editor/DelayPreferences.h"
#include "widgets/TQGUIButton.h"
#include "widgets/TQGUIHelper.h"

namespace VSTGUI {

namespace {
const CColor kTextColor(240, 240, 240, 255);
const CColor kRowColor(236, 241, 252, 25);

// A row's caption, the tag its steps are reported under, and its top in design pixels; rows are 52
// high and start 55 apart.
struct RowSpec {
    const char* caption;
    int tag;
    double top;
};
const RowSpec kRows[DelayOptionsDialog::kRowCount] = {
    {"Default Size", TAG_OPTION_DEFAULT_SIZE, 79},
    {"Show Tool Tips", TAG_OPTION_TOOLTIPS, 134},
    {"Show LFO Animation", TAG_OPTION_LFO_ANIMATION, 189},
    {"Brightness / Gamma", TAG_OPTION_BRIGHTNESS, 244},
};
}  // namespace

using DelayDialogParts::Scaled;

DelayOptionsRow::DelayOptionsRow(const CRect& size, float scale, int tag, const char* caption, int rowIndex)
    : CViewContainer(size), m_rowIndex(rowIndex), m_tag(tag) {
    setBackgroundColor(kRowColor);
    CTextLabel* label = DelayDialogParts::MakeLabel(CRect(20, 0, 20 + Scaled(250, scale), Scaled(52, scale)),
                                                    caption, Scaled(24, scale), kTextColor, kLeftText);
    label->setStyle(label->getStyle() | 1);
    addView(label);
    if (auto* left = DelayDialogParts::MakeMovieButton("BUTTON_OPTION_SELECT_LEFT",
                                                       DelayHelper::GetResName("BUTTON_OPTION_SELECT_LEFT"),
                                                       Scaled(313, scale), Scaled(5, scale), scale, this,
                                                       TAG_ARROW_BACK))
        addView(left);
    if (auto* right = DelayDialogParts::MakeMovieButton("BUTTON_OPTION_SELECT_RIGHT",
                                                        DelayHelper::GetResName("BUTTON_OPTION_SELECT_RIGHT"),
                                                        Scaled(538, scale), Scaled(5, scale), scale, this,
                                                        TAG_ARROW_FORWARD))
        addView(right);
    const CPoint boxSize = DelayHelper::GetResSize("BUTTON_OPTION_SELECT_MIDDLE", scale);
    // The value box is built only when its picture loaded with a positive width. Otherwise
    // m_valueLabel stays null and SetValue does nothing. The reference the load returned is
    // released at the end in both cases.
    TQGUIBitmap* middle = TQGUIHelper::LoadTQBitmap(DelayHelper::GetResName("BUTTON_OPTION_SELECT_MIDDLE"),
                                                    int(boxSize.x), int(boxSize.y));
    if (middle->getWidth() > 0) {
        const double left = Scaled(364, scale);
        const double top = Scaled(5, scale);
        auto* box = new CViewContainer(CRect(left, top, left + boxSize.x, top + boxSize.y));
        box->setBackground(middle);
        box->setTransparency(false);
        box->setBackgroundColor(kTransparentCColor);
        addView(box);
        m_valueLabel = DelayDialogParts::MakeLabel(CRect(0, 0, boxSize.x, boxSize.y), "", Scaled(24, scale),
                                                   kTextColor, kCenterText);
        m_valueLabel->setStyle(m_valueLabel->getStyle() | 1);
        box->addView(m_valueLabel);
    }
    middle->forget();
}

DelayOptionsRow::~DelayOptionsRow() = default;

void DelayOptionsRow::SetValue(const char* text) {
    if (!m_valueLabel)
        return;
    m_valueLabel->setText(text);
    m_valueLabel->invalid();
}

// The row is added straight to the dialog, so its parent is the dialog. The left arrow steps back
// and any other control steps forward; outside a dialog nothing happens.
void DelayOptionsRow::valueChanged(CControl* control) {
    if (auto* dialog = dynamic_cast<DelayOptionsDialog*>(getParentView()))
        dialog->UpdateOptionValue(m_rowIndex, control->getTag() == TAG_ARROW_BACK);
}

DelayOptionsDialog::DelayOptionsDialog(const CRect& size, float scale, CBitmap* background)
    : CViewContainer(size),
      m_scale(scale),
      m_optionTexts{{"75%", "100%", "125%", "150%", "175%", "200%"}, {"On", "Off"}, {"On", "Off"},
                    {"1", "2", "3", "4", "5"}} {
    setBackground(background);
    // Only the picture draws: its rounded corners show what lies behind.
    setBackgroundColor(kTransparentCColor);
    // Turns a design rectangle into panel coordinates by passing each of its four numbers through
    // Scaled.
    const auto at = [scale](double left, double top, double width, double height) {
        return CRect(Scaled(left, scale), Scaled(top, scale), Scaled(left, scale) + Scaled(width, scale),
                     Scaled(top, scale) + Scaled(height, scale));
    };
    CTextLabel* title =
        DelayDialogParts::MakeLabel(at(25, 15, 200, 50), "Options", Scaled(35, scale), kTextColor, kLeftText);
    title->setStyle(title->getStyle() | 1);
    addView(title);

    // Each row gets its index, which is also the key of its value in m_preferenceValues. showRow
    // fills in the starting text from the zeroed values before the row is added.
    for (int row = 0; row < kRowCount; ++row) {
        m_rows[row] = new DelayOptionsRow(at(14, kRows[row].top, 690, 52), scale, kRows[row].tag,
                                          kRows[row].caption, row);
        showRow(row);
        addView(m_rows[row]);
    }

    auto* panel = new CViewContainer(at(14, 299, 690, 160));
    panel->setBackgroundColor(kRowColor);
    addView(panel);
    CTextLabel* schemeLabel = DelayDialogParts::MakeLabel(CRect(20, 0, 20 + Scaled(250, scale), Scaled(52, scale)),
                                                          "Color Scheme", Scaled(24, scale), kTextColor, kLeftText);
    schemeLabel->setStyle(schemeLabel->getStyle() | 1);
    panel->addView(schemeLabel);

    const CPoint swatchSize = DelayHelper::GetResSize("BUTTON_SWATCH_WHOLE", scale);
    for (int i = 0; i < kSwatchCount; ++i) {
        // Swatches 0 to 5 form the top line with the whole picture, and 6 to 11 the lower line
        // with the half picture. Both lines use a column every 47 design pixels and the whole
        // picture's size. Swatch 8, for example, sits in column 2 at left 407 and top 69.
        const bool whole = i < 6;
        TQGUIBitmap* picture = TQGUIHelper::LoadTQBitmap(
            DelayHelper::GetResName(whole ? "BUTTON_SWATCH_WHOLE" : "BUTTON_SWATCH_HALF"), int(swatchSize.x),
            int(swatchSize.y * 2));
        // A swatch whose picture failed to load stays null: selectSwatch skips it, and no button
        // reports that index.
        if (picture->getWidth() <= 0) {
            picture->forget();
            continue;
        }
        const int column = i % 6;
        const double swatchLeft = Scaled(313 + 47 * column, scale);
        const double swatchTop = Scaled(whole ? 13 : 69, scale);
        // The tag is the swatch index, which valueChanged reads back as the scheme.
        m_swatches[i] = new TQGUIOnOffButton(
            CRect(swatchLeft, swatchTop, swatchLeft + swatchSize.x, swatchTop + swatchSize.y), this, i, picture);
        // The patch shows colour i % 6 + 6 of the installed colour provider, so swatches i and i +
        // 6 share a colour; without a provider it takes the text colour. It is added before its
        // swatch, so the button lies over it.
        auto* patch = new CViewContainer(whole ? at(317 + 47 * column, 17, 30, 30) : at(318 + 47 * column, 74, 26, 28));
        patch->setBackgroundColor(TQGUIHelper::m_colors ? TQGUIHelper::m_colors->GetColorAtIndex(i % 6 + 6)
                                                        : kTextColor);
        panel->addView(patch);
        panel->addView(m_swatches[i]);
        picture->forget();
    }
    selectSwatch(0);

    if (auto* close = DelayDialogParts::MakeMovieButton("DIALOG_BUTTON_CLOSE",
                                                        DelayHelper::GetResName("DIALOG_BUTTON_CLOSE"),
                                                        Scaled(545, scale), Scaled(11, scale), scale, this,
                                                        TAG_OPTIONS_DIALOG_CLOSE))
        addView(close);
}

DelayOptionsDialog::~DelayOptionsDialog() = default;

const char* DelayOptionsDialog::GetOptionText(int row) const {
    if (row < 0 || row >= kRowCount)
        return "";
    // Relies on the stored index lying inside the row's list: UpdateOptionValue wraps it, and
    // SetPreferences takes only values that IsInRange accepts.
    return m_optionTexts[row][static_cast<size_t>(m_preferenceValues[row])];
}

void DelayOptionsDialog::showRow(int row) {
    if (m_rows[row])
        m_rows[row]->SetValue(GetOptionText(row));
}

void DelayOptionsDialog::selectSwatch(int swatch) {
    // Clears and redraws every swatch first, so at most one is on. An index out of range, or one
    // without a button, leaves all of them off.
    for (TQGUIOnOffButton* each : m_swatches)
        if (each) {
            each->setValue(0.f);
            each->invalid();
        }
    if (swatch >= 0 && swatch < kSwatchCount && m_swatches[swatch])
        m_swatches[swatch]->setValue(1.f);
}

void DelayOptionsDialog::report(int tag, int value) {
    // Without a dialog host nothing is reported.
    if (DelayDialogHost* host = FindDialogHost(this))
        host->OptionDialogChanged(tag, value);
}

std::map<int, int> DelayOptionsDialog::GetPreferences() {
    std::map<int, int> values;
    for (int key = 0; key < PREF_COUNT; ++key)
        values[key] = m_preferenceValues[key];
    return values;
}

void DelayOptionsDialog::SetPreferences(std::map<int, int> values) {
    for (const auto& [key, value] : values)
        if (DelayPreferences::IsInRange(key, value))
            m_preferenceValues[key] = value;
    for (int row = 0; row < kRowCount; ++row)
        showRow(row);
    // The scheme entry selects the swatch with that index.
    selectSwatch(m_preferenceValues[PREF_COLOR_SCHEME]);
}

void DelayOptionsDialog::UpdateOptionValue(int row, bool back) {
    if (row < 0 || row >= kRowCount)
        return;
    const int count = static_cast<int>(m_optionTexts[row].size());
    // Steps with wrap-around. On the size row (six texts), stepping back from 0 gives -1 + 6 = 5
    // ("200%"), and stepping forward from 5 gives 6 % 6 = 0 ("75%").
    int value = m_preferenceValues[row] + (back ? -1 : 1);
    if (value < 0)
        value += count;
    m_preferenceValues[row] = value % count;
    showRow(row);
    // Reports under the row's tag, with the new index as the value.
    report(m_rows[row] ? m_rows[row]->m_tag : kRows[row].tag, m_preferenceValues[row]);
}

void DelayOptionsDialog::valueChanged(CControl* control) {
    // Only a swatch sets the scheme, and the tag range check keeps any other on/off button out of
    // it. Every control, swatch or Close, is then reported under its own tag with value 0, so a
    // swatch reports its index as the tag.
    if (dynamic_cast<TQGUIOnOffButton*>(control)) {
        const int swatch = control->getTag();
        if (swatch >= 0 && swatch < kSwatchCount) {
            selectSwatch(swatch);
            m_preferenceValues[PREF_COLOR_SCHEME] = swatch;
        }
    }
    report(control->getTag(), 0);
}

}  // namespace VSTGUI
