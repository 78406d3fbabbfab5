#pragma once
// RavoziDerirOZOZAZ: the product's editor window. The plug-in creates it when the host asks
// for the editor, opens it in the host's window and deletes it after close(). It builds the
// whole view tree (texture frame, background, main panel, logos, scoreboard, buttons, dialogs,
// tool-tip bar, brightness layer) at its scale, and throws the tree away and builds it again
// when the scale changes. It carries the roads between controls and parameters in both
// directions, the 50 ms tick with the scoreboard's hold and fade, and the tool tips.
//
// Several editors may be open in one process (one per plug-in instance): each keeps its own
// scale and its own colour and font provider, and the kit's shared provider never points at
// an editor that is gone.
//
// Main thread only. The audio thread never calls into the editor: the plug-in publishes the
// tempo and the LFO phase, and the tick collects them (OnEditorTimer, GetLFOIndexForDisplay).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/DelayABComparison.h"
#include "editor/DelayClickSeries.h"
#include "editor/DelayDialogHost.h"
#include "editor/DelayEditorMemory.h"
#include "editor/DelayHelper.h"
#include "editor/DelayPositions.h"
#include "editor/DelayPresetFile.h"
#include "editor/DelayPreferences.h"
#include "editor/DelayPresetFlow.h"
#include "engine/DelayEditorLink.h"
#include "sdk/vstgui/OptionMenu.h"
#include "widgets/TQGUIButton.h"
#include "widgets/TQGUIScoreboard.h"
#include "widgets/VSTGUIController.h"

class StereoDelayTQSock;

namespace VSTGUI {

class DelayGenericDialog;
class DelayMainPanel;
class DelayOptionsDialog;
class DelayPresetsDialog;
class DelaySavePresetDlg;


class RavoziDerirOZOZAZ : public CVSTGUIController,
                          public IMouseObserver,
                          public IDelayEditor,
                          public DelayDialogHost {
public:
    // Asks the host to make its view `left, top, right, bottom` (pixels); installed by the
    // hosting layer, which knows the view behind `vst3View`. Without it the host window keeps
    // its size and only the frame is resized.
    using HostViewResizer = void (*)(void* vst3View, int left, int top, int right, int bottom);
    static void SetHostViewResizer(HostViewResizer resizer);

    // Answers the host's current value (0..1) of parameter `index` as the hosting view behind
    // `vst3View` holds it; false when it cannot. Installed by the hosting layer: the editor's
    // push of every parameter after a build then reads these main-thread values instead of the
    // plug-in's variables, which the audio thread writes while blocks run.
    using HostParameterReader = bool (*)(void* vst3View, int index, float& normalized);
    static void SetHostParameterReader(HostParameterReader reader);

    RavoziDerirOZOZAZ();
    ~RavoziDerirOZOZAZ() override;

    // --- controller base ---
    VSTGUI::int32 getKnobMode() const override { return kLinearMode; }
    bool beforeSizeChange(const CRect&, const CRect&) override { return true; }
    // False (nothing built) without a parent window.
    bool open(CPlugIn* plugIn, VSTGUI_VIEW_INFO* info) override;
    void close() override;
    void idle() override;
    void valueChanged(CControl* control) override;
    void setGUIControlsWithNormalizedParameter(int index, double position, CControl* sender) override;
    // A left press with Shift, Ctrl or Alt on a knob or slider goes on to it as a drag (a
    // fine one with Shift or Ctrl); every other modifier click is taken here and does nothing.
    int32 controlModifierClicked(CControl* control, CButtonState buttons) override;
    void onMouseEntered(CView* view, CFrame* frame) override;
    void onMouseExited(CView* view, CFrame* frame) override;
    CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where, const CButtonState& buttons) override;

    // --- the plug-in's view of the editor ---
    double GetDesignWidth() const override { return m_designWidth; }
    double GetDesignHeight() const override { return m_designHeight; }
    double GetOpeningScale(const StereoDelayTQSock* plugIn) override;
    bool open(StereoDelayTQSock* plugIn, void* info) override;
    void initControls() override;
    void setGUIControlsWithNormalizedParameter(int parameterIndex, float normalizedValue) override;
    void ShowRestoredParameters() override;
    void DisplayTempoChange(double bpm) override;
    void RefreshLFOWave(const StereoDelay& engine) override;

    // --- window ---
    void ResizeWindow(const CRect& rect);
    void createControls();

    // --- roads ---
    float setPlugInParameterNormalized(int index, float position, CControl* control = nullptr);
    void checkSendUpdateGUI(int index, float actual, CControl* control = nullptr);
    // Shows the value of the control with that control ID; false when nothing was shown (the
    // window is settling on the preset name, or the control shows no value).
    bool UpdateScoreboardText(int controlID, bool unused);

