#pragma once
// Test support for the UI-description editor: the sample filter with an editor wanted but
// none of its own, recording every GUI message it is sent; a processor around it as a host
// sets one up; and the resource folder with the shipped description and its pictures.
#include <functional>
#include <string>
#include <vector>
#include "frame/Processor.h"
#include "frame/Vst3HostDoubles.h"
#include "generic/ResonantLPF.h"
#include "sdk/vstgui/View.h"

namespace generic_test {

// What the plug-in saw of one GUI message (texts copied while they were valid).
struct SeenMessage {
    uint32_t code = 0;
    std::string textA;
    std::string textB;
    std::string bitmapName, handleBitmapName, offBitmapName, orientation;
    int32_t controlTag = 0;
    int32_t left = 0, top = 0, bottom = 0, right = 0;
    bool hasBackColor = false;
    VSTGUI::CColor backColor;
    int32_t frameWidth = 0, roundRectRadius = 0;
    bool styleNoFrame = false, styleRoundRect = false;
    int32_t heightOfOneImage = 0, subPixmaps = 0;
    void* reservedPointer = nullptr;
};

class EditorFilter : public CResonantLPF {
public:
    EditorFilter();
    void* showGUI(void* info) override;
    bool checkUpdateGUI(int controlID, float actualValue, CLinkedList<GUI_PARAMETER>& changes, bool fromLoad) override;

    std::vector<SeenMessage> messages;
    std::vector<uint32_t> codes() const;
    // Answers GUI message 3; null by default, as the base plug-in.
    std::function<VSTGUI::CView*(const VSTGUI_VIEW_INFO&)> makeView;
    // Dependent edits: a change of `dependentSource` asks for these (control ID, plain value).
    int dependentSource = -1;
    std::vector<std::pair<uint32_t, float>> dependents;
    std::vector<std::pair<int, float>> dependencyQueries;
};

// A processor around EditorFilter, initialised as a host would, with a recording handler.
class ProcessorFixture {
public:
    ProcessorFixture();
    ~ProcessorFixture();
    ProcessorFixture(const ProcessorFixture&) = delete;
    ProcessorFixture& operator=(const ProcessorFixture&) = delete;
    Steinberg::Vst::Sock2VST3::Processor* processor = nullptr;
    vst3test::ComponentHandler handler;
    EditorFilter& plugIn() const { return *static_cast<EditorFilter*>(processor->m_plugIn); }
};

// The folder holding the shipped "Sock.uidesc" and the editor's pictures (built).
std::string generatedResources();
// Points the view kit at `folder` for the life of the object.
class ResourceFolder {
public:
    explicit ResourceFolder(const std::string& folder);
    ~ResourceFolder();
};

// A temporary folder with the generated pictures and a description file written from text.
class FixtureFolder {
public:
    explicit FixtureFolder(const std::string& description);
    ~FixtureFolder();
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace generic_test
