#pragma once
// DelayMainPanel: the editor's parameter panel. It builds the controls of the 35 parameters
// the user turns in the window (every parameter but "Power"), their captions, backdrops and
// the LFO picture, enters each control in the editor's control map under its control ID, and
// offers the layout operations that keep its look in step with the parameter values: which of
// two controls sharing a place is shown, where the modulation knobs sit, the dimmed
// modulation section, the linked delay and feedback knobs, the colour-scheme pictures, the
// grey-out layer and the LFO animation.
//
// The layout operations keep no state of their own: each sets the views it governs from its
// arguments alone, so the last call for each parameter decides the look. Every field may be
// null (its picture could not be loaded); every operation skips null views.

#include <map>

#include "sdk/vstgui/Control.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/ViewContainer.h"
#include "widgets/IThornGUIColors.h"
#include "widgets/IThornGUIFonts.h"
#include "widgets/TQGUIButton.h"
#include "widgets/TQGUIKnobContainer.h"
#include "widgets/TQGUISliderContainer.h"
#include "widgets/TQGUISwitch.h"
#include "widgets/TQGUIWaveView.h"

namespace VSTGUI {

class DelayMainPanel : public CViewContainer {
public:
    // `size` is the panel's rectangle in the window, already scaled; `controlMap` receives
    // the 35 controls keyed by control ID (entries already present are overwritten).
    DelayMainPanel(const CRect& size, IControlListener* listener, float scale, std::map<int, CControl*>& controlMap);
    ~DelayMainPanel() override;

    void SetGreyOut(bool show);
    void ShowLFOWaveView(bool show);
    // Moves the LFO head to the engine's phase (0..1); nothing while the view is hidden.
    void Update(double lfoIndex);
    void UpdateOutputMode(float normalized);
    void UpdateModulationRateSync(bool lfoSync);
    void UpdateModulationEffect(float normalized);
    void UpdateModulationStatus(bool modulationOn);
    void UpdateDelayLinkAndSyncStatus(bool linked, bool leftSync, bool rightSync);
    void UpdateFeedbackLinkStatus(bool linked);
    // Reloads the colour-scheme pictures after the active scheme changed.
    void ReloadColorItems();

    TQGUIWaveFormView* m_waveView = nullptr;
    float m_scale = 1.0f;
    CView* m_delayLinkDivider = nullptr;
    CView* m_feedbackLinkDivider = nullptr;
    CView* m_filterBackground = nullptr;
    TQGUIKnobContainer* m_feedbackLeftKnob = nullptr;
    TQGUIKnobContainer* m_feedbackRightKnob = nullptr;
    TQGUIKnobContainer* m_delayLeftKnob = nullptr;
    TQGUIKnobContainer* m_delayLeftSyncedKnob = nullptr;
    TQGUIKnobContainer* m_delayRightKnob = nullptr;
    TQGUIKnobContainer* m_delayRightSyncedKnob = nullptr;
    TQGUIKnobContainer* m_lfoDepthKnob = nullptr;
    TQGUIKnobContainer* m_lfoRateKnob = nullptr;
    TQGUIKnobContainer* m_lfoRateSyncedKnob = nullptr;
    TQGUIKnobContainer* m_cutoffKnob = nullptr;
    TQGUIKnobContainer* m_intensityKnob = nullptr;
    TQGUISliderContainer* m_resonanceSlider = nullptr;
    TQGUISliderContainer* m_widthSlider = nullptr;
    TQGUISliderContainer* m_notchSlider = nullptr;
    TQGUIVerticalSwitch* m_effectSwitch = nullptr;
    TQGUIOnOffButton* m_syncRightButton = nullptr;
    TQGUIOnOffButton* m_syncLeftButton = nullptr;
    CView* m_greyOut = nullptr;
    CView* m_lfoBackground = nullptr;
    CView* m_lfoBackgroundDisabled = nullptr;
    CView* m_effectListOff = nullptr;
    CView* m_effectListDisabled = nullptr;
    CView* m_outputModeOff = nullptr;
    CView* m_lfoWaveOff = nullptr;
    CView* m_lfoWaveDisabled = nullptr;
    CView* m_lfoSyncDisabled = nullptr;
    TQGUIVerticalSwitch* m_mixPositionSwitch = nullptr;
    TQGUIVerticalSwitch* m_outputModeSwitch = nullptr;
    TQGUIHorizontalSwitch* m_lfoWaveSwitch = nullptr;
    TQGUIOnOffButton* m_delayLinkButton = nullptr;
    TQGUIOnOffButton* m_feedbackLinkButton = nullptr;
    TQGUIOnOffButton* m_modPowerButton = nullptr;
    TQGUIOnOffButton* m_lfoSyncButton = nullptr;
    CTextLabel* m_delayLeftLabel = nullptr;
    CTextLabel* m_delayRightLabel = nullptr;
    CTextLabel* m_feedbackLeftLabel = nullptr;
    CTextLabel* m_feedbackRightLabel = nullptr;

    // The look of a knob that a link switches: picture key, place, tool tip and name.
    struct KnobLook {
        const char* key;
        double x, y;
        const char* tooltip;
        const char* name;
    };

private:
    struct KnobSpec;

    // The colour and font provider installed when the panel was built (its editor's). The
    // operations that load colour pictures install it while they work, so that they pick this
    // editor's scheme whichever editor of the process installed its provider last.
    IThornGUIColors* m_colors = nullptr;
    IThornGUIFonts* m_fonts = nullptr;

    // Places a picture key at (x, y) design pixels; null when its picture did not load.
    CView* addPicture(const char* key, double x, double y);
    void addTitlesAndBackdrops();
    void addLabels();
    void addSliders(IControlListener* listener, std::map<int, CControl*>& controlMap);
    void addButtons(IControlListener* listener, std::map<int, CControl*>& controlMap);
    void addKnobs(IControlListener* listener, std::map<int, CControl*>& controlMap);
    void addModulationArea(IControlListener* listener, std::map<int, CControl*>& controlMap);
    void addOutputMode(IControlListener* listener, std::map<int, CControl*>& controlMap);
    TQGUIVerticalSwitch* addVerticalSwitch(IControlListener* listener, std::map<int, CControl*>& controlMap,
                                           const char* key, int frames, double x, double y, int controlID,
                                           const char* tooltip);
    void addGreyOut();

    // The top-left corner of design point (x, y) at the panel's scale.
    CPoint scaled(double x, double y) const;
    void reskinKnobs(const KnobLook& look, std::initializer_list<TQGUIKnobContainer*> knobs);
    void setSliderHandles(const char* key, bool resonance, bool notch, bool width);
};

}  // namespace VSTGUI
