/*
 * Defines the engine's 36 parameter records, one row each, in list order: control ID, display
 * name, units, member variable name, data type, range, default, list text and the volt/octave
 * taper flag. A row's position in the array is its place in the list, and its control ID is a
 * separate key, so the IDs skip values and the last two rows run 48 before 47. The last four rows,
 * from kFirstSwitchPosition on, are the on/off switches, and each uses kSwitch. A row whose list
 * text is nullptr carries kPlaceholderListItems instead.
 */
#include "engine/DelayParameters.h"

#include "frame/UICtrl.h"

namespace {
// Short aliases for the CTRLDATA data types, so that each table row fits its columns.
constexpr uint32_t INT = CTRLDATA_INT;
constexpr uint32_t FLT = CTRLDATA_FLOAT;
// Only the Mod Rate row uses the double type; its default is written as the float 0.12f widened to
// double, so it holds the float's value rather than the exact decimal.
constexpr uint32_t DBL = CTRLDATA_DOUBLE;
// A list-index row takes its range and default as item positions in its comma-separated list text:
// Output Mode runs 0 to 2 over its three items, and its default 0 picks NORMAL.
constexpr uint32_t LST = CTRLDATA_LIST_INDEX;
// Two-item list shared by the switch rows, with index 0 for off and 1 for on: Link Delay, Link FB
// and Power default to 1.0 and so start on SWITCH_ON, while Mod Power's 0.0 starts off.
constexpr const char* kSwitch = "SWITCH_OFF,SWITCH_ON";
}  // namespace

// Defined outside the anonymous namespace so that it matches the header's extern declaration;
// without that declaration in scope, a namespace-scope const would have internal linkage.
const char* const kPlaceholderListItems = "SEL1,SEL2,SEL3";

// clang-format off
const DelayParameterSpec kDelayParameters[kDelayParameterCount] = {
    // ID  name               units    variable                  type  min     max      default list                                  V/O
    {0,  "Delay Left",      "Msec",  "m_ctrlDelayMS",           INT, 0.0f,   2000.0f, 1000.0, nullptr, false},
    {1,  "FB Left",         "%",     "m_ctrlFeedbackLeft",      FLT, 0.0f,   120.0f,  25.0,   nullptr, false},
    {2,  "Dry / Wet",       "%",     "m_ctrlWetLevelPercent",   FLT, 0.0f,   100.0f,  50.0,   nullptr, false},
    {3,  "Output Mode",     "",      "m_ctrlOutputMode",        LST, 0.0f,   2.0f,    0.0,    "NORMAL,MIDSIDE,PINGPONG", false},
    {4,  "High Cut",        "Hz",    "m_ctrlLPFCutoffHz",       INT, 200.0f, 20000.0f, 20000.0, nullptr, false},
    {5,  "Low Cut",         "Hz",    "m_ctrlHPFCutoffHz",       INT, 10.0f,  1000.0f, 10.0,   nullptr, false},
    {7,  "FB Right",        "%",     "m_ctrlFeedbackRight",     FLT, 0.0f,   120.0f,  25.0,   nullptr, false},
    {8,  "Reverse",         "%",     "m_ctrlReverseAmount",     INT, 0.0f,   100.0f,  0.0,    nullptr, false},
    {9,  "Diffusion",       "%",     "m_ctrlDiffusionAmount",   INT, 0.0f,   100.0f,  0.0,    nullptr, false},
    {10, "Mod Effect",      "",      "m_ctrlEffect",            LST, 0.0f,   5.0f,    0.0,    "LPF,NOTCH,HPF,PHASER,CHORUS,VOLUME", false},
    {11, "Mod Rate",        "Hz",    "m_ctrlModRate",           DBL, 0.01f,  15.0f,   double(0.12f), nullptr, true},
    {12, "Mod Depth",       "%",     "m_ctrlModDepth",          INT, 0.0f,   100.0f,  50.0,   nullptr, false},
    {13, "LFO Wave",        "",      "m_ctrlLFOWave",           LST, 0.0f,   3.0f,    0.0,    "TRI,SINE,SAW,SQUARE", false},
    {14, "Mod Cutoff",      "Hz",    "m_ctrlModFreqCutoff",     INT, 20.0f,  20000.0f, 1000.0, nullptr, true},
    {15, "Mod Intensity",   "%",     "m_ctrlPhaserIntensity",   FLT, 0.0f,   100.0f,  50.0,   nullptr, false},
    {16, "Mod Mix",         "",      "m_ctrlMixPosition",       LST, 0.0f,   1.0f,    0.0,    "PREMIX,POSTMIX", false},
    {17, "Mod Resonance",   "",      "m_ctrlResonance",         FLT, 0.0f,   5.0f,    0.0,    "LOW,MEDIUM,HIGH", false},
    {18, "Ducking",         "%",     "m_ctrlDucking",           INT, 0.0f,   100.0f,  0.0,    nullptr, false},
    {19, "Overdrive",       "",      "m_ctrlSaturation",        INT, 0.0f,   100.0f,  0.0,    nullptr, false},
    {21, "Sync Left",       "",      "m_ctrlLeftDelaySync",     LST, 0.0f,   1.0f,    0.0,    kSwitch, false},
    {22, "Delay L Synced",  "",      "m_ctrlLeftSyncValue",     INT, 0.0f,   29.0f,   4.0,    "64th,32nd,16th,8th,4th", false},
    {23, "MS Width",        "%",     "m_ctrlMidSideWidth",      INT, 0.0f,   200.0f,  100.0,  nullptr, false},
    {24, "Mod Synced Rate", "",      "m_ctrlModRateSynced",     INT, 0.0f,   21.0f,   5.0,    nullptr, false},
    {29, "Gate",            "",      "m_ctrlGateCount",         INT, 0.0f,   10.0f,   0.0,    nullptr, false},
    {30, "Delay Right",     "mSec",  "m_ctrlRightDelayMS",      INT, 0.0f,   2000.0f, 1000.0, nullptr, false},
    {31, "Sync Right",      "Units", "m_ctrlRightDelaySync",    LST, 0.0f,   1.0f,    0.0,    kSwitch, false},
    {32, "Delay R Synced",  "Units", "m_ctrlRightSyncValue",    INT, 0.0f,   29.0f,   4.0,    nullptr, false},
    {34, "LFO Sync",        "Units", "m_ctrlLFOSync",           LST, 0.0f,   1.0f,    0.0,    kSwitch, false},
    {36, "Mod Notch",       "Units", "m_ctrlNotch",             INT, 500.0f, 5000.0f, 1000.0, nullptr, false},
    {37, "Input Gain",      "Units", "m_ctrlInputGain",         FLT, -12.0f, 12.0f,   0.0,    nullptr, false},
    {38, "Sleep",           "dB",    "m_ctrlSuspendThreshold",  INT, -120.0f, -30.0f, -120.0, nullptr, false},
    {39, "Output Gain",     "",      "m_ctrlOutputGain",        FLT, -12.0f, 12.0f,   0.0,    nullptr, false},
    {45, "Link Delay",      "",      "m_ctrlDelayLink",         LST, 0.0f,   1.0f,    1.0,    kSwitch, false},
    {46, "Link FB",         "",      "m_ctrlFeedbackLink",      LST, 0.0f,   1.0f,    1.0,    kSwitch, false},
    {48, "Mod Power",       "",      "m_ctrlEffectPower",       LST, 0.0f,   1.0f,    0.0,    kSwitch, false},
    {47, "Power",           "",      "m_ctrlPower",             LST, 0.0f,   1.0f,    1.0,    kSwitch, false},
};
// clang-format on
