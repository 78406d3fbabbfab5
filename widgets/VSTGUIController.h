#pragma once
// CVSTGUIController: the base of a plug-in's own editor window. It owns the editor's idle
// timer, keeps the plug-in and the host-parameter connector handed over on open, reports
// control gestures to the connector, converts between parameter indexes ("tags") and
// control IDs, maps actual parameter values to control positions and back with the
// record's taper, and turns typed text into parameter values.

#include <set>
#include <sstream>

#include "frame/PlugIn.h"
#include "sdk/vstgui/Bitmap.h"
#include "sdk/vstgui/Control.h"
#include "sdk/vstgui/Frame.h"
#include "sdk/vstgui/TextControls.h"
#include "sdk/vstgui/Timer.h"

class CVSTGUIController : public VSTGUI::VSTGUIEditorInterface,
                          public VSTGUI::IControlListener,
                          public VSTGUI::CBaseObject {
public:
    using CControl = VSTGUI::CControl;

    CVSTGUIController();
    ~CVSTGUIController() override;

    // Linear dragging of knobs.
    VSTGUI::int32 getKnobMode() const override { return VSTGUI::kLinearMode; }

    // Keeps the plug-in, the connector and the module handle and starts the 50 ms idle
    // timer; false (nothing changed) without a parent window. Creates no frame.
    virtual bool open(CPlugIn* plugIn, VSTGUI_VIEW_INFO* info);
    // Stops the timer and releases the frame, if there is one.
    virtual void close();
    // Lets the frame run its idle processing.
    virtual void idle();

    void valueChanged(CControl* control) override = 0;
    // The start and end of a gesture go to the connector for the control's parameter index.
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    virtual void setGUIControlsWithNormalizedParameter(int tag, double normalized, CControl* sender) = 0;
    virtual void setGUIControlsWithActualParameter(int tag, double actual, CControl* sender);

    // Timer ticks (CVSTGUITimer::kMsgTimer, by pointer) reach idle() while a frame exists.
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;

    // Parameter index of the record with this control ID, or -1.
    int getTagForSOCKControlId(int controlID) const;
    // Control ID of the record at list position `tag`, or -1.
    int getSOCKControlIdForTag(int tag) const;

    // Actual value -> control position 0..1 of the record at `tag` (0 without a record).
    float getNormalizedValue(int tag, double actual, bool applyTaper) const;
    // Control position -> actual value of `record`.
    float getActualValue(float normalized, CUICtrl* record, bool applyTaper) const;
    float getSOCKParameterNormalized(int /*tag*/) const { return 0.f; }

    // Turns the text typed into `label` into a value of `record`: writes the accepted text
    // back, sets the label's value to the position and returns it. -1 for a null argument,
    // 0 (label untouched) for a record without a value.
    float parseAndUpdateTextControl(VSTGUI::CTextLabel* label, CUICtrl* record);
    // Item `index` of a comma-separated list ("SWITCH_OFF"/"SWITCH_ON" written as
    // "OFF"/"ON"); false when there is no such item.
    static bool getEnumString(const char* list, int index, std::stringstream& out);
    // Position of `item` in a comma-separated list, or -1.
    static int getEnumStringIndex(const char* list, const char* item);
    // Writes the actual value at control position `normalized` of the record at `tag`.
    void updateTextControl(VSTGUI::CTextLabel* label, int tag, double normalized);

    // Bitmaps of the plug-in's resources; the caller owns the one reference.
    VSTGUI::CBitmap* loadBitmap(const VSTGUI::CResourceDescription& resource);
    VSTGUI::CNinePartTiledBitmap* loadTiledBitmap(const VSTGUI::CResourceDescription& resource, double left,
                                                  double top, double right, double bottom);
    // A nine-part bitmap when all four insets are 0 or more, else a plain one.
    VSTGUI::CBitmap* getBitmap(const VSTGUI::CResourceDescription& resource, double left, double top,
                               double right, double bottom);

    // Fast base-2 logarithm and power (single precision bit tricks).
    static float fastlog2(float x);
    static float fastpow2(float p);

protected:
    // The record at list position `tag`, or null.
    CUICtrl* recordAt(int tag) const;
    // Position of `value` within the record's range with the record's taper.
    static float taperedPosition(const CUICtrl& record, double value);

    bool m_alternateHost = false;
    void* m_moduleHandle = nullptr;
    CPlugIn* m_plugIn = nullptr;
    CVSTParameterConnector* m_parameterConnector = nullptr;
    // Parameter indexes whose gesture a control began and did not end yet: a window closed
    // during a drag ends them, so the host never sees a begin without its end.
    std::multiset<int> m_openGestures;
    CVSTParameterConnector* m_alternateConnector = nullptr;
    VSTGUI::CVSTGUITimer* m_idleTimer;
};
