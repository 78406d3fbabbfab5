#pragma once
// The product's 36 parameters in list order: the list position is the host parameter ID and
// the GUI index, the control ID is the key of the parameter mapping and of preset files.

#include <cstdint>

// The control IDs the plug-in's mapping and the editor's controls are keyed by.
namespace DelayControlID {
enum : int {
    kDelayLeft = 0,
    kFeedbackLeft = 1,
    kWetLevel = 2,
    kOutputMode = 3,
    kHighCut = 4,
    kLowCut = 5,
    kFeedbackRight = 7,
    kReverse = 8,
    kDiffusion = 9,
    kModEffect = 10,
    kModRate = 11,
    kModDepth = 12,
    kLFOWave = 13,
    kModCutoff = 14,
    kModIntensity = 15,
    kModMix = 16,
    kModResonance = 17,
    kDucking = 18,
    kOverdrive = 19,
    kSyncLeft = 21,
    kDelayLeftSynced = 22,
    kMidSideWidth = 23,
    kModSyncedRate = 24,
    kGate = 29,
    kDelayRight = 30,
    kSyncRight = 31,
    kDelayRightSynced = 32,
    kLFOSync = 34,
    kModNotch = 36,
    kInputGain = 37,
    kSleep = 38,
    kOutputGain = 39,
    kLinkDelay = 45,
    kLinkFeedback = 46,
    kPower = 47,
    kModPower = 48,
};
}  // namespace DelayControlID

struct DelayParameterSpec {
    int controlID;
    const char* name;
    const char* units;
    const char* variableName;
    uint32_t dataType;  // CTRLDATA_*
    float minValue;
    float maxValue;
    double defaultValue;
    const char* listItems;  // nullptr: the record carries the placeholder list
    bool voltOctaveTaper;
};

constexpr int kDelayParameterCount = 36;
// Positions from here on are the on/off switches (control type 102).
constexpr int kFirstSwitchPosition = 32;

extern const DelayParameterSpec kDelayParameters[kDelayParameterCount];

// List text of records that have no list of their own.
extern const char* const kPlaceholderListItems;
