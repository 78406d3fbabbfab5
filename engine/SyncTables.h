#pragma once
// Tempo-sync tables shared by the engine, the plug-in's parameter mapping and the editor's
// scoreboard. Indexes are the values of the "Delay L/R Synced" and "Mod Synced Rate" parameters.

constexpr int kSyncedDelayCount = 30;
constexpr int kSyncedRateCount = 22;

// Delay length of each note value in quarter notes: straight, dotted (x1.5) and triplet (x2/3).
extern const double SyncedDelayQuarterMult[kSyncedDelayCount];
extern const char* const SyncedDelayLabels[kSyncedDelayCount];

// LFO cycles per beat of each note value, slowest first (one cycle per note length).
extern const double SyncedRateHzMult[kSyncedRateCount];
extern const char* const SyncedLFOLabels[kSyncedRateCount];

// Bring a stored index into the table: values from a damaged or foreign state must never
// index outside it. Out-of-range values go to the nearest end.
int ClampSyncedDelayIndex(int index);
int ClampSyncedRateIndex(int index);
