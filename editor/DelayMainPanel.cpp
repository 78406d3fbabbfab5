/*
 * Builds the main area of the delay editor: pictures, text labels, sliders, buttons, knobs,
 * switches, an LFO wave view and a grey-out layer, each placed at design coordinates multiplied by
 * the scale, with every control stored in the caller's controlMap under its control ID. The
 * constructor runs the add steps in a fixed order, and because children are added in sequence,
 * later ones draw over earlier ones. The Update and Reload methods run afterwards as parameters
 * change, switching visibility, alpha, positions and pictures of the members filled in during
 * construction. Any member whose picture failed to load stays null, and every later step skips it.
 * The methods that load pictures again hold a TQGUIHelper::ScopedProviders built from the colour
 * and font providers captured at construction.
 */
#include "editor/DelayMainPanel.h"

#include <cmath>
#include <initializer_list>

#include "editor/DelayHelper.h"
#include "sdk/vstgui/Font.h"
#include "widgets/TQGUIHelper.h"

namespace VSTGUI {

namespace {

// Frame count of every knob strip. It is used both when the knobs are built and when reskinKnobs
// loads a new strip, so the pictures under KNOB_114, KNOB_110 and KNOB_145 must all stack this
// many frames.
constexpr int kKnobFrames = 101;

// Falls back to a fixed colour when no colour provider is installed in TQGUIHelper, so the panel
// can still be built without one.
CColor accentColor()
{
    return TQGUIHelper::m_colors ? TQGUIHelper::m_colors->GetActiveColor(false) : CColor(13, 164, 245, 255);
}

// Same fallback rule as accentColor, for the caption text of the L/R labels.
CColor captionColor()
{
    return TQGUIHelper::m_colors ? TQGUIHelper::m_colors->GetControllerTextColor() : CColor(180, 180, 180, 255);
}

// Null-tolerant, because any member may have stayed null after a failed picture load.
void show(CView* view, bool visible)
{
    if (view)
        view->setVisible(visible);
}

void setAlpha(CView* view, float alpha)
{
    if (view)
        view->setAlphaValue(alpha);
}

}  // namespace

// One knob of the panel: where it sits, what it drives and its texts.
struct DelayMainPanel::KnobSpec {
    // Pointer to the panel member that receives the created knob. It is null for knobs that later
    // code never touches; those are only registered in controlMap.
    TQGUIKnobContainer* DelayMainPanel::*field;
    double x, y;
    int controlID;
    const char* tooltip;
    const char* name;
    const char* units;
    const char* caption;  // null: no caption
    // Copied as is into the knob's m_arcMode; the tables use 0, 1 and 2.
    int arcMode;
    // True only for the two feedback knobs, which get setRange(240); every other knob keeps its
    // default range.
    bool feedbackRange;
    // The knob starts invisible. Only the synced delay knobs and the intensity knob set this, and
    // each shares its spot with another knob.
    bool hidden;
};

namespace {
using Panel = DelayMainPanel;
}  // namespace

// The providers are captured here, so the later updates reinstall these same ones through
// ScopedProviders.
DelayMainPanel::DelayMainPanel(const CRect& size, IControlListener* listener, float scale,
                               std::map<int, CControl*>& controlMap)
    : CViewContainer(size), m_scale(scale), m_colors(TQGUIHelper::m_colors), m_fonts(TQGUIHelper::m_fonts)
{
    setTransparency(true);
    // The order of the steps is the stacking order. Backdrops go first, the filter background goes
    // under the sliders and knobs at 1222/1113, and the grey-out layer goes last so it covers
    // everything when shown.
    addTitlesAndBackdrops();
    addLabels();
    m_filterBackground = addPicture("FILTER_BKGD", 297, 390);
    addSliders(listener, controlMap);
    addButtons(listener, controlMap);
    addKnobs(listener, controlMap);
    addModulationArea(listener, controlMap);
    addOutputMode(listener, controlMap);
    addGreyOut();
}

DelayMainPanel::~DelayMainPanel() = default;

// Example at scale 1.25: scaled(1222, 305) gives (1527.5, 381.25), which is then the slider's
// top-left pixel.
CPoint DelayMainPanel::scaled(double x, double y) const
{
    // Single-precision products, as every position of the window.
    return CPoint(static_cast<double>(static_cast<float>(x) * m_scale),
                  static_cast<double>(static_cast<float>(y) * m_scale));
}

// The size comes from the picture itself, loaded as a single frame at the panel's scale. On a
// failed load nothing is added and the caller gets null.
CView* DelayMainPanel::addPicture(const char* key, double x, double y)
{
    CPoint frame;
    CBitmap* bitmap = DelayHelper::LoadResBitmap(key, m_scale, 1, frame);
    if (!bitmap)
        return nullptr;
    const CPoint origin = scaled(x, y);
    auto* view = new CView(CRect(origin.x, origin.y, origin.x + frame.x, origin.y + frame.y));
    view->setBackground(bitmap);
    addView(view);
    // The view holds its own reference to the bitmap, so the reference from the load is released
    // here.
    bitmap->forget();
    return view;
}

void DelayMainPanel::addTitlesAndBackdrops()
{
    addPicture("TITLEDELAY", 60, 40);
    addPicture("TITLEFEEDBACK", 363, 40);
    addPicture("TITLEEFFECTS", 665, 40);
    addPicture("TITLEMODULATION", 1210, 40);
    // The mix title sits at y 5 rather than 40 like the other four titles.
    addPicture("TITLEMIX", 1514, 5);

    CPoint frame;
    // One backdrop bitmap is loaded and shared by the delay and feedback sections (x 19 and 320);
    // the two views never need their pictures separately.
    if (CBitmap* backdrop = DelayHelper::LoadResBitmap("DELAY_KNOB_BKGD", m_scale, 1, frame)) {
        for (double x : {19.0, 320.0}) {
            const CPoint origin = scaled(x, 107);
            auto* view = new CView(CRect(origin.x, origin.y, origin.x + frame.x, origin.y + frame.y));
            view->setBackground(backdrop);
            addView(view);
        }
        backdrop->forget();
    }
    if (CBitmap* divider = DelayHelper::LoadResBitmap("LINK_DIVIDER", m_scale, 1, frame)) {
        // Both dividers are kept, because the link updates hide them when their section is linked.
        CView** fields[] = {&m_delayLinkDivider, &m_feedbackLinkDivider};
        const double xs[] = {148, 448};
        for (int i = 0; i < 2; ++i) {
            const CPoint origin = scaled(xs[i], 107);
            auto* view = new CView(CRect(origin.x, origin.y, origin.x + frame.x, origin.y + frame.y));
            view->setBackground(divider);
            addView(view);
            *fields[i] = view;
        }
        divider->forget();
    }
}

void DelayMainPanel::addLabels()
{
    // A single font object serves all four labels; the reference from its creation is released
    // after the loop.
    auto* font = new CFontDesc("Arial", 30 * m_scale, 0);
    const struct {
        CTextLabel* DelayMainPanel::*field;
        double x;
        const char* text;
    } labels[] = {
        {&Panel::m_delayLeftLabel, 30, "L"},
        {&Panel::m_delayRightLabel, 260, "R"},
        {&Panel::m_feedbackLeftLabel, 331, "L"},
        {&Panel::m_feedbackRightLabel, 561, "R"},
    };
    for (const auto& spec : labels) {
        const CPoint origin = scaled(spec.x, 280);
        // Each label is a square of 40 design pixels placed at y 280 under its knob pair.
        const double side = 40 * m_scale;
        auto* label = new CTextLabel(CRect(origin.x, origin.y, origin.x + side, origin.y + side), nullptr, nullptr, 0);
        label->setFontColor(captionColor());
        label->setText(spec.text);
        label->setFont(font);
        label->setStyle(label->getStyle() | 1);
        label->setHoriAlign(kLeftText);
        label->setTransparency(true);
        addView(label);
        // The field pointer stores the label in its panel member, where the link updates show or
        // hide it.
        this->*spec.field = label;
    }
    font->forget();
}

void DelayMainPanel::addSliders(IControlListener* listener, std::map<int, CControl*>& controlMap)
{
    CPoint handleSize;
    CPoint trackSize;
    CBitmap* handle = DelayHelper::LoadResBitmap("SLIDERDOT", m_scale, 1, handleSize);
    CBitmap* track = DelayHelper::LoadResBitmap("SLIDER1", m_scale, 1, trackSize);
    // Both the handle and the track are needed. If either fails to load, no slider is created and
    // all three slider members stay null, which every later method tolerates.
    if (handle && track) {
        const struct {
            TQGUISliderContainer* DelayMainPanel::*field;
            double x, y;
            int controlID;
            const char* tooltip;
            const char* name;
            const char* units;
            const char* caption;
        } sliders[] = {
            {&Panel::m_resonanceSlider, 1222, 305, 17, "Sets the resonance for the filter.", "Filter Resonance", " ",
             "Resonance"},
            {&Panel::m_notchSlider, 1222, 305, 36, "Sets the bandwidth of the notch filter.", "Notch Bandwidth", " Hz",
             "Bandwidth"},
            {&Panel::m_widthSlider, 65, 350, 23, "Sets the width of the Mid-Side delayed signal.", "Mid-Side Width",
             " %", "Width"},
        };
        for (const auto& spec : sliders) {
            const CPoint origin = scaled(spec.x, spec.y);
            auto* slider = new TQGUISliderContainer(
                CRect(origin.x, origin.y, origin.x + trackSize.x, origin.y + trackSize.y), m_scale, listener,
                spec.controlID, CPoint(0, 0), static_cast<int32_t>(trackSize.x), handle, track);
            slider->SetTooltip(spec.tooltip);
            slider->m_slider->m_units = spec.units;
            slider->AddTextLabel(spec.caption);
            slider->m_slider->m_displayName = spec.name;
            addView(slider);
            this->*spec.field = slider;
            controlMap[spec.controlID] = slider->m_slider;
        }
        // The fill colour is set after all three exist; ReloadColorItems repeats this when the hue
        // changes.
        for (TQGUISliderContainer* slider : {m_resonanceSlider, m_notchSlider, m_widthSlider})
            slider->m_slider->m_fillColor = accentColor();
    }
    if (handle)
        handle->forget();
    if (track)
        track->forget();
}

void DelayMainPanel::addButtons(IControlListener* listener, std::map<int, CControl*>& controlMap)
{
    // Creates an on/off button sized to one frame of its two-frame picture, adds it and registers
    // it under its ID. Pictures shared by two buttons are loaded once and released after both are
    // made.
    auto addOnOff = [&](CBitmap* bitmap, const CPoint& frame, double x, double y, int controlID,
                        const char* tooltip) {
        const CPoint origin = scaled(x, y);
        auto* button =
            new TQGUIOnOffButton(CRect(origin.x, origin.y, origin.x + frame.x, origin.y + frame.y), listener,
                                 controlID, bitmap);
        button->SetTooltip(tooltip);
        addView(button);
        controlMap[controlID] = button;
        return button;
    };
    CPoint frame;
    if (CBitmap* sync = DelayHelper::LoadResBitmap("BUTTONSYNC1", m_scale, 2, frame)) {
        m_syncLeftButton = addOnOff(sync, frame, 22, 110, 21, "Sync the left delay to your DAW's tempo.");
        m_syncRightButton = addOnOff(sync, frame, 165, 110, 31, "Sync the right delay to your DAW's tempo.");
        sync->forget();
    }
    if (CBitmap* lfoSync = DelayHelper::LoadResBitmap("BUTTONSYNC", m_scale, 2, frame)) {
        m_lfoSyncButton = addOnOff(lfoSync, frame, 1451, 106, 34, "Sync the LFO rate to your DAW's tempo.");
        lfoSync->forget();
    }
    // Added after the LFO sync button at the same spot, so it draws over it;
    // UpdateModulationStatus shows one or the other.
    m_lfoSyncDisabled = addPicture("DISABLED_BUTTONSYNC", 1451, 106);
    if (CBitmap* link = DelayHelper::LoadResBitmap("BUTTONLINK", m_scale, 2, frame)) {
        m_delayLinkButton = addOnOff(link, frame, 113, 296, 45, "Link / unlink the left and right delay values.");
        m_feedbackLinkButton =
            addOnOff(link, frame, 414, 296, 46, "Link / unlink the left and right feedback values.");
        link->forget();
    }
}

void DelayMainPanel::addKnobs(IControlListener* listener, std::map<int, CControl*>& controlMap)
{
    // Pairs at the same spot (left delay 0/22, right delay 30/32, cutoff/intensity, LFO rate
    // 11/24) hold one knob each for the two modes; the Update methods decide which of each pair is
    // visible.
    static const KnobSpec large[] = {
        {&Panel::m_delayLeftKnob, 24, 160, 0, "Controls the left channel delay time.", "Left Delay", " ms", nullptr,
         0, false, false},
        {&Panel::m_delayLeftSyncedKnob, 24, 160, 22, "Controls the left channel delay time.", "Left Delay", " ",
         nullptr, 0, false, true},
        {&Panel::m_delayRightKnob, 166, 160, 30, "Controls the right channel delay time.", "Right Delay", " ms",
         nullptr, 0, false, false},
        {&Panel::m_delayRightSyncedKnob, 166, 160, 32, "Controls the right channel delay time.", "Right Delay", " ",
         nullptr, 0, false, true},
        {&Panel::m_feedbackLeftKnob, 324, 160, 1,
         "Controls how much signal is sent back into the left channel feedback loop.", "Left Feedback", " %",
         nullptr, 0, true, false},
        {&Panel::m_feedbackRightKnob, 466, 160, 7,
         "Controls how much signal is sent back into the right channel feedback loop.", "Right Feedback", " %",
         nullptr, 0, true, false},
        {nullptr, 626, 111, 9, "Adds reverb diffusion on the wet signal.", "Diffusion", " %", "Diffusion", 0, false,
         false},
        {nullptr, 770, 111, 19, "Adds saturation / distortion to the wet signal.", "Overdrive", " %", "Overdrive", 0,
         false, false},
        {nullptr, 697, 279, 18,
         "Controls the amount of volume reduction on the delayed signal when there is an input signal present.",
         "Ducking", " %", "Ducking", 0, false, false},
        {nullptr, 626, 429, 8, "Reverses the delayed signal.", "Reverse", " %", "Reverse", 0, false, false},
        {nullptr, 770, 429, 29,
         "Adds gating to the delayed signal where the value is the number of gate cycles per delay amount.",
         "Gate Cycles", "", "Gate", 0, false, false},
        {&Panel::m_cutoffKnob, 1113, 153, 14, "Adjusts the frequency cutoff of the filter.", "Frequency Cutoff",
         " Hz", "Cutoff", 0, false, false},
        {&Panel::m_intensityKnob, 1113, 153, 15, "Adjusts the intensity (feedback) of the phaser.", "Intensity",
         " %", "Intensity", 0, false, true},
        {&Panel::m_lfoDepthKnob, 1248, 153, 12, "Adjusts the depth of the modulation amount.", "LFO Depth", " %",
         "Depth", 0, false, false},
        {&Panel::m_lfoRateKnob, 1383, 153, 11, "Adjusts the rate of the modulation.", "LFO Rate", " Hz", "Rate", 0,
         false, false},
        {&Panel::m_lfoRateSyncedKnob, 1383, 153, 24, "Adjusts the rate of the modulation.", "LFO Rate", " ", "Rate",
         0, false, false},
        {nullptr, 322, 429, 5,
         "Controls the frequency cutoff of the High Pass Filter that affects the feedback signal.", "Low Cut", " Hz",
         "Low Cut", 0, false, false},
        {nullptr, 462, 429, 4,
         "Controls the frequency cutoff of the Low Pass Filter that affects the feedback signal.", "High Cut", " Hz",
         "High Cut", 1, false, false},
    };
    static const KnobSpec small[] = {
        {nullptr, 1562, 50, 2, "Controls the dry / wet mix amount.", "Dry / Wet", " %", "Dry / Wet", 0, false, false},
        {nullptr, 1562, 183, 39, "Controls the output signal gain or attenuation amount.", "Output", " dB", "Output",
         2, false, false},
        {nullptr, 1562, 316, 37, "Controls the input signal gain or attenuation amount.", "Input", " dB", "Input", 2,
         false, false},
        {nullptr, 1562, 449, 38,
         "Bypasses the plugin's processing when both the dry and wet signals have dropped below this threshold.",
         "Bypass Threshold", " dB", "Sleep", 0, false, false},
    };
    // Generic over both tables. If a strip fails to load, that whole group is skipped and its knob
    // members stay null.
    auto addGroup = [&](const char* key, const auto& specs) {
        CPoint frame;
        CBitmap* strip = DelayHelper::LoadResBitmap(key, m_scale, kKnobFrames, frame);
        if (!strip)
            return;
        for (const KnobSpec& spec : specs) {
            const CPoint origin = scaled(spec.x, spec.y);
            // The container is as large as one frame, and the height of one frame is passed on so
            // the knob can pick its frame out of the strip.
            auto* knob = new TQGUIKnobContainer(CRect(origin.x, origin.y, origin.x + frame.x, origin.y + frame.y),
                                                m_scale, listener, spec.controlID, kKnobFrames, frame.y, strip);
            knob->SetTooltip(spec.tooltip);
            knob->m_knob->m_displayName = spec.name;
            knob->m_knob->m_units = spec.units;
            if (spec.feedbackRange)
                knob->m_knob->setRange(240);
            if (spec.caption)
                knob->AddTextLabel(spec.caption, true, 0);
            knob->m_knob->m_arcMode = spec.arcMode;
            // Hidden before addView, so the knob never shows in its initial state.
            if (spec.hidden)
                knob->setVisible(false);
            addView(knob);
            if (spec.field)
                this->*spec.field = knob;
            controlMap[spec.controlID] = knob->m_knob;
        }
        strip->forget();
    };
    addGroup("KNOB_114", large);
    addGroup("KNOB_110", small);
}

void DelayMainPanel::addModulationArea(IControlListener* listener, std::map<int, CControl*>& controlMap)
{
    // Both backgrounds sit at the same spot, with the disabled one on top; UpdateModulationStatus
    // shows exactly one of them.
    m_lfoBackground = addPicture("LFO_BACKGROUND", 1165, 385);
    m_lfoBackgroundDisabled = addPicture("DISABLED_LFO_BKGD", 1165, 385);

    const CPoint waveOrigin = scaled(1175, 389);
    // The view area is fixed at 277 by 130 design pixels rather than taken from a picture.
    m_waveView = new TQGUIWaveFormView(
        CRect(waveOrigin.x, waveOrigin.y, waveOrigin.x + 277 * m_scale, waveOrigin.y + 130 * m_scale), m_scale);
    m_waveView->m_drawMode = 0;
    m_waveView->m_waveColor = accentColor();
    // The wave is cached right after its colour is set, so that colour is the one it is drawn in;
    // ReloadColorItems repeats the pair.
    m_waveView->CacheLFOWave(m_waveView->m_frame);
    addView(m_waveView);

    // Off and disabled pictures lie under the four-frame switch added next; the modulation status
    // decides which of them show.
    m_lfoWaveDisabled = addPicture("DISABLED_BUTTON_LFO", 1165, 515);
    m_lfoWaveOff = addPicture("BUTTON_LFO_OFF", 1165, 515);
    CPoint frame;
    if (CBitmap* waves = DelayHelper::LoadResBitmap("BUTTON_LFO", m_scale, 4, frame)) {
        const CPoint origin = scaled(1174, 517);
        m_lfoWaveSwitch = new TQGUIHorizontalSwitch(CRect(origin.x, origin.y, origin.x + frame.x, origin.y + frame.y),
                                                    listener, 13, 4, frame.y, 4, waves);
        m_lfoWaveSwitch->SetTooltip("Select the modulation LFO wave shape.");
        addView(m_lfoWaveSwitch);
        controlMap[13] = m_lfoWaveSwitch;
        waves->forget();
    }

    m_effectListDisabled = addPicture("DISABLED_BUTTONMODLIST", 922, 103);
    m_effectListOff = addPicture("BUTTONMODLIST_OFF", 922, 103);
    m_mixPositionSwitch =
        addVerticalSwitch(listener, controlMap, "BUTTONMODLIST1", 2, 920, 114, 16,
                          "Select whether the modulation is applied before or after mixing the wet and dry signals.");
    // Six frames, matching the six effect indices 0 to 5 that UpdateModulationEffect handles.
    m_effectSwitch = addVerticalSwitch(listener, controlMap, "BUTTONMODLIST2", 6, 920, 217, 10,
                                       "Select the modulation type to be performed.");

    // The power button is never hidden or faded by UpdateModulationStatus, so modulation can
    // always be switched back on.
    if (CBitmap* power = DelayHelper::LoadResBitmap("BUTTONMODPOWER", m_scale, 2, frame)) {
        const CPoint origin = scaled(1283, 77);
        m_modPowerButton = new TQGUIOnOffButton(CRect(origin.x, origin.y, origin.x + frame.x, origin.y + frame.y),
                                                listener, 48, power);
        m_modPowerButton->SetTooltip("Enable / disable the modulation section.");
        addView(m_modPowerButton);
        controlMap[48] = m_modPowerButton;
        power->forget();
    }
}

// Builds one multi-frame switch sized to a single frame. On a failed load it returns null, adds
// nothing and leaves controlMap without that ID.
TQGUIVerticalSwitch* DelayMainPanel::addVerticalSwitch(IControlListener* listener,
                                                       std::map<int, CControl*>& controlMap, const char* key,
                                                       int frames, double x, double y, int controlID,
                                                       const char* tooltip)
{
    CPoint size;
    CBitmap* bitmap = DelayHelper::LoadResBitmap(key, m_scale, frames, size);
    if (!bitmap)
        return nullptr;
    const CPoint origin = scaled(x, y);
    auto* control = new TQGUIVerticalSwitch(CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y), listener,
                                            controlID, frames, size.y, frames, bitmap);
    control->SetTooltip(tooltip);
    addView(control);
    controlMap[controlID] = control;
    bitmap->forget();
    return control;
}

