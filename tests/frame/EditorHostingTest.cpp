// The view a host gets for a plug-in's own editor: which view createView makes, the messages
// the plug-in sees on open and close, the connector's edits as the host sees them and the
// host window resizes.
#include <algorithm>
#include <climits>

#include "frame/SockCustomView.h"
#include "tests/frame/Vst3ProcessorFixture.h"

namespace vst3test {
namespace {

using Steinberg::Vst::Sock2VST3::CSockCustomView;
using Steinberg::Vst::Sock2VST3::GetUTF8String;

// A host window frame that records resize requests and, like some hosts, sizes the view at
// once from inside the request.
class HostPlugFrame final : public StackObject<IPlugFrame> {
public:
    tresult resizeView(IPlugView* view, ViewRect* newSize) override
    {
        requests.push_back(*newSize);
        return view->onSize(newSize);
    }
    std::vector<ViewRect> requests;
};

int hostWindow = 0;  // stands for the host's parent window
void* const kParent = &hostWindow;

class EditorHostingTest : public ProcessorTest {
protected:
    void SetUp() override
    {
        config.ownEditor = true;
        config.customEditor = true;
    }
    void TearDown() override
    {
        if (view)
            view->release();
        Processor::setUIDescriptionEditorMaker(nullptr);
        ProcessorTest::TearDown();
    }

    // Makes the processor and its editor view; the messages of the query are forgotten.
    CSockCustomView& makeView()
    {
        make();
        EXPECT_EQ(processor->setComponentHandler(&handler), kResultOk);
        IPlugView* made = processor->createView("editor");
        view = dynamic_cast<CSockCustomView*>(made);
        EXPECT_NE(view, nullptr);
        plugIn->guiMessages.clear();
        return *view;
    }

