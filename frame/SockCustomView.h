#pragma once
// CSockCustomView: the view a host gets for a plug-in with an editor of its own. Attached to
// the host's window, it asks the plug-in (GUI_MSG_OPEN_CUSTOM_GUI) to open its editor there and
// sends it every parameter value; on removal it asks the plug-in to close the editor. It is
// also the editor's way back to the host: as the parameter connector it turns gestures and
// values into the controller's begin / perform / end edits, and it resizes the host window
// when the editor changes size.
//
// The plug-in has one editor: while one view of it is attached, attaching a second view of the
// same plug-in is refused (hosts may make extra views, for instance to ask the size, and
// release them unattached). When the plug-in is terminated or destroyed, the view showing its
// editor closes it and lets the plug-in go, even if the host never removes that view.
//
// Main thread only.

#include <string>

#include "frame/EditorSnapshot.h"
#include "frame/PlugIn.h"
#include "sdk/vst3/VSTGUIEditor.h"

namespace VSTGUI {
class CControl;
class CViewContainer;
}

namespace Steinberg {
namespace Vst {
namespace Sock2VST3 {

class CSockCustomView : public CVSTParameterConnector, public VSTGUIEditor, public IEditorSnapshot {
public:
    // The product's answer to IEditorSnapshot::setEditorOption; installed by the product.
    using EditorOptionSetter = bool (*)(CPlugIn* plugIn, const char* name, const char* value);
    static void setEditorOptionSetter(EditorOptionSetter setter);

    // Asks `plugIn` (GUI_MSG_QUERY_CUSTOM_GUI) whether it has an editor of its own and, if so,
    // the rectangle it opens at; false when it has none.
    static bool queryCustomEditor(CPlugIn* plugIn, ViewRect& size);

    // `controller` is the Processor (an EditController) whose parameters the editor edits.
    CSockCustomView(void* controller, ViewRect* size);
    ~CSockCustomView() override;

    // CVSTParameterConnector: `index` is the parameter's list position (= host parameter ID).
    void beginValueChange(int index) override;
    void endValueChange(int index) override;
    // Sets the controller's value (which shows it in the editor) and hands it to the host.
    void guiControlValueChanged(int index, float normalized) override;

    bool open(void* parent, const VSTGUI::PlatformType& type) override;
    // Asks the plug-in to close its editor (also after a failed open) and drops the frame.
    void close() override;
    bool beforeSizeChange(const VSTGUI::CRect& newSize, const VSTGUI::CRect& oldSize) override;
    tresult setFrame(IPlugFrame* frame) override;
    // Until the editor opens in this view, the size it will open at, asked afresh: the size the
    // plug-in keeps or the preferences' default size may have changed since the view was made
    // (a VST 2.4 host's view is made when the plug-in loads). Afterwards, the view's size.
    tresult getSize(ViewRect* size) override;

    // Asks the host to resize this view to `rect`; nothing without a host frame, or when the
    // view has that size already (the host sized its window from getSize, say).
    void resizeVSTWindow(ViewRect* rect);
    // Shows every parameter's current value in the editor, in index order.
    void syncGUIToParams();

    // `plugIn` is being terminated or destroyed: the view showing its editor asks it to close
    // the editor and forgets it, so that no view holds the editor or touches the plug-in later.
    static void releaseEditorOf(CPlugIn* plugIn);
    // The view whose window shows `plugIn`'s editor, or null.
    static const CSockCustomView* viewShowingEditorOf(const CPlugIn* plugIn);

    tresult queryInterface(const TUID iid, void** obj) override;
    VST3_REFCOUNT_METHODS(VSTGUIEditor)

    // IEditorSnapshot
    tresult attachOffscreen() override;
    tresult setEditorOption(const char* name, const char* value) override;
    tresult advanceTimers(uint32 milliseconds) override;
    tresult getControlRect(int32 index, ViewRect* rect) override;
    tresult mouseEvent(int32 kind, double x, double y, TBool leftButton) override;
    tresult saveWindowAsPNG(const char* path) override;
    // The frame the plug-in's editor opened in this view's window, or null.
    VSTGUI::CFrame* getEditorFrame() const;

    using FObject::isA;
    FClassID isA() const override { return "CSockCustomView"; }
    bool isTypeOf(FClassID name, bool askBaseClass = true) const override;

    CPlugIn* m_plugIn = nullptr;

private:
    void sendParameter(uint32_t index, double value);
    void pointKitAtBundleResources() const;
    static VSTGUI::CControl* findVisibleControl(VSTGUI::CViewContainer* container, int32 tag);
    // Whether another view of this plug-in has its editor open.
    bool editorHeldElsewhere() const;
    void sendCloseMessage();

    bool m_editorOpenSent = false;
};

// The decimal text of `value` as a standard output stream writes it.
std::string GetUTF8String(int value);

} // namespace Sock2VST3
} // namespace Vst
} // namespace Steinberg