void DelayMainPanel::addOutputMode(IControlListener* listener, std::map<int, CControl*>& controlMap)
{
    // The off picture is added first, so the three-frame switch draws over it.
    m_outputModeOff = addPicture("DELAYLIST1_OFF", 18, 430);
    m_outputModeSwitch = addVerticalSwitch(listener, controlMap, "DELAYLIST1", 3, 18, 441, 3,
                                           "Select the output mode of the delayed signal.");
}

void DelayMainPanel::addGreyOut()
{
    // The grey-out picture is loaded at the panel's exact pixel size rather than at a scale, so it
    // covers the whole area.
    const double width = getViewSize().getWidth();
    const double height = getViewSize().getHeight();
    CBitmap* bitmap = DelayHelper::LoadResBitmap("GREYOUT", width, height);
    if (!bitmap)
        return;
    m_greyOut = new CView(CRect(0, 0, width, height));
    m_greyOut->setBackground(bitmap);
    m_greyOut->setAlphaValue(0.5f);
    addView(m_greyOut);
    // Starts hidden and is shown only through SetGreyOut; its alpha of 0.5 lets the panel show
    // through.
    m_greyOut->setVisible(false);
    bitmap->forget();
}

// ---- layout operations ----

void DelayMainPanel::SetGreyOut(bool visible) { show(m_greyOut, visible); }

