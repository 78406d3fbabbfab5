#pragma once
// VST3Editor: a plug-in view that shows one template of a UI description in a frame and
// keeps its controls and the controller's parameters in step. A control whose tag is a
// parameter ID shows that parameter's value (text views show its text) and follows every
// change of it; moving the control edits the parameter (setParamNormalized, then
// performEdit to the host), and a gesture's begin and end reach the host for that ID.
// A delegate makes the description's custom views and sub-controllers and hears when the
// editor opens and closes.
#include <map>
#include <memory>
#include <set>
#include <string>
#include "sdk/vst3/VSTGUIEditor.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/Timer.h"
#include "sdk/vstgui/UIDescription.h"

namespace VSTGUI {

class CTextLabel;
class VST3Editor;

class VST3EditorDelegate {
public:
    virtual ~VST3EditorDelegate() = default;
    // A view for a description element with a "custom-view-name"; null skips it.
    virtual CView* createCustomView(UTF8StringPtr /*name*/, const UIAttributes& /*attributes*/,
                                    const IUIDescription* /*description*/, VST3Editor* /*editor*/) {
        return nullptr;
    }
    // A controller for a subtree with a "sub-controller"; the description owns it.
    virtual IController* createSubController(UTF8StringPtr /*name*/, const IUIDescription* /*description*/,
                                             VST3Editor* /*editor*/) {
        return nullptr;
    }
    virtual void didOpen(VST3Editor* /*editor*/) {}
    virtual void willClose(VST3Editor* /*editor*/) {}
};

class VST3Editor : public Steinberg::Vst::VSTGUIEditor, public IController {
public:
    // Reads `xmlFile` (a resource name) at once; the view's size is the template's.
    VST3Editor(Steinberg::Vst::EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile);
    ~VST3Editor() override;

    // The delegate is not owned and must outlive the open editor.
    void setDelegate(VST3EditorDelegate* delegate) { m_delegate = delegate; }
    VST3EditorDelegate* getDelegate() const { return m_delegate; }

    // Opens a frame in `parent` and builds the template in it. False when the description or
    // its template is missing. Hosts reach it through attached().
    bool open(void* parent, const PlatformType& type) override;
    void close() override;
    bool isOpen() const { return frame != nullptr; }

    // The idle timer's period; it runs while the editor is open.
    void setIdleRate(uint32 milliseconds);
    uint32 getIdleRate() const { return m_idleRate; }
    // Asks for the view tree to be rebuilt on the next idle tick.
    void requestRecreateView() { m_recreateViewPending = true; }
    bool isRecreateViewPending() const { return m_recreateViewPending; }

    // Timer ticks: a pending rebuild, then the frame's idle pass.
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message);

    UIDescription* getUIDescription() const { return m_description.get(); }
    const std::string& getTemplateName() const { return m_templateName; }

    // --- IController ---
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    IController* createSubController(UTF8StringPtr name, const IUIDescription* description) override;

    // --- VSTGUIEditorInterface ---
    // The host's knob mode.
    int32 getKnobMode() const override;

    // --- parameters to controls ---
    void update(Steinberg::FUnknown* changed, Steinberg::int32 message) override;

protected:
    // The base handling of a control change: false when a text could not be read as a value
    // (the control is then put back to its parameter).
    bool applyControlValue(CControl* control);
    bool lastChangeRefused() const { return m_lastChangeRefused; }

private:
    class TimerTarget;
    bool buildViewTree();
    void removeViewTree();
    void bindControls(CView* view);
    void showParameter(CControl* control, Steinberg::Vst::Parameter* parameter);
    void rebuild();

    std::string m_templateName;
    std::unique_ptr<UIDescription> m_description;
    VST3EditorDelegate* m_delegate = nullptr;
    uint32 m_idleRate = 100;
    bool m_recreateViewPending = false;
    bool m_lastChangeRefused = false;
    std::unique_ptr<TimerTarget> m_timerTarget;
    SharedPointer<CVSTGUITimer> m_timer;
    // Controls by the parameter they show, and the parameters this editor depends on.
    std::multimap<Steinberg::Vst::ParamID, CControl*> m_boundControls;
    std::map<Steinberg::FUnknown*, Steinberg::Vst::Parameter*> m_watched;
};

}  // namespace VSTGUI
