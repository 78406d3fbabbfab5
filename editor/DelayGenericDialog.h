#pragma once
// DelayGenericDialog: the editor's message box, with a title line, a word-wrapped body and
// one or two picture buttons that report their tags to the editor.

#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

class CBitmap;
class CTextLabel;
class IControlListener;
class TQGUIMovieButton;
class TQGUITextField;

class DelayGenericDialog : public CViewContainer {
public:
    // `size` is in the parent's pixels; the title and body are empty and there is no button.
    DelayGenericDialog(const CRect& size, IControlListener* listener, float scale, CBitmap* background);

    void SetTitleText(const char* text, CColor color);
    // centerVertically: the wrapped lines are centred in the body; otherwise they start one
    // font height below its top.
    void SetBodyText(const char* text, bool centerVertically, CColor color);
    // The right-hand button; hides the buttons of earlier calls. `bitmapName` is a picture
    // file name (as the resource lookup gives it); every button has the size of the OK key.
    void AddPrimaryButton(const char* bitmapName, int tag);
    // The left-hand button; call it after AddPrimaryButton.
    void AddSecondaryButton(const char* bitmapName, int tag);

    CTextLabel* m_titleLabel = nullptr;
    TQGUITextField* m_bodyField = nullptr;
    TQGUIMovieButton* m_primaryButton = nullptr;
    TQGUIMovieButton* m_secondaryButton = nullptr;

private:
    // Replaces `field` by a new button; the old one is taken out of the dialog (nothing
    // refers to it again), so filling the box many times does not pile up hidden buttons.
    void placeButton(TQGUIMovieButton*& field, const char* bitmapName, double left, int tag);

    float m_scale;
    IControlListener* m_listener;
};

}  // namespace VSTGUI
