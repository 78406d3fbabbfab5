#pragma once
// The settings of ours that the benches measure, written once: parameters by control ID at their
// plain values, as the engine bench sets them on the plug-in object, and turned into what a VST
// 2.4 host sends (list position, normalized 0..1) for the benches that drive the bundle's VST 2.4
// entry (the side-by-side bench, the instruction counter).

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/DelayParameters.h"

namespace VantrelBench {

// Control ID and plain value.
using Settings = std::vector<std::pair<int, double>>;
// VST 2.4 index and normalized value.
using Vst2Parameters = std::vector<std::pair<int, float>>;

namespace ID = DelayControlID;

// Every effect on: both feedback filters, overdrive, diffusion, ducking, the gate and the phaser.
inline const Settings kEveryEffect = {
    {ID::kHighCut, 5000},   {ID::kLowCut, 200},  {ID::kOverdrive, 50},       {ID::kDiffusion, 50},
    {ID::kDucking, 50},     {ID::kGate, 4},      {ID::kModPower, 1},         {ID::kModEffect, 3},
    {ID::kModDepth, 80},    {ID::kFeedbackLeft, 60}, {ID::kDelayLeft, 300}};
// What the variants of every effect on set beside it.
inline const Settings kSleepAt75 = {{ID::kSleep, -75}};
inline const Settings kReverseHalf = {{ID::kReverse, 50}};
inline const Settings kLowPassForThePhaser = {{ID::kModEffect, 0}};

// Every effect on with further settings.
inline Settings EveryEffectWith(const Settings& extra)
{
    Settings settings = kEveryEffect;
    settings.insert(settings.end(), extra.begin(), extra.end());
    return settings;
}

struct OurSetting {
    std::string key;       // the name frame_instructions takes
    std::string settings;  // the bench table's text
    Settings parameters;
    bool automateDryWet = false;    // a new "Dry / Wet" value before every block, as host automation sends it
    bool silenceAfterNote = false;  // one block of noise, then silence
};

inline const std::vector<OurSetting>& OurSettings()
{
    static const std::vector<OurSetting> settings = {
        {"defaults", "defaults", {}},
        {"every-effect", "every effect on", kEveryEffect},
        {"dry-wet-automated", "every effect on, Dry / Wet automated every block", kEveryEffect, true},
        {"sleep", "every effect on, Sleep at -75 dB", EveryEffectWith(kSleepAt75)},
        {"reverse", "every effect on, Reverse 50 %", EveryEffectWith(kReverseHalf)},
        {"mod-lowpass", "every effect on, modulated low-pass in place of the phaser",
         EveryEffectWith(kLowPassForThePhaser)},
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

// The VST 2.4 index of a control: its record's list position (-1 for none).
inline int Vst2IndexOf(int controlID)
{
    for (int position = 0; position < kDelayParameterCount; ++position)
        if (kDelayParameters[position].controlID == controlID)
            return position;
    return -1;
}

// A plain value as the host's normalized value of its record: linear over the range, or on the
// log2 scale of a volt/octave record.
inline float NormalizedOf(const DelayParameterSpec& spec, double plain)
{
    const double min = spec.minValue;
    const double max = spec.maxValue;
    if (spec.voltOctaveTaper)
        return static_cast<float>(std::log2(plain / min) / std::log2(max / min));
    return static_cast<float>((plain - min) / (max - min));
}

inline Vst2Parameters AsVst2(const Settings& settings)
{
    Vst2Parameters parameters;
    for (const auto& [controlID, plain] : settings) {
        const int index = Vst2IndexOf(controlID);
        if (index >= 0)
            parameters.emplace_back(index, NormalizedOf(kDelayParameters[index], plain));
    }
    return parameters;
}

// The automated "Dry / Wet" at a position: a triangle between 25 % and 75 % with a period of
// two seconds, so every block, long or short, gets a value of its own.
inline float AutomatedDryWet(double seconds)
{
    const double phase = seconds / 2.0 - std::floor(seconds / 2.0);
    return static_cast<float>(0.25 + (phase < 0.5 ? phase : 1.0 - phase));
}

inline const int kDryWetIndex = Vst2IndexOf(ID::kWetLevel);

}  // namespace VantrelBench
