#include "editor/RavoziDerirOZOZAZ.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <utility>
#include <vector>

#include "editor/DelayABButton.h"
#include "editor/DelayGenericDialog.h"
#include "editor/DelayMainPanel.h"
#include "editor/DelayOptionsDialog.h"
#include "editor/DelayPreferences.h"
#include "editor/DelayPresetsDialog.h"
#include "editor/DelayWindowSize.h"
#include "editor/DelaySavePresetDlg.h"
#include "engine/StereoDelayTQSock.h"
#include "engine/SyncTables.h"
#include "frame/UserFolders.h"
#include "sdk/vstgui/Font.h"
#include "sdk/vstgui/Utf8Text.h"
#include "widgets/TQGUIHelper.h"
#include "widgets/TQGUIKnob.h"
#include "widgets/TQGUISlider.h"
#include "widgets/TQGUITextField.h"

namespace VSTGUI {

RavoziDerirOZOZAZ::HostViewResizer RavoziDerirOZOZAZ::s_hostViewResizer = nullptr;
RavoziDerirOZOZAZ::HostParameterReader RavoziDerirOZOZAZ::s_hostParameterReader = nullptr;

namespace {

constexpr int kPowerControlID = 47;
// The scoreboard's hold and fade, in ticks of 50 ms.
constexpr int kHoldTicks = 60;
constexpr int kFadeTicks = 10;
constexpr int kFadeInTicks = 9;
constexpr uint8 kAlphaStep = 25;

// Design coordinate times the scale, in single precision like every position of the window.
double scaledCoord(double design, float scale) { return static_cast<double>(static_cast<float>(design) * scale); }

uint8 fadeAlpha(int steps) { return static_cast<uint8>((steps * kAlphaStep) % 256); }

// The whole part of a value for display; NaN and values beyond int show as 0.
int wholePart(float value) { return std::fabs(value) < 2e9f ? static_cast<int>(value) : 0; }

bool isExactly(const CControl* control, const std::type_info& type) { return control && typeid(*control) == type; }

}  // namespace

void RavoziDerirOZOZAZ::SetHostViewResizer(HostViewResizer resizer) { s_hostViewResizer = resizer; }

void RavoziDerirOZOZAZ::SetHostParameterReader(HostParameterReader reader) { s_hostParameterReader = reader; }

double RavoziDerirOZOZAZ::GetOpeningScale(const StereoDelayTQSock* plugIn)
{
    if (frame)
        return m_scale;
    // A question: the options file is read, and nothing of the editor changes.
    const float defaultScale = DelayWindowSize::DefaultScaleOf(
        DelayPreferences::Read(DelayWindowSize::PreferencesPath()), m_defaultScale);
    return DelayWindowSize::OpeningScale(plugIn ? plugIn->m_guiScale : 0.0, defaultScale);
}

RavoziDerirOZOZAZ::RavoziDerirOZOZAZ()
{
    m_scale = 0.6f;
    m_defaultScale = 0.6f;
    TQGUIHelper::RegisterProviders(&m_helper, &m_helper);
    m_helper.SetActiveColor(0);
}

RavoziDerirOZOZAZ::~RavoziDerirOZOZAZ()
{
    // The plug-in closes before it deletes; a caller that did not must not leak the tree.
    if (frame)
        close();
    releaseResizeMenu();
    TQGUIHelper::WithdrawProviders(&m_helper, &m_helper);
}

// ---- life cycle ----

bool RavoziDerirOZOZAZ::open(StereoDelayTQSock* plugIn, void* info)
{
    return open(static_cast<CPlugIn*>(plugIn), static_cast<VSTGUI_VIEW_INFO*>(info));
}

bool RavoziDerirOZOZAZ::open(CPlugIn* plugIn, VSTGUI_VIEW_INFO* info)
{
    // One window at a time: opening again would orphan the open frame with its window, timer
    // and X connection still registered on the host's run loop.
    if (frame)
        return false;
    if (!CVSTGUIController::open(plugIn, info))
        return false;
    m_delayPlugIn = dynamic_cast<StereoDelayTQSock*>(plugIn);
    // What the user did in the plug-in's earlier windows, as the size, is this window's too.
    if (DelayEditorMemory* kept = m_delayPlugIn ? DelayEditorMemory::Of(m_delayPlugIn->EditorMemory()) : nullptr)
        m_memory = kept;
    if (info->vst3View)
        m_vst3View = info->vst3View;
    // The options are read once: their default size, then (with the views) the rest.
    m_prefsPath = DelayWindowSize::PreferencesPath();
    const std::optional<DelayPreferences::Parsed> options = DelayPreferences::Read(m_prefsPath);
    m_defaultScale = DelayWindowSize::DefaultScaleOf(options, m_defaultScale);
    // The size the host was told before it opened the window.
    m_scale = DelayWindowSize::OpeningScale(m_delayPlugIn ? m_delayPlugIn->m_guiScale : 0.0, m_defaultScale);
    info->customGUIWidth = static_cast<int32_t>(m_designWidth * m_scale);
    info->customGUIHeight = static_cast<int32_t>(m_scale * m_designHeight);
    const CRect rect(0, 0, info->customGUIWidth, info->customGUIHeight);

    frame = new CFrame(rect, this);
    if (!frame->open(info->parentWindow, static_cast<PlatformType>(info->platformType))) {
        // No window to draw in: report the failure instead of an editor that shows nothing.
        m_idleTimer->stop();
        frame->forget();
        frame = nullptr;
        return false;
    }
    frame->setBackgroundColor(kBlackCColor);
    frame->registerMouseObserver(this);

    rebuild(rect, options);
    m_resizePending = false;
    return true;
}

void RavoziDerirOZOZAZ::close()
{
    // The host closing the window leaves the options dialog too.
    leaveOptions();
    m_clickSeries.Forget();
    releaseResizeMenu();
    endTyping();  // what is being typed belongs to the fields' texts the window leaves behind
    if (frame) {
        leaveViews();
        frame->unregisterMouseObserver(this);
    }
    CVSTGUIController::close();
    m_controlMap.clear();
    clearViewFields();
}

void RavoziDerirOZOZAZ::releaseResizeMenu()
{
    if (!m_resizeMenu)
        return;
    m_resizeMenu->closePopup();
    m_resizeMenu->forget();
    m_resizeMenu = nullptr;
}

void RavoziDerirOZOZAZ::clearViewFields()
{
    m_tooltipBar = nullptr;
    m_scoreboard = nullptr;
    m_mainPanel = nullptr;
    m_abButton = nullptr;
    m_brightnessOverlay = nullptr;
    m_presetsDialog = nullptr;
    m_optionsDialog = nullptr;
    m_genericDialog = nullptr;
    m_savePresetDialog = nullptr;
    m_activeDialog = nullptr;
    m_presetFlow.Forget();
    m_textureTop = m_textureLeft = m_textureRight = m_textureBottom = nullptr;
    m_outputDisplay = nullptr;
    m_presetsButton = m_optionsButton = m_resizeButton = m_saveButton = nullptr;
    m_powerButton = nullptr;
}

void RavoziDerirOZOZAZ::ResizeWindow(const CRect& rect)
{
    if (!frame)
        return;
    // The options chosen in the window reach the file before the new views read it, and what
    // is being typed belongs to the fields' texts the old views leave behind.
    leaveOptions();
    endTyping();
    leaveViews();
    rebuild(rect, DelayPreferences::Read(m_prefsPath));
}

void RavoziDerirOZOZAZ::rebuild(const CRect& rect, const std::optional<DelayPreferences::Parsed>& options)
{
    // The kit's builders read the shared provider: make it this editor's while building.
    TQGUIHelper::ScopedProviders providers(&m_helper, &m_helper);
    // The options as they were applied, until the file's are applied; without a file they stay.
    std::optional<std::map<int, int>> applied;
    if (DelayOptionsDialog* dialog = optionsDialog())
        applied = dialog->GetPreferences();
    releaseResizeMenu();
    m_clickSeries.Forget();
    frame->removeAll(true);
    if (m_vst3View && s_hostViewResizer)
        s_hostViewResizer(m_vst3View, static_cast<int>(rect.left), static_cast<int>(rect.top),
                          static_cast<int>(rect.right), static_cast<int>(rect.bottom));
    frame->invalid();
    frame->setSize(rect.getWidth(), rect.getHeight());
    frame->invalid();
    m_controlMap.clear();
    clearViewFields();
    createControls();
    if (DelayOptionsDialog* dialog = optionsDialog(); dialog && applied) {
        dialog->SetPreferences(*applied);
        applyPreferences(*applied);
    }
    takeUpViews();
    // The values the controls take now are not shown: the scoreboard settles on the name.
    m_showPresetName = true;
    showEveryParameter();
    initControls();
    applyPreferencesFile(options);
    presentPresetInUse();
    showPresetNameNow();
    frame->invalid();
}

void RavoziDerirOZOZAZ::leaveViews()
{
    comparison().InUse().saveTexts = currentSaveTexts();
    if (DelayPresetsDialog* presets = presetsDialog())
        m_memory->browser = presets->GetShown();
}

void RavoziDerirOZOZAZ::takeUpViews()
{
    // The button shows the side in use; setting it sends nothing.
    if (m_abButton)
        m_abButton->setValue(comparison().onB() ? 1.f : 0.f);
    if (DelaySavePresetDlg* save = savePresetDialog()) {
        const DelayABComparison::SaveTexts& texts = comparison().InUse().saveTexts;
        save->PopulateFields(texts.name, texts.author, texts.description);
    }
    if (DelayPresetsDialog* presets = presetsDialog(); presets && m_memory->browser)
        presets->RestoreShown(*m_memory->browser);
}

void RavoziDerirOZOZAZ::showEveryParameter()
{
    // The controls take the values the host holds; nothing goes to the host, which hears only
    // what the user does (a host recording edits would otherwise mark the project changed, or
    // write automation, whenever the window opens).
    for (const auto& [id, position] : currentPositions())
        setGUIControlsWithNormalizedParameter(getTagForSOCKControlId(id), position, nullptr);
}

void RavoziDerirOZOZAZ::initControls()
{
    if (!frame)
        return;
    if (!m_plugIn) {
        frame->onActivate(true);
        return;
    }
    if (m_delayPlugIn)
        m_delayPlugIn->InitLFOWaveView();
    frame->invalid();
}

void RavoziDerirOZOZAZ::showPresetNameNow()
{
    if (!m_scoreboard)
        return;
    m_scoreboard->m_primaryLabel->setText(m_presetName.c_str());
    m_scoreboard->m_secondaryLabel->setText("");
    m_scoreboard->SetPrimaryLabelAlpha(255);
    m_scoreboard->SetSecondaryLabelAlpha(255);
}

// ---- the view tree ----

CBitmap* RavoziDerirOZOZAZ::loadPlaced(const char* key, double x, double y, int frames, CRect& rect) const
{
    CPoint size;
    CBitmap* bitmap = DelayHelper::LoadResBitmap(key, m_scale, frames, size);
    if (!bitmap)
        return nullptr;
    const double left = scaledCoord(x, m_scale);
    const double top = scaledCoord(y, m_scale);
    rect = CRect(left, top, left + size.x, top + size.y);
    return bitmap;
}

CView* RavoziDerirOZOZAZ::addPicture(const char* key, double x, double y, bool mouse)
{
    CRect rect;
    CBitmap* bitmap = loadPlaced(key, x, y, 1, rect);
    if (!bitmap)
        return nullptr;
    auto* view = new CView(rect);
    view->setBackground(bitmap);
    view->setMouseEnabled(mouse);
    frame->addView(view);
    bitmap->forget();
    return view;
}

TQGUIMovieButton* RavoziDerirOZOZAZ::addMovieButton(const char* key, double x, double y, int tag,
                                                    const char* tooltip)
{
    CRect rect;
    CBitmap* bitmap = loadPlaced(key, x, y, 2, rect);
    if (!bitmap)
        return nullptr;
    auto* button = new TQGUIMovieButton(rect, this, tag, bitmap);
    if (tooltip)
        button->SetTooltip(tooltip);
    frame->addView(button);
    bitmap->forget();
    return button;
}

template <typename Button>
TQGUIOnOffButton* RavoziDerirOZOZAZ::addOnOffButton(const char* key, double x, double y, int tag,
                                                    const char* tooltip)
{
    CRect rect;
    CBitmap* bitmap = loadPlaced(key, x, y, 2, rect);
    if (!bitmap)
        return nullptr;
    auto* button = new Button(rect, this, tag, bitmap);
    button->SetTooltip(tooltip);
    if (tag == kPowerControlID)
        m_controlMap[kPowerControlID] = button;
    frame->addView(button);
    bitmap->forget();
    return button;
}

void RavoziDerirOZOZAZ::addTexture()
{
    const double side = std::trunc(96 * m_scale);
    TQGUITiledBitmap* tile =
        TQGUIHelper::LoadTQTiledBitmap(CResourceDescription(DelayHelper::GetResName("TEXTURE_TILE")), side, side);
    if (tile->getWidth() > 0) {
        const float s = m_scale;
        const struct {
            CView* RavoziDerirOZOZAZ::*field;
            double x, y, w, h;
        } strips[] = {
            {&RavoziDerirOZOZAZ::m_textureTop, 0, 0, 1710, 119},
            {&RavoziDerirOZOZAZ::m_textureLeft, 0, 119, 22, 602},
            {&RavoziDerirOZOZAZ::m_textureRight, 1688, 119, 22, 602},
            {&RavoziDerirOZOZAZ::m_textureBottom, 0, 721, 1710, 119},
        };
        for (const auto& strip : strips) {
            const double left = scaledCoord(strip.x, s);
            const double top = scaledCoord(strip.y, s);
            auto* view = new CView(
                CRect(left, top, left + scaledCoord(strip.w, s), top + scaledCoord(strip.h, s)));
            view->setBackground(tile);
            frame->addView(view);
            this->*strip.field = view;
        }
    }
    tile->forget();
}

void RavoziDerirOZOZAZ::addScoreboard()
{
    const double left = scaledCoord(550, m_scale);
    const double top = scaledCoord(20, m_scale);
    m_scoreboard = new TQGUIScoreboardDisplay(
        CRect(left, top, left + std::trunc(620 * m_scale), top + std::trunc(90 * m_scale)), m_scale);
    frame->addView(m_scoreboard);
}

void RavoziDerirOZOZAZ::addResizeMenu()
{
    const double left = scaledCoord(380, m_scale);
    const double top = scaledCoord(60, m_scale);
    const double width = std::trunc(148 * m_scale);
    const double height = std::trunc(54 * m_scale);
    CBitmap* background = DelayHelper::LoadResBitmap("RESIZE", width, height);
    m_resizeMenu = new COptionMenu(CRect(left, top, left + 148 * m_scale, top + 54 * m_scale), this,
                                   TAG_RESIZE_MENU, background, nullptr, 0);
    if (background)
        background->forget();
    m_resizeMenu->setFontColor(kWhiteCColor);
    auto* font = new CFontDesc("Arial", std::trunc(24 * m_scale), 0);
    m_resizeMenu->setFont(font);
    font->forget();
    m_resizeMenu->addEntry("Resize");
    m_resizeMenu->addSeparator();
    for (const char* entry : {"75%", "100%", "125%", "150%", "175%", "200%"})
        m_resizeMenu->addEntry(entry);
    m_resizeMenu->setValue(static_cast<float>(DelayWindowSize::MenuEntryOfScale(m_scale)));
}

CViewContainer* RavoziDerirOZOZAZ::createDialog(int row, const CRect& rect, CBitmap* background)
{
    switch (row) {
    case 17:
        return new DelaySavePresetDlg(rect, background, this, m_scale);
    case 18: {
        auto* options = new DelayOptionsDialog(rect, m_scale, background);
        // Until a preferences file says otherwise, show the default size in use (the window
        // opens at "100%" without a file), so that saving the dialog does not change it.
        options->SetPreferences({{PREF_DEFAULT_SIZE, DelayPreferences::NearestDefaultSize(m_defaultScale)}});
        return options;
    }
    case 19:
        return new DelayPresetsDialog(rect, m_scale, this, background);
    case 21:
        return new DelayGenericDialog(rect, this, m_scale, background);
    default:
        return nullptr;
    }
}

void RavoziDerirOZOZAZ::addDialogs()
{
    const float s = m_scale;
    const struct {
        int row;
        const char* key;
        CViewContainer* RavoziDerirOZOZAZ::*field;
    } dialogs[] = {
        {17, "DIALOG_SAVE_PRESET_BKGD", &RavoziDerirOZOZAZ::m_savePresetDialog},
        {18, "DIALOG_OPTIONS_BKGD", &RavoziDerirOZOZAZ::m_optionsDialog},
        {19, "DIALOG_PRESETS_BKGD", &RavoziDerirOZOZAZ::m_presetsDialog},
    };
    for (const auto& spec : dialogs) {
        CPoint size;
        CBitmap* background = DelayHelper::LoadResBitmap(spec.key, s, 1, size);
        if (!background)
            continue;
        CPoint origin;
        if (spec.row == 17)  // centred on its own picture
            origin = CPoint((scaledCoord(1710, s) - size.x) / 2, (scaledCoord(840, s) - size.y) / 2);
        else if (spec.row == 18)
            origin = CPoint((scaledCoord(1710, s) - size.x) / 2, scaledCoord(m_dialogTop + 70, s));
        else  // placed as if it were 1510 design pixels wide
            origin = CPoint(scaledCoord((1710 - 1510) / 2.0, s), scaledCoord(m_dialogTop + 70, s));
        CViewContainer* dialog =
            createDialog(spec.row, CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y), background);
        background->forget();
        if (!dialog)
            continue;
        dialog->setVisible(false);
        frame->addView(dialog);
        this->*spec.field = dialog;
    }
}