void DelayMainPanel::ShowLFOWaveView(bool visible) { show(m_waveView, visible); }

void DelayMainPanel::Update(double lfoIndex)
{
    // Also stops when the view is fully transparent; the negated test makes a NaN alpha stop too.
    if (!m_waveView || !m_waveView->isVisible() || !(m_waveView->getAlphaValue() > 0))
        return;
    // The phase comes from the audio thread: keep the head on the picture whatever arrives.
    const double points = m_waveView->m_pointCount;
    // Example with 200 points: an index of 0.25 gives 50, 1.7 is clamped to 200, and -0.1 or NaN
    // becomes 0.
    double position = points * lfoIndex;
    if (!(position >= 0))
        position = 0;
    if (position > points)
        position = points;
    // Repainted only when the head moved, and not while the view draws nothing (modulation off):
    // a stopped or switched-off LFO costs the window no painting.
    if (position == m_waveView->m_position)
        return;
    // The position is stored even while the view is disabled, so the head is current when
    // modulation is switched back on.
    m_waveView->m_position = position;
    if (!m_waveView->m_disabled)
        m_waveView->invalid();
}

void DelayMainPanel::UpdateOutputMode(float normalized)
{
    // The width slider is shown only when twice the value truncates to 1, that is for values from
    // 0.5 up to but not including 1. For example, 0.5 shows it, while 0.25 (0) and 1.0 (2) hide
    // it. The finiteness test keeps infinity and NaN out of the int conversion.
    const float twice = normalized + normalized;
    show(m_widthSlider, std::isfinite(twice) && static_cast<int>(twice) == 1);
}

