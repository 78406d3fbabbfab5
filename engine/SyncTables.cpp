/*
 * Holds the tempo-sync tables as parallel arrays, where each index picks a multiplier and its
 * label, and the clamps keep stored indexes inside them. Delay entries run straight, dotted,
 * triplet for each note value, shortest first; the LFO rate entries are sorted by speed instead,
 * so their dotted and triplet values interleave.
 */
#include "engine/SyncTables.h"

#include <algorithm>

// Multiplied by the quarter-note length: index 13 ("1/4.") at 120 BPM gives 1.5 × 0.5 s = 0.75 s.
const double SyncedDelayQuarterMult[kSyncedDelayCount] = {
    0.0625,    0.09375, 1.0 / 24.0,  // 1/64
    0.125,     0.1875,  1.0 / 12.0,  // 1/32
    0.25,      0.375,   1.0 / 6.0,   // 1/16
    0.5,       0.75,    1.0 / 3.0,   // 1/8
    1.0,       1.5,     2.0 / 3.0,   // 1/4
    2.0,       3.0,     4.0 / 3.0,   // 1/2
    4.0,       6.0,     8.0 / 3.0,   // 1/1
    8.0,       12.0,    16.0 / 3.0,  // 2/1
    12.0,      18.0,    8.0,         // 3/1
    16.0,      24.0,    32.0 / 3.0,  // 4/1
};

const char* const SyncedDelayLabels[kSyncedDelayCount] = {
    "1/64", "1/64.", "1/64T", "1/32", "1/32.", "1/32T", "1/16", "1/16.", "1/16T", "1/8",
    "1/8.", "1/8T",  "1/4",   "1/4.", "1/4T",  "1/2",   "1/2.", "1/2T",  "1/1", "1/1.",
    "1/1T", "2/1",   "2/1.",  "2/1T", "3/1",   "3/1.",  "3/1T", "4/1",   "4/1.", "4/1T",
};

const double SyncedRateHzMult[kSyncedRateCount] = {
    0.0625, 1.0 / 12.0, 0.09375, 0.125, 1.0 / 6.0, 0.1875, 0.25, 1.0 / 3.0,
    0.375,  0.5,        2.0 / 3.0, 0.75, 1.0,      4.0 / 3.0, 1.5, 2.0,
    8.0 / 3.0, 3.0,     4.0,     16.0 / 3.0, 6.0,   8.0,
};

const char* const SyncedLFOLabels[kSyncedRateCount] = {
    "4/1", "2/1.", "4/1T", "2/1",  "1/1.", "2/1T",  "1/1",  "1/2.", "1/1T", "1/2",   "1/4.",
    "1/2T", "1/4", "1/8.", "1/4T", "1/8",  "1/16.", "1/8T", "1/16", "1/32.", "1/16T", "1/32",
};

// A stored -3 becomes 0 and 40 becomes 29.
int ClampSyncedDelayIndex(int index) { return std::clamp(index, 0, kSyncedDelayCount - 1); }

int ClampSyncedRateIndex(int index) { return std::clamp(index, 0, kSyncedRateCount - 1); }
