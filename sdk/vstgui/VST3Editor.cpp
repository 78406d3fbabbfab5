/*
 * Shows one template of a UI description in a frame and ties its controls to the edit controller's
 * parameters. The constructor parses the description and sizes the view; open builds the view
 * tree, binds tagged controls, watches their parameters and starts an idle timer; close undoes
 * this in reverse order. Parameter changes come in through update and refresh every control bound
 * to that ID, while control changes go out through applyControlValue to the controller and host.
 * m_boundControls and m_watched are filled only by bindControls and emptied only by
 * removeViewTree. Timer ticks reach notify through TimerTarget.
 */
#include "sdk/vstgui/VST3Editor.h"

#include <algorithm>

#include "sdk/vst3/UString.h"
#include "sdk/vstgui/TextControls.h"

namespace VSTGUI {

using Steinberg::Vst::EditController;
using Steinberg::Vst::Parameter;
using Steinberg::Vst::ParamID;

// The timer's listener: forwards ticks to the editor, which is no view-kit object itself.
class VST3Editor::TimerTarget : public CBaseObject {
public:
    explicit TimerTarget(VST3Editor* editor) : m_editor(editor) {}
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override {
        return m_editor->notify(sender, message);
    }

private:
    // Not owned; the editor owns this object through m_timerTarget and stops the timer in close
    // before either goes away.
    VST3Editor* m_editor;
};

// Null names become empty strings. The view keeps the base size unless the file parses and names
// the template; then each side is clamped, so 70000 becomes 65535 and a negative width becomes 0.
VST3Editor::VST3Editor(EditController* controller, UTF8StringPtr templateName, UTF8StringPtr xmlFile)
    : VSTGUIEditor(controller),
      m_templateName(templateName ? templateName : ""),
      m_description(std::make_unique<UIDescription>(xmlFile ? xmlFile : "")) {
    m_timerTarget = std::make_unique<TimerTarget>(this);
    if (m_description->parse()) {
        CPoint size;
        if (m_description->getTemplateSize(m_templateName.c_str(), size)) {
            // The file's numbers are not trusted to fit a window.
            const auto side = [](CCoord v) { return static_cast<Steinberg::int32>(std::clamp(v, 0.0, 65535.0)); };
            setRect(Steinberg::ViewRect(0, 0, side(size.x), side(size.y)));
        }
    }
}

// Closing here lets the delegate hear willClose and drops every parameter dependency while the
// members are still alive.
VST3Editor::~VST3Editor() { close(); }

void VST3Editor::setIdleRate(uint32 milliseconds) {
    m_idleRate = milliseconds;
    if (m_timer)
        m_timer->setFireTime(milliseconds);
}

bool VST3Editor::open(void* parent, const PlatformType& type) {
    // A second open while a frame exists is refused, as is a description without the named
    // template.
    if (frame || !m_description->isParsed() || !m_description->getTemplateNode(m_templateName.c_str()))
        return false;
    if (!VSTGUIEditor::open(parent, type))
        return false;
    buildViewTree();
    if (m_delegate)
        m_delegate->didOpen(this);
    // The timer starts only after the tree is built and the delegate has been told, so the first
    // tick finds a complete frame.
    m_timer = SharedPointer<CVSTGUITimer>::adopt(new CVSTGUITimer(m_timerTarget.get(), m_idleRate, true));
    return true;
}

// The delegate hears of the close while the views still exist, and the timer is stopped before the
// tree is torn down so that no tick runs against removed views. The tree is removed before the
// base close, while frame is still set.
void VST3Editor::close() {
    if (!frame)
        return;
    if (m_delegate)
        m_delegate->willClose(this);
    if (m_timer) {
        m_timer->stop();
        m_timer = nullptr;
    }
    removeViewTree();
    VSTGUIEditor::close();
}

bool VST3Editor::buildViewTree() {
    CView* root = m_description->createView(m_templateName.c_str(), this);
    if (!root)
        return false;
    frame->addView(root);
    bindControls(root);
    return true;
}

void VST3Editor::removeViewTree() {
    // Every parameter stops notifying this editor before its controls are destroyed; otherwise
    // update would reach pointers in m_boundControls that no longer point to live controls.
    for (auto& [unknown, parameter] : m_watched)
        parameter->removeDependent(this);
    m_watched.clear();
    m_boundControls.clear();
    if (frame)
        frame->removeAll();
    m_description->releaseSubControllers();
}

// Reached only from notify, which has already checked that frame is set.
void VST3Editor::rebuild() {
    removeViewTree();
    buildViewTree();
    frame->invalid();
}

// Containers are only walked, never bound themselves. A tag below zero, or one that names no
// parameter, leaves the control unbound.
void VST3Editor::bindControls(CView* view) {
    if (auto* container = dynamic_cast<CViewContainer*>(view)) {
        for (CView* child : container->getChildren())
            bindControls(child);
        return;
    }
    auto* control = dynamic_cast<CControl*>(view);
    if (!control || control->getTag() < 0 || !getController())
        return;
    Parameter* parameter = getController()->getParameterObject(static_cast<ParamID>(control->getTag()));
    if (!parameter)
        return;
    // The multimap allows several controls to show the same parameter ID.
    m_boundControls.emplace(parameter->getInfo().id, control);
    // The map is keyed by the FUnknown pointer that update receives as `changed`. The insertion
    // result makes addDependent run once per parameter, however many controls show it.
    if (m_watched.emplace(parameter->unknownCast(), parameter).second)
        parameter->addDependent(this);
    showParameter(control, parameter);
}

void VST3Editor::showParameter(CControl* control, Parameter* parameter) {
    const double normalized = parameter->getNormalized();
    if (auto* label = dynamic_cast<CTextLabel*>(control)) {
        Steinberg::Vst::String128 text{};
        parameter->toString(normalized, text);
        label->setText(Steinberg::utf16ToUtf8(text).c_str());
    }
    // Labels also get the value, so every bound control carries the parameter's normalized value.
    control->setValueNormalized(static_cast<float>(normalized));
    control->invalid();
}

void VST3Editor::update(Steinberg::FUnknown* changed, Steinberg::int32 message) {
    auto watched = m_watched.find(changed);
    // Only kChanged from a watched parameter refreshes controls; any other message or sender is
    // ignored.
    if (watched == m_watched.end() || message != IDependent::kChanged)
        return;
    Parameter* parameter = watched->second;
    auto range = m_boundControls.equal_range(parameter->getInfo().id);
    for (auto it = range.first; it != range.second; ++it)
        showParameter(it->second, parameter);
}

CMessageResult VST3Editor::notify(CBaseObject*, IdStringPtr message) {
    if (message != CVSTGUITimer::kMsgTimer || !frame)
        return kMessageUnknown;
    if (m_recreateViewPending) {
        // The flag is cleared before rebuild, so a request made during the rebuild stays pending
        // for the next tick.
        m_recreateViewPending = false;
        rebuild();
    }
    frame->idle();
    return kMessageNotified;
}

bool VST3Editor::applyControlValue(CControl* control) {
    // Reset on every call, so lastChangeRefused reports only the latest change.
    m_lastChangeRefused = false;
    EditController* edit = getController();
    // Controls that are not tied to a parameter have nothing that could be refused, so they count
    // as accepted.
    if (!edit || control->getTag() < 0)
        return true;
    const auto id = static_cast<ParamID>(control->getTag());
    Parameter* parameter = edit->getParameterObject(id);
    if (!parameter)
        return true;
    double normalized = control->getValueNormalized();
    if (auto* text = dynamic_cast<CTextEdit*>(control)) {
        std::u16string typed = Steinberg::utf8ToUtf16(text->getText());
        // The controller parses the typed text. On failure no edit is made, and the control goes
        // back to showing the parameter's current value and text.
        if (edit->getParamValueByString(id, typed.data(), normalized) != Steinberg::kResultOk) {
            m_lastChangeRefused = true;
            showParameter(control, parameter);
            return false;
        }
        control->setValueNormalized(static_cast<float>(normalized));
    }
    // The controller's own value is set before the change is passed to the host with performEdit.
    edit->setParamNormalized(id, normalized);
    edit->performEdit(id, normalized);
    return true;
}

void VST3Editor::valueChanged(CControl* control) { applyControlValue(control); }

void VST3Editor::controlBeginEdit(CControl* control) {
    // Uses the same test as applyControlValue, so begin and end reach the host only for IDs whose
    // edits are sent.
    if (getController() && control->getTag() >= 0 &&
        getController()->getParameterObject(static_cast<ParamID>(control->getTag())))
        getController()->beginEdit(static_cast<ParamID>(control->getTag()));
}

void VST3Editor::controlEndEdit(CControl* control) {
    if (getController() && control->getTag() >= 0 &&
        getController()->getParameterObject(static_cast<ParamID>(control->getTag())))
        getController()->endEdit(static_cast<ParamID>(control->getTag()));
}

CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* description) {
    const std::string* name = attributes.getAttributeValue("custom-view-name");
    // Only elements with a custom view name, and only when a delegate is set; otherwise no view is
    // made here.
    if (!name || !m_delegate)
        return nullptr;
    CView* view = m_delegate->createCustomView(name->c_str(), attributes, description, this);
    // A custom control made without a tag takes the element's control tag, as any control of
    // the description does.
    auto* control = dynamic_cast<CControl*>(view);
    const std::string* tagName = attributes.getAttributeValue("control-tag");
    // A tag the custom control set itself is kept, and so is a listener it already has.
    if (control && control->getTag() < 0 && tagName && description) {
        control->setTag(description->getTagForName(tagName->c_str()));
        if (!control->getListener())
            control->setListener(description->getControlListener(tagName->c_str()));
    }
    return view;
}

IController* VST3Editor::createSubController(UTF8StringPtr name, const IUIDescription* description) {
    return m_delegate ? m_delegate->createSubController(name, description, this) : nullptr;
}

// Read from the controller class, not from this editor's controller.
int32 VST3Editor::getKnobMode() const { return EditController::getHostKnobMode(); }

}  // namespace VSTGUI