void DelayMainPanel::UpdateModulationRateSync(bool lfoSync)
{
    // Exactly one of the two rate knobs is shown, and both are made to accept the mouse whichever
    // is visible.
    show(m_lfoRateKnob, !lfoSync);
    show(m_lfoRateSyncedKnob, lfoSync);
    for (CView* knob : {static_cast<CView*>(m_lfoRateKnob), static_cast<CView*>(m_lfoRateSyncedKnob)})
        if (knob)
            knob->setMouseEnabled(true);
}

void DelayMainPanel::UpdateModulationEffect(float normalized)
{
    const float product = 5.0f * normalized;
    // The effect index is the truncated product: 0.4 gives 2 (HPF), 0.39 gives 1.95 and so 1
    // (NOTCH), and 1.0 gives 5 (VOLUME). Non-finite or huge products give -1, which falls to the
    // default case.
    const int index = std::isfinite(product) && std::fabs(product) < 1e6f ? static_cast<int>(product) : -1;
    auto place = [&](TQGUIKnobContainer* knob, double x) {
        if (knob)
            knob->SetContainerOffset(scaled(x, 153));
    };
    // Every call first restores the default positions and hides all effect controls, so switching
    // away from CHORUS or VOLUME moves depth and rate back and leaves no earlier control showing.
    place(m_lfoDepthKnob, 1248);
    place(m_lfoRateKnob, 1383);
    place(m_lfoRateSyncedKnob, 1383);
    show(m_intensityKnob, false);
    show(m_cutoffKnob, false);
    show(m_resonanceSlider, false);
    show(m_notchSlider, false);
    if (m_effectSwitch) {
        // The effect switch is kept in step with the value, so its picture matches when the change
        // did not come from the switch itself.
        m_effectSwitch->setValue(normalized);
        m_effectSwitch->invalid();
    }
    switch (index) {
    case 0:  // LPF
    case 2:  // HPF
        show(m_cutoffKnob, true);
        show(m_resonanceSlider, true);
        break;
    case 1:  // NOTCH
        show(m_cutoffKnob, true);
        show(m_notchSlider, true);
        break;
    case 3:  // PHASER
        show(m_intensityKnob, true);
        break;
    case 4:  // CHORUS
    case 5:  // VOLUME: no effect control; depth and rate close up to the left
        place(m_lfoDepthKnob, 1173);
        place(m_lfoRateKnob, 1323);
        place(m_lfoRateSyncedKnob, 1323);
        break;
    // Indices outside 0 to 5 leave every effect control hidden, with depth and rate at their
    // default places.
    default: break;
    }
}

