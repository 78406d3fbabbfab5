#pragma once
// What the dialogs ask of the editor window that holds them, and the tags of the editor's
// own buttons and dialogs. A dialog finds its host through the editor of its frame; in a
// frame without such an editor its changes stay inside the dialog.

#include <string>

namespace VSTGUI {

class CView;

enum DelayEditorTag {
    TAG_PRESETS_BUTTON = 1101,
    TAG_OPTIONS_BUTTON = 1102,
    TAG_SAVE_BUTTON = 1103,
    TAG_SAVE_DIALOG_SAVE = 1104,
    TAG_SAVE_DIALOG_CANCEL = 1105,
    TAG_AB_BUTTON = 1106,
    TAG_RESIZE_MENU = 1107,
    TAG_GENERIC_DIALOG_CLOSE = 1108,
    TAG_OPTIONS_DIALOG_CLOSE = 1111,
    TAG_LOGO = 1114,
    TAG_PRESETS_DIALOG_CLOSE = 1115,
    TAG_OPTION_BRIGHTNESS = 1116,
    TAG_OPTION_DEFAULT_SIZE = 1117,
    TAG_OPTION_TOOLTIPS = 1118,
    TAG_OVERWRITE_OK = 1119,
    TAG_RESIZE_BUTTON = 1120,
    TAG_OPTION_LFO_ANIMATION = 1122,
};

class DelayDialogHost {
public:
    virtual ~DelayDialogHost() = default;
    // An option row stepped (its tag and new index), a swatch chosen (its number, 0) or the
    // options dialog's Close pressed (1111, 0).
    virtual void OptionDialogChanged(int tag, int value) = 0;
    // A preset clicked in the preset browser.
    virtual void LoadPreset(std::string name) = 0;
};

// The host of the editor whose frame holds `view`; null when there is none.
DelayDialogHost* FindDialogHost(const CView* view);

}  // namespace VSTGUI
