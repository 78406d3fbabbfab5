#pragma once
// DelaySavePresetDlg: the panel in which the user names a preset (name, author,
// description) before it is saved. Its Save and Cancel buttons report to the editor, which
// reads the three fields when it saves.

#include <string>

#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

class CBitmap;
class IControlListener;
class TQGUITextEdit;
class TQGUITextFieldEdit;

// As a desktop dialog: it opens with the caret in the name field, its text selected, so typing
// replaces it; each field shows its hint ("name", "author", "description") in grey while it is
// empty, a hint that is never its text; Tab and Shift+Tab go to the next and the previous field
// with its whole text selected (with no field taking keys, to the first and the last); Return
// in the name or the author field presses Save; Escape presses Cancel, and Cancel gives the
// fields back the texts they had when the dialog opened. While a message box is up over it,
// keys do none of that.
class DelaySavePresetDlg : public CViewContainer, public IKeyboardHook {
public:
    // The fields start empty, showing their hints.
    DelaySavePresetDlg(const CRect& size, CBitmap* background, IControlListener* listener, float scale);
    ~DelaySavePresetDlg() override;

    // The dialog takes its keys from the frame while it is in one.
    void attached(CView* parent) override;
    void removed(CView* parent) override;
    int32 onKeyDown(const VstKeyCode& code, CFrame* frame) override;
    int32 onKeyUp(const VstKeyCode& code, CFrame* frame) override;

    // Sets the three fields (after a preset is loaded, or another A/B side comes into use); a
    // Cancel then comes back to them. A field takes a text longer than it lets the user type
    // whole, and keeps it whole unless it is edited.
    void PopulateFields(std::string name, std::string author, std::string description);

    // The dialog has just been shown in `frame`: what the fields hold now is what Cancel comes
    // back to, and the name field takes the keys with its text selected.
    void BeginEditing(CFrame* frame);
    // Cancel: the typing ends, and the fields hold the texts they had when the dialog opened.
    void ForgetTyping();

    // The longest texts typing makes in the fields, in bytes; a name must also fit a file name.
    static constexpr size_t kMaxNameBytes = 251;
    static constexpr size_t kMaxAuthorBytes = 256;
    static constexpr size_t kMaxDescriptionBytes = 1024;

    TQGUITextEdit* m_nameEdit = nullptr;
    TQGUITextEdit* m_authorEdit = nullptr;
    TQGUITextFieldEdit* m_descriptionEdit = nullptr;

private:
    // Gives the keyboard to the field `step` places after the one that has it (before it for a
    // negative step, around the ends), its whole text selected.
    void moveFocus(CFrame* frame, int step);
    // Reports `button` to the listener as its press does (nothing without the button).
    void press(CControl* button);
    // What ForgetTyping comes back to: the fields' texts now.
    void rememberTexts();
    // Ends the typing in a field of the dialog: what it holds is the field's text.
    void endTyping();

    // The texts the dialog opened with: name, author, description.
    std::string m_openedWith[3];
    IControlListener* m_listener = nullptr;
    CControl* m_saveButton = nullptr;
    CControl* m_cancelButton = nullptr;
    CFrame* m_keysFrame = nullptr;
};

}  // namespace VSTGUI
