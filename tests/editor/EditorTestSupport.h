#pragma once
// Fixtures of the editor tests: a plug-in with its editor opened headless the way the hosting
// view opens it, a connector double that records what the editor sends and echoes each value
// back to the editor as the real connector does, the generated pictures as the bundle's
// resources, a temporary home folder, and pixel probes of the rendered window.

#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/DelayMainPanel.h"
#include "editor/RavoziDerirOZOZAZ.h"
#include "engine/StereoDelayTQSock.h"

namespace editor_test {

using namespace VSTGUI;

// What the editor told the host, in order: 'b' begin, 'v' value, 'e' end.
struct ConnectorCall {
    char kind;
    int index;
    float value;
};

// Stands in for the hosting view: records every call and, like the real one, sets the
// plug-in's parameter and sends GUI_MSG_PARAMETER_CHANGED back to the editor before the
// value call returns. Like a host it holds each parameter's value as it was last set (by the
// editor or the host), which the editor reads as the host's.
class EchoingConnector : public CVSTParameterConnector {
public:
    explicit EchoingConnector(StereoDelayTQSock& plugIn);
    ~EchoingConnector() override;
    EchoingConnector(const EchoingConnector&) = delete;
    EchoingConnector& operator=(const EchoingConnector&) = delete;
    void beginValueChange(int index) override { calls.push_back({'b', index, 0.f}); }
    void endValueChange(int index) override { calls.push_back({'e', index, 0.f}); }
    void guiControlValueChanged(int index, float normalized) override;

    // How many value calls reached `index`.
    int valueCallsFor(int index) const;

    std::vector<ConnectorCall> calls;
    std::map<int, float> hostValues;  // by parameter index

private:
    StereoDelayTQSock& m_plugIn;
};

// A parameter value from the host, as the hosting view delivers it: set in the plug-in, then
// shown to its editor (if any).
void deliverHostValue(StereoDelayTQSock& plugIn, int index, float normalized);
// Runs the engine over `frames` frames of silence, as the host's audio thread would: its LFO
// moves on, and what it publishes for the window waits for the editor's next tick.
void processSilence(StereoDelayTQSock& plugIn, int frames);

// Points the view kit at the generated pictures and the user folders at a temporary home,
// once for the whole test program.
void setUpEnvironment();

// A plug-in instance with its editor open in a headless frame.
class OpenEditor {
public:
    // `keptScale` is the plug-in's m_guiScale before the editor opens (0: never resized).
    explicit OpenEditor(double keptScale = 0.0, int colourScheme = 0);
    ~OpenEditor();
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

    RavoziDerirOZOZAZ& editor() { return *m_editor; }
    DelayMainPanel& panel() { return *m_editor->m_mainPanel; }
    StereoDelayTQSock& plugIn() { return m_plugIn; }
    EchoingConnector& connector() { return m_connector; }
    VSTGUI_VIEW_INFO& openInfo() { return m_openInfo; }

    // Parameter index of a control ID, and the control the editor drives for it.
    int indexOf(int controlID) const;
    CControl* control(int controlID) const;
    // A host change as the hosting view delivers it.
    void hostSets(int controlID, float normalized);
    // The normalized position of an actual value of a parameter.
    float positionOf(int controlID, double actual) const;
    void tick(int count = 1);
    // Renders the whole window; the caller destroys the image.
    cairo_surface_t* render() const;
    // Saves the window for a human to look at ($VANTREL_BINARY_DIR/editor_renders/<name>.png).
    std::string saveRender(const std::string& name) const;

    // Closes and deletes the editor the way the plug-in does; idempotent.
    void close();
    // Closes the editor and opens a new one for the same plug-in.
    void reopen();

private:
    void open();

    // Before the plug-in: its constructor makes the preferences folder, in the temporary home.
    struct Environment {
        Environment() { setUpEnvironment(); }
    } m_environment;
    StereoDelayTQSock m_plugIn;
    EchoingConnector m_connector;
    VSTGUI_VIEW_INFO m_openInfo;
    RavoziDerirOZOZAZ* m_editor = nullptr;
    int m_parentWindow = 0;
    int m_colourScheme = 0;  // any non-null parent: the frame opens headless
};

// Stands in for the window of every frame opened while it lives and records each area such a
// frame asks its window to repaint (frame coordinates, whole pixels). Only one at a time.
class RepaintRecorder {
public:
    RepaintRecorder();
    ~RepaintRecorder();
    RepaintRecorder(const RepaintRecorder&) = delete;
    RepaintRecorder& operator=(const RepaintRecorder&) = delete;

    // The areas asked for since the last call.
    std::vector<CRect> take();

private:
    friend class RecordingWindow;
    std::vector<CRect> m_areas;
};

struct Rgb {
    double r, g, b;
    double brightness() const { return (r + g + b) / 3; }
};
// Mean colour (unpremultiplied) of a rectangle of an image.
Rgb meanColour(cairo_surface_t* image, const CRect& area);
// Whether some pixel of the area is within `tolerance` of `colour`.
bool containsColour(cairo_surface_t* image, const CRect& area, const CColor& colour, int tolerance = 12);
// The rectangle of a view in frame coordinates.
CRect frameRectOf(const CView* view);
// The first visible control inside `container`, at any depth, that `wanted` accepts; null
// when there is none.
CControl* findControl(CViewContainer* container, const std::function<bool(CControl*)>& wanted);
// The window pixels that show `control`'s state: those that change when it alone is drawn at
// the value `other` in place of its own, the rest of the window as it is.
std::vector<CPoint> pixelsShowingState(CFrame* frame, CControl* control, float other);
// Up to `count` of `points`, spread evenly over the list.
std::vector<CPoint> spread(const std::vector<CPoint>& points, size_t count);

}  // namespace editor_test
