// Renders one sheet with every control of the widget kit in several states, at scale 1 and at
// scale 2, into <folder>/widget_sheet_1x.png and <folder>/widget_sheet_2x.png. The film strips are
// drawn here with cairo, so the sheet needs no picture files; given the folder of the bundle's
// pictures as a second argument, it also shows knobs and a slider over those pictures.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sdk/vstgui/vstgui.h"
#include "widgets/TQGUIButton.h"
#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUIKnobContainer.h"
#include "widgets/TQGUIKnobGeometry.h"
#include "widgets/TQGUIScoreboard.h"
#include "widgets/TQGUISliderContainer.h"
#include "widgets/TQGUISwitch.h"
#include "widgets/TQGUITextField.h"
#include "widgets/TQGUIWaveView.h"

using namespace VSTGUI;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The product's colours and font sizes, as the editor's provider gives them.
class SheetProvider : public IThornGUIColors, public IThornGUIFonts {
 public:
  // Every colour request returns the same blue whatever its argument, and SetActiveColor does
  // nothing, so the index stays 0.
  CColor GetActiveColor(bool) override { return CColor(13, 164, 245, 255); }
  void SetActiveColor(int) override {}
  CColor GetColorAtIndex(int) override { return GetActiveColor(false); }
  CColor GetControllerTextColor() override { return CColor(180, 180, 180, 255); }
  int GetColorIndex() override { return 0; }
  double GetTooltipFontSize(bool) override { return 24; }
  // The large variants are a few points bigger: 46 against 42 for the primary size, 24 against 22
  // for the others.
  double GetScoreboardPrimaryFontSize(bool large) override { return large ? 46 : 42; }
  double GetScoreboardSecondaryFontSize(bool large) override { return large ? 24 : 22; }
  double GetControlFontSize(bool large) override { return large ? 24 : 22; }
  double GetControlTextHeight() override { return 30; }
};

class LinearEditor : public VSTGUIEditorInterface {
 public:
  // The frame is built over this editor, so anything asking it for the knob mode gets kLinearMode.
  int32 getKnobMode() const override { return kLinearMode; }
};

// Consumes the surface: it is destroyed as soon as the platform bitmap is made, and the local
// reference to the pixels is dropped once the CBitmap holds them. The caller owns the returned
// bitmap and must forget it.
CBitmap* bitmapFromSurface(cairo_surface_t* surface) {
  PlatformBitmap* pixels = PlatformBitmap::createFromSurface(surface);
  cairo_surface_destroy(surface);
  auto* bitmap = new CBitmap(pixels);
  pixels->forget();
  return bitmap;
}