void RavoziDerirOZOZAZ::addTooltipBar()
{
    const double left = scaledCoord(180, m_scale);
    const double top = scaledCoord(760, m_scale);
    m_tooltipBar = new CTextLabel(
        CRect(left, top, left + scaledCoord(1200, m_scale), top + scaledCoord(80, m_scale)), nullptr, nullptr, 0);
    m_tooltipBar->setFontColor(m_helper.GetActiveColor(false));
    m_tooltipBar->setText("");
    m_tooltipBar->setRoundRectRadius(10);
    m_tooltipBar->setHoriAlign(kLeftText);
    m_tooltipBar->setStyle(m_tooltipBar->getStyle() | kShadowText | kRoundRectStyle);
    m_tooltipBar->setShadowColor(kBlackCColor);
    m_tooltipBar->setTransparency(true);
    m_tooltipBar->setAntialias(true);
    auto* font = new CFontDesc("Arial", std::trunc(24 * m_scale), 0);
    m_tooltipBar->setFont(font);
    font->forget();
    frame->addView(m_tooltipBar);
}

void RavoziDerirOZOZAZ::addMessageBox()
{
    CPoint size;
    CBitmap* background = DelayHelper::LoadResBitmap("DIALOG_GENERIC_BKGD", m_scale, 1, size);
    if (!background)
        return;
    // Placed as if it were 770 x 429 design pixels, whatever its picture's size.
    const CPoint origin(scaledCoord((1710 - 770) / 2.0, m_scale), scaledCoord((840 - 429) / 2.0, m_scale));
    CViewContainer* dialog =
        createDialog(21, CRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y), background);
    background->forget();
    if (!dialog)
        return;
    dialog->setVisible(false);
    frame->addView(dialog);
    m_genericDialog = dialog;
}