    // --- editor buttons and dialogs ---
    // Handles the editor's own tags; true when `tag` was one of them (it then neither marks
    // the preset name nor reaches a parameter).
    virtual bool CheckForDialogChanges(int tag);
    // Shows `dialog` as the one open dialog (hiding the previous one) over the greyed panel.
    void ShowDialog(CViewContainer* dialog);
    // Hides the open dialog and removes the grey-out.
    void HideDialog();
    // Shows or hides the message box; the grey-out stays while a dialog is open beneath. While
    // it is up, nothing else in the window takes input.
    void ShowGenericDialog(bool show);
    // Greys the main panel out exactly while a dialog or the message box is on screen.
    void updateGreyOut();

    // --- preferences ---
    // Writes the options: the file's values with those this window's user chose over them (the
    // dialog's values where the file holds none), so that what another window wrote meanwhile
    // is kept. Nothing without the dialog or a home folder.
    virtual void SavePreferences();
    void OptionDialogChanged(int tag, int value) override;

    // --- presets and A/B ---
    // Saves the current positions under the save dialog's name in the current folder; false
    // (with the "Cannot Save" box, nothing replaced) when it could not.
    bool SavePreset();
    void LoadPreset(std::string name) override;
    // The A/B button was pressed: the other side comes into use, with its positions and its
    // preset.
    void ToggleAB();
    // Both A/B sides and the side in use, whose preset is the preset in use (kept by the
    // plug-in while windows come and go).
    DelayABComparison& comparison() { return m_memory->comparison; }
    const DelayABComparison& comparison() const { return m_memory->comparison; }
    DelayPresetInUse& presetInUse() { return comparison().InUse().preset; }

    DelayPresetsDialog* presetsDialog() const;
    DelayOptionsDialog* optionsDialog() const;
    DelayGenericDialog* genericDialog() const;
    DelaySavePresetDlg* savePresetDialog() const;

    // Makes colour scheme `scheme` (0 to 11) this editor's: accent of the tool-tip bar and the
    // scoreboard, the colour pictures of the window and of the panel (grey frame from 6 on).
    void ApplyColorScheme(int scheme);
    // Reloads the window's colour pictures for the active scheme; `grey` takes the grey
    // texture for the frame.
    void ReloadColorItems(bool grey);


    // Design sizes and the scale every design pixel is multiplied by (this editor's own).
    float m_scale = 0.6f;
    double m_designWidth = 1710.0;
    double m_designHeight = 840.0;
    double m_dialogTop = 75.0;
    std::map<int, CControl*> m_controlMap;
    // Options the user chose in this window that the file does not hold yet, by preference key.
    std::map<int, int> m_chosenOptions;
    // Saving and loading presets and the overwrite question.
    DelayPresetFlow m_presetFlow;
    DelayClickSeries m_clickSeries;
    std::string m_prefsPath;
    CTextLabel* m_tooltipBar = nullptr;
    TQGUIScoreboardDisplay* m_scoreboard = nullptr;
    DelayMainPanel* m_mainPanel = nullptr;
    TQGUIOnOffButton* m_abButton = nullptr;
    COptionMenu* m_resizeMenu = nullptr;  // not in the view tree: the editor owns one reference
    CViewContainer* m_brightnessOverlay = nullptr;
    DelayHelper m_helper;
    // The dialogs, built hidden with the view tree (null when a picture is missing).
    CViewContainer* m_presetsDialog = nullptr;
    CViewContainer* m_optionsDialog = nullptr;
    CViewContainer* m_genericDialog = nullptr;
    CViewContainer* m_savePresetDialog = nullptr;
    CViewContainer* m_activeDialog = nullptr;
    CView* m_textureTop = nullptr;
    CView* m_textureLeft = nullptr;
    CView* m_textureRight = nullptr;
    CView* m_textureBottom = nullptr;
    CView* m_outputDisplay = nullptr;
    TQGUIMovieButton* m_presetsButton = nullptr;
    TQGUIMovieButton* m_optionsButton = nullptr;
    TQGUIMovieButton* m_resizeButton = nullptr;
    TQGUIMovieButton* m_saveButton = nullptr;
    TQGUIOnOffButton* m_powerButton = nullptr;
    // The preset in use's name as the window shows it (written by presentPresetInUse only).
    std::string m_presetName = "Init";
    int m_scoreboardCountdown = 0;
    bool m_scoreboardFadeOut = false;
    bool m_showPresetName = false;
    void* m_vst3View = nullptr;
    bool m_resizePending = false;
    float m_defaultScale = 0.6f;

protected:
    // Builds one dialog (rows 17 to 19 and 21 of the window: save, options, presets, message
    // box). `rect` and `background` as the window's table gives them.
    virtual CViewContainer* createDialog(int row, const CRect& rect, CBitmap* background);

