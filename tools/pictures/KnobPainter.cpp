/*
 * Paints the 101-frame knob film strips. A KnobStrip paints the parts that never turn into two
 * cached layers on its first frame: the base (ticks, groove, unlit lamps, shadow and skirt body)
 * and the aluminium cap. Each frame then paints the base layer, the ridges at the frame's angle,
 * the cap layer and finally the pointer. All sizes come from knobArc and knobRadii and scale with
 * unit = height / 100. Since the layers are built from the first frame's context, every later
 * frame of one painter must share its width, height, deviceScale and accent.
 */
#include "tools/pictures/KnobPainter.h"

#include <cmath>
#include <memory>

namespace pictures {

namespace {

// The tick range runs from 138 to 402 degrees, a 264-degree sweep that knobAngle maps to values
// 0.04..0.96.
constexpr double kTravelStart = 138.0;
constexpr double kTravelEnd = 402.0;
constexpr int kRidges = 48;

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// Radii of the knob's parts, from the arc radius inwards.
struct KnobRadii
{
    double groove, skirt, cap;
};

// For a 100 x 100 frame (unit 1), the arc radius is 38, the skirt radius 31.5 and the cap radius
// 27.5.
KnobRadii knobRadii(const KnobArc& arc)
{
    return {arc.radius, arc.radius - 6.5 * arc.unit, arc.radius - 10.5 * arc.unit};
}

cairo_surface_t* newLayer(const FrameContext& frame)
{
    // Layers are sized in device pixels, rounded up, and carry the device scale so painters keep
    // working in frame units; for example, width 50 at scale 2 gives a 100-pixel layer.
    const int w = int(std::ceil(frame.width * frame.deviceScale));
    const int h = int(std::ceil(frame.height * frame.deviceScale));
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_set_device_scale(layer, frame.deviceScale, frame.deviceScale);
    return layer;
}

// Ticks, groove, unlit lamps, the shadow and the skirt's body: nothing here turns.
void paintBase(cairo_t* cr, const FrameContext& frame)
{
    const KnobArc arc = knobArc(frame.width, frame.height);
    const KnobRadii radii = knobRadii(arc);
    const double u = arc.unit;

    for (int tick = 0; tick <= 10; ++tick)
    {
        // Eleven ticks are spaced 26.4 degrees apart, sitting 5 units outside the arc; ticks 0, 5
        // and 10 are larger and brighter.
        const double a = radians(kTravelStart + tick * (kTravelEnd - kTravelStart) / 10);
        const double r = arc.radius + 5.0 * u;
        cairo_arc(cr, arc.centerX + r * std::cos(a), arc.centerY + r * std::sin(a),
                  (tick % 5 == 0 ? 0.85 : 0.6) * u, 0, 2 * M_PI);
        setColor(cr, tick % 5 == 0 ? rgb(150, 154, 162) : rgb(96, 100, 108));
        cairo_fill(cr);
    }

    // The groove the value arc runs in, with a faint lit lower lip.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 7.5 * u);
    // The groove is built from three strokes. The first is 5% white and shifted down half a pixel.
    // A dark stroke of the same width then covers it, except for a thin lit lip along the bottom
    // edge. A narrower, lighter stroke last paints the floor, leaving a dark rim of 1.25 units on
    // each side.
    cairo_arc(cr, arc.centerX, arc.centerY + 0.5, arc.radius, radians(kTravelStart),
              radians(kTravelEnd));
    setColor(cr, rgb(255, 255, 255, 0.05));
    cairo_stroke(cr);
    cairo_arc(cr, arc.centerX, arc.centerY, arc.radius, radians(kTravelStart),
              radians(kTravelEnd));
    setColor(cr, rgb(11, 12, 14));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5.0 * u);
    cairo_arc(cr, arc.centerX, arc.centerY, arc.radius, radians(kTravelStart),
              radians(kTravelEnd));
    setColor(cr, rgb(20, 21, 24));
    cairo_stroke(cr);

    const KnobLamps lamps = knobLamps(frame.height);
    lamp(cr, lamps.minX, lamps.y, lamps.radius * 0.9, false, frame.accent);
    lamp(cr, lamps.maxX, lamps.y, lamps.radius * 0.9, false, frame.accent);

    // The drop shadow sits 3 units low and reaches 5 units past the skirt, fading from 75% black
    // to clear.
    radialGlow(cr, arc.centerX, arc.centerY + 3 * u, radii.skirt + 5 * u, rgb(0, 0, 0, 0.75),
               rgb(0, 0, 0, 0));