void RavoziDerirOZOZAZ::addBrightnessOverlay()
{
    m_brightnessOverlay =
        new CViewContainer(CRect(0, 0, scaledCoord(1710, m_scale), scaledCoord(840, m_scale)));
    m_brightnessOverlay->setBackgroundColor(kWhiteCColor);
    m_brightnessOverlay->setMouseEnabled(false);
    m_brightnessOverlay->setMouseableArea(CRect(0, 0, 0, 0));
    m_brightnessOverlay->setAlphaValue(0.f);
    frame->addView(m_brightnessOverlay);
}

void RavoziDerirOZOZAZ::createControls()
{
    if (!frame)
        return;
    if (!m_plugIn) {
        frame->onActivate(true);
        return;
    }
    TQGUIHelper::ScopedProviders providers(&m_helper, &m_helper);
    m_scoreboardCountdown = 0;
    const float s = m_scale;
    addTexture();
    addPicture("METALBKGD", 0, 0, false);
    m_mainPanel = new DelayMainPanel(
        CRect(0, scaledCoord(120, s), scaledCoord(1710, s), scaledCoord(120, s) + scaledCoord(600, s)), this, s,
        m_controlMap);
    frame->addView(m_mainPanel);
    addMovieButton("LOGOPRODUCT", 0, 0, TAG_LOGO, nullptr);
    addMovieButton("LOGOTHORNQUILLER", 1310, 730, TAG_LOGO, nullptr);
    m_outputDisplay = addPicture("OUTPUTDISPLAYCOLOR", 529, 102, true);
    addScoreboard();
    m_saveButton = addMovieButton("BUTTONSAVE", 1110, 13, TAG_SAVE_BUTTON, "Save the current settings as a preset.");
    m_abButton = addOnOffButton<DelayABButton>("BUTTONAB", 551, 25, TAG_AB_BUTTON, "Toggle A / B.");
    m_presetsButton = addMovieButton("PRESETS", 1180, 3, TAG_PRESETS_BUTTON, "Toggle the presets panel.");
    m_optionsButton = addMovieButton("OPTIONS", 1180, 60, TAG_OPTIONS_BUTTON, "Toggle the options panel.");
    m_resizeButton = addMovieButton("RESIZE", 1340, 3, TAG_RESIZE_BUTTON, "Resize the GUI.");
    m_powerButton = addOnOffButton("BUTTONPOWER", 1585, 7, kPowerControlID,
                                   "Turn the plugin on/off. Turning off will pass the signal through unaltered.");
    addResizeMenu();
    addDialogs();
    addTooltipBar();
    addMessageBox();
    addBrightnessOverlay();
    frame->onActivate(true);
}

// ---- control roads ----

void RavoziDerirOZOZAZ::valueChanged(CControl* control)
{
    if (!m_plugIn || !control)
        return;
    if (CheckForDialogChanges(control->getTag()))
        return;
    markPresetNameChanged();
    const int index = getTagForSOCKControlId(control->getTag());
    CUICtrl* record = recordAt(index);
    if (!record)
        return;
    float position;
    if (auto* edit = dynamic_cast<CTextEdit*>(control))
        position = parseAndUpdateTextControl(edit, record);
    else
        position = control->getValueNormalized();
    // The value comes back from the host at once: the user's own, shown while the pointer
    // stays on the control.
    ++m_userEdits;
    checkSendUpdateGUI(index, setPlugInParameterNormalized(index, position));
    --m_userEdits;
}

