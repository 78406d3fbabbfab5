/*
 * Helpers for drawing widgets without a window. A Canvas owns a frame with a black background,
 * bound to an editor it holds. render draws the frame into a cairo image surface, which at then
 * reads as unpremultiplied pixels, so at needs a render first. save writes the last image as a
 * PNG, and press, move and release pass mouse events into the frame. RecordingListener summarizes
 * recorded events, and makeStrip builds a bitmap of solid-colour frames.
 */
#include "WidgetTestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace widget_test {

// One character per event, in order, so a test can compare the whole event history as a single
// string.
std::string RecordingListener::kinds() const {
  std::string out;
  for (const Event& e : events) out += e.kind;
  return out;
}

// Only events of kind 'v' contribute, in the order they were recorded.
std::vector<float> RecordingListener::values() const {
  std::vector<float> out;
  for (const Event& e : events)
    if (e.kind == 'v') out.push_back(e.value);
  return out;
}

// Every channel, including alpha, must lie within the tolerance.
bool Pixel::isNear(const CColor& c, int tolerance) const {
  return std::abs(r - c.red) <= tolerance && std::abs(g - c.green) <= tolerance &&
         std::abs(b - c.blue) <= tolerance && std::abs(a - c.alpha) <= tolerance;
}

Canvas::Canvas(double width, double height) : m_frame(new CFrame(CRect(0, 0, width, height), &m_editor)) {
  m_frame->setBackgroundColor(kBlackCColor);
}

Canvas::~Canvas() {
  if (m_image) cairo_surface_destroy(m_image);
  m_frame->forget();
}

// The previous image is destroyed first, so only the latest render is kept.
void Canvas::render() {
  if (m_image) cairo_surface_destroy(m_image);
  m_image = m_frame->renderToImage();
}

// Coordinates are truncated to whole pixels. A default Pixel is returned when nothing has been
// rendered or the point lies outside the image.
Pixel Canvas::at(double x, double y) const {
  Pixel p;
  const int ix = static_cast<int>(x);
  const int iy = static_cast<int>(y);
  if (!m_image || ix < 0 || iy < 0 || ix >= cairo_image_surface_get_width(m_image) ||
      iy >= cairo_image_surface_get_height(m_image))
    return p;
  // Cairo requires a flush before its pixel data is read directly.
  cairo_surface_flush(m_image);
  const unsigned char* row = cairo_image_surface_get_data(m_image) + iy * cairo_image_surface_get_stride(m_image);
  // ARGB32 pixels are native-endian 32-bit words with premultiplied colour, so each channel is
  // shifted out of the word.
  const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[ix];
  p.a = static_cast<int>(argb >> 24);
  // Undoes the premultiplication, with rounding. For example, alpha 128 and stored 64 give (64 ×
  // 255 + 64) / 128 = 128. A fully transparent pixel reads as 0.
  auto unpremultiply = [&](uint32_t c) { return p.a == 0 ? 0 : static_cast<int>((c * 255 + p.a / 2) / p.a); };
  p.r = unpremultiply((argb >> 16) & 0xFF);
  p.g = unpremultiply((argb >> 8) & 0xFF);
  p.b = unpremultiply(argb & 0xFF);
  return p;
}

void Canvas::save(const std::string& name) const {
  const char* binary = std::getenv("VANTREL_BINARY_DIR");
  // Writes nothing unless a render exists and VANTREL_BINARY_DIR is set.
  if (!m_image || !binary) return;
  const std::filesystem::path folder = std::filesystem::path(binary) / "widget_test_images";
  std::filesystem::create_directories(folder);
  cairo_surface_write_to_png(m_image, (folder / (name + ".png")).c_str());
}

void Canvas::press(double x, double y, int32 buttons) {
  CPoint where(x, y);
  m_frame->onMouseDown(where, buttons);
}

void Canvas::move(double x, double y, int32 buttons) {
  CPoint where(x, y);
  m_frame->onMouseMoved(where, buttons);
}

void Canvas::release(double x, double y, int32 buttons) {
  CPoint where(x, y);
  m_frame->onMouseUp(where, buttons);
}

// Frames are stacked vertically, with frame k at y = k × frameHeight. For example, three colours
// at height 10 give a strip 30 pixels tall. The surface and pixel references are dropped once
// wrapped, and the returned bitmap carries the caller's reference, which the caller must forget.
CBitmap* makeStrip(int width, int frameHeight, const std::vector<CColor>& colours) {
  const int frames = static_cast<int>(colours.size());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, frameHeight * frames);
  cairo_t* cr = cairo_create(surface);
  for (int k = 0; k < frames; ++k) {
    const CColor& c = colours[static_cast<size_t>(k)];
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
    cairo_rectangle(cr, 0, k * frameHeight, width, frameHeight);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  PlatformBitmap* pixels = PlatformBitmap::createFromSurface(surface);
  cairo_surface_destroy(surface);
  auto* bitmap = new CBitmap(pixels);
  pixels->forget();
  return bitmap;
}

}  // namespace widget_test
