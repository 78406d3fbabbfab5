// generic_picture_generator OUTPUT_FOLDER
// Draws the pictures of the framework's UI-description editor: a knob strip, a kick button,
// the lit and unlit faces of an LED meter and the film strip of an analog needle meter.
// The sizes here are the ones the description file "Sock.uidesc" gives its views.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tools/pictures/Paint.h"

namespace {

using pictures::Color;
using pictures::rgb;

const Color kAccent = rgb(255, 170, 60);
const Color kPanel = rgb(38, 41, 46);
constexpr double kPi = 3.14159265358979323846;

// Stacks frames vertically in one ARGB32 image of width x frameHeight * frames. Each frame is
// translated so that paintFrame draws at its own origin, and clipped so it cannot bleed into its
// neighbours. save and restore reset both before the next frame. The function returns false and
// prints the file name if the PNG cannot be written.
bool writeStrip(const std::string& file, int width, int frameHeight, int frames,
                const std::function<void(cairo_t*, int frame)>& paintFrame) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, frameHeight * frames);
    cairo_t* cr = cairo_create(surface);
    for (int frame = 0; frame < frames; ++frame) {
        cairo_save(cr);
        // For example, frame 3 of the 56-pixel knob strip starts at y = 168.
        cairo_translate(cr, 0, frame * frameHeight);
        cairo_rectangle(cr, 0, 0, width, frameHeight);
        cairo_clip(cr);
        paintFrame(cr, frame);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "generic_picture_generator: cannot write %s\n", file.c_str());
    return written;
}

// A dark knob with a bright pointer; frame k of 101 points at the value k / 100.
void knobFrame(cairo_t* cr, int frame, double size) {
    const double c = size / 2;
    // Frame 0 points at 135 degrees and frame 100 at 405 degrees, a 270-degree sweep. Frame 50
    // lands at 270 degrees, straight up, because cairo's y axis grows downward.
    const double angle = (135.0 + 270.0 * frame / 100.0) * kPi / 180.0;
    cairo_set_line_width(cr, 3);
    pictures::setColor(cr, rgb(20, 22, 25));
    // The full dark track is stroked first, then the accent arc from the start up to the frame's
    // angle.
    cairo_arc(cr, c, c, c - 3, 135 * kPi / 180, 405 * kPi / 180);
    cairo_stroke(cr);
    pictures::setColor(cr, kAccent);
    cairo_arc(cr, c, c, c - 3, 135 * kPi / 180, angle);
    cairo_stroke(cr);
    pictures::radialGlow(cr, c, c - 2, c - 7, rgb(92, 96, 104), rgb(44, 46, 52));
    cairo_arc(cr, c, c, c - 7, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    pictures::setColor(cr, rgb(240, 240, 240));
    // The pointer runs from a quarter of the radius out to 10 pixels inside the edge.
    cairo_move_to(cr, c + std::cos(angle) * (c * 0.25), c + std::sin(angle) * (c * 0.25));
    cairo_line_to(cr, c + std::cos(angle) * (c - 10), c + std::sin(angle) * (c - 10));
    cairo_stroke(cr);
}

// A column of LEDs: green at the bottom, amber, then red at the top.
void ledColumn(cairo_t* cr, int width, int height, int leds, bool lit) {
    pictures::setColor(cr, rgb(12, 13, 15));
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    // For 160 pixels and 16 LEDs, the pitch is 10. Each LED is inset 1.5 at top and bottom, so it
    // is 7 pixels tall with a 3-pixel gap.
    const double pitch = double(height) / leds;
    for (int i = 0; i < leds; ++i) {
        const int fromBottom = leds - 1 - i;
        // Counting from the bottom, LEDs 14 and 15 are red, LEDs 11 to 13 are accent amber and
        // LEDs 0 to 10 are green.
        const Color hue = fromBottom >= leds - 2 ? rgb(235, 50, 40) : fromBottom >= leds - 5 ? kAccent : rgb(60, 220, 90);
        // An unlit LED keeps 22% of its hue.
        const Color face = lit ? hue : pictures::darker(hue, 0.78);
        pictures::setColor(cr, face);
        pictures::roundedRect(cr, 2, i * pitch + 1.5, width - 4, pitch - 3, 1.5);
        cairo_fill(cr);
    }
}

// A needle meter face; frame k of `frames` shows the needle at k / (frames - 1) of its swing.
void needleFrame(cairo_t* cr, int frame, int frames, int width, int height) {
    pictures::verticalGradient(cr, 0, height, rgb(246, 236, 206), rgb(222, 206, 170));
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    const double cx = width / 2.0;
    // The pivot lies below the face. For a 65-pixel face, cy is 87.75 and the scale radius is
    // 64.8, so the top of the scale sits near y 23. The needle swings 0.62 radians to either side
    // of straight up.
    const double cy = height * 1.35;
    const double radius = height * 1.12;
    const double from = -kPi / 2 - 0.62;
    const double to = -kPi / 2 + 0.62;
    cairo_set_line_width(cr, 1.5);
    pictures::setColor(cr, rgb(40, 36, 30));
    // The first 75% of the scale is a thin dark arc and the last 25% a thicker red one.
    cairo_arc(cr, cx, cy, radius - 8, from, from + (to - from) * 0.75);
    cairo_stroke(cr);
    pictures::setColor(cr, rgb(200, 40, 30));
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, cx, cy, radius - 8, from + (to - from) * 0.75, to);
    cairo_stroke(cr);
    // Dividing by frames - 1 puts frame 0 at one end and frame 79 at the other.
    const double angle = from + (to - from) * frame / double(frames - 1);
    cairo_set_line_width(cr, 1.6);
    pictures::setColor(cr, rgb(20, 20, 20));
    cairo_move_to(cr, cx + std::cos(angle) * (radius * 0.45), cy + std::sin(angle) * (radius * 0.45));
    cairo_line_to(cr, cx + std::cos(angle) * (radius - 2), cy + std::sin(angle) * (radius - 2));
    cairo_stroke(cr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Each writeStrip runs even if an earlier one failed, so every file is attempted. The exit
    // code is 1 if any of them failed.
    bool ok = true;
    ok &= writeStrip(folder + "/generic_knob.png", 56, 56, 101, [](cairo_t* cr, int f) { knobFrame(cr, f, 56); });
    ok &= writeStrip(folder + "/kick_button.png", 72, 28, 2, [](cairo_t* cr, int f) {
        pictures::setColor(cr, kPanel);
        cairo_paint(cr);
        // Frame 1 is the lit key and frame 0 the unlit one.
        pictures::keyFace(cr, 2, 2, 68, 23, 4, f == 1, kAccent);
    });
    // The lit and unlit faces are separate single-frame images of the same size.
    ok &= writeStrip(folder + "/led_meter_on.png", 18, 160, 1, [](cairo_t* cr, int) { ledColumn(cr, 18, 160, 16, true); });
    ok &= writeStrip(folder + "/led_meter_off.png", 18, 160, 1, [](cairo_t* cr, int) { ledColumn(cr, 18, 160, 16, false); });
    ok &= writeStrip(folder + "/analog_meter.png", 130, 65, 80,
                     [](cairo_t* cr, int f) { needleFrame(cr, f, 80, 130, 65); });
    // This releases cairo's static caches before exit.
    cairo_debug_reset_static_data();
    return ok ? 0 : 1;
}
