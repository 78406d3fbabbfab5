#pragma once
// Small drawing vocabulary shared by the picture painters: colours, rounded shapes, lit
// LEDs, recessed plates and caption text, all on plain cairo in design units.

#include <cairo.h>

#include <cstdint>

namespace pictures {

struct Color
{
    double r = 0, g = 0, b = 0, a = 1;
};

Color rgb(int red, int green, int blue, double alpha = 1.0);
Color mix(const Color& from, const Color& to, double amount);
Color withAlpha(const Color& color, double alpha);
Color lighter(const Color& color, double amount); // towards white
Color darker(const Color& color, double amount);  // towards black

void setColor(cairo_t* cr, const Color& color);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void verticalGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
void radialGlow(cairo_t* cr, double cx, double cy, double radius, const Color& inner,
                const Color& outer);

// A recessed plate: darker than the panel, shaded at its top edge and lit at its lower edge.
void recessedPlate(cairo_t* cr, double x, double y, double w, double h, double radius);

// A raised key face; lit keys carry a tint of the accent.
void keyFace(cairo_t* cr, double x, double y, double w, double h, double radius, bool lit,
             const Color& accent, bool dimmed = false);

// A round indicator lamp; unlit lamps are dark glass, lit ones glow in the accent.
void lamp(cairo_t* cr, double cx, double cy, double radius, bool lit, const Color& accent,
          bool dimmed = false);

enum class Align { Left, Center, Right };

// Draws text with its visual centre on y; letter spacing in design units.
void caption(cairo_t* cr, const char* text, double x, double y, double size, const Color& color,
             Align align = Align::Center, bool bold = true, double letterSpacing = 0.0);
double captionWidth(cairo_t* cr, const char* text, double size, bool bold, double letterSpacing);

// Deterministic pseudo random numbers for textures (the same pictures on every build).
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    double next(); // 0 .. 1
private:
    std::uint32_t m_state;
};

// Fine horizontal brushing over a rectangle.
void brushedStreaks(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed,
                    double strength);

// A woven carbon pattern of period 12 design units, tinted by base; seamless over any
// multiple of 12.
void carbonWeave(cairo_t* cr, double w, double h, const Color& base);

} // namespace pictures
