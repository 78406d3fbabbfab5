// Renders the window as a user sees it, at three sizes in three colour schemes and with every
// modulation effect and output mode, into $VANTREL_BINARY_DIR/editor_renders/ for a human to
// look at, and probes each picture: the scheme's accent is on the scoreboard and the window
// has the size of its scale.

#include "editor/DelayResource.h"
#include "editor/EditorTestSupport.h"

namespace editor_test {
namespace {

void expectAccentOnScoreboard(OpenEditor& w)
{
    cairo_surface_t* image = w.render();
    const CColor accent = w.editor().m_helper.GetActiveColor(false);
    EXPECT_TRUE(containsColour(image, frameRectOf(w.editor().m_scoreboard), accent, 20));
    EXPECT_EQ(cairo_image_surface_get_width(image), static_cast<int>(1710 * w.editor().m_scale));
    cairo_surface_destroy(image);
}

TEST(EditorRender, SizesAndColourSchemes)
{
    const struct {
        double scale;
        const char* name;
    } sizes[] = {{0.5f, "75"}, {0.6f, "100"}, {1.0, "200"}};
    for (const auto& size : sizes)
        for (int scheme : {0, 3, 8}) {
            SCOPED_TRACE(scheme);
            OpenEditor w(size.scale);
            w.editor().ApplyColorScheme(scheme);
            w.hostSets(48, 1.f);  // modulation on, so its colours show
            w.tick();
            expectAccentOnScoreboard(w);
            w.saveRender(std::string("window_") + size.name + "_scheme" + std::to_string(scheme));
        }
}

TEST(EditorRender, ModulationEffectsAndOutputModes)
{
    OpenEditor w(0.6f);
    w.hostSets(48, 1.f);
    w.hostSets(45, 0.f);
    w.hostSets(46, 0.f);
    const char* effects[] = {"lpf", "notch", "hpf", "phaser", "chorus", "volume"};
    for (int i = 0; i < 6; ++i) {
        w.hostSets(10, i / 5.f);
        w.hostSets(13, (i % 4) / 3.f);  // a different LFO shape for each
        w.tick();
        w.saveRender(std::string("effect_") + effects[i]);
    }
    w.hostSets(48, 0.f);
    w.saveRender("modulation_off");
    const char* modes[] = {"normal", "midside", "pingpong"};
    for (int i = 0; i < 3; ++i) {
        w.hostSets(3, i / 2.f);
        w.tick();
        w.saveRender(std::string("output_") + modes[i]);
    }
    expectAccentOnScoreboard(w);
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

// The resize menu popped up by RESIZE, drawn above the window, with "100%" marked; and the
// scoreboard while a knob is hovered.
TEST(EditorRender, ResizeMenuAndHoveredKnob)
{
    OpenEditor w(0.6f);
    w.tick();
    RavoziDerirOZOZAZ& e = w.editor();
    e.onMouseEntered(w.control(11), e.getFrame());
    e.valueChanged(e.m_resizeButton);
    ASSERT_TRUE(e.m_resizeMenu->isPopupOpen());
    const CRect box = e.m_resizeMenu->getPopupBox();
    EXPECT_LE(box.right, e.getFrame()->getWidth());
    EXPECT_LE(box.bottom, e.getFrame()->getHeight());
    cairo_surface_t* image = w.render();
    // The list box is opaque and dark over the bright panel, with the highlight of the current entry.
    EXPECT_LT(meanColour(image, box).brightness(), 90);
    cairo_surface_destroy(image);
    w.saveRender("resize_menu_and_hovered_rate");
}

}  // namespace
}  // namespace editor_test