// A 101-frame knob strip: a machined face with a pointer, a dark track and two unlit lights.
CBitmap* makeKnobStrip(int side) {
  // With 101 frames, frame k stands for the value k / 100, from 0 to 1 in steps of 0.01.
  const int frames = 101;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side * frames);
  cairo_t* cr = cairo_create(surface);
  // Geometry is laid out in hundredths of the side: a side of 114 gives u = 1.14.
  const double u = side / 100.0;
  for (int k = 0; k < frames; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 0, k * side);
    // The centre sits at (50.5u, 46u); the dark track of radius 38u spans kTQKnobMinAngle to
    // kTQKnobMaxAngle.
    const double cx = 12.5 * u + 38 * u;
    const double cy = 8 * u + 38 * u;
    cairo_set_line_width(cr, 3 * u);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.17);
    cairo_arc(cr, cx, cy, 38 * u, kTQKnobMinAngle * kPi / 180, kTQKnobMaxAngle * kPi / 180);
    cairo_stroke(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(cx - 28 * u, cy - 28 * u, cx + 28 * u, cy + 28 * u);
    cairo_pattern_add_color_stop_rgb(face, 0, 0.42, 0.43, 0.45);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.12, 0.12, 0.13);
    cairo_set_source(cr, face);
    cairo_arc(cr, cx, cy, 28 * u, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // The pointer runs from 10u to 24u out from the centre at the angle TQGUIKnobAngle gives for k
    // / 100.
    const double angle = TQGUIKnobAngle(k / 100.0) * kPi / 180;
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_set_line_width(cr, 3 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + 10 * u * std::cos(angle), cy + 10 * u * std::sin(angle));
    cairo_line_to(cr, cx + 24 * u * std::cos(angle), cy + 24 * u * std::sin(angle));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    // Two unlit lamp discs of radius 3.5u, centred at x = 31.5u and 83u on the line y = 90.5u.
    for (double left : {28.0, 79.5}) {
      cairo_arc(cr, (left + 3.5) * u, 90.5 * u, 3.5 * u, 0, 2 * kPi);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return bitmapFromSurface(surface);
}

// A strip of `colours.size()` frames with a rounded plate of each colour and a label.
CBitmap* makePlateStrip(int width, int frameHeight, const std::vector<CColor>& colours) {
  // Frame k is filled with colours[k]; an empty list makes a surface of zero height.
  const int frames = static_cast<int>(colours.size());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, frameHeight * frames);
  cairo_t* cr = cairo_create(surface);
  for (int k = 0; k < frames; ++k) {
    const CColor& c = colours[static_cast<size_t>(k)];
    // The corner radius is 20% of the frame height and the plate is inset 2 pixels on each side. A
    // 60-pixel frame gives r = 12 and a 56-pixel plate.
    const double r = frameHeight * 0.2;
    const double x = 2, y = k * frameHeight + 2, w = width - 4, h = frameHeight - 4;
    // A new sub-path keeps this plate from joining the previous one. Four quarter arcs, clockwise
    // from the top right, trace the rounded rectangle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return bitmapFromSurface(surface);
}

CBitmap* makeHandle(int side) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.88);
  // The radius is one pixel less than half the side, so the disc stays inside the square.
  cairo_arc(cr, side / 2.0, side / 2.0, side / 2.0 - 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_destroy(cr);
  return bitmapFromSurface(surface);
}

// Returns a new font description; each caller forgets it after handing it to its views.
CFontDesc* arial(double size) { return new CFontDesc("Arial", size, 0); }

void addTitle(CFrame* frame, double x, double y, double s, const char* text) {
  auto* label = new CTextLabel(CRect(x, y, x + 600 * s, y + 28 * s), text, nullptr, 0);
  CFontDesc* font = arial(18 * s);
  label->setFont(font);
  font->forget();
  label->setFontColor(CColor(120, 120, 130, 255));
  label->setHoriAlign(kLeftText);
  label->setTransparency(true);
  frame->addView(label);
}

struct KnobState {
  int32 mode;
  float value;
  const char* caption;
};

void addKnobs(CFrame* frame, IControlListener* listener, double s) {
  // Truncating 114.5 × s gives 114 at scale 1 and 229 at scale 2.
  const double side = std::trunc(114.5 * s);
  CBitmap* strip = makeKnobStrip(static_cast<int>(side));
  const KnobState states[] = {{0, 0.0f, "min 0"},    {0, 0.02f, "min .02"}, {0, 0.5f, "min .5"},
                              {0, 1.0f, "min 1"},    {1, 0.3f, "max .3"},   {1, 1.0f, "max 1"},
                              {2, 0.25f, "bip .25"}, {2, 0.5f, "bip .5"},   {2, 0.85f, "bip .85"}};
  double x = 20 * s;
  for (const KnobState& state : states) {
    // All ten film-strip knobs share one strip, which is forgotten only after the last container
    // has been made.
    auto* container = new TQGUIKnobContainer(CRect(x, 50 * s, x + side, 50 * s + side), static_cast<float>(s),
                                             listener, 1, 101, side, strip);
    container->m_knob->m_arcMode = state.mode;
    container->m_knob->setValue(state.value);
    container->AddTextLabel(state.caption, true, 0);
    frame->addView(container);
    x += side + 18 * s;
  }
  // The disabled knob follows the nine states in the same row and keeps its default arc mode.
  auto* disabled = new TQGUIKnobContainer(CRect(x, 50 * s, x + side, 50 * s + side), static_cast<float>(s),
                                          listener, 1, 101, side, strip);
  disabled->m_knob->setValue(0.7f);
  disabled->AddTextLabel("disabled", true, 0);
  disabled->SetEnabled(false);
  frame->addView(disabled);
  strip->forget();

  // Vector knobs, one widened caption.
  x = 20 * s;
  const KnobState vectors[] = {{0, 0.0f, "vector 0"}, {0, 0.5f, "vector .5"}, {2, 0.75f, "bipolar"},
                               {1, 0.6f, "to max"}};
  for (const KnobState& state : vectors) {
    // Built without a bitmap. For the caption, mode 1 passes false as the second argument and mode
    // 2 passes 10 as the third.
    auto* container = new TQGUIKnobContainer(CRect(x, 230 * s, x + side, 230 * s + side), static_cast<float>(s),
                                             listener, 1);
    container->m_knob->m_arcMode = state.mode;
    container->m_knob->setValue(state.value);
    container->AddTextLabel(state.caption, state.mode != 1, state.mode == 2 ? 10 : 0);
    frame->addView(container);
    x += side + 40 * s;
  }
}

