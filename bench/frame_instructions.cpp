// Runs the plug-in's block processing over stereo noise for one of the benches' settings, so
// that an instruction counter (bench/instructions.sh runs callgrind) can tell the cost per frame
// independently of the machine's load. Usage: frame_instructions SETTING BLOCKS
//   SETTING: defaults | every-effect | every-effect-reverse | every-effect-sleep | every-effect-low-pass
#include "every_effect.h"
#include "reference_delay.h"

#include "engine/StereoDelayTQSock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

namespace ID = DelayControlID;
constexpr int kBlock = 512;

using VantrelBench::EveryEffectWith;
using VantrelBench::Settings;

struct NamedSetting {
    const char* name;
    Settings settings;
};

const NamedSetting kSettings[] = {
    {"defaults", {}},
    {"every-effect", VantrelBench::kEveryEffect},
    {"every-effect-reverse", EveryEffectWith({{ID::kReverse, 50}})},
    {"every-effect-sleep", EveryEffectWith({{ID::kSleep, -75}})},
    {"every-effect-low-pass", EveryEffectWith({{ID::kModEffect, 0}, {ID::kModRate, 5}, {ID::kModResonance, 4.3}})},
};

}  // namespace

int main(int argc, char** argv)
{
    const NamedSetting* setting = nullptr;
    for (const NamedSetting& candidate : kSettings)
        if (argc == 3 && std::strcmp(argv[1], candidate.name) == 0)
            setting = &candidate;
    if (!setting) {
        std::fprintf(stderr, "usage: %s SETTING BLOCKS (SETTING: defaults, every-effect, every-effect-reverse, "
                             "every-effect-sleep, every-effect-low-pass)\n", argv[0]);
        return 2;
    }
    const Settings& settings = setting->settings;
    const int blocks = std::atoi(argv[2]);

    auto plugIn = std::make_unique<StereoDelayTQSock>();
    plugIn->m_sampleRate = 48000;
    for (const auto& [id, value] : settings)
        plugIn->setParameterValue(plugIn->getUICtrlByControlID(static_cast<uint32_t>(id)), static_cast<float>(value));
    plugIn->prepareForPlay();

    const std::vector<double> noise = VantrelBench::NoiseBlock(2 * kBlock);
    std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    for (int n = 0; n < kBlock; ++n) {
        left[n] = static_cast<float>(0.5 * noise[n]);
        right[n] = static_cast<float>(0.5 * noise[n + kBlock]);
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    double sum = 0.0;
    for (int block = 0; block < blocks; ++block) {
        plugIn->processVSTAudioBuffer(inputs, outputs, 2, kBlock);
        sum += outLeft[0];
    }
    std::printf("%g\n", sum);
    return 0;
}
