// The entry of a test-only plug-in bundle around the sample filter: the filter asks for an
// editor but brings none of its own, so a host that opens the view gets the framework's
// UI-description editor.
#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "generic/ResonantLPF.h"
#include "generic/VST3EditorZK.h"

namespace {

using Steinberg::Vst::Sock2VST3::Processor;

class EditorSampleFilter : public CResonantLPF {
public:
    EditorSampleFilter() { m_ownEditor = true; }
};

Steinberg::IPlugView* makeDescriptionEditor(Processor* processor, CPlugIn*) {
    return Steinberg::Vst::Sock2VST3::createUIDescriptionEditor(processor);
}

} // namespace

CPlugIn* CSockPluginFactory::getSockPlugIn() {
    Processor::setUIDescriptionEditorMaker(&makeDescriptionEditor);
    return new EditorSampleFilter();
}

