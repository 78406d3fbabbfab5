/*
 * Defines the picture tables and the accent colours that the header declares, and maps a hue to
 * the folder of its colour-dependent pictures. Each table entry pairs a lookup key with a file
 * under the bundle's resource folder and its size at scale 1. The colour table is indexed by
 * colour scheme, and the folder lookup by hue.
 */
#include "editor/DelayResource.h"

namespace VSTGUI::DelayResources {

// The initializer must list exactly kPlainCount entries. A surplus entry fails to compile. A
// missing one would leave a zero-filled entry at the end, with null key and file name, that
// lookups would still walk over.
const std::array<Entry, kPlainCount> kPlainResources{{
    {"TITLEDELAY", "titleDelay.png", 200, 40},
    {"TITLEFEEDBACK", "titleFeedback.png", 200, 40},
    {"TITLEMODULATION", "titleModulation.png", 200, 40},
    {"TITLEEFFECTS", "titleEffects.png", 200, 40},
    {"TITLEMIX", "titleMix.png", 200, 40},
    {"KNOB_145", "knob_180a.png", 180, 159},
    {"KNOB_114", "knob_130.png", 130, 115},
    {"KNOB_110", "knob_110.png", 110, 97},
    {"METALBKGD", "metalBkgd.png", 1710, 840},
    {"LOGOTHORNQUILLER", "logoThornquiller.png", 400, 110},
    {"LOGOPRODUCT", "logoProduct.png", 500, 110},
    {"LINK_DIVIDER", "feedbackCenterDivide.png", 22, 186},
    {"SLIDER1", "slider1.png", 192, 39},
    {"DELAY_KNOB_BKGD", "delayKnobBkgd.png", 276, 214},
    {"FILTER_BKGD", "loCutKnobBkgd.png", 323, 188},
    {"LFO_BACKGROUND", "frequencyBkgd.png", 300, 140},
    {"GREYOUT", "greyout.png", 0, 0},
    {"GREY_TEXTURE_TILE", "grey/texture_gray1.png", 96, 96},
    {"DISABLED_LFO_BKGD", "disabled/frequencyBkgd_disabled.png", 300, 140},
    {"DISABLED_BUTTONMODLIST", "disabled/buttonModulationList2_disabled.png", 180, 480},
    {"DISABLED_BUTTON_LFO", "disabled/buttonFrequency_disabled.png", 300, 60},
    {"DISABLED_BUTTONSYNC", "disabled/buttonSync_disabled.png", 60, 60},
    {"DISABLED_SLIDERDOT", "disabled/sliderDot.png", 37, 39},
    {"DIALOG_GENERIC_BKGD", "dialogs/genericDialogBkgd.png", 770, 429},
    {"DIALOG_OPTIONS_BKGD", "dialogs/optionsDialogBkgdShort.png", 719, 549},
    {"DIALOG_PRESETS_BKGD", "dialogs/optionsDialogBkgd.png", 1510, 549},
    {"DIALOG_SAVE_PRESET_BKGD", "dialogs/saveDialogBkgd.png", 690, 429},
    {"DIALOG_BUTTON_OK", "dialogs/buttonOk.png", 160, 50},
    {"DIALOG_BUTTON_CANCEL", "dialogs/buttonCancel.png", 160, 50},
    {"DIALOG_BUTTON_CLOSE", "dialogs/buttonClose.png", 160, 50},
    {"DIALOG_BUTTON_SAVE", "dialogs/buttonSave1.png", 160, 50},
    {"DIALOG_PRESETS_DIVIDER", "dialogs/presetsDivider.png", 14, 467},
    {"BUTTON_OPTION_SELECT_LEFT", "dialogs/buttonOptionSelectLeft.png", 51, 42},
    {"BUTTON_OPTION_SELECT_MIDDLE", "dialogs/buttonOptionSelectMiddle.png", 174, 42},
    {"BUTTON_OPTION_SELECT_RIGHT", "dialogs/buttonOptionSelectRight.png", 51, 42},
    {"BUTTON_SWATCH_WHOLE", "dialogs/buttonColorSwatchWhole.png", 38, 45},
    {"BUTTON_SWATCH_HALF", "dialogs/buttonColorSwatchHalf.png", 38, 45},
}};

// Holds kColorCount entries. Each file name is the same in every hue folder, so one entry stands
// for six files, one per hue.
const std::array<Entry, kColorCount> kColorResources{{
    {"TEXTURE_TILE", "textureTile.png", 96, 96},
    {"OUTPUTDISPLAYCOLOR", "outputDisplayColor.png", 653, 56},
    {"BUTTONPOWER", "buttonPower.png", 110, 110},
    {"BUTTONMODPOWER", "buttonModulationPower.png", 60, 60},
    {"BUTTONAB", "buttonAB.png", 130, 30},
    {"BUTTONSYNC", "buttonSync.png", 60, 60},
    {"BUTTONSYNC1", "buttonSync1.png", 120, 110},
    {"BUTTONLINK", "buttonLink.png", 90, 50},
    {"BUTTON_LFO", "buttonFrequency.png", 280, 50},
    {"BUTTON_LFO_OFF", "buttonFrequency_off.png", 300, 60},
    {"BUTTONSAVE", "buttonSave.png", 50, 50},
    {"BUTTONMODLIST1", "buttonModulationList1.png", 180, 80},
    {"BUTTONMODLIST2", "buttonModulationList2.png", 180, 250},
    {"BUTTONMODLIST_OFF", "buttonModulationList2_off.png", 180, 480},
    {"SLIDERDOT", "sliderDot.png", 37, 39},
    {"DELAYLIST1", "buttonDelayList1.png", 280, 120},
    {"DELAYLIST1_OFF", "buttonDelayList1_off.png", 280, 150},
    {"OPTIONS", "buttonOptions.png", 160, 60},
    {"PRESETS", "buttonPresets1.png", 160, 60},
    {"RESIZE", "buttonResize.png", 160, 60},
}};

// Indexed by colour scheme, 0 to 11. Entries i and i + 6 share the hue scheme % COLOR_HUE_COUNT.
// For example, scheme 7 selects hue 1 (purple) and its alternate shade {144, 45, 255}.
const std::array<Rgb, COLOR_SCHEME_COUNT> kAccentColors{{
    {13, 164, 245},
    {140, 101, 255},
    {4, 238, 6},
    {255, 112, 0},
    {255, 0, 0},
    {255, 0, 234},
    {4, 122, 238},
    {144, 45, 255},
    {4, 238, 6},
    {255, 112, 0},
    {255, 0, 0},
    {255, 0, 234},
}};

const char* hueFolder(int hue)
{
    // The order must follow the DelayHue enum, because the hue indexes this array directly. The
    // strings are static literals, so the returned pointer stays valid for the whole run.
    static const char* const folders[COLOR_HUE_COUNT] = {"blue/", "purple/", "green/",
                                                         "orange/", "red/", "magenta/"};
    // Any hue outside 0 to 5, such as -1 or 6, yields "blue/". A caller holding a colour scheme
    // must reduce it modulo COLOR_HUE_COUNT first; hueFolder(7) gives "blue/", not "purple/".
    if (hue < 0 || hue >= COLOR_HUE_COUNT)
        return folders[COLOR_BLUE];
    return folders[hue];
}

} // namespace VSTGUI::DelayResources
