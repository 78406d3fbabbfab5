/*
 * Builds and drives the generic description editor for a processor. createUIDescriptionEditor
 * creates the editor, gives it the processor's delegate as both text receiver and owned delegate,
 * and copies the plug-in's knob mode and parameter records. Timer ticks and view rebuilds reach
 * the receiver as texts. Each control change is turned into a plain value and handed to the
 * plug-in. The dependent-parameter changes the plug-in returns are mapped back to editor positions
 * and performed as host edits.
 */
#include "generic/VST3EditorZK.h"

#include <string>

#include "frame/Processor.h"
#include "generic/SockEditorDelegate.h"
#include "sdk/vstgui/PlatformBitmap.h"

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

// Modes 0 to 2 pass through unchanged. Mode 3 takes the host's mode only when that lies in 0..2.
// Anything else falls back to linear: mode 3 with host mode 1 gives 1, mode 3 with host mode 5
// gives 2, and mode 7 gives 2.
VSTGUI::int32 effectiveKnobMode(uint32_t mode, int32 hostMode) {
    if (mode < VST3EditorZK::kKnobFollowHost)
        return static_cast<VSTGUI::int32>(mode);
    if (mode == VST3EditorZK::kKnobFollowHost && hostMode >= 0 && hostMode < 3)
        return hostMode;
    return VST3EditorZK::kKnobLinear;
}

VST3EditorZK::VST3EditorZK(EditController* controller, const char* templateName, const char* xmlFile)
    : VST3Editor(controller, templateName, xmlFile) {
    // Sets the editor timer to 50 ms; each tick arrives in notify as the timer message.
    setIdleRate(kIdleRateMs);
}

VST3EditorZK::~VST3EditorZK() {
    // Close while the delegate still lives: closing tells it.
    close();
}

// The editor keeps the delegate alive, so the pointer given to the base stays valid until the
// destructor's close() has run.
void VST3EditorZK::adoptDelegate(std::unique_ptr<VSTGUI::VST3EditorDelegate> delegate) {
    m_ownedDelegate = std::move(delegate);
    setDelegate(m_ownedDelegate.get());
}

void VST3EditorZK::sendText(const char* text) {
    // With no receiver set, the texts are dropped.
    if (m_textReceiver)
        m_textReceiver->receiveText(text);
}

VSTGUI::CMessageResult VST3EditorZK::notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) {
    if (message == VSTGUI::CVSTGUITimer::kMsgTimer && getController()) {
        sendText("VSTGUITimerPing");
        // Each tick invalidates the whole frame, so every view redraws at the idle rate.
        if (getFrame())
            getFrame()->invalid();
    }
    // The flag is read before the base call, which may carry out the pending rebuild, so
    // "RecreateView" is sent only after the base has handled it.
    const bool rebuilding = isRecreateViewPending();
    const VSTGUI::CMessageResult result = VST3Editor::notify(sender, message);
    if (rebuilding && getController())
        sendText("RecreateView");
    return result;
}

VSTGUI::int32 VST3EditorZK::getKnobMode() const {
    return effectiveKnobMode(m_knobMode, EditController::getHostKnobMode());
}

// Every size change is accepted.
bool VST3EditorZK::beforeSizeChange(const VSTGUI::CRect&, const VSTGUI::CRect&) { return true; }

void VST3EditorZK::valueChanged(VSTGUI::CControl* control) {
    VST3Editor::valueChanged(control);
    // Changes the base refused, or any change made while no plug-in or controller is present, go
    // no further than the base.
    if (lastChangeRefused() || !m_plugIn || !getController())
        return;
    // The control tag is the parameter ID, and it is also the index into the plug-in's records,
    // which supply the plug-in's own control ID.
    const int32 tag = control->getTag();
    const double plain = getController()->normalizedParamToPlain(static_cast<ParamID>(tag),
                                                                 control->getValueNormalized());
    if (CUICtrl* record = m_plugIn->m_controlList.getAt(tag))
        checkSendUpdateGUI(static_cast<int>(record->controlID), static_cast<float>(plain), false);
}

void VST3EditorZK::checkSendUpdateGUI(int controlID, float value, bool flag) {
    if (!m_plugIn)
        return;
    CLinkedList<GUI_PARAMETER> changes;
    if (m_plugIn->checkUpdateGUI(controlID, value, changes, flag)) {
        // Each change is matched by control ID against the editor's copy of the records. The
        // matching index serves as the parameter ID, so unmatched changes are skipped. The loop
        // also stops if m_plugIn becomes null.
        for (auto* node = changes.head; node && m_plugIn; node = node->next) {
            int position = -1;
            for (int j = 0; j < m_controlList.count(); ++j) {
                if (m_controlList.getAt(j)->controlID == node->data.controlID) {
                    position = j;
                    break;
                }
            }
            if (position < 0 || !getController())
                continue;
            const auto id = static_cast<ParamID>(position);
            const double normalized = getController()->plainParamToNormalized(id, node->data.actualValue);
            // The value is set locally first; performEdit then reports it to the host as an edit.
            getController()->setParamNormalized(id, normalized);
            getController()->performEdit(id, normalized);
        }
        // The plug-in releases the entries it allocated for the list.
        m_plugIn->clearUpdateGUIParameters(changes);
    }
    changes.clear();  // whatever the plug-in left in the list
}

VSTGUI::CBitmap* VST3EditorZK::getBitmap(const char* name) { return getUIDescription()->getBitmap(name); }

const char* VST3EditorZK::lookupBitmapName(const VSTGUI::CBitmap* bitmap) {
    return getUIDescription()->lookupBitmapName(bitmap);
}

void VST3EditorZK::setPlugIn(CPlugIn* plugIn) {
    m_plugIn = plugIn;
    if (!plugIn)
        return;
    // Records are appended to whatever the list already holds.
    const int count = plugIn->m_controlList.count();
    for (int i = 0; i < count; ++i)
        if (const CUICtrl* record = plugIn->m_controlList.getAt(i))
            m_controlList.append(*record);
}

namespace {

// The bundle's resource folder next to the module's architecture folder.
void useBundleResources(const CPlugIn& plugIn) {
    // A resource folder that is already set wins.
    if (!VSTGUI::getResourceFolder().empty())
        return;
    // The returned buffer is array-allocated and owned here, so it is freed with delete[] once the
    // path is built.
    char* moduleFolder = plugIn.getMyDLLDirectory();
    if (!moduleFolder)
        return;
    // For example, a module folder "X/MacOS" becomes "X/MacOS/../Resources".
    VSTGUI::setResourceFolder(std::string(moduleFolder) + "/../Resources");
    delete[] moduleFolder;
}

} // namespace

IPlugView* createUIDescriptionEditor(Processor* processor) {
    if (!processor || !processor->m_plugIn)
        return nullptr;
    useBundleResources(*processor->m_plugIn);
    auto* editor = new VST3EditorZK(processor, "Editor", "Sock.uidesc");
    auto delegate = std::make_unique<CSockEditorDelegate>(processor);
    // The receiver is taken from the delegate before ownership moves, because the unique_ptr is
    // empty after the move.
    editor->setTextReceiver(delegate.get());
    editor->adoptDelegate(std::move(delegate));
    editor->m_knobMode = processor->m_plugIn->m_editorKnobMode;
    editor->setPlugIn(processor->m_plugIn);
    return editor;
}

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