void DelayMainPanel::UpdateModulationStatus(bool on)
{
    TQGUIHelper::ScopedProviders providers(m_colors, m_fonts);
    // Switching off only fades the effect controls to 0.6; their visibility stays as
    // UpdateModulationEffect last set it.
    const float alpha = on ? 1.0f : 0.6f;
    for (CView* view : {static_cast<CView*>(m_lfoDepthKnob), static_cast<CView*>(m_lfoRateKnob),
                        static_cast<CView*>(m_lfoRateSyncedKnob), static_cast<CView*>(m_intensityKnob),
                        static_cast<CView*>(m_cutoffKnob), static_cast<CView*>(m_resonanceSlider),
                        static_cast<CView*>(m_notchSlider)})
        setAlpha(view, alpha);
    // Only the two filter sliders lose the mouse; the knobs are handled through SetEnabled below.
    for (TQGUISliderContainer* slider : {m_resonanceSlider, m_notchSlider})
        if (slider)
            slider->setMouseEnabled(on);
    if (m_waveView) {
        m_waveView->m_disabled = !on;
        // The wave view is marked dirty rather than invalidated, because Update skips repainting
        // while m_disabled is set.
        m_waveView->setDirty(true);
    }
    for (TQGUIKnobContainer* knob : {m_lfoDepthKnob, m_lfoRateKnob, m_lfoRateSyncedKnob, m_cutoffKnob, m_intensityKnob})
        if (knob)
            knob->SetEnabled(on);
    for (TQGUISliderContainer* slider : {m_notchSlider, m_resonanceSlider})
        if (slider)
            slider->SetEnabled(on);
    // Each background and its disabled twin share a spot, so the two calls of each pair always
    // show exactly one of them.
    show(m_lfoBackgroundDisabled, !on);
    show(m_lfoBackground, on);
    show(m_effectListDisabled, !on);
    show(m_effectListOff, on);
    show(m_effectSwitch, on);
    show(m_lfoWaveDisabled, !on);
    show(m_lfoWaveOff, on);
    show(m_mixPositionSwitch, on);
    show(m_lfoWaveSwitch, on);
    show(m_lfoSyncButton, on);
    show(m_lfoSyncDisabled, !on);
    // Only the resonance and notch handles follow the status; the width slider keeps its handle.
    setSliderHandles(on ? "SLIDERDOT" : "DISABLED_SLIDERDOT", true, true, false);
    invalid();
}

