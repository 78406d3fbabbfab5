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
// The hints: a grey well below the typed text's, as desktop fields show theirs.
const CColor kHintColor(110, 110, 110, 255);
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
    const auto setUp = [fieldFont](CTextEdit* field, const char* hint, size_t maxBytes) {
        field->setFontColor(kFieldColor);
        field->setPlaceholder(hint, kHintColor);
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

    m_listener = listener;
    m_saveButton = DelayDialogParts::MakeMovieButton("DIALOG_BUTTON_SAVE", DelayHelper::GetResName("DIALOG_BUTTON_SAVE"),
                                                     Scaled(512, scale), Scaled(368, scale), scale, listener,
                                                     TAG_SAVE_DIALOG_SAVE);
    if (m_saveButton)
        addView(m_saveButton);
    m_cancelButton = DelayDialogParts::MakeMovieButton(
        "DIALOG_BUTTON_CANCEL", DelayHelper::GetResName("DIALOG_BUTTON_CANCEL"), Scaled(314, scale),
        Scaled(368, scale), scale, listener, TAG_SAVE_DIALOG_CANCEL);
    if (m_cancelButton)
        addView(m_cancelButton);
}

DelaySavePresetDlg::~DelaySavePresetDlg() {
    if (m_keysFrame)
        m_keysFrame->unregisterKeyboardHook(this);
}

void DelaySavePresetDlg::attached(CView* parent) {
    CViewContainer::attached(parent);
    // Registered before any field's editor (which registers when editing begins), so the
    // dialog's keys come first.
    if (!m_keysFrame && (m_keysFrame = getFrame()))
        m_keysFrame->registerKeyboardHook(this);
}

void DelaySavePresetDlg::removed(CView* parent) {
    if (m_keysFrame)
        m_keysFrame->unregisterKeyboardHook(this);
    m_keysFrame = nullptr;
    CViewContainer::removed(parent);
}

int32 DelaySavePresetDlg::onKeyDown(const VstKeyCode& code, CFrame* frame) {
    if (!isVisible() || getAlphaValue() <= 0 || code.character != 0)
        return -1;
    const bool shift = (code.modifier & MODIFIER_SHIFT) != 0;
    CView* focus = frame->getFocusView();
    switch (code.virt) {
    case VKEY_TAB:
        moveFocus(frame, shift ? -1 : 1);
        return 1;
    case VKEY_RETURN:
    case VKEY_ENTER:
        // In the description, Return ends the editing as in any field.
        if (focus != m_nameEdit && focus != m_authorEdit)
            return -1;
        frame->setFocusView(nullptr);  // the typed text is the field's
        press(m_saveButton);
        return 1;
    case VKEY_ESCAPE:
        frame->setFocusView(nullptr);
        press(m_cancelButton);
        return 1;
    default:
        return -1;
    }
}

int32 DelaySavePresetDlg::onKeyUp(const VstKeyCode&, CFrame*) { return -1; }

void DelaySavePresetDlg::moveFocus(CFrame* frame, int step) {
    CTextEdit* const fields[] = {m_nameEdit, m_authorEdit, m_descriptionEdit};
    constexpr int count = 3;
    int at = step > 0 ? -1 : count;  // nothing focused: Tab goes to the first, Shift+Tab to the last
    for (int i = 0; i < count; ++i)
        if (frame->getFocusView() == fields[i])
            at = i;
    CTextEdit* next = fields[((at + step) % count + count) % count];
    frame->setFocusView(next);
    next->selectAllText();
}

void DelaySavePresetDlg::press(CControl* button) {
    if (button && m_listener)
        m_listener->valueChanged(button);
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
    endTyping();  // a field being edited would take its typing back over the new text
    fill(m_nameEdit, name, kMaxNameBytes);
    fill(m_authorEdit, author, kMaxAuthorBytes);
    fill(m_descriptionEdit, description, kMaxDescriptionBytes);
    rememberTexts();
}

void DelaySavePresetDlg::rememberTexts() {
    m_openedWith[0] = m_nameEdit->getText();
    m_openedWith[1] = m_authorEdit->getText();
    m_openedWith[2] = m_descriptionEdit->getText();
}

void DelaySavePresetDlg::BeginEditing(CFrame* frame) {
    rememberTexts();
    if (!frame)
        return;
    frame->setFocusView(m_nameEdit);
    m_nameEdit->selectAllText();
}

void DelaySavePresetDlg::endTyping() {
    if (CFrame* frame = getFrame()) {
        CView* focus = frame->getFocusView();
        if (focus && isChild(focus, true))
            frame->setFocusView(nullptr);
    }
}

void DelaySavePresetDlg::ForgetTyping() {
    // Taken by value: the fields remember the same texts again.
    PopulateFields(m_openedWith[0], m_openedWith[1], m_openedWith[2]);
    invalid();
}

}  // namespace VSTGUI