namespace {

// The actual value of a record at a control position, with the record's taper; list values
// are not rounded here.
float actualAt(const CUICtrl& record, float position)
{
    const float min = record.minValue;
    const float max = record.maxValue;
    double fraction = position;
    if (record.logTaper) {
        fraction = std::log10(9.0 * position + 1.0);
    } else if (record.voltOctaveTaper) {
        if (record.dataType == CTRLDATA_LIST_INDEX)
            fraction = record.listIndexVariable ? static_cast<double>(*record.listIndexVariable) : 0.0;
        else
            fraction = (CVSTGUIController::fastpow2(position * CVSTGUIController::fastlog2(max / min)) * min - min) /
                       (max - min);
    }
    return static_cast<float>(min + fraction * (max - min));
}

}  // namespace

float RavoziDerirOZOZAZ::setPlugInParameterNormalized(int index, float position, CControl*)
{
    CUICtrl* record = recordAt(index);
    if (!m_plugIn || !record)
        return position;
    if (m_parameterConnector)
        m_parameterConnector->guiControlValueChanged(index, position);
    float actual = actualAt(*record, position);
    if (record->dataType == CTRLDATA_LIST_INDEX)
        actual = std::ceil(actual - 0.5f);  // ties go downwards
    return actual;
}

void RavoziDerirOZOZAZ::checkSendUpdateGUI(int index, float actual, CControl*)
{
    if (!m_plugIn)
        return;
    CLinkedList<GUI_PARAMETER> changes;  // frees its entries on every way out
    if (!m_plugIn->checkUpdateGUI(getSOCKControlIdForTag(index), actual, changes, false))
        return;
    for (auto* node = changes.head; node; node = node->next) {
        node->data.changed = true;
        const int dependent = getTagForSOCKControlId(static_cast<int>(node->data.controlID));
        setPlugInParameterNormalized(dependent, getNormalizedValue(dependent, node->data.actualValue, true));
        setGUIControlsWithActualParameter(dependent, node->data.actualValue, nullptr);
    }
    m_plugIn->clearUpdateGUIParameters(changes);
}

void RavoziDerirOZOZAZ::setGUIControlsWithNormalizedParameter(int parameterIndex, float normalizedValue)
{
    setGUIControlsWithNormalizedParameter(parameterIndex, static_cast<double>(normalizedValue), nullptr);
}

void RavoziDerirOZOZAZ::setGUIControlsWithNormalizedParameter(int index, double position, CControl* sender)
{
    const int id = getSOCKControlIdForTag(index);
    if (id < 0)
        return;
    if (auto it = m_controlMap.find(id); it != m_controlMap.end() && it->second != sender) {
        it->second->setValueNormalized(static_cast<float>(position));
        it->second->invalid();
    }
    // The user's own edit shows while the pointer stays on the control; a value the host
    // changed (automation, an A/B switch) is held, then fades back to the preset name.
    if (UpdateScoreboardText(id, false) && m_userEdits == 0)
        holdThenFade();
    applyLayout(id, position);
}

bool RavoziDerirOZOZAZ::isOn(int controlID) const
{
    auto it = m_controlMap.find(controlID);
    return it != m_controlMap.end() && it->second->getValueNormalized() > 0;
}

void RavoziDerirOZOZAZ::applyLayout(int id, double position)
{
    if (!m_mainPanel)
        return;
    using namespace DelayControlID;
    switch (id) {
    case kOutputMode: m_mainPanel->UpdateOutputMode(static_cast<float>(position)); break;
    case kModEffect: m_mainPanel->UpdateModulationEffect(static_cast<float>(position)); break;
    case kSyncLeft:
    case kSyncRight:
    case kLinkDelay: {
        const bool linked = isOn(kLinkDelay);
        const bool leftSync = isOn(kSyncLeft);
        const bool rightSync = isOn(kSyncRight);
        m_mainPanel->UpdateDelayLinkAndSyncStatus(linked, leftSync, rightSync);
        // Show the delay control now in use (nothing when the link is switched off).
        if (id == kSyncRight)
            UpdateScoreboardText(rightSync ? kDelayRightSynced : kDelayRight, false);
        else if (id == kSyncLeft || linked)
            UpdateScoreboardText(leftSync ? kDelayLeftSynced : kDelayLeft, false);
        break;
    }
    case kLFOSync: m_mainPanel->UpdateModulationRateSync(position > 0); break;
    case kLinkFeedback: m_mainPanel->UpdateFeedbackLinkStatus(position > 0); break;
    case kModPower: m_mainPanel->UpdateModulationStatus(position > 0); break;
    default: break;
    }
}

// ---- idle, scoreboard and tool tips ----

void RavoziDerirOZOZAZ::idle()
{
    if (!m_plugIn)
        return;
    // A pending rebuild comes first: it puts the preset name back on the scoreboard, and
    // would hide a tempo shown before it on the same tick.
    if (m_resizePending) {
        ResizeWindow(CRect(0, 0, m_designWidth * m_scale, m_designHeight * m_scale));
        m_resizePending = false;
    }
    // What the audio thread published (tempo, LFO picture) is applied here, on this thread.
    if (m_delayPlugIn)
        m_delayPlugIn->OnEditorTimer();
    if (m_mainPanel && m_delayPlugIn)
        m_mainPanel->Update(m_delayPlugIn->GetLFOIndexForDisplay());
    for (const auto& [id, control] : m_controlMap) {
        if (!isExactly(control, typeid(TQGUIKnob)))
            continue;
        auto* knob = static_cast<TQGUIKnob*>(control);
        if (knob->m_touched) {
            UpdateScoreboardText(id, false);
            knob->m_touched = false;
        }
    }
    stepScoreboard();
    CVSTGUIController::idle();
}

void RavoziDerirOZOZAZ::stepScoreboard()
{
    if (m_scoreboardCountdown > 0) {
        const int before = m_scoreboardCountdown--;
        if (before > kFadeTicks)
            return;  // holding
    }
    if (!m_scoreboard)
        return;
    const int n = m_scoreboardCountdown;
    if (m_showPresetName) {
        m_scoreboardCountdown = 0;
        m_scoreboardFadeOut = false;
        m_showPresetName = false;
        showPresetNameNow();
        return;
    }
    if (m_scoreboardFadeOut) {
        const uint8 alpha = fadeAlpha(n);
        m_scoreboard->SetPrimaryLabelAlpha(alpha);
        m_scoreboard->SetSecondaryLabelAlpha(alpha);
        if (n <= 0) {
            m_scoreboard->m_primaryLabel->setText(m_presetName.c_str());
            m_scoreboard->m_secondaryLabel->setText("");
            m_scoreboardFadeOut = false;
            m_scoreboardCountdown = kFadeInTicks;
        }
        return;
    }
    const uint8 alpha = n <= 0 ? 255 : fadeAlpha(kFadeTicks - n);
    m_scoreboard->SetPrimaryLabelAlpha(alpha);
    m_scoreboard->SetSecondaryLabelAlpha(alpha);
}

