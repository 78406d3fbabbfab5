#include "editor/DelaySavePresetDlg.h"

#include <algorithm>
#include <cstring>

#include "editor/DelayDialogHost.h"
#include "editor/DelayDialogParts.h"
#include "editor/DelayHelper.h"
#include "widgets/TQGUITextField.h"

namespace VSTGUI {

namespace {
const CColor kTitleColor(240, 240, 240, 255);
const CColor kFieldColor(185, 185, 185, 255);
}  // namespace

using DelayDialogParts::Scaled;

DelaySavePresetDlg::DelaySavePresetDlg(const CRect& size, CBitmap* background, IControlListener* listener,
                                       float scale)
    : CViewContainer(size) {
    setBackground(background);
    // Only the picture draws: its rounded corners show what lies behind.
    setBackgroundColor(kTransparentCColor);
    const auto rect = [scale](double l, double t, double r, double b) {
        return CRect(Scaled(l, scale), Scaled(t, scale), Scaled(r, scale), Scaled(b, scale));
    };
    // The title's right edge follows the dialog's width at the scale once more; the text is
    // short and left-aligned, so only its clipping depends on it.
    CTextLabel* title = DelayDialogParts::MakeLabel(rect(25, 15, 25 + size.getWidth(), 65), "Save Preset",
                                                    Scaled(35, scale), kTitleColor, kLeftText);
    title->setStyle(title->getStyle() | 0x8001);
    addView(title);

    const double captionFont = Scaled(24, scale);
    addView(DelayDialogParts::MakeLabel(rect(20, 82, 175, 132), "Name", captionFont, kTitleColor, kRightText));
    addView(DelayDialogParts::MakeLabel(rect(20, 146, 175, 196), "Author", captionFont, kTitleColor, kRightText));
    addView(DelayDialogParts::MakeLabel(rect(20, 211, 175, 261), "Description", captionFont, kTitleColor,
                                        kRightText));

    const double fieldFont = Scaled(20, scale);
    const auto setUp = [fieldFont](CTextEdit* field, const char* text, size_t maxBytes) {
        field->setFontColor(kFieldColor);
        field->setText(text);
        field->setHoriAlign(kLeftText);
        field->setTransparency(true);
        DelayDialogParts::SetArial(field, fieldFont);
        field->setMaxLength(maxBytes);
    };
    CRect nameRect = rect(210, 82, 660, 132);
    m_nameEdit = new TQGUITextEdit(nameRect, nullptr, -1);
    setUp(m_nameEdit, "name", kMaxNameBytes);
    addView(m_nameEdit);
    CRect authorRect = rect(210, 146, 660, 196);
    m_authorEdit = new TQGUITextEdit(authorRect, nullptr, -1);
    setUp(m_authorEdit, "author", kMaxAuthorBytes);
    addView(m_authorEdit);
    CRect descriptionRect = rect(210, 210, 660, 340);
    m_descriptionEdit = new TQGUITextFieldEdit(descriptionRect, nullptr, -1);
    setUp(m_descriptionEdit, "description", kMaxDescriptionBytes);
    m_descriptionEdit->m_centerVertically = true;
    addView(m_descriptionEdit);

    if (auto* save = DelayDialogParts::MakeMovieButton("DIALOG_BUTTON_SAVE", DelayHelper::GetResName("DIALOG_BUTTON_SAVE"),
                                                       Scaled(512, scale), Scaled(368, scale), scale, listener,
                                                       TAG_SAVE_DIALOG_SAVE))
        addView(save);
    if (auto* cancel = DelayDialogParts::MakeMovieButton(
            "DIALOG_BUTTON_CANCEL", DelayHelper::GetResName("DIALOG_BUTTON_CANCEL"), Scaled(314, scale),
            Scaled(368, scale), scale, listener, TAG_SAVE_DIALOG_CANCEL))
        addView(cancel);
}

namespace {
// A field cuts its text to its length when editing begins; a loaded text longer than what
// typing may make must still come back whole when the field is merely focused.
void fill(CTextEdit* field, const std::string& text, size_t typedBytes) {
    field->setText(text.c_str());
    field->setMaxLength(std::max(typedBytes, std::strlen(field->getText())));
}
}  // namespace

void DelaySavePresetDlg::PopulateFields(std::string name, std::string author, std::string description) {
    fill(m_nameEdit, name, kMaxNameBytes);
    fill(m_authorEdit, author, kMaxAuthorBytes);
    fill(m_descriptionEdit, description, kMaxDescriptionBytes);
}

}  // namespace VSTGUI