    CSockCustomView* view = nullptr;
};

TEST_F(EditorHostingTest, CreateViewOffersTheCustomViewOnlyForTheExactName)
{
    make();
    for (const char* name : {"Editor", "EDITOR", "editor ", "", "view"})
        EXPECT_EQ(processor->createView(name), nullptr) << name;
    EXPECT_EQ(processor->createView(nullptr), nullptr);

    IPlugView* made = processor->createView("editor");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(plugIn->guiMessages, (std::vector<std::string>{"5 0 0.0000"}));
    ViewRect size;
    EXPECT_EQ(made->getSize(&size), kResultOk);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.right, 300);
    EXPECT_EQ(size.bottom, 200);
    EXPECT_EQ(static_cast<CSockCustomView*>(made)->m_plugIn, plugIn);
    EXPECT_EQ(made->release(), 0u);
}

TEST_F(EditorHostingTest, QueryRectangleFieldsMapOntoTheViewRectangle)
{
    // The record holds left, top, bottom, right; the view rectangle left, top, right, bottom.
    config.editorWidth = 640;
    config.editorHeight = 480;
    make();
    IPlugView* made = processor->createView("editor");
    ASSERT_NE(made, nullptr);
    ViewRect size;
    made->getSize(&size);
    EXPECT_EQ(size.getWidth(), 640);
    EXPECT_EQ(size.getHeight(), 480);
    made->release();
}

IPlugView* recordedMakerView = nullptr;
CPlugIn* recordedMakerPlugIn = nullptr;

TEST_F(EditorHostingTest, PlugInWithoutCustomEditorGetsTheUIDescriptionEditor)
{
    config.customEditor = false;
    make();
    EXPECT_EQ(processor->createView("editor"), nullptr);  // none registered yet

    Processor::setUIDescriptionEditorMaker([](Processor* controller, CPlugIn* owner) -> IPlugView* {
        recordedMakerPlugIn = owner;
        recordedMakerView = new Steinberg::CPluginView();
        (void)controller;
        return recordedMakerView;
    });
    IPlugView* made = processor->createView("editor");
    EXPECT_EQ(made, recordedMakerView);
    EXPECT_EQ(recordedMakerPlugIn, plugIn);
    EXPECT_EQ(dynamic_cast<CSockCustomView*>(made), nullptr);
    if (made)
        made->release();
}

TEST_F(EditorHostingTest, PlugInWithoutAnEditorOfItsOwnOffersNoView)
{
    config.ownEditor = false;
    make();
    EXPECT_EQ(processor->createView("editor"), nullptr);
    EXPECT_TRUE(plugIn->guiMessages.empty());  // not even asked
}

TEST_F(EditorHostingTest, OnlyTheX11PlatformTypeIsSupported)
{
    CSockCustomView& v = makeView();
    EXPECT_EQ(v.isPlatformTypeSupported("X11EmbedWindowID"), kResultTrue);
    for (const char* type : {"HWND", "NSView", "x11embedwindowid", ""})
        EXPECT_EQ(v.isPlatformTypeSupported(type), kResultFalse) << type;
    EXPECT_EQ(v.isPlatformTypeSupported(nullptr), kResultFalse);

    EXPECT_EQ(v.attached(kParent, "HWND"), kResultFalse);
    EXPECT_EQ(v.attached(nullptr, "X11EmbedWindowID"), kResultFalse);
    EXPECT_TRUE(plugIn->guiMessages.empty());
}

TEST_F(EditorHostingTest, OpenSendsOneOpenMessageThenEveryParameterInIndexOrder)
{
    CSockCustomView& v = makeView();
    ASSERT_EQ(v.attached(kParent, "X11EmbedWindowID"), kResultOk);

    const int32 count = processor->getParameterCount();
    ASSERT_EQ(plugIn->guiMessages.size(), size_t(count) + 1);
    EXPECT_EQ(plugIn->guiMessages[0], "6 0 0.0000");
    for (int32 i = 0; i < count; ++i)
        EXPECT_EQ(plugIn->guiMessages[i + 1].rfind("13 " + std::to_string(i) + " ", 0), 0u) << i;
    // "Int" (0..2000 at 1000) is half way; the hidden record is no host parameter and carries 0.
    EXPECT_EQ(plugIn->guiMessages[1 + kInt], "13 0 0.5000");
    EXPECT_EQ(plugIn->guiMessages[1 + kHidden], "13 7 0.0000");

    const VSTGUI_VIEW_INFO& open = plugIn->lastOpen;
    EXPECT_EQ(open.parentWindow, kParent);
    EXPECT_EQ(open.vst3View, static_cast<void*>(&v));
    EXPECT_EQ(open.parameterConnector, static_cast<CVSTParameterConnector*>(&v));
    EXPECT_EQ(open.platformType, VSTGUI::kX11EmbedWindowID);
    EXPECT_EQ(open.alternateHostFlag, 0u);

    ASSERT_NE(v.getFrame(), nullptr);
    EXPECT_EQ(v.getFrame()->getWidth(), 300);
    EXPECT_EQ(v.getFrame()->getHeight(), 200);
    EXPECT_EQ(v.attached(kParent, "X11EmbedWindowID"), kResultFalse);  // already attached
}

TEST_F(EditorHostingTest, CloseSendsTheCloseMessageOnceWhetherOrNotOpenSucceeded)
{
    for (bool opens : {true, false}) {
        config.editorOpens = opens;
        CSockCustomView& v = makeView();
        EXPECT_EQ(v.attached(kParent, "X11EmbedWindowID"), opens ? kResultOk : kResultFalse);
        if (opens) {
            EXPECT_EQ(v.removed(), kResultOk);
        }
        EXPECT_EQ(plugIn->guiMessages.back(), "7 0 0.0000") << opens;
        EXPECT_EQ(std::count(plugIn->guiMessages.begin(), plugIn->guiMessages.end(), "7 0 0.0000"), 1);
        EXPECT_EQ(v.getFrame(), nullptr);
        EXPECT_EQ(v.removed(), kResultOk);  // a second removal sends nothing more
        EXPECT_EQ(plugIn->guiMessages.back(), "7 0 0.0000");
        if (!opens) {  // nothing but the open and close messages
            EXPECT_EQ(plugIn->guiMessages.size(), 2u);
        }
        TearDown();
        view = nullptr;
        processor = nullptr;
        SetUp();
    }
}

TEST_F(EditorHostingTest, ViewReleasedWhileAttachedClosesTheEditor)
{
    CSockCustomView& v = makeView();
    ASSERT_EQ(v.attached(kParent, "X11EmbedWindowID"), kResultOk);
    v.release();
    view = nullptr;
    EXPECT_EQ(plugIn->guiMessages.back(), "7 0 0.0000");
}

// The plug-in has one editor, shown by one view at a time. A view the host made while another
// showed the editor opens it once that one is removed.
TEST_F(EditorHostingTest, ViewMadeWhileAnotherShowsTheEditorOpensItOnceThatOneIsRemoved)
{
    CSockCustomView& first = makeView();
    ASSERT_EQ(first.attached(kParent, "X11EmbedWindowID"), kResultOk);
    auto* second = static_cast<CSockCustomView*>(processor->createView("editor"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CSockCustomView::viewShowingEditorOf(plugIn), &first);

    EXPECT_EQ(first.removed(), kResultOk);
    EXPECT_EQ(plugIn->guiMessages.back(), "7 0 0.0000");
    EXPECT_EQ(CSockCustomView::viewShowingEditorOf(plugIn), nullptr);
    plugIn->guiMessages.clear();
    int secondWindow = 0;
    ASSERT_EQ(second->attached(&secondWindow, "X11EmbedWindowID"), kResultOk);
    ASSERT_FALSE(plugIn->guiMessages.empty());
    EXPECT_EQ(plugIn->guiMessages.front(), "6 0 0.0000");
    EXPECT_EQ(plugIn->lastOpen.parentWindow, static_cast<void*>(&secondWindow));
    EXPECT_EQ(plugIn->lastOpen.vst3View, static_cast<void*>(second));
    EXPECT_EQ(CSockCustomView::viewShowingEditorOf(plugIn), second);

    EXPECT_EQ(second->removed(), kResultOk);
    EXPECT_EQ(plugIn->guiMessages.back(), "7 0 0.0000");
    second->release();
}

// A host may leak an attached view and still terminate the plug-in, or release it. The editor
// is closed while the plug-in still exists, and nothing holds it afterwards: the leaked view
// has let the plug-in go, so its late removal and release touch nothing of it (run under ASan:
// in the release case the plug-in is freed by then).
TEST_F(EditorHostingTest, PlugInEndingUnderALeakedViewClosesItsEditorAndLeavesNoHold)
{
    // Terminated: the view keeps the processor alive, and the plug-in's next view opens the
    // editor again.
    {
        CSockCustomView& leaked = makeView();
        ASSERT_EQ(leaked.attached(kParent, "X11EmbedWindowID"), kResultOk);
        plugIn->guiMessages.clear();
        EXPECT_EQ(processor->terminate(), kResultOk);
        EXPECT_EQ(plugIn->guiMessages, (std::vector<std::string>{"7 0 0.0000"}));
        EXPECT_EQ(CSockCustomView::viewShowingEditorOf(plugIn), nullptr);
        EXPECT_EQ(leaked.m_plugIn, nullptr);

        ASSERT_EQ(processor->initialize(nullptr), kResultOk);
        auto* next = static_cast<CSockCustomView*>(processor->createView("editor"));
        ASSERT_NE(next, nullptr);
        int nextWindow = 0;
        plugIn->guiMessages.clear();
        ASSERT_EQ(next->attached(&nextWindow, "X11EmbedWindowID"), kResultOk);
        EXPECT_EQ(plugIn->guiMessages.front(), "6 0 0.0000");
        EXPECT_EQ(CSockCustomView::viewShowingEditorOf(plugIn), next);

        // The leaked view's late removal leaves the new view's editor alone.
        plugIn->guiMessages.clear();
        EXPECT_EQ(leaked.removed(), kResultOk);
        EXPECT_TRUE(plugIn->guiMessages.empty());
        EXPECT_EQ(CSockCustomView::viewShowingEditorOf(plugIn), next);
        EXPECT_EQ(next->removed(), kResultOk);
        EXPECT_EQ(plugIn->guiMessages, (std::vector<std::string>{"7 0 0.0000"}));
        next->release();
    }

    // Destroyed: a view that does not keep the processor alive stands for the host that
    // releases the plug-in from under its leaked view.
    {
        TearDown();
        SetUp();
        view = nullptr;
        make();
        ViewRect size(0, 0, 300, 200);
        auto* leaked = new CSockCustomView(nullptr, &size);
        leaked->m_plugIn = plugIn;
        ASSERT_EQ(leaked->attached(kParent, "X11EmbedWindowID"), kResultOk);
        const CPlugIn* gone = plugIn;
        EXPECT_EQ(processor->release(), 0u);
        processor = nullptr;
        plugIn = nullptr;
        EXPECT_EQ(CSockCustomView::viewShowingEditorOf(gone), nullptr);
        EXPECT_EQ(leaked->m_plugIn, nullptr);
        EXPECT_EQ(leaked->removed(), kResultOk);
        EXPECT_EQ(leaked->release(), 0u);
    }
}

TEST_F(EditorHostingTest, OneTurnOfAControlReachesTheHostAsOneEdit)
{
    CSockCustomView& v = makeView();
    ASSERT_EQ(v.attached(kParent, "X11EmbedWindowID"), kResultOk);
    plugIn->guiMessages.clear();
    CVSTParameterConnector& connector = v;

    connector.beginValueChange(kFloat);
    connector.guiControlValueChanged(kFloat, 0.25f);
    connector.endValueChange(kFloat);

    EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin 1", "perform 1 0.250000", "end 1"}));
    // The value comes back to the editor once, before the host hears of it.
    EXPECT_EQ(plugIn->guiMessages, (std::vector<std::string>{"13 1 0.2500"}));
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kFloat), 0.25);