    // The current position of every control the plug-in knows, by control ID.
    DelayPositions currentPositions() const;
    // Brings `wanted` into use as the user's edits: each position that changes is sent inside
    // a gesture of its own, as a knob turned; one that holds already is not sent. A preset
    // load and an A/B switch both come here.
    void bringIntoUse(const DelayPositions& wanted);
    // Sends each of `positions` inside a gesture of its own, as a knob turned.
    void sendAsGestures(const DelayPositions& positions);
    // Sends a position to the host the way a turned knob does, without marking the name.
    void sendPosition(int controlID, float position);
    // The message box with one OK button, shown over the greyed panel.
    void showErrorBox(const char* title, const char* body);
    void showPresetNameOnScoreboard(bool clearSecondary);
    // Ends the typing in a field: what it holds is the field's text.
    void endTyping();
    // The folder saves go to now: the browser's, after sending the browser back to "User" when
    // the folder it shows was removed (never made again).
    std::string settleSaveFolder();
    // Shows what a step of a save came to: the window named after the saved preset and the save
    // dialog closed, the overwrite question, or the box that says why it was refused.
    void present(const DelayPresetFlow::Outcome& outcome);
    // The save dialog's author and description and every control's current position.
    DelayPresetFlow::Content currentSaveContent() const;
    // Marks the preset in use changed ("*" after its name, once): what plays is no longer the
    // preset as loaded or saved.
    void markPresetNameChanged();
    // Shows the preset in use wherever the window shows it: its name (m_presetName, which the
    // scoreboard shows) and the browser's mark and description. The one place that writes them.
    void presentPresetInUse();
    // The save dialog's texts now (those the side in use last left when there is no dialog).
    DelayABComparison::SaveTexts currentSaveTexts() const;
    // Holds the value the scoreboard shows, then fades back to the preset name, as after the
    // pointer leaves a control.
    void holdThenFade();
    void applyPreferences(const std::map<int, int>& values);
    // Every way out of the options dialog ends here: what the user chose in it reaches the file.
    void leaveOptions();
    static bool isShown(const CView* view);

    // The plug-in this editor was opened for (null before open).
    StereoDelayTQSock* m_delayPlugIn = nullptr;

    // What the user did in the window lives in the memory the plug-in keeps (its own when the
    // plug-in keeps none); what of it lives in the views (the save dialog's texts, the
    // browser's folders) is written there before the views go, and read back into new ones.
    void leaveViews();
    void takeUpViews();

private:
    void hideActiveDialog();
    void chooseOption(int key, int value);
    std::map<int, int> preferencesToWrite(std::map<int, int> values) const;

    void clearViewFields();
    // Builds the view tree at the current scale in a `rect` sized window and takes up what the
    // memory keeps for the views and the read `options` into it: the opening and every rebuild
    // at a new size.
    void rebuild(const CRect& rect, const std::optional<DelayPreferences::Parsed>& options);
    // Applies a read preferences file: before the views exist only the default size,
    // afterwards everything, applied at once and shown in the options dialog.
    void applyPreferencesFile(const std::optional<DelayPreferences::Parsed>& parsed);
    // Brings every control to the value the host holds, sending nothing.
    void showEveryParameter();
    void showPresetNameNow();
    void stepScoreboard();
    void applyLayout(int controlID, double position);
    bool isOn(int controlID) const;

    void addTexture();
    // The key's picture (`frames` frames) and its rectangle at design point (x, y); null when
    // it could not be loaded.
    CBitmap* loadPlaced(const char* key, double x, double y, int frames, CRect& rect) const;
    CView* addPicture(const char* key, double x, double y, bool mouse);
    TQGUIMovieButton* addMovieButton(const char* key, double x, double y, int tag, const char* tooltip);
    template <typename Button = TQGUIOnOffButton>
    TQGUIOnOffButton* addOnOffButton(const char* key, double x, double y, int tag, const char* tooltip);
    void addScoreboard();
    void addResizeMenu();
    void addDialogs();
    void addTooltipBar();
    void addMessageBox();
    void addBrightnessOverlay();
    void releaseResizeMenu();

    // The memory of this editor's plug-in, or m_ownMemory.
    DelayEditorMemory* m_memory = &m_ownMemory;
    DelayEditorMemory m_ownMemory;
    // Inside the user's own edit of a control (its value goes to the host and comes back).
    int m_userEdits = 0;

    static HostViewResizer s_hostViewResizer;
    static HostParameterReader s_hostParameterReader;
};

}  // namespace VSTGUI
