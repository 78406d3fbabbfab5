#pragma once
// The setting the benches measure as "every effect on" (bench/peers.sh sets the same by list
// position): both feedback filters, overdrive, diffusion, ducking, the gate and the phaser.

#include <utility>
#include <vector>

#include "engine/StereoDelayTQSock.h"

namespace VantrelBench {

using Settings = std::vector<std::pair<int, double>>;

inline const Settings kEveryEffect = {
    {DelayControlID::kHighCut, 5000}, {DelayControlID::kLowCut, 200},    {DelayControlID::kOverdrive, 50},
    {DelayControlID::kDiffusion, 50}, {DelayControlID::kDucking, 50},    {DelayControlID::kGate, 4},
    {DelayControlID::kModPower, 1},   {DelayControlID::kModEffect, 3},   {DelayControlID::kModDepth, 80},
    {DelayControlID::kFeedbackLeft, 60}, {DelayControlID::kDelayLeft, 300}};

// Every effect on with further settings.
inline Settings EveryEffectWith(const Settings& extra)
{
    Settings settings = kEveryEffect;
    settings.insert(settings.end(), extra.begin(), extra.end());
    return settings;
}

}  // namespace VantrelBench