    handler.calls.clear();
    connector.guiControlValueChanged(-1, 0.5f);  // no such index
    connector.beginValueChange(-3);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(EditorHostingTest, ResizeGoesThroughTheHostFrameOnlyWhileOneIsSet)
{
    CSockCustomView& v = makeView();
    ViewRect wanted(0, 0, 500, 250);
    v.resizeVSTWindow(&wanted);  // no host frame yet: nothing happens
    ViewRect size;
    v.getSize(&size);
    EXPECT_EQ(size.right, 300);

    HostPlugFrame hostFrame;
    EXPECT_EQ(v.setFrame(&hostFrame), kResultOk);
    ASSERT_EQ(v.attached(kParent, "X11EmbedWindowID"), kResultOk);
    v.resizeVSTWindow(&wanted);
    ASSERT_EQ(hostFrame.requests.size(), 1u);
    EXPECT_EQ(hostFrame.requests[0].right, 500);
    v.getSize(&size);
    EXPECT_EQ(size.right, 500);
    EXPECT_EQ(size.bottom, 250);
    EXPECT_EQ(v.getFrame()->getWidth(), 500);  // the host's onSize reached the frame
    v.resizeVSTWindow(nullptr);
    EXPECT_EQ(hostFrame.requests.size(), 1u);

    EXPECT_EQ(v.setFrame(nullptr), kResultOk);
    ViewRect other(0, 0, 100, 100);
    v.resizeVSTWindow(&other);
    EXPECT_EQ(hostFrame.requests.size(), 1u);
}

TEST_F(EditorHostingTest, SyncAndPureSetsShowValuesWithoutChangingParameters)
{
    CSockCustomView& v = makeView();
    processor->setPureCustomGUIParamNormalized(kList, 1.0);
    EXPECT_EQ(plugIn->guiMessages, (std::vector<std::string>{"13 3 1.0000"}));
    EXPECT_DOUBLE_EQ(processor->getParamNormalized(kList), 0.0);

    plugIn->guiMessages.clear();
    v.syncGUIToParams();
    EXPECT_EQ(plugIn->guiMessages.size(), size_t(processor->getParameterCount()));
    EXPECT_TRUE(handler.calls.empty());
}

TEST(GetUTF8String, WritesDecimalText)
{
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-17, "-17"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(GetUTF8String(value), text);
}

} // namespace
} // namespace vst3test
