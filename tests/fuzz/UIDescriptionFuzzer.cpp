// Feeds arbitrary bytes to the UI description reader as the description file of the generic
// editor, and builds the "Editor" template of whatever it accepts with the sample filter's
// custom views and sub-controllers, checking that the tree and the plug-in's message record
// stay sound.
#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "generic/ResonantLPF.h"
#include "generic/SockEditorDelegate.h"
#include "sdk/vstgui/UIDescription.h"
#include "sdk/vstgui/ViewContainer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Steinberg::Vst::Sock2VST3;

CPlugIn* CSockPluginFactory::getSockPlugIn() { return new CResonantLPF(); }

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "uidesc fuzzer: %s\n", what);
    std::abort();
}

Processor& processor()
{
    static Processor* instance = [] {
        auto* p = static_cast<Processor*>(
            static_cast<Steinberg::Vst::IAudioProcessor*>(Processor::createInstance(nullptr)));
        p->initialize(nullptr);
        return p;
    }();
    return *instance;
}

// The editor's part in building: custom views and sub-controllers come from the delegate.
class Builder : public VSTGUI::IController {
public:
    explicit Builder(CSockEditorDelegate& delegate) : m_delegate(delegate) {}
    void valueChanged(VSTGUI::CControl*) override {}
    VSTGUI::CView* createView(const VSTGUI::UIAttributes& attributes,
                              const VSTGUI::IUIDescription* description) override
    {
        const std::string* name = attributes.getAttributeValue("custom-view-name");
        return name ? m_delegate.createCustomView(name->c_str(), attributes, description, nullptr) : nullptr;
    }
    VSTGUI::IController* createSubController(VSTGUI::UTF8StringPtr name,
                                             const VSTGUI::IUIDescription* description) override
    {
        return m_delegate.createSubController(name, description, nullptr);
    }

private:
    CSockEditorDelegate& m_delegate;
};

size_t countViews(VSTGUI::CView* view)
{
    size_t count = 1;
    if (auto* container = dynamic_cast<VSTGUI::CViewContainer*>(view))
        for (VSTGUI::CView* child : container->getChildren())
            count += countViews(child);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VSTGUI::UIDescription description("fuzz");
    if (!description.parseText(reinterpret_cast<const char*>(data), size)) {
        if (description.isParsed() || !description.getTemplateNames().empty())
            fail("a refused file left a tree behind");
        return 0;
    }
    CSockEditorDelegate delegate(&processor());
    Builder builder(delegate);
    if (VSTGUI::CView* root = description.createView("Editor", &builder)) {
        if (countViews(root) > size + 1)
            fail("more views than the file could describe");
        root->forget();
    }
    description.releaseSubControllers();
    const VSTGUI_VIEW_INFO& record = processor().m_viewInfo;
    if (record.backColor || record.frameColor || record.fontColor || record.reservedPointer)
        fail("the message record kept pointers past the plug-in's answer");
    return 0;
}