void addSliders(CFrame* frame, IControlListener* listener, double s) {
  // 260 × 50 at scale 1 and 521 × 101 at scale 2.
  const double width = std::trunc(260.5 * s);
  const double height = std::trunc(50.5 * s);
  CBitmap* handle = makeHandle(static_cast<int>(std::trunc(37.5 * s)));
  const float values[] = {0.0f, 0.5f, 1.0f, 0.7f};
  const char* captions[] = {"Width 0", "Width .5", "Width 1", "disabled"};
  double x = 20 * s;
  for (int i = 0; i < 4; ++i) {
    auto* container = new TQGUISliderContainer(CRect(x, 410 * s, x + width, 410 * s + height), static_cast<float>(s),
                                               listener, 23, CPoint(0, 0), static_cast<int32>(width), handle, nullptr);
    container->m_slider->setValue(values[i]);
    container->AddTextLabel(captions[i]);
    // The fourth slider, at 0.7, is disabled.
    if (i == 3) container->SetEnabled(false);
    frame->addView(container);
    x += width + 30 * s;
  }
  handle->forget();
}

void addButtons(CFrame* frame, IControlListener* listener, double s) {
  const double y = 530 * s;
  double x = 20 * s;
  for (float value : {0.0f, 1.0f}) {
    // Keys without a bitmap, 60 × 30 units, one off and one on.
    auto* key = new TQGUIOnOffButton(CRect(x, y, x + 60 * s, y + 30 * s), listener, 45);
    key->setValue(value);
    frame->addView(key);
    x += 80 * s;
  }
  // 60 at scale 1 and 121 at scale 2; also used as the switch width.
  const int w = static_cast<int>(std::trunc(60.5 * s));
  // Two frames: grey for value 0 and blue for value 1.
  CBitmap* onOff = makePlateStrip(w, w, {CColor(60, 60, 66, 255), CColor(13, 164, 245, 255)});
  for (float value : {0.0f, 1.0f}) {
    auto* button = new TQGUIOnOffButton(CRect(x, y, x + w, y + w), listener, 21, onOff);
    button->setValue(value);
    frame->addView(button);
    x += w + 20 * s;
  }
  onOff->forget();
  const int mw = static_cast<int>(std::trunc(160.5 * s));
  const int mh = static_cast<int>(std::trunc(60.5 * s));
  CBitmap* movie = makePlateStrip(mw, mh, {CColor(45, 45, 50, 255), CColor(80, 80, 90, 255)});
  for (float value : {0.0f, 1.0f}) {
    auto* button = new TQGUIMovieButton(CRect(x, y, x + mw, y + mh), listener, 1101, movie);
    button->setValue(value);
    frame->addView(button);
    x += mw + 20 * s;
  }
  movie->forget();
  const int sh = static_cast<int>(std::trunc(40.5 * s));
  CBitmap* positions = makePlateStrip(w, sh, {CColor(90, 30, 30, 255), CColor(30, 90, 30, 255), CColor(30, 30, 90, 255)});
  // Both switches share one three-frame strip of height sh and show the values 0.5 and 1.0.
  auto* vertical = new TQGUIVerticalSwitch(CRect(x, y, x + w, y + sh), listener, 16, 3, sh, 3, positions);
  vertical->setValue(0.5f);
  frame->addView(vertical);
  x += w + 20 * s;
  auto* horizontal = new TQGUIHorizontalSwitch(CRect(x, y, x + w, y + sh), listener, 13, 3, sh, 3, positions);
  horizontal->setValue(1.0f);
  frame->addView(horizontal);
  positions->forget();
}

