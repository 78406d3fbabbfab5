#pragma once
// Shared fixtures of the widget tests: a colour and font provider with the product's values, a
// frame rendered headless into an image, pixel probes, film strips drawn with cairo, and a
// listener that records what the controls report.

#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <vector>

#include "sdk/vstgui/vstgui.h"
#include "widgets/TQGUIHelper.h"

namespace widget_test {

using namespace VSTGUI;

constexpr CColor kAccent(13, 164, 245, 255);
constexpr CColor kCaptionColor(180, 180, 180, 255);

class FakeProvider : public IThornGUIColors, public IThornGUIFonts {
 public:
  CColor GetActiveColor(bool) override { return kAccent; }
  void SetActiveColor(int) override {}
  CColor GetColorAtIndex(int) override { return kAccent; }
  CColor GetControllerTextColor() override { return kCaptionColor; }
  int GetColorIndex() override { return 0; }
  double GetTooltipFontSize(bool) override { return 24; }
  double GetScoreboardPrimaryFontSize(bool large) override { return large ? 46 : 42; }
  double GetScoreboardSecondaryFontSize(bool large) override { return large ? 24 : 22; }
  double GetControlFontSize(bool large) override { return large ? 24 : 22; }
  double GetControlTextHeight() override { return 30; }
};

// An editor whose knobs drag linearly, as the product's does.
class LinearKnobEditor : public VSTGUIEditorInterface {
 public:
  int32 getKnobMode() const override { return kLinearMode; }
};

// What a control told its listener, in order.
class RecordingListener : public IControlListener {
 public:
  struct Event {
    char kind;  // 'b' begin, 'v' value, 'e' end, 'm' modifier click
    float value;
  };
  void valueChanged(CControl* control) override { events.push_back({'v', control->getValue()}); }
  int32 controlModifierClicked(CControl* control, CButtonState) override {
    events.push_back({'m', control->getValue()});
    return 1;
  }
  void controlBeginEdit(CControl* control) override { events.push_back({'b', control->getValue()}); }
  void controlEndEdit(CControl* control) override { events.push_back({'e', control->getValue()}); }
  std::string kinds() const;
  std::vector<float> values() const;

  std::vector<Event> events;
};

// A pixel with its alpha taken out again (the image is premultiplied).
struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  bool isNear(const CColor& c, int tolerance = 3) const;
  bool isAccent() const { return b > 200 && r < 70 && g > 120 && g < 200; }
  int brightness() const { return std::max(r, std::max(g, b)); }
};

// A frame with a black background that the test fills with views and renders.
class Canvas {
 public:
  Canvas(double width, double height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CFrame* frame() const { return m_frame; }
  RecordingListener& listener() { return m_listener; }
  // Takes the creation reference of `view`.
  template <class V>
  V* add(V* view) {
    m_frame->addView(view);
    return view;
  }
  void render();
  Pixel at(double x, double y) const;
  // Writes the last rendering beside the build for a human to look at.
  void save(const std::string& name) const;

  // Mouse events in frame coordinates.
  void press(double x, double y, int32 buttons = kLButton);
  void move(double x, double y, int32 buttons = kLButton);
  void release(double x, double y, int32 buttons = kLButton);

 private:
  LinearKnobEditor m_editor;
  RecordingListener m_listener;
  CFrame* m_frame;
  cairo_surface_t* m_image = nullptr;
};

// Rectangles computed from single-precision scales agree only to a few ulps.
inline void expectRectNear(const CRect& actual, const CRect& expected, double tolerance = 1e-4) {
  EXPECT_NEAR(actual.left, expected.left, tolerance);
  EXPECT_NEAR(actual.top, expected.top, tolerance);
  EXPECT_NEAR(actual.right, expected.right, tolerance);
  EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

// A film strip of `frames` frames of width x frameHeight, frame k filled with colours[k].
CBitmap* makeStrip(int width, int frameHeight, const std::vector<CColor>& colours);

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TQGUIHelper::AssignColorsClass(&m_provider);
    TQGUIHelper::AssignFontsClass(&m_provider);
  }
  FakeProvider m_provider;
};

}  // namespace widget_test
