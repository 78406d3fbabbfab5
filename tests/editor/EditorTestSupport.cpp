/*
 * Drives a delay plug-in's editor headless for tests and inspects what it draws. OpenEditor
 * prepares the plug-in and opens the editor through showGUI messages, passing an EchoingConnector
 * as both the parameter connector and the hosting view. Host values reach the editor through
 * deliverHostValue, and the editor reads them back through readHostValue. That reader only trusts
 * pointers found in the set of live connectors. RepaintRecorder swaps the frame's platform window
 * for one that records repaint areas, and the pixel helpers read unpremultiplied colours from
 * ARGB32 cairo surfaces.
 */
#include "editor/EditorTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "editor/EditorFactory.h"
#include "frame/UserFolders.h"
#include "sdk/vstgui/DrawContext.h"
#include "sdk/vstgui/PlatformBitmap.h"

namespace editor_test {

namespace {
// The connectors alive: a hosting view the editor holds may be something else (a test's own).
std::set<const void*>& liveConnectors()
{
    // A function-local static, so it exists on first use. It holds the addresses of
    // EchoingConnectors that have been constructed and not yet destroyed.
    static std::set<const void*> connectors;
    return connectors;
}
}  // namespace

void deliverHostValue(StereoDelayTQSock& plugIn, int index, float normalized)
{
    // The plug-in's parameter is set before the change message is shown to the editor.
    plugIn.setNormalizedParameter(static_cast<uint32_t>(index), normalized, true);
    VSTGUI_VIEW_INFO info;
    info.messageCode = GUI_MSG_PARAMETER_CHANGED;
    info.parameterIndex = static_cast<uint32_t>(index);
    info.parameterValue = normalized;
    plugIn.showGUI(&info);
}

void processSilence(StereoDelayTQSock& plugIn, int frames)
{
    // Four buffers of `frames` zeros: two input channels and two output channels. The outputs are
    // thrown away.
    std::vector<float> left(static_cast<size_t>(frames), 0.f), right(left), outLeft(left), outRight(left);
    float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    plugIn.processVSTAudioBuffer(inputs, outputs, 2, frames);
}

// Registered so readHostValue can tell whether an untyped view pointer is this connector.
EchoingConnector::EchoingConnector(StereoDelayTQSock& plugIn) : m_plugIn(plugIn) { liveConnectors().insert(this); }

EchoingConnector::~EchoingConnector() { liveConnectors().erase(this); }

void EchoingConnector::guiControlValueChanged(int index, float normalized)
{
    // Logged before the echo, so any call the editor makes while handling the echoed message comes
    // after this entry in `calls`.
    calls.push_back({'v', index, normalized});
    // Stored before delivery, so a readHostValue made during the echo already returns the new
    // value.
    hostValues[index] = normalized;
    deliverHostValue(m_plugIn, index, normalized);
}

int EchoingConnector::valueCallsFor(int index) const
{
    int count = 0;
    for (const ConnectorCall& call : calls)
        count += call.kind == 'v' && call.index == index;
    return count;
}

namespace {
// The host's value of a parameter, as the connector standing in for the hosting view holds it.
bool readHostValue(void* view, int index, float& normalized)
{
    // The pointer is cast only when it is a registered connector, because the hosting view may be
    // some other object.
    if (!liveConnectors().count(view))
        return false;
    const auto& values = static_cast<const EchoingConnector*>(view)->hostValues;
    const auto found = values.find(index);
    // An index never set gives false, so the editor gets no host value for it.
    if (found == values.end())
        return false;
    normalized = found->second;
    return true;
}
}  // namespace

void setUpEnvironment()
{
    // Runs once per process. Later calls, such as one from each OpenEditor, return at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    setResourceFolder(VANTREL_PICTURES_DIR);
    // The process id in the name keeps test processes that run at the same time apart.
    const auto home = std::filesystem::temp_directory_path() / ("vantrel-editor-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // The home goes with the test process (not with a child it forked, which shares it).
    static const struct HomeRemover {
        std::filesystem::path home;
        pid_t owner;
        ~HomeRemover()
        {
            // The error_code overload keeps a failed removal from throwing out of a destructor at
            // program exit.
            std::error_code ignored;
            if (getpid() == owner)
                std::filesystem::remove_all(home, ignored);
        }
    } remover{home, getpid()};
    UserFolders::overrideHome(home.string());
    // The factory must be set before any plug-in is asked for its editor.
    StereoDelayTQSock::SetEditorFactory(CreateDelayEditor, CreateDelayEditorMemory);
}

OpenEditor::OpenEditor(double keptScale, int colourScheme) : m_connector(m_plugIn)
{
    // Prepared as a host does before it shows the editor: the engine's LFO has its tables.
    m_plugIn.m_sampleRate = 48000;
    // The sample rate is set first so the preparation uses 48000.
    m_plugIn.prepareForPlay();
    // Set before open() so the new editor finds the kept scale.
    m_plugIn.m_guiScale = keptScale;
    m_colourScheme = colourScheme;
    open();
}

void OpenEditor::reopen()
{
    close();
    open();
}

void OpenEditor::open()
{
    VSTGUI_VIEW_INFO query;
    query.messageCode = GUI_MSG_QUERY_CUSTOM_GUI;
    m_plugIn.showGUI(&query);
    m_editor = static_cast<RavoziDerirOZOZAZ*>(m_plugIn.m_editor);
    // Scheme 0 keeps the default colours. Any other scheme is applied before the open message, so
    // the first drawing uses it.
    if (m_colourScheme)
        m_editor->m_helper.SetActiveColor(m_colourScheme);
    // Reset on each open. It is kept as a member so the pointers inside it stay valid while the
    // editor is open and tests can inspect it.
    m_openInfo = VSTGUI_VIEW_INFO();
    m_openInfo.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
    m_openInfo.parentWindow = &m_parentWindow;
    m_openInfo.parameterConnector = &m_connector;
    m_openInfo.vst3View = &m_connector;  // the "hosting view" whose values the editor reads
    // Installed before the open message so host values the editor reads while opening come from
    // the connector.
    RavoziDerirOZOZAZ::SetHostParameterReader(&readHostValue);
    m_plugIn.showGUI(&m_openInfo);
}

OpenEditor::~OpenEditor() { close(); }

void OpenEditor::close()
{
    // A null editor means it is already closed, so a second close and the destructor after close()
    // do nothing.
    if (!m_editor)
        return;
    VSTGUI_VIEW_INFO info;
    info.messageCode = GUI_MSG_CLOSE_CUSTOM_GUI;
    m_plugIn.showGUI(&info);
    m_editor = nullptr;
}

int OpenEditor::indexOf(int controlID) const { return m_editor->getTagForSOCKControlId(controlID); }

CControl* OpenEditor::control(int controlID) const
{
    auto it = m_editor->m_controlMap.find(controlID);
    // Null when the editor made no control for that ID.
    return it == m_editor->m_controlMap.end() ? nullptr : it->second;
}

void OpenEditor::hostSets(int controlID, float normalized)
{
    const int index = indexOf(controlID);
    // The connector keeps the value as a host would, so what the editor reads back agrees with
    // what was delivered.
    m_connector.hostValues[index] = normalized;
    deliverHostValue(m_plugIn, index, normalized);
}

float OpenEditor::positionOf(int controlID, double actual) const
{
    // Uses the editor's own mapping, so tests compare against the scaling the editor itself
    // applies.
    return m_editor->getNormalizedValue(indexOf(controlID), actual, true);
}

void OpenEditor::tick(int count)
{
    // Each idle() is one editor tick. For example, what processSilence published shows only after
    // a tick.
    for (int i = 0; i < count; ++i)
        m_editor->idle();
}

cairo_surface_t* OpenEditor::render() const { return m_editor->getFrame()->renderToImage(); }

std::string OpenEditor::saveRender(const std::string& name) const
{
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    // Falls back to the system temp folder when the variable is unset.
    const std::filesystem::path folder =
        std::filesystem::path(binary ? binary : std::filesystem::temp_directory_path().string()) / "editor_renders";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    m_editor->getFrame()->saveAsPNG(path);
    return path;
}

namespace {
// A global, because the factory function that creates each RecordingWindow takes no recorder
// argument.
RepaintRecorder* g_recorder = nullptr;
}  // namespace

class RecordingWindow : public IPlatformFrame {
public:
    void invalidRect(const CRect& rect) override
    {
        // With no recorder alive, invalidations are dropped.
        if (g_recorder)
            g_recorder->m_areas.push_back(rect);
    }
    void setSize(const CRect&) override {}
    bool getCurrentMousePosition(CPoint&) const override { return false; }
};

namespace {
// Every frame opened gets its own RecordingWindow, and the factory arguments are ignored.
IPlatformFrame* makeRecordingWindow(CFrame*, void*, PlatformType) { return new RecordingWindow; }
}  // namespace

RepaintRecorder::RepaintRecorder()
{
    g_recorder = this;
    CFrame::setPlatformFrameFactory(&makeRecordingWindow);
}

RepaintRecorder::~RepaintRecorder()
{
    // Null restores the default factory for frames opened later.
    CFrame::setPlatformFrameFactory(nullptr);
    g_recorder = nullptr;
}

// Returns the collected areas and leaves the list empty for the next call.
std::vector<CRect> RepaintRecorder::take() { return std::exchange(m_areas, {}); }

namespace {
struct Pixel {
    int r, g, b, a;
};
Pixel pixel(cairo_surface_t* image, int x, int y)
{
    // Rows are found by the stride in bytes, which may exceed width times four.
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    // Each pixel is a native-endian word with alpha in the top byte.
    const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
    const int a = static_cast<int>(argb >> 24);
    auto channel = [&](int shift) {
        const int premultiplied = static_cast<int>((argb >> shift) & 0xff);
        // Undoes premultiplication. For example, alpha 128 with a stored red of 64 gives
        // 64*255/128 = 127. A fully transparent pixel reads as 0.
        return a ? premultiplied * 255 / a : 0;
    };
    return {channel(16), channel(8), channel(0), a};
}

template <class F>
void forEachPixel(cairo_surface_t* image, const CRect& area, F f)
{
    // Pending drawing is flushed into the data before it is read.
    cairo_surface_flush(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    // The area is clamped to the image and truncated to ints. For example, a left edge of -5
    // starts at column 0.
    for (int y = std::max(0, static_cast<int>(area.top)); y < std::min(height, static_cast<int>(area.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(area.left)); x < std::min(width, static_cast<int>(area.right)); ++x)
            f(pixel(image, x, y));
}
}  // namespace

Rgb meanColour(cairo_surface_t* image, const CRect& area)
{
    double r = 0, g = 0, b = 0;
    long count = 0;
    forEachPixel(image, area, [&](const Pixel& p) {
        r += p.r;
        g += p.g;
        b += p.b;
        ++count;
    });
    // An area wholly outside the image counts no pixels and gives black, not a division by zero.
    if (!count)
        return {0, 0, 0};
    return {r / count, g / count, b / count};
}

bool containsColour(cairo_surface_t* image, const CRect& area, const CColor& colour, int tolerance)
{
    bool found = false;
    forEachPixel(image, area, [&](const Pixel& p) {
        // Once a match is found it stays true, but the loop still visits every pixel.
        found = found || (std::abs(p.r - colour.red) <= tolerance && std::abs(p.g - colour.green) <= tolerance &&
                          std::abs(p.b - colour.blue) <= tolerance);
    });
    return found;
}

CRect frameRectOf(const CView* view)
{
    CRect rect = view->getViewSize();
    CPoint topLeft = rect.getTopLeft();
    // Only the top-left corner is converted, and the width and height are kept as they are.
    view->localToFrame(topLeft);
    return CRect(topLeft.x, topLeft.y, topLeft.x + rect.getWidth(), topLeft.y + rect.getHeight());
}

CControl* findControl(CViewContainer* container, const std::function<bool(CControl*)>& wanted)
{
    for (CView* child : container->getChildren()) {
        // An invisible child is skipped together with everything inside it.
        if (!child->isVisible())
            continue;
        // Depth-first: a control is tested before the views it contains.
        if (auto* control = dynamic_cast<CControl*>(child); control && wanted(control))
            return control;
        // A rejected control that is also a container is still searched inside.
        if (auto* inner = dynamic_cast<CViewContainer*>(child))
            if (CControl* found = findControl(inner, wanted))
                return found;
    }
    return nullptr;
}

namespace {
// The window, drawn only over `area` (frame coordinates, whole pixels) as a repaint draws it.
cairo_surface_t* renderArea(CFrame* frame, const CRect& area)
{
    // The image is the size of the whole frame, so frame coordinates index it directly.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(frame->getWidth()),
                                                        static_cast<int>(frame->getHeight()));
    {
        CDrawContext context(image, CRect(0, 0, frame->getWidth(), frame->getHeight()));
        context.setClipRect(area);
        frame->drawRect(&context, area);
        // The inner braces end the context before the surface is flushed and returned.
        context.endDraw();
    }
    cairo_surface_flush(image);
    return image;
}
}  // namespace

// A view draws only inside its rectangle: only that is drawn.
std::vector<CPoint> pixelsShowingState(CFrame* frame, CControl* control, float other)
{
    CRect area = frameRectOf(control);
    // Rounded outward to whole pixels. For example, 10.5 to 20.2 becomes 10 to 21.
    area = CRect(std::floor(area.left), std::floor(area.top), std::ceil(area.right), std::ceil(area.bottom));
    const float value = control->getValue();
    cairo_surface_t* before = renderArea(frame, area);
    control->setValue(other);
    cairo_surface_t* after = renderArea(frame, area);
    // The control gets its own value back, so the probe leaves it as it found it.
    control->setValue(value);
    std::vector<CPoint> pixels;
    // Both images share one size and format, so they share one stride.
    const int stride = cairo_image_surface_get_stride(before);
    for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y) {
        const auto* was = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(before) + y * stride);
        const auto* is = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(after) + y * stride);
        for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
            if (was[x] != is[x])
                pixels.emplace_back(x, y);
    }
    // The caller receives only points, so both images are destroyed here.
    cairo_surface_destroy(before);
    cairo_surface_destroy(after);
    return pixels;
}

std::vector<CPoint> spread(const std::vector<CPoint>& points, size_t count)
{
    // A list of `count` points or fewer is returned unchanged.
    if (points.size() <= count)
        return points;
    std::vector<CPoint> chosen;
    for (size_t i = 0; i < count; ++i)
        chosen.push_back(points[i * points.size() / count]);
    return chosen;
}

}  // namespace editor_test
