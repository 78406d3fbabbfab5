#pragma once
// The product's 36 parameters in list order: the list position is the host parameter ID and
// the GUI index, the control ID is the key of the parameter mapping and of preset files.

#include <cstdint>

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
