#pragma once
// The settings of ours that the benches measure through the plug-in's VST 2.4 entry, as a host
// sets them: parameters by VST 2.4 index (the record's list position), normalized 0..1.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace VantrelBench {

using Vst2Parameters = std::vector<std::pair<int, float>>;

// VST 2.4 indexes of the parameters the settings touch.
enum Vst2Index : int {
    kDelayLeftIndex = 0,
    kFeedbackLeftIndex = 1,
    kDryWetIndex = 2,
    kHighCutIndex = 4,
    kLowCutIndex = 5,
    kReverseIndex = 7,
    kDiffusionIndex = 8,
    kModEffectIndex = 9,
    kModDepthIndex = 11,
    kDuckingIndex = 17,
    kOverdriveIndex = 18,
    kGateIndex = 23,
    kSleepIndex = 30,
    kModPowerIndex = 34,
};

// Every effect on, the phaser as the modulation: the engine bench's setting.
inline const Vst2Parameters kEveryEffect = {
    {kHighCutIndex, (5000.0f - 200.0f) / 19800.0f},  // "High Cut" 5 kHz
    {kLowCutIndex, (200.0f - 10.0f) / 990.0f},       // "Low Cut" 200 Hz
    {kOverdriveIndex, 0.5f},                         // "Overdrive" 50
    {kDiffusionIndex, 0.5f},                         // "Diffusion" 50 %
    {kDuckingIndex, 0.5f},                           // "Ducking" 50 %
    {kGateIndex, 0.4f},                              // "Gate" 4
    {kModPowerIndex, 1.0f},                          // "Mod Power" on
    {kModEffectIndex, 0.6f},                         // "Mod Effect" PHASER
    {kModDepthIndex, 0.8f},                          // "Mod Depth" 80 %
    {kFeedbackLeftIndex, 0.5f},                      // "FB Left" 60 %
    {kDelayLeftIndex, 0.15f},                        // "Delay Left" 300 ms
};

inline Vst2Parameters EveryEffectAnd(const Vst2Parameters& more)
{
    Vst2Parameters all = kEveryEffect;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

struct OurSetting {
    std::string key;       // the name frame_instructions takes
    std::string settings;  // the bench table's text
    Vst2Parameters parameters;
    bool automateDryWet = false;    // a new "Dry / Wet" value before every block, as host automation sends it
    bool silenceAfterNote = false;  // one block of noise, then silence
};

inline const std::vector<OurSetting>& OurSettings()
{
    static const std::vector<OurSetting> settings = {
        {"defaults", "defaults", {}},
        {"every-effect", "every effect on", kEveryEffect},
        {"dry-wet-automated", "every effect on, Dry / Wet automated every block", kEveryEffect, true},
        {"sleep", "every effect on, Sleep at -75 dB", EveryEffectAnd({{kSleepIndex, 0.5f}})},
        {"reverse", "every effect on, Reverse 50 %", EveryEffectAnd({{kReverseIndex, 0.5f}})},
        {"mod-lowpass", "every effect on, modulated low-pass in place of the phaser",
         EveryEffectAnd({{kModEffectIndex, 0.0f}})},
        {"silence", "Sleep off, silence after a note", {}, false, true},
    };
    return settings;
}

inline const OurSetting* FindOurSetting(const std::string& key)
{
    for (const OurSetting& setting : OurSettings())
        if (setting.key == key)
            return &setting;
    return nullptr;
}

// The automated "Dry / Wet" at a position: a triangle between 25 % and 75 % with a period of
// two seconds, so every block, long or short, gets a value of its own.
inline float AutomatedDryWet(double seconds)
{
    const double phase = seconds / 2.0 - std::floor(seconds / 2.0);
    return static_cast<float>(0.25 + (phase < 0.5 ? phase : 1.0 - phase));
}

}  // namespace VantrelBench