    cairo_arc(cr, arc.centerX, arc.centerY, radii.skirt, 0, 2 * M_PI);
    // The gradient spans exactly the skirt's diameter, so the skirt is lightest at its top edge
    // and darkest at its bottom.
    verticalGradient(cr, arc.centerY - radii.skirt, arc.centerY + radii.skirt, rgb(78, 81, 88),
                     rgb(24, 25, 29));
    cairo_fill(cr);
}

// The aluminium cap: a conical sheen, as on a turned metal face, lit from the upper left.
void paintCap(cairo_t* cr, const FrameContext& frame)
{
    const KnobArc arc = knobArc(frame.width, frame.height);
    const double capRadius = knobRadii(arc).cap;
    const double cx = arc.centerX, cy = arc.centerY;

    // The cap is a mesh of 72 triangular patches. Each patch has grey 0.48 at the centre and
    // sheen(angle) at its two rim corners, with green and blue raised slightly for a cool cast.
    // The patches reach 1.02 times the cap radius, so the filled disc ends inside the mesh.
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    const int sectors = 72;
    auto sheen = [](double angle) {
        // The doubled-angle term gives two opposite bright lobes, and the single-angle term
        // favours one of them. For example, sheen(-60 degrees) = 0.44 + 0.16 + 0.05 = 0.65, while
        // sheen(30 degrees) = 0.44 - 0.16 - 0.087 ≈ 0.19.
        const double b = 0.44 + 0.16 * std::cos(2 * (angle - radians(-60))) +
                         0.10 * std::cos(angle - radians(-120));
        return b;
    };
    for (int i = 0; i < sectors; ++i)
    {
        const double a0 = 2 * M_PI * i / sectors, a1 = 2 * M_PI * (i + 1) / sectors;
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, cx, cy);
        cairo_mesh_pattern_line_to(mesh, cx + capRadius * 1.02 * std::cos(a0),
                                   cy + capRadius * 1.02 * std::sin(a0));
        cairo_mesh_pattern_line_to(mesh, cx + capRadius * 1.02 * std::cos(a1),
                                   cy + capRadius * 1.02 * std::sin(a1));
        const double b0 = sheen(a0), b1 = sheen(a1), bc = 0.48;
        cairo_mesh_pattern_set_corner_color_rgb(mesh, 0, bc, bc * 1.01, bc * 1.05);
        cairo_mesh_pattern_set_corner_color_rgb(mesh, 1, b0, b0 * 1.01, b0 * 1.05);
        cairo_mesh_pattern_set_corner_color_rgb(mesh, 2, b1, b1 * 1.01, b1 * 1.05);
        cairo_mesh_pattern_end_patch(mesh);
    }
    cairo_arc(cr, cx, cy, capRadius, 0, 2 * M_PI);
    cairo_set_source(cr, mesh);
    cairo_fill(cr);
    cairo_pattern_destroy(mesh);

    // Fine turning rings.
    cairo_set_line_width(cr, 0.35);
    // Rings are 0.9 apart starting at 12% of the radius. Their alpha is 0.07 where int(r * 10) is
    // a multiple of 3 and 0.03 otherwise, so the rings come out uneven.
    for (double r = capRadius * 0.12; r < capRadius; r += 0.9)
    {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColor(cr, rgb(0, 0, 0, (int(r * 10) % 3 == 0) ? 0.07 : 0.03));
        cairo_stroke(cr);
    }
    // Chamfer: bright at the top, dark at the bottom.
    cairo_set_line_width(cr, 1.2);
    // The ring is inset by 0.6 so that the 1.2-wide stroke stays inside the cap's edge.
    cairo_arc(cr, cx, cy, capRadius - 0.6, 0, 2 * M_PI);
    verticalGradient(cr, cy - capRadius, cy + capRadius, rgb(235, 238, 244, 0.9),
                     rgb(30, 31, 35, 0.9));
    cairo_stroke(cr);
}

// Ridges are painted on every frame instead of cached, because they turn with the pointer. They
// run from just outside the cap to just inside the skirt edge.
void paintRidges(cairo_t* cr, const FrameContext& frame, double pointer)
{
    const KnobArc arc = knobArc(frame.width, frame.height);
    const KnobRadii radii = knobRadii(arc);
    cairo_set_line_width(cr, 0.9 * arc.unit);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (int i = 0; i < kRidges; ++i)
    {
        const double a = radians(pointer) + 2 * M_PI * i / kRidges;
        // Ridges facing the light (upper left) catch it, the others fall into shade.
        const double light = 0.5 + 0.5 * std::cos(a - radians(225));
        const double inner = radii.cap + 0.8 * arc.unit, outer = radii.skirt - 0.6 * arc.unit;
        cairo_move_to(cr, arc.centerX + inner * std::cos(a), arc.centerY + inner * std::sin(a));
        cairo_line_to(cr, arc.centerX + outer * std::cos(a), arc.centerY + outer * std::sin(a));
        // The light factor peaks at 225 degrees, which is up and to the left in y-down space.
        // Ridge alpha therefore ranges from 0.05 in shade to 0.27 facing the light.
        setColor(cr, rgb(255, 255, 255, 0.05 + 0.22 * light));
        cairo_stroke(cr);
        const double b = a + M_PI / kRidges;
        cairo_move_to(cr, arc.centerX + inner * std::cos(b), arc.centerY + inner * std::sin(b));
        cairo_line_to(cr, arc.centerX + outer * std::cos(b), arc.centerY + outer * std::sin(b));
        setColor(cr, rgb(0, 0, 0, 0.35));
        cairo_stroke(cr);
    }
}