void addTexts(CFrame* frame, double s) {
  const double y = 620 * s;
  const double width = std::trunc(620 * s);
  const double height = std::trunc(90 * s);
  // Each scoreboard is 620 × 90 units; the faded one sits directly below the first.
  auto* board = new TQGUIScoreboardDisplay(CRect(20 * s, y, 20 * s + width, y + height), static_cast<float>(s));
  board->m_primaryLabel->setText("250.0 ms");
  board->m_secondaryLabel->setText("Left Delay");
  frame->addView(board);
  auto* faded = new TQGUIScoreboardDisplay(CRect(20 * s, y + height, 20 * s + width, y + 2 * height),
                                           static_cast<float>(s));
  faded->m_primaryLabel->setText("Init (fading)");
  faded->SetPrimaryLabelAlpha(90);
  frame->addView(faded);

  auto* field = new TQGUITextField(CRect(680 * s, y, 680 * s + 330 * s, y + 180 * s));
  CFontDesc* font = arial(20 * s);
  field->setFont(font);
  field->setFontColor(CColor(240, 240, 240, 255));
  field->setHoriAlign(kLeftText);
  field->setTransparency(true);
  // The long text, with an overlong word, exercises wrapping in a fixed 330 × 180 box.
  field->setText("A preset with this name already exists.\nDo you want to overwrite it? Supercalifragilistic words overflow.");
  frame->addView(field);
  CRect editRect(1040 * s, y, 1040 * s + 330 * s, y + 130 * s);
  // The edit field has no listener and tag −1.
  auto* edit = new TQGUITextFieldEdit(editRect, nullptr, -1);
  edit->setFont(font);
  edit->setFontColor(CColor(185, 185, 185, 255));
  edit->setHoriAlign(kLeftText);
  edit->setTransparency(true);
  edit->setText("Long slow echoes for pads, with a gentle chorus on the repeats.");
  frame->addView(edit);
  // One font serves both fields and is released after both have it.
  font->forget();
}

void addWaves(CFrame* frame, double s) {
  const double y = 830 * s;
  const double width = 277 * s;
  const double height = 130 * s;
  const struct {
    const char* name;
    double phase;
    bool disabled;
  } waves[] = {{"sine", 0.35, false}, {"square", 0.05, false}, {"saw", 0.8, false}, {"off", 0.5, true}};
  double x = 20 * s;
  for (const auto& wave : waves) {
    auto* view = new TQGUIWaveFormView(CRect(x, y, x + width, y + height), static_cast<float>(s));
    view->m_waveColor = CColor(13, 164, 245, 255);
    // The buffer is filled per point. Square is +1 for the first half and −1 for the second, saw
    // falls linearly from 1 toward −1 (t = 0.25 gives 0.5), and every other name, "off" included,
    // is a sine.
    for (int32_t k = 0; k < view->m_pointCount; ++k) {
      const double t = static_cast<double>(k) / view->m_pointCount;
      const std::string name = wave.name;
      view->m_waveBuffer[k] = name == "square" ? (t < 0.5 ? 1.0 : -1.0)
                              : name == "saw"  ? 1.0 - 2 * t
                                               : std::sin(2 * kPi * t);
    }
    // The phase is a fraction of the cycle, so 0.35 puts the position at 35% of m_pointCount.
    view->m_position = view->m_pointCount * wave.phase;
    view->m_disabled = wave.disabled;
    frame->addView(view);
    // Called after the view has been added to the frame, with the frame passed in.
    view->CacheLFOWave(frame);
    x += width + 30 * s;
  }
}

