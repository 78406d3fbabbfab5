/*
 * Builds the message box: a title label and a body text field placed in design pixels at the
 * editor scale, and up to two picture buttons that report their tags to the listener given at
 * construction.
 */
#include "editor/DelayGenericDialog.h"

#include "editor/DelayDialogParts.h"
#include "widgets/TQGUIButton.h"
#include "widgets/TQGUITextField.h"

namespace VSTGUI {

namespace {
// The default text colour; SetTitleText and SetBodyText override it per call.
const CColor kTextColor(240, 240, 240, 255);
}

using DelayDialogParts::Scaled;

DelayGenericDialog::DelayGenericDialog(const CRect& size, IControlListener* listener, float scale,
                                       CBitmap* background)
    : CViewContainer(size), m_scale(scale), m_listener(listener) {
    setBackground(background);
    // Only the picture draws: its rounded corners show what lies behind.
    setBackgroundColor(kTransparentCColor);
    const double width = size.getWidth();

    // At scale 2, the title starts at (50, 30) and is 100 pixels tall.
    const double titleLeft = Scaled(25, scale);
    const double titleTop = Scaled(15, scale);
    m_titleLabel = DelayDialogParts::MakeLabel(
        CRect(titleLeft, titleTop, titleLeft + width, titleTop + Scaled(50, scale)), "", Scaled(35, scale),
        kTextColor, kLeftText);
    m_titleLabel->setStyle(m_titleLabel->getStyle() | 0x8001);
    addView(m_titleLabel);

    const double bodyLeft = Scaled(40, scale);
    const double bodyTop = Scaled(100, scale);
    // The body is inset 40 design pixels on both sides: at scale 1 and a width of 800 it spans 40
    // to 760, from 100 down to 330.
    m_bodyField = new TQGUITextField(
        CRect(bodyLeft, bodyTop, bodyLeft + width - Scaled(80, scale), bodyTop + Scaled(230, scale)));
    m_bodyField->setFontColor(kTextColor);
    m_bodyField->setText("");
    DelayDialogParts::SetArial(m_bodyField, Scaled(20, scale));
    m_bodyField->setStyle(1);
    m_bodyField->setTransparency(true);
    m_bodyField->setHoriAlign(kLeftText);
    addView(m_bodyField);
}

void DelayGenericDialog::SetTitleText(const char* text, CColor color) {
    m_titleLabel->setFontColor(color);
    m_titleLabel->setText(text);
}

void DelayGenericDialog::SetBodyText(const char* text, bool centerVertically, CColor color) {
    // The field reads this flag when it draws, and the invalid below forces a redraw, so a change
    // of centring alone still shows.
    m_bodyField->m_centerVertically = centerVertically;
    m_bodyField->setFontColor(color);
    m_bodyField->setText(text);
    m_bodyField->invalid();
}

void DelayGenericDialog::placeButton(TQGUIMovieButton*& field, const char* bitmapName, double left, int tag) {
    TQGUIMovieButton* button = DelayDialogParts::MakeMovieButton("DIALOG_BUTTON_OK", bitmapName, left,
                                                                 Scaled(368, m_scale), m_scale, m_listener, tag);
    // When the picture fails to load, the earlier button stays in place.
    if (!button)
        return;
    if (field)
        removeView(field);
    field = button;
    addView(button);
    invalid();
}

void DelayGenericDialog::AddPrimaryButton(const char* bitmapName, int tag) {
    if (m_primaryButton)
        m_primaryButton->setVisible(false);
    if (m_secondaryButton)
        m_secondaryButton->setVisible(false);
    // The primary button sits at 598 design pixels and the secondary at 420, both 368 down. After
    // this call the secondary stays hidden until AddSecondaryButton replaces it.
    placeButton(m_primaryButton, bitmapName, Scaled(598, m_scale), tag);
}

void DelayGenericDialog::AddSecondaryButton(const char* bitmapName, int tag) {
    placeButton(m_secondaryButton, bitmapName, Scaled(420, m_scale), tag);
}

}  // namespace VSTGUI