void paintPointer(cairo_t* cr, const FrameContext& frame, double pointer)
{
    const KnobArc arc = knobArc(frame.width, frame.height);
    const KnobRadii radii = knobRadii(arc);
    const double a = radians(pointer);
    const double ca = std::cos(a), sa = std::sin(a);
    const double u = arc.unit;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // Engraved line on the cap: a shadowed groove filled with white.
    cairo_set_line_width(cr, 2.6 * u);
    // The mark runs from 42% to 90% of the cap radius. A 2.6-unit translucent black stroke is laid
    // first, and the 1.7-unit white stroke over it leaves a 0.45-unit shadow on each side.
    cairo_move_to(cr, arc.centerX + radii.cap * 0.42 * ca, arc.centerY + radii.cap * 0.42 * sa);
    cairo_line_to(cr, arc.centerX + radii.cap * 0.90 * ca, arc.centerY + radii.cap * 0.90 * sa);
    setColor(cr, rgb(0, 0, 0, 0.45));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.7 * u);
    cairo_move_to(cr, arc.centerX + radii.cap * 0.42 * ca, arc.centerY + radii.cap * 0.42 * sa);
    cairo_line_to(cr, arc.centerX + radii.cap * 0.90 * ca, arc.centerY + radii.cap * 0.90 * sa);
    setColor(cr, rgb(246, 247, 250));
    cairo_stroke(cr);

    // The same mark carried onto the skirt.
    cairo_set_line_width(cr, 1.4 * u);
    cairo_move_to(cr, arc.centerX + (radii.cap + 1.2 * u) * ca,
                  arc.centerY + (radii.cap + 1.2 * u) * sa);
    cairo_line_to(cr, arc.centerX + (radii.skirt - 1.2 * u) * ca,
                  arc.centerY + (radii.skirt - 1.2 * u) * sa);
    setColor(cr, rgb(225, 228, 234));
    cairo_stroke(cr);
}

class KnobStrip
{
public:
    void operator()(cairo_t* cr, const FrameContext& frame)
    {
        if (!m_base)
            prepareLayers(frame);
        // Frame 0 gives 0 and frame 100 of 101 gives 1. A single-frame strip uses 0, which avoids
        // dividing by zero.
        const double value = frame.count > 1 ? double(frame.index) / (frame.count - 1) : 0.0;
        // knobAngle extrapolates, so value 0 points at about 126.5 degrees and value 1 at about
        // 413.5 degrees, roughly 11.5 degrees beyond the end ticks.
        const double pointer = knobAngle(value);
        cairo_set_source_surface(cr, m_base.get(), 0, 0);
        cairo_paint(cr);
        paintRidges(cr, frame, pointer);
        // The cap layer is pasted after the ridges and before the pointer, so the engraved mark
        // lies on top of the cap.
        cairo_set_source_surface(cr, m_cap.get(), 0, 0);
        cairo_paint(cr);
        paintPointer(cr, frame, pointer);
    }

private:
    using Surface = std::shared_ptr<cairo_surface_t>;

    static Surface paintLayer(const FrameContext& frame,
                              void (*paint)(cairo_t*, const FrameContext&))
    {
        cairo_surface_t* layer = newLayer(frame);
        cairo_t* cr = cairo_create(layer);
        paint(cr, frame);
        cairo_destroy(cr);
        // The deleter lets copies of the painter share one pair of layers, and the last copy frees
        // them.
        return Surface(layer, cairo_surface_destroy);
    }

    void prepareLayers(const FrameContext& frame)
    {
        m_base = paintLayer(frame, paintBase);
        m_cap = paintLayer(frame, paintCap);
    }

    Surface m_base, m_cap;
};

} // namespace

KnobArc knobArc(double width, double height)
{
    // The frame keeps a 12-unit margin on each side horizontally and an 8-unit margin at the top.
    // For width 100 and height 100, the centre is (50.5, 46) and the radius 38.
    const double u = height / 100.0;
    const double side = width - 24.0 * u;
    return {12.5 * u + side / 2, 8.0 * u + side / 2, side / 2, u};
}

double knobAngle(double value)
{
    // This is a linear map with 0.04 at 138 and 0.96 at 402 degrees. Values outside that range
    // fall past the ticks.
    return (value - 0.04) * 264.0 / 0.92 + 138.0;
}

KnobLamps knobLamps(double height)
{
    const double u = height / 100.0;
    // The lamps depend only on the height. At height 100, they sit at x 31.5 and 83, y 90.5, with
    // radius 3.5.
    return {31.5 * u, 83.0 * u, 90.5 * u, 3.5 * u};
}

PainterFactory knobStripPainter()
{
    // Each call of the factory makes a KnobStrip with no layers yet, which it fills on the first
    // frame it paints.
    return [] { return FramePainter(KnobStrip()); };
}

} // namespace pictures