// Loads `key` at the size of the resonance slider's current handle and gives it to the chosen
// sliders; a failed load keeps the old handles.
void DelayMainPanel::setSliderHandles(const char* key, bool resonance, bool notch, bool width)
{
    // The target size comes from the resonance slider's current handle. Without that slider or its
    // handle nothing changes, not even the notch or width handles.
    if (!m_resonanceSlider || !m_resonanceSlider->m_slider->getHandle())
        return;
    const CBitmap* current = m_resonanceSlider->m_slider->getHandle();
    CBitmap* handle = DelayHelper::LoadResBitmap(key, current->getWidth(), current->getHeight());
    if (!handle)
        return;
    const struct {
        TQGUISliderContainer* slider;
        bool chosen;
    } targets[] = {{m_resonanceSlider, resonance}, {m_notchSlider, notch}, {m_widthSlider, width}};
    for (const auto& target : targets)
        if (target.slider && target.chosen) {
            // One bitmap is shared by all chosen sliders; each keeps its own reference, so the
            // load's reference is released afterwards.
            target.slider->m_slider->setHandle(handle);
            target.slider->invalid();
        }
    handle->forget();
}

namespace {
// The linked looks use the KNOB_145 strip at a new spot with section-wide texts. The unlinked
// looks restore the strip, position and texts that the left knobs received in addKnobs (24/160 and
// 324/160).
const DelayMainPanel::KnobLook kLinkedDelay{"KNOB_145", 70, 122, "Controls the delay time.", "Delay"};
const DelayMainPanel::KnobLook kUnlinkedDelay{"KNOB_114", 24, 160, "Controls the delay time of the left channel.",
                                              "Left Delay"};
const DelayMainPanel::KnobLook kLinkedFeedback{"KNOB_145", 370, 122,
                                               "Controls how much signal is sent back into the feedback loop.",
                                               "Feedback"};
const DelayMainPanel::KnobLook kUnlinkedFeedback{
    "KNOB_114", 324, 160, "Controls how much signal is sent back into the left channel feedback loop.",
    "Left Feedback"};

// Picks one of the four looks from the section and the link state.
const DelayMainPanel::KnobLook* lookFor(bool delaySection, bool linked)
{
    if (delaySection)
        return linked ? &kLinkedDelay : &kUnlinkedDelay;
    return linked ? &kLinkedFeedback : &kUnlinkedFeedback;
}
}  // namespace

