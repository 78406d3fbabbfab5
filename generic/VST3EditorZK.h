#pragma once
// VST3EditorZK: the framework's UI-description editor for plug-ins without an editor of
// their own. It shows a template of the description file bound to the host parameters and
// adds a knob mode chosen by the plug-in, a copy of the plug-in's parameter records, the
// plug-in's dependent-parameter edits after every control change, and a 50 ms idle timer
// whose ticks (and each rebuild of the view) reach the plug-in as texts.
#include <memory>
#include "frame/PlugIn.h"
#include "frame/UICtrl.h"
#include "sdk/vstgui/VST3Editor.h"

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

class Processor;

// Where the editor's texts go ("VSTGUITimerPing", "RecreateView").
class IEditorTextReceiver {
public:
    virtual ~IEditorTextReceiver() = default;
    virtual tresult receiveText(const char* text) = 0;
};

class VST3EditorZK : public VSTGUI::VST3Editor {
public:
    static constexpr VSTGUI::uint32 kIdleRateMs = 50;
    enum : uint32_t { kKnobCircular = 0, kKnobRelativeCircular = 1, kKnobLinear = 2, kKnobFollowHost = 3 };

    VST3EditorZK(EditController* controller, const char* templateName, const char* xmlFile);
    ~VST3EditorZK() override;

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    VSTGUI::int32 getKnobMode() const override;
    bool beforeSizeChange(const VSTGUI::CRect& newSize, const VSTGUI::CRect& oldSize) override;
    void valueChanged(VSTGUI::CControl* control) override;

    // Asks the plug-in which parameters depend on `controlID` and edits each of them.
    void checkSendUpdateGUI(int controlID, float value, bool flag);
    VSTGUI::CBitmap* getBitmap(const char* name);
    const char* lookupBitmapName(const VSTGUI::CBitmap* bitmap);
    // Keeps the plug-in (not owned) and copies its records once.
    void setPlugIn(CPlugIn* plugIn);

    // The receiver of the editor's texts (not owned; the processor's side).
    void setTextReceiver(IEditorTextReceiver* receiver) { m_textReceiver = receiver; }
    // An object the editor owns for its whole life (the processor's delegate side).
    void adoptDelegate(std::unique_ptr<VSTGUI::VST3EditorDelegate> delegate);

    CUIControlList m_controlList;
    uint32_t m_knobMode = kKnobFollowHost;
    CPlugIn* m_plugIn = nullptr;

private:
    void sendText(const char* text);
    IEditorTextReceiver* m_textReceiver = nullptr;
    std::unique_ptr<VSTGUI::VST3EditorDelegate> m_ownedDelegate;
};

// The knob mode an editor uses for a plug-in setting and the host's mode.
VSTGUI::int32 effectiveKnobMode(uint32_t mode, int32 hostMode);

// The UI-description editor of a processor whose plug-in has no editor of its own:
// template "Editor" of "Sock.uidesc", the plug-in's knob mode, the plug-in's records and the
// processor's delegate side. When no bitmap resource folder is set yet, the module's bundle
// resources are used.
IPlugView* createUIDescriptionEditor(Processor* processor);

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