bool RavoziDerirOZOZAZ::UpdateScoreboardText(int controlID, bool)
{
    if (m_showPresetName) {
        // The flood of values after an open, a rebuild or a preset load is not shown.
        m_scoreboardCountdown = kFadeTicks;
        m_scoreboardFadeOut = false;
        return false;
    }
    auto it = m_controlMap.find(controlID);
    if (it == m_controlMap.end() || !m_plugIn)
        return false;
    CUICtrl* record = m_plugIn->getUICtrlByControlID(static_cast<uint32_t>(controlID));
    if (!record)
        return false;
    CControl* control = it->second;
    const float value = actualAt(*record, control->getValueNormalized());

    char text[25] = "";
    const char* name = "";
    const bool isKnob = isExactly(control, typeid(TQGUIKnob));
    const bool isSlider = isExactly(control, typeid(TQGUISlider));
    if (!isKnob && !isSlider)
        return false;  // buttons and switches show only their tool tips
    if (record->dataType == CTRLDATA_NONE)
        return false;
    // The "Off" limits compare the number as shown: whole-number knobs round first.
    float shown = value;
    const bool isFloat = record->dataType == CTRLDATA_FLOAT || record->dataType == CTRLDATA_DOUBLE;
    const bool isList = record->dataType == CTRLDATA_LIST_INDEX;
    if (isKnob) {
        auto* knob = static_cast<TQGUIKnob*>(control);
        name = knob->m_displayName;
        using namespace DelayControlID;
        if (isFloat) {
            std::snprintf(text, sizeof text, controlID == kModRate ? "%.2f%s" : "%.1f%s", value, knob->m_units);
        } else if (isList) {
            std::snprintf(text, sizeof text, "%d%s", wholePart(value), knob->m_units);
        } else {
            // Whole numbers round to the nearest, ties downwards; NaN counts as 0.
            const float whole = !(value == value) ? 0.f : value > 0 ? std::ceil(value - 0.5f) : value;
            const int v = wholePart(whole);
            shown = whole;
            if (controlID == kDelayLeftSynced || controlID == kDelayRightSynced)
                std::snprintf(text, sizeof text, "%s", SyncedDelayLabels[std::clamp(v, 0, kSyncedDelayCount - 1)]);
            else if (controlID == kModSyncedRate)
                std::snprintf(text, sizeof text, "%s", SyncedLFOLabels[std::clamp(v, 0, kSyncedRateCount - 1)]);
            else
                std::snprintf(text, sizeof text, "%d%s", v, knob->m_units);
        }
    } else {
        auto* slider = static_cast<TQGUISlider*>(control);
        name = slider->m_displayName;
        if (isFloat)
            std::snprintf(text, sizeof text, "%.1f%s", value, slider->m_units);
        else
            std::snprintf(text, sizeof text, "%d%s", wholePart(value), slider->m_units);
    }
    using namespace DelayControlID;
    if ((controlID == kLowCut && shown <= 10) || (controlID == kHighCut && shown >= 20000) ||
        (controlID == kSleep && shown <= -120))
        std::snprintf(text, sizeof text, "Off");

    m_scoreboardCountdown = 0;
    m_scoreboardFadeOut = false;
    if (!m_scoreboard)
        return true;
    m_scoreboard->SetPrimaryLabelAlpha(255);
    m_scoreboard->SetSecondaryLabelAlpha(255);
    m_scoreboard->m_primaryLabel->setText(text);
    m_scoreboard->m_secondaryLabel->setText(name);
    return true;
}

void RavoziDerirOZOZAZ::holdThenFade()
{
    m_scoreboardCountdown = kHoldTicks;
    m_scoreboardFadeOut = true;
}

CMouseEventResult RavoziDerirOZOZAZ::onMouseDown(CFrame* pressed, const CPoint& where, const CButtonState& buttons)
{
    // Taken here, before any view: the rest of a quick series reaches no view that the
    // series' first press did not take.
    if (pressed && !m_clickSeries.Admits(*pressed, where, buttons))
        return kMouseEventHandled;
    return kMouseEventNotHandled;
}

int32 RavoziDerirOZOZAZ::controlModifierClicked(CControl* control, CButtonState buttons)
{
    const bool leftPressOnly = buttons.getButtonState() == kLButton;
    const bool dragModifiersOnly = (buttons.getModifierState() & ~(kShift | kControl | kAlt)) == 0;
    const bool dragsItsValue = dynamic_cast<CKnob*>(control) || dynamic_cast<CSlider*>(control);
    return leftPressOnly && dragModifiersOnly && dragsItsValue ? 0 : 1;
}

void RavoziDerirOZOZAZ::onMouseEntered(CView* view, CFrame*)
{
    if (!view)
        return;
    if (auto* tip = dynamic_cast<IThornGUIControl*>(view); tip && m_tooltipBar)
        m_tooltipBar->setText(tip->GetTooltip());
    if (auto* movie = dynamic_cast<CMovieButton*>(view)) {
        movie->setValue(1);
        movie->invalid();
    }
    // The options dialog's row arrows and swatches show only their tool tips.
    if (CView* parent = view->getParentView(); parent && m_optionsDialog && parent->getParentView() == m_optionsDialog)
        return;
    if (auto* control = dynamic_cast<CControl*>(view))
        UpdateScoreboardText(control->getTag(), true);
}

void RavoziDerirOZOZAZ::onMouseExited(CView* view, CFrame*)
{
    if (!view)
        return;
    if (dynamic_cast<IThornGUIControl*>(view) && m_tooltipBar)
        m_tooltipBar->setText("");
    if (auto* movie = dynamic_cast<CMovieButton*>(view)) {
        movie->setValue(0);
        movie->invalid();
    }
    if (dynamic_cast<CControl*>(view))
        holdThenFade();
}

void RavoziDerirOZOZAZ::DisplayTempoChange(double bpm)
{
    char text[20];
    std::snprintf(text, sizeof text, "%.2f", bpm);
    if (m_scoreboard) {
        m_scoreboard->m_primaryLabel->setText(text);
        m_scoreboard->m_secondaryLabel->setText("Tempo");
        m_scoreboard->SetPrimaryLabelAlpha(255);
        m_scoreboard->SetSecondaryLabelAlpha(255);
    }
    holdThenFade();
}

void RavoziDerirOZOZAZ::ShowRestoredParameters()
{
    presentPresetInUse();
    if (!frame)
        return;
    // The restored values that follow are not shown: the scoreboard settles on the name.
    m_showPresetName = true;
}

void RavoziDerirOZOZAZ::RefreshLFOWave(const StereoDelay& engine)
{
    if (!m_mainPanel || !m_mainPanel->m_waveView || !m_mainPanel->m_waveView->m_waveBuffer)
        return;
    TQGUIWaveFormView* view = m_mainPanel->m_waveView;
    engine.GetLFOGraphicalShape(view->m_waveBuffer, view->m_pointCount);
    view->CacheLFOWave(getFrame());
    view->invalid();
}

// ---- editor buttons and dialogs ----

namespace {
const CColor kDialogTextColor(240, 240, 240, 255);
const CColor kAboutBodyColor(180, 180, 180, 255);
}  // namespace

DelayPresetsDialog* RavoziDerirOZOZAZ::presetsDialog() const { return dynamic_cast<DelayPresetsDialog*>(m_presetsDialog); }
DelayOptionsDialog* RavoziDerirOZOZAZ::optionsDialog() const { return dynamic_cast<DelayOptionsDialog*>(m_optionsDialog); }
DelayGenericDialog* RavoziDerirOZOZAZ::genericDialog() const { return dynamic_cast<DelayGenericDialog*>(m_genericDialog); }
DelaySavePresetDlg* RavoziDerirOZOZAZ::savePresetDialog() const
{
    return dynamic_cast<DelaySavePresetDlg*>(m_savePresetDialog);
}

bool RavoziDerirOZOZAZ::isShown(const CView* view)
{
    return view && view->isVisible() && view->getAlphaValue() > 0;
}

