// Runs the plug-in's block processing over stereo noise for one of the benches' settings, so
// that an instruction counter (bench/instructions.sh runs callgrind) can tell the cost per frame
// independently of the machine's load. Usage: frame_instructions SETTING BLOCKS
//   SETTING: defaults | every-effect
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

using VantrelBench::kEveryEffect;
using VantrelBench::Settings;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "defaults") != 0 && std::strcmp(argv[1], "every-effect") != 0)) {
        std::fprintf(stderr, "usage: %s defaults|every-effect BLOCKS\n", argv[0]);
        return 2;
    }
    const Settings settings = std::strcmp(argv[1], "defaults") == 0 ? Settings{} : kEveryEffect;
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