void DelayMainPanel::UpdateDelayLinkAndSyncStatus(bool linked, bool leftSync, bool rightSync)
{
    TQGUIHelper::ScopedProviders providers(m_colors, m_fonts);
    // When linked, the right knobs, the right sync button, the divider and the L/R labels are
    // hidden, and only the reskinned left knob remains. The right knob shows only when unlinked
    // and not synced.
    show(m_delayLinkDivider, !linked);
    show(m_delayRightKnob, !linked && !rightSync);
    show(m_delayRightSyncedKnob, !linked && rightSync);
    show(m_syncRightButton, !linked);
    show(m_delayLeftLabel, !linked);
    show(m_delayRightLabel, !linked);
    // The left sync state still chooses between the plain and synced left knobs whether or not the
    // delays are linked, and the left sync button is never hidden.
    show(m_delayLeftKnob, !leftSync);
    show(m_delayLeftSyncedKnob, leftSync);
    // Both left knobs are reskinned, so the hidden one already has the right look when the sync
    // state flips.
    reskinKnobs(*lookFor(true, linked), {m_delayLeftKnob, m_delayLeftSyncedKnob});
}

void DelayMainPanel::UpdateFeedbackLinkStatus(bool linked)
{
    TQGUIHelper::ScopedProviders providers(m_colors, m_fonts);
    // Same scheme as the delay section, without a synced variant.
    show(m_feedbackLinkDivider, !linked);
    show(m_feedbackRightKnob, !linked);
    show(m_feedbackLeftLabel, !linked);
    show(m_feedbackRightLabel, !linked);
    reskinKnobs(*lookFor(false, linked), {m_feedbackLeftKnob});
}