bool RavoziDerirOZOZAZ::CheckForDialogChanges(int tag)
{
    const auto toggle = [this](CViewContainer* dialog) {
        if (isShown(dialog)) {
            HideDialog();
            return false;
        }
        ShowDialog(dialog);
        return true;
    };
    switch (tag) {
    case TAG_PRESETS_BUTTON:
        if (m_presetsDialog && toggle(m_presetsDialog))
            if (DelayPresetsDialog* presets = presetsDialog())
                presets->LoadDirectoryNames();
        return true;
    case TAG_OPTIONS_BUTTON:
        if (m_optionsDialog) {
            SavePreferences();
            toggle(m_optionsDialog);
        }
        return true;
    case TAG_SAVE_BUTTON:
        // Opens ready for typing: the name field takes the keys, its text selected.
        if (m_savePresetDialog && toggle(m_savePresetDialog))
            if (DelaySavePresetDlg* save = savePresetDialog())
                save->BeginEditing(frame);
        return true;
    case TAG_SAVE_DIALOG_SAVE:
        if (DelaySavePresetDlg* save = savePresetDialog()) {
            endTyping();  // what is being typed belongs to the save
            present(m_presetFlow.Save(settleSaveFolder(), save->m_nameEdit->getText(), currentSaveContent(),
                                      currentPositions(), presetInUse()));
        }
        return true;
    case TAG_SAVE_DIALOG_CANCEL:
        // Cancel and Escape forget what was typed since the dialog opened.
        if (DelaySavePresetDlg* save = savePresetDialog())
            save->ForgetTyping();
        HideDialog();
        return true;
    case TAG_PRESETS_DIALOG_CLOSE:
        HideDialog();
        return true;
    case TAG_AB_BUTTON:
        ToggleAB();
        return true;
    case TAG_GENERIC_DIALOG_CLOSE:
        m_presetFlow.Forget();
        ShowGenericDialog(false);
        return true;
    case TAG_LOGO:
        if (DelayGenericDialog* box = genericDialog()) {
            box->SetTitleText("Vantrel Delay", kDialogTextColor);
            box->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_GENERIC_DIALOG_CLOSE);
            box->SetBodyText("Vantrel Delay version 1.1.0", false, kAboutBodyColor);
        }
        ShowGenericDialog(true);
        return true;
    case TAG_OVERWRITE_OK: {
        ShowGenericDialog(false);
        if (!m_savePresetDialog)
            return true;
        const DelayPresetFlow::Target* asked = m_presetFlow.Question();
        if (!asked) {
            // A failed save keeps the save dialog open, so the user can pick another name.
            if (SavePreset())
                HideDialog();
            return true;
        }
        // The folder asked about may have been removed while the question was up.
        DelayPresetsDialog* presets = presetsDialog();
        const bool gone = presets && !presets->ListsFolder(asked->folder);
        present(m_presetFlow.Overwrite(gone, gone ? settleSaveFolder() : asked->folder, currentPositions(),
                                       presetInUse()));
        return true;
    }
    case TAG_RESIZE_MENU: {
        if (!m_resizeMenu)
            return true;
        const int index = m_resizeMenu->getCurrentIndex();
        if (index < DelayWindowSize::kFirstMenuEntry || index > DelayWindowSize::kLastMenuEntry)
            return true;
        const float scale = DelayWindowSize::ScaleOfMenuEntry(index);
        if (scale == m_scale)
            return true;
        m_scale = scale;
        if (m_delayPlugIn)
            m_delayPlugIn->m_guiScale = scale;
        m_resizePending = true;
        return true;
    }
    case TAG_RESIZE_BUTTON:
        if (m_resizeMenu && frame) {
            CPoint where(200, 200);
            frame->getCurrentMouseLocation(where);
            // Opens on the size in use, so that Return alone keeps it.
            m_resizeMenu->setValue(static_cast<float>(DelayWindowSize::MenuEntryOfScale(m_scale)));
            m_resizeMenu->popup(frame, where);
        }
        return true;
    default:
        return false;
    }
}

void RavoziDerirOZOZAZ::ApplyColorScheme(int scheme)
{
    if (scheme < 0 || scheme >= COLOR_SCHEME_COUNT)
        return;
    TQGUIHelper::ScopedProviders providers(&m_helper, &m_helper);
    m_helper.SetActiveColor(scheme);
    const CColor accent = m_helper.GetActiveColor(false);
    if (m_tooltipBar)
        m_tooltipBar->setFontColor(accent);
    if (m_scoreboard) {
        for (CTextLabel* label : {m_scoreboard->m_primaryLabel, m_scoreboard->m_secondaryLabel}) {
            CColor colour = accent;
            colour.alpha = label->getFontColor().alpha;
            label->setFontColor(colour);
        }
    }
    ReloadColorItems(scheme >= COLOR_HUE_COUNT);
    if (m_mainPanel)
        m_mainPanel->ReloadColorItems();
}

void RavoziDerirOZOZAZ::ReloadColorItems(bool grey)
{
    if (!frame)
        return;
    TQGUIHelper::ScopedProviders providers(&m_helper, &m_helper);
    const double side = std::trunc(96 * m_scale);
    TQGUITiledBitmap* tile = TQGUIHelper::LoadTQTiledBitmap(
        CResourceDescription(DelayHelper::GetResName(grey ? "GREY_TEXTURE_TILE" : "TEXTURE_TILE")), side, side);
    if (tile->getWidth() > 0)
        for (CView* strip : {m_textureTop, m_textureLeft, m_textureRight, m_textureBottom})
            if (strip)
                strip->setBackground(tile);
    tile->forget();
    if (m_outputDisplay)
        if (CBitmap* picture =
                DelayHelper::LoadResBitmap("OUTPUTDISPLAYCOLOR", m_outputDisplay->getWidth(), m_outputDisplay->getHeight())) {
            m_outputDisplay->setBackground(picture);
            picture->forget();
        }
    const struct {
        const char* key;
        CView* view;
    } buttons[] = {{"PRESETS", m_presetsButton}, {"OPTIONS", m_optionsButton}, {"RESIZE", m_resizeButton},
                   {"BUTTONAB", m_abButton},     {"BUTTONPOWER", m_powerButton}, {"BUTTONSAVE", m_saveButton}};
    for (const auto& button : buttons) {
        if (!button.view)
            continue;
        if (CBitmap* picture = DelayHelper::LoadResBitmap(button.key, button.view->getWidth(), std::trunc(2 * button.view->getHeight()))) {
            button.view->setBackground(picture);
            picture->forget();
        }
    }
    frame->invalid();
}


void RavoziDerirOZOZAZ::hideActiveDialog()
{
    CViewContainer* left = isShown(m_activeDialog) ? m_activeDialog : nullptr;
    m_activeDialog = nullptr;
    if (!left)
        return;
    left->setVisible(false);
    if (left == m_optionsDialog)
        leaveOptions();
}

void RavoziDerirOZOZAZ::ShowDialog(CViewContainer* dialog)
{
    hideActiveDialog();
    if (!dialog)
        return;
    dialog->setVisible(true);
    dialog->invalid();
    m_activeDialog = dialog;
    updateGreyOut();
}

void RavoziDerirOZOZAZ::HideDialog()
{
    // A field being edited keeps what was typed.
    if (isShown(m_activeDialog) && frame && frame->getFocusView() &&
        m_activeDialog->isChild(frame->getFocusView(), true))
        frame->setFocusView(nullptr);
    hideActiveDialog();
    updateGreyOut();
    if (frame)
        frame->invalid();
}

