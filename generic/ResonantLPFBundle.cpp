// The entry of a test-only plug-in bundle around the sample filter: the filter asks for an
// editor but brings none of its own, so a host that opens the view gets the framework's
// UI-description editor. Two extra entries let a test act as the user of that editor: press,
// drag and release the mouse in its frame, and save the frame as a PNG.
#include <cstring>

#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "generic/ResonantLPF.h"
#include "generic/VST3EditorZK.h"
#include "sdk/vstgui/VST3Editor.h"

namespace {

using Steinberg::Vst::Sock2VST3::Processor;

class EditorSampleFilter : public CResonantLPF {
public:
    EditorSampleFilter() { m_ownEditor = true; }
};

Steinberg::IPlugView* makeDescriptionEditor(Processor* processor, CPlugIn*) {
    return Steinberg::Vst::Sock2VST3::createUIDescriptionEditor(processor);
}

VSTGUI::CFrame* frameOf(Steinberg::IPlugView* view) {
    auto* editor = dynamic_cast<VSTGUI::VST3Editor*>(view);
    return editor ? editor->getFrame() : nullptr;
}

} // namespace

CPlugIn* CSockPluginFactory::getSockPlugIn() {
    Processor::setUIDescriptionEditorMaker(&makeDescriptionEditor);
    return new EditorSampleFilter();
}

extern "C" {

// kind 0 press, 1 move, 2 release at (x, y) of the frame with the kit's button bits; the
// frame's answer, or -1 without an open editor.
__attribute__((visibility("default"))) int ResonantLPFTestMouse(Steinberg::IPlugView* view, int kind, double x,
                                                                 double y, int buttons) {
    VSTGUI::CFrame* frame = frameOf(view);
    if (!frame)
        return -1;
    VSTGUI::CPoint where(x, y);
    if (kind == 0)
        return frame->onMouseDown(where, buttons);
    if (kind == 1)
        return frame->onMouseMoved(where, buttons);
    return frame->onMouseUp(where, buttons);
}

__attribute__((visibility("default"))) bool ResonantLPFTestSavePNG(Steinberg::IPlugView* view, const char* path) {
    VSTGUI::CFrame* frame = frameOf(view);
    return frame && path && frame->saveAsPNG(path);
}

} // extern "C"
