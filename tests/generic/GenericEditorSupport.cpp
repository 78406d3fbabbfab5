/*
 * Test support that stands in for the plug-in: the factory hook returns an EditorFilter, which
 * records each GUI message it is sent, can build custom views through makeView and answers
 * dependency queries from the lists a test fills in. The other helpers hold the shared setup: a
 * VST3 processor joined to a component handler, a resource folder set for a scope, and a temporary
 * folder filled with the generated PNG images and a given uidesc text, which is removed again at
 * the end.
 */
#include "generic/GenericEditorSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "frame/SockPluginFactory.h"
#include "sdk/vstgui/PlatformBitmap.h"

// The plug-in framework creates its plug-in through this hook, so every test editor is built on an
// EditorFilter.
CPlugIn* CSockPluginFactory::getSockPlugIn() { return new generic_test::EditorFilter(); }

namespace generic_test {

namespace fs = std::filesystem;

EditorFilter::EditorFilter() { m_ownEditor = true; }

// Copies each message, with any null string stored as "(null)" so that it can be compared; a
// custom-view message goes to makeView when one is set, and every other message goes to the
// resonant filter's own handler.
void* EditorFilter::showGUI(void* info) {
    auto* view = static_cast<VSTGUI_VIEW_INFO*>(info);
    SeenMessage seen;
    seen.code = view->messageCode;
    seen.textA = view->textA ? view->textA : "(null)";
    seen.textB = view->textB ? view->textB : "(null)";
    seen.bitmapName = view->bitmapName ? view->bitmapName : "(null)";
    seen.handleBitmapName = view->handleBitmapName ? view->handleBitmapName : "(null)";
    seen.offBitmapName = view->offBitmapName ? view->offBitmapName : "(null)";
    seen.orientation = view->orientation ? view->orientation : "(null)";
    seen.controlTag = view->controlTag;
    seen.left = view->viewLeft;
    seen.top = view->viewTop;
    seen.bottom = view->viewBottom;
    seen.right = view->viewRight;
    seen.hasBackColor = view->backColor != nullptr;
    if (view->backColor)
        seen.backColor = *view->backColor;
    seen.frameWidth = view->frameWidth;
    seen.roundRectRadius = view->roundRectRadius;
    seen.styleNoFrame = view->styleNoFrame;
    seen.styleRoundRect = view->styleRoundRect;
    seen.heightOfOneImage = view->heightOfOneImage;
    seen.subPixmaps = view->subPixmaps;
    seen.reservedPointer = view->reservedPointer;
    messages.push_back(seen);
    if (view->messageCode == GUI_MSG_CREATE_CUSTOM_VIEW && makeView)
        return makeView(*view);
    return CResonantLPF::showGUI(info);
}

// Records every query; only the control in dependentSource is answered, by appending each id and
// value pair from dependents and returning true.
bool EditorFilter::checkUpdateGUI(int controlID, float actualValue, CLinkedList<GUI_PARAMETER>& changes, bool) {
    dependencyQueries.emplace_back(controlID, actualValue);
    if (controlID != dependentSource)
        return false;
    for (const auto& [id, value] : dependents) {
        GUI_PARAMETER change;
        change.controlID = id;
        change.actualValue = value;
        changes.append(change);
    }
    return true;
}

std::vector<uint32_t> EditorFilter::codes() const {
    std::vector<uint32_t> result;
    for (const SeenMessage& m : messages)
        result.push_back(m.code);
    return result;
}

ProcessorFixture::ProcessorFixture() {
    processor = new Steinberg::Vst::Sock2VST3::Processor();
    // The processor is initialized with no host context, and then given the fixture's handler so
    // that it can report to it.
    processor->initialize(nullptr);
    processor->setComponentHandler(&handler);
}

ProcessorFixture::~ProcessorFixture() {
    processor->terminate();
    processor->release();
}

std::string generatedResources() {
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    // Falls back to the current directory when the environment variable is not set.
    return std::string(binary ? binary : ".") + "/generic_pictures";
}

ResourceFolder::ResourceFolder(const std::string& folder) { VSTGUI::setResourceFolder(folder); }
// An empty folder name clears the folder that the constructor set.
ResourceFolder::~ResourceFolder() { VSTGUI::setResourceFolder(""); }

FixtureFolder::FixtureFolder(const std::string& description) {
    std::string pattern = (fs::temp_directory_path() / "uidesc-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and returns null on failure, in which case the path is
    // left empty.
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    for (const auto& entry : fs::directory_iterator(generatedResources()))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), fs::path(m_path) / entry.path().filename());
    std::ofstream(fs::path(m_path) / "Sock.uidesc") << description;
}

FixtureFolder::~FixtureFolder() {
    std::error_code ignored;
    // The error code is passed so that removal failures are ignored rather than thrown from the
    // destructor.
    fs::remove_all(m_path, ignored);
}

} // namespace generic_test