// With the bundle's pictures at hand, the same overlay over the real knob strip and slider.
void addBundleControls(CFrame* frame, IControlListener* listener, double s) {
  // 130 × 115 at scale 1 and 261 × 231 at scale 2; the strip height is 101 frames of h.
  const double w = std::trunc(130.5 * s);
  const double h = std::trunc(115.5 * s);
  TQGUIBitmap* strip = TQGUIHelper::LoadTQBitmap("knob_130.png", w, std::trunc(101 * h));
  // A zero width is taken as a failed load, and those knobs are skipped. The strip is still
  // forgotten either way.
  if (strip->getWidth() > 0) {
    const KnobState states[] = {{0, 0.0f, "Mix 0"}, {0, 0.6f, "Mix .6"}, {1, 0.3f, "High Cut"}, {2, 0.75f, "Output"}};
    double x = 700 * s;
    for (const KnobState& state : states) {
      auto* container = new TQGUIKnobContainer(CRect(x, 230 * s, x + w, 230 * s + h), static_cast<float>(s), listener,
                                               1, 101, h, strip);
      container->m_knob->m_arcMode = state.mode;
      container->m_knob->setValue(state.value);
      container->AddTextLabel(state.caption, true, 0);
      frame->addView(container);
      x += w + 20 * s;
    }
  }
  strip->forget();
  // The track is 192 × 39 and the dot 37 × 39 at scale 1. The slider is added only when both
  // loaded; both are forgotten either way.
  const double sw = std::trunc(192.5 * s);
  const double sh = std::trunc(39.5 * s);
  TQGUIBitmap* track = TQGUIHelper::LoadTQBitmap("slider1.png", sw, sh);
  TQGUIBitmap* dot = TQGUIHelper::LoadTQBitmap("blue/sliderDot.png", std::trunc(37.5 * s), std::trunc(39.5 * s));
  if (track->getWidth() > 0 && dot->getWidth() > 0) {
    const double x = 1100 * s;
    auto* container = new TQGUISliderContainer(CRect(x, 410 * s, x + sw, 410 * s + sh), static_cast<float>(s),
                                               listener, 23, CPoint(0, 0), static_cast<int32>(sw), dot, track);
    container->m_slider->setValue(0.4f);
    container->AddTextLabel("Resonance");
    frame->addView(container);
  }
  track->forget();
  dot->forget();
}

// Every position is in design units times s, so the 2x sheet has the 1x layout doubled. Returns
// saveAsPNG's result after releasing the frame.
bool renderSheet(double s, const std::string& path, bool withBundlePictures) {
  LinearEditor editor;
  // The listener ignores every change; it and the editor are locals and outlive the frame, which
  // is forgotten before they go.
  class : public IControlListener {
    void valueChanged(CControl*) override {}
  } listener;
  auto* frame = new CFrame(CRect(0, 0, 1500 * s, 1000 * s), &editor);
  frame->setBackgroundColor(CColor(22, 23, 26, 255));
  addTitle(frame, 20 * s, 15 * s, s, "Film-strip knobs: arc modes and values, and a disabled knob");
  addTitle(frame, 20 * s, 195 * s, s, "Vector knobs (the bipolar caption is widened)");
  addTitle(frame, 20 * s, 375 * s, s, "Sliders");
  addTitle(frame, 20 * s, 495 * s, s, "On/off keys, on/off and movie buttons, switches");
  addTitle(frame, 20 * s, 590 * s, s, "Scoreboard, wrapped text, wrapped edit field");
  addTitle(frame, 20 * s, 800 * s, s, "LFO views: sine, square near the cycle start, saw, disabled");
  addKnobs(frame, &listener, s);
  addSliders(frame, &listener, s);
  addButtons(frame, &listener, s);
  addTexts(frame, s);
  addWaves(frame, s);
  if (withBundlePictures) {
    addTitle(frame, 700 * s, 195 * s, s, "Over the bundle's knob strip and slider pictures");
    addBundleControls(frame, &listener, s);
  }
  const bool ok = frame->saveAsPNG(path);
  frame->forget();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Without arguments the sheets go to the current directory.
  const std::string folder = argc > 1 ? argv[1] : ".";
  // An optional second argument: the folder of the bundle's pictures.
  const std::string pictures = argc > 2 ? argv[2] : "";
  // The resource folder is set only when a second argument is given, and the bundle controls are
  // added only then.
  if (!pictures.empty()) setResourceFolder(pictures);
  SheetProvider provider;
  // The provider must be assigned before any sheet is built, and it lives until main returns.
  TQGUIHelper::AssignColorsClass(&provider);
  TQGUIHelper::AssignFontsClass(&provider);
  bool ok = true;
  // Both scales are attempted even if the first fails; the exit code is 1 if either write failed.
  for (const int scale : {1, 2}) {
    const std::string path = folder + "/widget_sheet_" + std::to_string(scale) + "x.png";
    if (!renderSheet(scale, path, !pictures.empty())) {
      std::fprintf(stderr, "widget_sheet: cannot write %s\n", path.c_str());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