void RavoziDerirOZOZAZ::ShowGenericDialog(bool show)
{
    if (m_genericDialog) {
        m_genericDialog->setVisible(show);
        m_genericDialog->invalid();
    }
    updateGreyOut();
    if (!frame)
        return;
    // While the box is up it alone takes presses, the wheel and keys: the question holds the
    // editor until it is answered. An open menu gives way to it.
    if (show && m_genericDialog) {
        if (m_resizeMenu)
            m_resizeMenu->closePopup();
        frame->setModalView(m_genericDialog);
    } else if (frame->getModalView() == m_genericDialog) {
        frame->setModalView(nullptr);
    }
    frame->invalid();
}

void RavoziDerirOZOZAZ::updateGreyOut()
{
    // Whichever way a dialog goes, the message box may still be up over the panel.
    if (m_mainPanel)
        m_mainPanel->SetGreyOut(isShown(m_activeDialog) || isShown(m_genericDialog));
}

// ---- preferences ----

void RavoziDerirOZOZAZ::applyPreferences(const std::map<int, int>& values)
{
    ApplyColorScheme(values.at(PREF_COLOR_SCHEME));
    if (m_mainPanel)
        m_mainPanel->ShowLFOWaveView(values.at(PREF_SHOW_LFO_ANIMATION) == 0);
    if (frame)
        frame->invalid();
    if (m_brightnessOverlay) {
        m_brightnessOverlay->setAlphaValue(DelayPreferences::BrightnessAlpha(values.at(PREF_BRIGHTNESS)));
        m_brightnessOverlay->invalid();
    }
    if (m_tooltipBar)
        m_tooltipBar->setVisible(values.at(PREF_SHOW_TOOLTIPS) == 0);
    m_defaultScale = DelayPreferences::ScaleOfDefaultSize(values.at(PREF_DEFAULT_SIZE));
}

void RavoziDerirOZOZAZ::applyPreferencesFile(const std::optional<DelayPreferences::Parsed>& parsed)
{
    if (!parsed)
        return;
    // A short file is replaced by the dialog's values; nothing of it is applied.
    if (parsed->lineCount < PREF_COUNT) {
        SavePreferences();
        return;
    }
    if (const auto size = parsed->values.find(PREF_DEFAULT_SIZE); size != parsed->values.end())
        m_defaultScale = DelayPreferences::ScaleOfDefaultSize(size->second);
    DelayOptionsDialog* dialog = optionsDialog();
    if (!dialog)
        return;
    // A value out of range keeps the dialog's own.
    std::map<int, int> values = dialog->GetPreferences();
    for (const auto& [key, value] : parsed->values)
        values[key] = value;
    // A choice the file could not take stays chosen in this window.
    for (const auto& [key, value] : m_chosenOptions)
        values[key] = value;
    applyPreferences(values);
    dialog->SetPreferences(values);
}

std::map<int, int> RavoziDerirOZOZAZ::preferencesToWrite(std::map<int, int> values) const
{
    // Another window may have written its choices since this one read the file.
    if (const auto parsed = DelayPreferences::Read(m_prefsPath); parsed && parsed->lineCount >= PREF_COUNT)
        for (const auto& [key, value] : parsed->values)
            values[key] = value;
    for (const auto& [key, value] : m_chosenOptions)
        values[key] = value;
    return values;
}

void RavoziDerirOZOZAZ::SavePreferences()
{
    // Without the dialog there are no values to write: the file is left as it is.
    DelayOptionsDialog* dialog = optionsDialog();
    if (!dialog)
        return;
    // A failed write keeps the choices for the next way out, silently.
    if (DelayPreferences::Write(m_prefsPath, preferencesToWrite(dialog->GetPreferences())))
        m_chosenOptions.clear();
}

void RavoziDerirOZOZAZ::leaveOptions()
{
    if (!m_chosenOptions.empty())
        SavePreferences();
}

void RavoziDerirOZOZAZ::chooseOption(int key, int value)
{
    if (DelayPreferences::IsInRange(key, value))
        m_chosenOptions[key] = value;
}

void RavoziDerirOZOZAZ::OptionDialogChanged(int tag, int value)
{
    if (tag >= 0 && tag < COLOR_SCHEME_COUNT) {
        // The hue is the swatch number modulo 6; swatches 6 to 11 take the grey frame.
        chooseOption(PREF_COLOR_SCHEME, tag);
        ApplyColorScheme(tag);
        if (frame)
            frame->invalid();
        return;
    }
    switch (tag) {
    case TAG_OPTIONS_DIALOG_CLOSE:
        if (!m_optionsDialog)
            return;
        SavePreferences();
        m_optionsDialog->setVisible(false);
        updateGreyOut();
        if (frame)
            frame->invalid();
        return;
    case TAG_OPTION_BRIGHTNESS:
        chooseOption(PREF_BRIGHTNESS, value);
        if (m_brightnessOverlay && DelayPreferences::IsInRange(PREF_BRIGHTNESS, value)) {
            m_brightnessOverlay->setAlphaValue(DelayPreferences::BrightnessAlpha(value));
            m_brightnessOverlay->invalid();
        }
        return;
    case TAG_OPTION_DEFAULT_SIZE:
        // Takes effect when an editor next opens without a scale kept by the plug-in.
        chooseOption(PREF_DEFAULT_SIZE, value);
        if (DelayPreferences::IsInRange(PREF_DEFAULT_SIZE, value))
            m_defaultScale = DelayPreferences::ScaleOfDefaultSize(value);
        return;
    case TAG_OPTION_TOOLTIPS:
        chooseOption(PREF_SHOW_TOOLTIPS, value);
        if (m_tooltipBar)
            m_tooltipBar->setVisible(value == 0);
        return;
    case TAG_OPTION_LFO_ANIMATION:
        chooseOption(PREF_SHOW_LFO_ANIMATION, value);
        if (m_mainPanel)
            m_mainPanel->ShowLFOWaveView(value == 0);
        return;
    default:
        return;
    }
}

// ---- presets and A/B ----

DelayPositions RavoziDerirOZOZAZ::currentPositions() const
{
    DelayPositions positions;
    if (!m_plugIn)
        return positions;
    for (const auto& entry : m_controlMap) {
        const int id = entry.first;
        if (id < 0 || !m_plugIn->getUICtrlByControlID(static_cast<uint32_t>(id)))
            continue;
        const int index = getTagForSOCKControlId(id);
        if (index < 0)
            continue;
        // The host's main-thread value when the hosting view offers it (the audio thread
        // writes the plug-in's variables while blocks run).
        float position = 0.f;
        if (!(m_vst3View && s_hostParameterReader && s_hostParameterReader(m_vst3View, index, position)))
            position = getNormalizedValue(index, m_plugIn->getParameterValue(static_cast<uint32_t>(index)), true);
        positions[id] = position;
    }
    return positions;
}

void RavoziDerirOZOZAZ::sendPosition(int controlID, float position)
{
    if (!m_plugIn || controlID < 0 || !m_plugIn->getUICtrlByControlID(static_cast<uint32_t>(controlID)))
        return;
    const int index = getTagForSOCKControlId(controlID);
    if (index < 0)
        return;
    checkSendUpdateGUI(index, setPlugInParameterNormalized(index, position));
}

void RavoziDerirOZOZAZ::bringIntoUse(const DelayPositions& wanted)
{
    sendAsGestures(DelayPositionsToSend(wanted, currentPositions()));
}

void RavoziDerirOZOZAZ::sendAsGestures(const DelayPositions& positions)
{
    for (const auto& [id, position] : positions) {
        const int index = getTagForSOCKControlId(id);
        if (index < 0 || !m_plugIn->getUICtrlByControlID(static_cast<uint32_t>(id)))
            continue;
        // Each its own gesture, as a knob turned: a host recording in touch or latch mode takes it.
        if (m_parameterConnector)
            m_parameterConnector->beginValueChange(index);
        sendPosition(id, static_cast<float>(position));
        if (m_parameterConnector)
            m_parameterConnector->endValueChange(index);
    }
}

