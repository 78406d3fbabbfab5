#pragma once
// DelaySavePresetDlg: the panel in which the user names a preset (name, author,
// description) before it is saved. Its Save and Cancel buttons report to the editor, which
// reads the three fields when it saves.

#include <string>

#include "sdk/vstgui/ViewContainer.h"

namespace VSTGUI {

class CBitmap;
class IControlListener;
class TQGUITextEdit;
class TQGUITextFieldEdit;

class DelaySavePresetDlg : public CViewContainer {
public:
    // The fields start with the placeholders "name", "author" and "description".
    DelaySavePresetDlg(const CRect& size, CBitmap* background, IControlListener* listener, float scale);

    // Sets the three fields (after a preset is loaded). A field takes a text longer than it
    // lets the user type whole, and keeps it whole unless it is edited.
    void PopulateFields(std::string name, std::string author, std::string description);

    // The longest texts typing makes in the fields, in bytes; a name must also fit a file name.
    static constexpr size_t kMaxNameBytes = 251;
    static constexpr size_t kMaxAuthorBytes = 256;
    static constexpr size_t kMaxDescriptionBytes = 1024;

    TQGUITextEdit* m_nameEdit = nullptr;
    TQGUITextEdit* m_authorEdit = nullptr;
    TQGUITextFieldEdit* m_descriptionEdit = nullptr;
};

}  // namespace VSTGUI