void DelayMainPanel::reskinKnobs(const KnobLook& look, std::initializer_list<TQGUIKnobContainer*> knobs)
{
    CPoint frame;
    // If the strip fails to load, the knobs keep their old picture, position and texts, while the
    // visibility already set by the caller stays.
    CBitmap* strip = DelayHelper::LoadResBitmap(look.key, m_scale, kKnobFrames, frame);
    if (!strip)
        return;
    for (TQGUIKnobContainer* knob : knobs) {
        if (!knob)
            continue;
        knob->SetContainerOffset(scaled(look.x, look.y));
        knob->m_knob->setBackground(strip);
        // The knob is sized to one frame of the new strip first, then the container is sized, so
        // the container takes on the knob's new size.
        knob->m_knob->setHeightOfOneImage(frame.y);
        knob->m_knob->sizeToFit();
        knob->sizeToFit();
        knob->invalid();
        knob->SetTooltip(look.tooltip);
        knob->m_knob->m_displayName = look.name;
    }
    strip->forget();
    invalid();
}

void DelayMainPanel::ReloadColorItems()
{
    TQGUIHelper::ScopedProviders providers(m_colors, m_fonts);
    const struct {
        const char* key;
        int frames;
        CView* sizeFrom;
        CView* first;
        CView* second;
    } items[] = {
        {"BUTTONMODLIST1", 2, m_mixPositionSwitch, m_mixPositionSwitch, nullptr},
        {"BUTTONMODLIST2", 6, m_effectSwitch, m_effectSwitch, nullptr},
        {"BUTTONMODLIST_OFF", 1, m_effectListOff, m_effectListOff, nullptr},
        {"BUTTONMODPOWER", 2, m_modPowerButton, m_modPowerButton, nullptr},
        {"BUTTONSYNC", 2, m_lfoSyncButton, m_lfoSyncButton, nullptr},
        {"DELAYLIST1_OFF", 1, m_outputModeOff, m_outputModeOff, nullptr},
        {"DELAYLIST1", 3, m_outputModeSwitch, m_outputModeSwitch, nullptr},
        {"BUTTON_LFO_OFF", 1, m_lfoWaveOff, m_lfoWaveOff, nullptr},
        {"BUTTON_LFO", 4, m_lfoWaveSwitch, m_lfoWaveSwitch, nullptr},
        {"BUTTONLINK", 2, m_delayLinkButton, m_delayLinkButton, m_feedbackLinkButton},
        {"BUTTONSYNC1", 2, m_syncLeftButton, m_syncLeftButton, m_syncRightButton},
    };
    for (const auto& item : items) {
        if (!item.sizeFrom)
            continue;
        // Each picture is reloaded at the pixel size its view has now. The height is the frame
        // count times the view height, truncated; for example, a four-frame switch 40 pixels high
        // loads at a height of 160.
        CBitmap* bitmap = DelayHelper::LoadResBitmap(item.key, item.sizeFrom->getWidth(),
                                    std::trunc(item.frames * item.sizeFrom->getHeight()));
        if (!bitmap)
            continue;
        // A second view shares the bitmap when one picture serves two buttons (link and sync).
        for (CView* view : {item.first, item.second})
            if (view) {
                view->setBackground(bitmap);
                view->invalid();
            }
        bitmap->forget();
    }
    if (m_waveView) {
        m_waveView->m_waveColor = accentColor();
        m_waveView->CacheLFOWave(m_waveView->m_frame);
        m_waveView->invalid();
    }
    // Resonance and notch get the normal handle only when their alpha is above 0.9, that is while
    // modulation is on. At 0.6 they keep the disabled handle that UpdateModulationStatus chose.
    // The width slider always gets it.
    setSliderHandles("SLIDERDOT", m_resonanceSlider && m_resonanceSlider->getAlphaValue() > 0.9f,
                     m_notchSlider && m_notchSlider->getAlphaValue() > 0.9f, true);
    for (TQGUISliderContainer* slider : {m_resonanceSlider, m_notchSlider, m_widthSlider})
        if (slider) {
            slider->m_slider->m_fillColor = accentColor();
            slider->invalid();
        }
    invalid();
}

}  // namespace VSTGUI
