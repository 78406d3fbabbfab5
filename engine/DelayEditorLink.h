#pragma once
// The plug-in's only view of its editor. The editor library implements these interfaces and
// registers their factories with StereoDelayTQSock::SetEditorFactory, so the engine builds and
// runs without any GUI code. Every call below happens on the host's main thread.

#include <string>

class StereoDelay;
class StereoDelayTQSock;

class IDelayEditor {
public:
    virtual ~IDelayEditor() = default;

    // Size of the window in design pixels.
    virtual double GetDesignWidth() const = 0;
    virtual double GetDesignHeight() const = 0;
    // The scale every design pixel is drawn at: while the window is open, its own; before, the
    // one it will open at for `plugIn` (the size the plug-in keeps, else the default size of
    // the preferences).
    virtual double GetOpeningScale(const StereoDelayTQSock* plugIn) = 0;

    // Opens the editor in the host's window described by info (a VSTGUI_VIEW_INFO).
    virtual bool open(StereoDelayTQSock* plugIn, void* info) = 0;
    virtual void close() = 0;
    virtual void initControls() = 0;
    // Shows a host parameter change on the control of that parameter index.
    virtual void setGUIControlsWithNormalizedParameter(int parameterIndex, float normalizedValue) = 0;
    // The host restored parameters other than those the window showed (the plug-in has told
    // the editor's memory already): the window shows the name of the settings in use again.
    virtual void ShowRestoredParameters() = 0;
    virtual void DisplayTempoChange(double bpm) = 0;
    // Refills the LFO picture from engine.GetLFOGraphicalShape and renders it again; does
    // nothing while the panel, its wave view or the view's buffer does not exist.
    virtual void RefreshLFOWave(const StereoDelay& engine) = 0;
};

// What the editor keeps for one plug-in instance while its windows come and go (what the user
// did there). The plug-in holds it for the life of the instance and knows nothing of it but
// this.
class IDelayEditorMemory {
public:
    virtual ~IDelayEditorMemory() = default;
    // The name the window gives the settings in use.
    virtual std::string PresetName() const = 0;
    // The host restored parameters other than those in use (a project reopened, a preset of
    // the host's own).
    virtual void ParametersRestored() = 0;
};

using DelayEditorFactory = IDelayEditor* (*)();
using DelayEditorMemoryFactory = IDelayEditorMemory* (*)();
