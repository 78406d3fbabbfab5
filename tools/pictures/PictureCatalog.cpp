/*
 * Builds the list of pictures to render by joining each resource entry the editor declares with a
 * drawing looked up by key in a fixed table. The table supplies the frame count and a painter
 * factory. pictureCatalog walks the plain resources first, then the colour resources, which are
 * marked per hue. addEntries copies the key, file name and size into each PictureSpec. A resource
 * key with no table entry aborts the whole build with a logic_error, while table entries that no
 * resource names are simply never used.
 */
#include "tools/pictures/PictureCatalog.h"

#include "editor/DelayResource.h"
#include "tools/pictures/ControlPainters.h"
#include "tools/pictures/KnobPainter.h"
#include "tools/pictures/PanelPainters.h"

#include <map>
#include <stdexcept>

namespace pictures {

namespace {

// frames must match the states the painter tells apart; for example, the logos treat index 1 as
// hover and so are given two frames.
struct Drawing
{
    int frames;
    PainterFactory make;
};

// Wraps a stateless painter into a factory.
PainterFactory once(FramePainter painter)
{
    // The factory returns a copy of the same painter every time, which suits painters that keep no
    // state between frames. The knob strips register knobStripPainter() directly as their factory
    // instead.
    return [painter] { return painter; };
}

// Row lists of the selector strips. The modulation switches sit 2 units left of their
// backdrop; the output-mode switch 11 units below its backdrop's top.
RowList outputModeRows(double y)
{
    // The same row layout serves both the switch itself, placed at (0, 0), and its backdrop
    // picture, shifted by the offsets described above.
    return {{"NORMAL", "MID / SIDE", "PING-PONG"}, 0, y, 280, 40};
}
RowList mixPositionRows(double x, double y)
{
    return {{"PRE MIX", "POST MIX"}, x, y, 180, 40};
}
RowList effectRows(double x, double y)
{
    // 250.0 / 6 is computed in floating point (about 41.67); the integer division 250 / 6 would
    // give 41.
    return {{"LPF", "NOTCH", "HPF", "PHASER", "CHORUS", "VOLUME"}, x, y, 180, 250.0 / 6};
}

std::vector<RowList> modulationLists()
{
    // The backdrop shows both lists at x = -2: the pre/post rows at y = 11 and the effect rows
    // from y = 114.
    return {mixPositionRows(-2, 11), effectRows(-2, 114)};
}

const std::map<std::string, Drawing>& drawings()
{
    // The function-local static is built once, on the first call, and C++11 makes that
    // initialisation thread-safe. Keys must match resource keys exactly. Several keys reuse one
    // kind of painter, such as the three knob sizes and the two dividers.
    static const std::map<std::string, Drawing> table{
        {"TITLEDELAY", {1, once(sectionTitle("DELAY"))}},
        {"TITLEFEEDBACK", {1, once(sectionTitle("FEEDBACK"))}},
        {"TITLEMODULATION", {1, once(sectionTitle("MODULATION"))}},
        {"TITLEEFFECTS", {1, once(sectionTitle("EFFECTS"))}},
        {"TITLEMIX", {1, once(sectionTitle("MIX"))}},
        {"KNOB_145", {101, knobStripPainter()}},
        {"KNOB_114", {101, knobStripPainter()}},
        {"KNOB_110", {101, knobStripPainter()}},
        {"METALBKGD", {1, once(metalBackground())}},
        {"LOGOTHORNQUILLER", {2, once(makerLogo())}},
        {"LOGOPRODUCT", {2, once(productLogo())}},
        {"LINK_DIVIDER", {1, once(verticalDivider())}},
        {"SLIDER1", {1, once(sliderTrack())}},
        {"DELAY_KNOB_BKGD", {1, once(knobPlate())}},
        {"FILTER_BKGD", {1, once(filterPlate())}},
        {"LFO_BACKGROUND", {1, once(lfoScreen(false))}},
        {"GREYOUT", {1, once(greyOut())}},
        {"GREY_TEXTURE_TILE", {1, once(textureTile(true))}},
        {"DISABLED_LFO_BKGD", {1, once(lfoScreen(true))}},
        {"DISABLED_BUTTONMODLIST",
         {1, once(rowBackdrop(modulationLists(), 180, 376, nullptr, Look::Disabled))}},
        {"DISABLED_BUTTON_LFO", {1, once(waveBackdrop(Look::Disabled))}},
        {"DISABLED_BUTTONSYNC", {1, once(syncButton(Look::Disabled))}},
        {"DISABLED_SLIDERDOT", {1, once(sliderHandle(Look::Disabled))}},
        {"DIALOG_GENERIC_BKGD", {1, once(dialogBackground(DialogKind::Message))}},
        {"DIALOG_OPTIONS_BKGD", {1, once(dialogBackground(DialogKind::Options))}},
        {"DIALOG_PRESETS_BKGD", {1, once(dialogBackground(DialogKind::Presets))}},
        {"DIALOG_SAVE_PRESET_BKGD", {1, once(dialogBackground(DialogKind::SavePreset))}},
        {"DIALOG_BUTTON_OK", {2, once(dialogButton("OK"))}},
        {"DIALOG_BUTTON_CANCEL", {2, once(dialogButton("CANCEL"))}},
        {"DIALOG_BUTTON_CLOSE", {2, once(dialogButton("CLOSE"))}},
        {"DIALOG_BUTTON_SAVE", {2, once(dialogButton("SAVE"))}},
        {"DIALOG_PRESETS_DIVIDER", {1, once(verticalDivider())}},
        {"BUTTON_OPTION_SELECT_LEFT", {2, once(optionArrow(true))}},
        {"BUTTON_OPTION_SELECT_MIDDLE", {1, once(optionValueBox())}},
        {"BUTTON_OPTION_SELECT_RIGHT", {2, once(optionArrow(false))}},
        {"BUTTON_SWATCH_WHOLE", {2, once(colorSwatch(false))}},
        {"BUTTON_SWATCH_HALF", {2, once(colorSwatch(true))}},

        {"TEXTURE_TILE", {1, once(textureTile(false))}},
        {"OUTPUTDISPLAYCOLOR", {1, once(displayUnderglow())}},
        {"BUTTONPOWER", {2, once(powerButton(1.0))}},
        {"BUTTONMODPOWER", {2, once(powerButton(0.6))}},
        {"BUTTONAB", {2, once(abButton())}},
        {"BUTTONSYNC", {2, once(syncButton(Look::Normal))}},
        {"BUTTONSYNC1", {2, once(delaySyncButton())}},
        {"BUTTONLINK", {2, once(linkButton())}},
        {"BUTTON_LFO", {4, once(waveSwitch())}},
        {"BUTTON_LFO_OFF", {1, once(waveBackdrop(Look::Normal))}},
        {"BUTTONSAVE", {2, once(saveButton())}},
        {"BUTTONMODLIST1", {2, once(rowSwitch(mixPositionRows(0, 0)))}},
        {"BUTTONMODLIST2", {6, once(rowSwitch(effectRows(0, 0)))}},
        {"BUTTONMODLIST_OFF",
         {1, once(rowBackdrop(modulationLists(), 180, 376, nullptr, Look::Normal))}},
        {"SLIDERDOT", {1, once(sliderHandle(Look::Normal))}},
        {"DELAYLIST1", {3, once(rowSwitch(outputModeRows(0)))}},
        {"DELAYLIST1_OFF",
         {1, once(rowBackdrop({outputModeRows(11)}, 280, 150, "OUTPUT MODE", Look::Normal))}},
        {"OPTIONS", {2, once(panelCommandButton("OPTIONS"))}},
        {"PRESETS", {2, once(panelCommandButton("PRESETS"))}},
        {"RESIZE", {2, once(panelCommandButton("RESIZE"))}},
    };
    return table;
}

// The grey-out is stretched over the whole panel by its user; a uniform picture of any
// size stretches without artefacts.
constexpr double kUnsizedSide = 16;

void addEntries(std::vector<PictureSpec>& catalog, const VSTGUI::DelayResources::Entry* first,
                std::size_t count, bool perHue)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& entry = first[i];
        // Each call to drawings() returns the same static table, so comparing against its end() is
        // valid.
        const auto found = drawings().find(entry.key);
        if (found == drawings().end())
            throw std::logic_error(std::string("no drawing for picture key ") + entry.key);
        PictureSpec spec;
        spec.key = entry.key;
        spec.fileName = entry.fileName;
        spec.perHue = perHue;
        // A zero or negative dimension falls back to 16. Example: an entry of 0 x 40 renders as 16
        // x 40.
        spec.width = entry.width > 0 ? entry.width : kUnsizedSide;
        spec.height = entry.height > 0 ? entry.height : kUnsizedSide;
        // The frame count comes from the drawing table, not from the resource entry.
        spec.frames = found->second.frames;
        spec.makePainter = found->second.make;
        catalog.push_back(std::move(spec));
    }
}

} // namespace

Color neutralAccent()
{
    return rgb(190, 196, 206);
}

std::vector<PictureSpec> pictureCatalog()
{
    using namespace VSTGUI::DelayResources;
    std::vector<PictureSpec> catalog;
    // Plain entries come first, then coloured ones with perHue set. A key present in both lists
    // produces two specs.
    addEntries(catalog, kPlainResources.data(), kPlainResources.size(), false);
    addEntries(catalog, kColorResources.data(), kColorResources.size(), true);
    return catalog;
}

} // namespace pictures