void RavoziDerirOZOZAZ::showErrorBox(const char* title, const char* body)
{
    if (DelayGenericDialog* box = genericDialog()) {
        box->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_GENERIC_DIALOG_CLOSE);
        box->SetBodyText(body, true, kDialogTextColor);
        box->SetTitleText(title, kDialogTextColor);
    }
    ShowGenericDialog(true);
}

void RavoziDerirOZOZAZ::showPresetNameOnScoreboard(bool clearSecondary)
{
    if (!m_scoreboard)
        return;
    m_scoreboard->m_primaryLabel->setText(m_presetName.c_str());
    m_scoreboard->SetPrimaryLabelAlpha(255);
    if (clearSecondary) {
        m_scoreboard->m_secondaryLabel->setText("");
        m_scoreboard->SetSecondaryLabelAlpha(255);
    }
}

void RavoziDerirOZOZAZ::endTyping()
{
    if (frame)
        frame->setFocusView(nullptr);
}

std::string RavoziDerirOZOZAZ::settleSaveFolder()
{
    DelayPresetsDialog* presets = presetsDialog();
    if (!presets)
        return DelayPresetsDialog::UserFolderOf(UserFolders::presetsFolder());
    // The browser's folder, unless it was removed since it was picked (in a file manager, say):
    // then saves go to "User" again, and the removed folder is never made again.
    if (!presets->ListsFolder(presets->m_currentFolder))
        presets->ReturnToUserFolder();
    return presets->m_currentFolder;
}

void RavoziDerirOZOZAZ::present(const DelayPresetFlow::Outcome& outcome)
{
    switch (outcome.next) {
    case DelayPresetFlow::Next::Saved:
        presentPresetInUse();
        showPresetNameOnScoreboard(false);
        HideDialog();
        return;
    case DelayPresetFlow::Next::AskToOverwrite:
        if (DelayGenericDialog* box = genericDialog()) {
            box->AddPrimaryButton(DelayHelper::GetResName("DIALOG_BUTTON_OK"), TAG_OVERWRITE_OK);
            box->AddSecondaryButton(DelayHelper::GetResName("DIALOG_BUTTON_CANCEL"), TAG_GENERIC_DIALOG_CLOSE);
            box->SetBodyText("This preset name already exists. \nAre you sure you want to overwrite it?", false,
                             kDialogTextColor);
            box->SetTitleText("Overwrite Preset?", kDialogTextColor);
        }
        ShowGenericDialog(true);
        return;
    case DelayPresetFlow::Next::Refused:
        // The save dialog stays open, as after any failed save, for another name.
        showErrorBox(DelayPresetFile::ErrorTitle(outcome.status), DelayPresetFile::ErrorBody(outcome.status));
        return;
    }
}

bool RavoziDerirOZOZAZ::SavePreset()
{
    DelaySavePresetDlg* save = savePresetDialog();
    if (!save || !m_plugIn)
        return false;
    endTyping();  // what is being typed belongs to the save
    const DelayPresetFlow::Outcome outcome = m_presetFlow.SaveWithoutAsking(
        settleSaveFolder(), save->m_nameEdit->getText(), currentSaveContent(), currentPositions(), presetInUse());
    if (outcome.next != DelayPresetFlow::Next::Saved) {
        present(outcome);
        return false;
    }
    presentPresetInUse();
    showPresetNameOnScoreboard(false);
    return true;
}

DelayPresetFlow::Content RavoziDerirOZOZAZ::currentSaveContent() const
{
    DelayPresetFlow::Content content;
    if (DelaySavePresetDlg* save = savePresetDialog()) {
        content.author = save->m_authorEdit->getText();
        content.description = save->m_descriptionEdit->getText();
    }
    if (m_plugIn)
        for (const auto& [id, position] : currentPositions())
            content.controls.push_back({m_plugIn->getUICtrlByControlID(static_cast<uint32_t>(id))->name, id, position});
    return content;
}

void RavoziDerirOZOZAZ::markPresetNameChanged()
{
    if (presetInUse().changed())
        return;  // marked already: every turn of a knob comes here
    presetInUse().MarkChanged();
    presentPresetInUse();
}

void RavoziDerirOZOZAZ::presentPresetInUse()
{
    m_presetName = presetInUse().Name();
    if (DelayPresetsDialog* presets = presetsDialog())
        presets->ShowPresetInUse(presetInUse());
}

DelayABComparison::SaveTexts RavoziDerirOZOZAZ::currentSaveTexts() const
{
    DelaySavePresetDlg* save = savePresetDialog();
    if (!save)
        return comparison().InUse().saveTexts;
    return {save->m_nameEdit->getText(), save->m_authorEdit->getText(), save->m_descriptionEdit->getText()};
}

void RavoziDerirOZOZAZ::LoadPreset(std::string name)
{
    DelayPresetsDialog* presets = presetsDialog();
    if (!presets)
        return;
    DelayPreset preset;
    // The name field shows a name that is not UTF-8 repaired, as it shows any text.
    const std::string shownName = Utf8::repaired(name);
    const DelayPresetStatus status =
        m_presetFlow.Load(presets->m_currentFolder, name, shownName, preset, presetInUse());
    if (status != DelayPresetStatus::Ok) {
        showErrorBox(DelayPresetFile::ErrorTitle(status), DelayPresetFile::ErrorBody(status));
        presets->ShowPresetInUse(presetInUse());  // the grid marks the preset still in use
        if (status == DelayPresetStatus::CannotOpen)
            m_showPresetName = true;
        return;
    }
    // A control the file names twice takes its last line.
    DelayPositions wanted;
    for (const DelayPresetPosition& position : preset.positions)
        wanted[position.controlID] = position.position;
    // The values coming back are not shown: the scoreboard settles on the preset's name.
    m_showPresetName = true;
    bringIntoUse(wanted);
    if (frame) {
        if (m_delayPlugIn)
            m_delayPlugIn->InitLFOWaveView();
        frame->invalid();
    }
    if (DelaySavePresetDlg* save = savePresetDialog())
        save->PopulateFields(shownName, preset.author, preset.description);
    presentPresetInUse();
    showPresetNameOnScoreboard(true);
}

void RavoziDerirOZOZAZ::ToggleAB()
{
    if (!m_abButton)
        return;
    DelayABComparison& ab = comparison();
    // The side left keeps the save dialog's texts for its preset.
    endTyping();
    ab.InUse().saveTexts = currentSaveTexts();
    // The comparison knows the side in use; the button only shows it.
    const bool toB = !ab.onB();
    const DelayPositions toSend = ab.SwitchTo(toB, currentPositions());
    m_abButton->setValue(toB ? 1.f : 0.f);
    m_abButton->invalid();
    const DelayABComparison::SaveTexts& texts = ab.InUse().saveTexts;
    if (DelaySavePresetDlg* save = savePresetDialog())
        save->PopulateFields(texts.name, texts.author, texts.description);
    // The entered side's preset is the one in use: the scoreboard names it at once, and the
    // values the switch changes show over it, each held and faded back to it.
    presentPresetInUse();
    m_scoreboardCountdown = 0;
    m_scoreboardFadeOut = false;
    showPresetNameNow();
    sendAsGestures(toSend);
    if (frame) {
        if (m_delayPlugIn)
            m_delayPlugIn->InitLFOWaveView();
        frame->invalid();
    }
}

}  // namespace VSTGUI
