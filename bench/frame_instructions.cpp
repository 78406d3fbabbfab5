// Runs a bundle's VST 2.4 entry over stereo noise, as a host does, for one of the benches'
// settings and block lengths, so that an instruction counter (bench/instructions.sh runs
// callgrind) can tell the cost per block and per frame independently of the machine's load.
// The whole path a host calls is counted: the VST 2.4 wrapper, the processor, the plug-in and
// the engine. Loading the bundle rather than linking our code also measures earlier builds.
// Usage: frame_instructions BUNDLE SETTING FRAMES BLOCKS (SETTING: a key of our_settings.h)
#include "our_settings.h"
#include "reference_delay.h"
#include "vst2_instance.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace VantrelBench;
    const OurSetting* setting = argc == 5 ? FindOurSetting(argv[2]) : nullptr;
    const int frames = argc == 5 ? std::atoi(argv[3]) : 0;
    const int blocks = argc == 5 ? std::atoi(argv[4]) : 0;
    if (!setting || frames <= 0 || blocks < 0) {
        std::fprintf(stderr, "usage: %s BUNDLE SETTING FRAMES BLOCKS\n  SETTING:", argv[0]);
        for (const OurSetting& s : OurSettings())
            std::fprintf(stderr, " %s", s.key.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    Vst2Instance plugIn;
    std::string error;
    if (!plugIn.Load(ModuleOf(argv[1]), frames, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (const auto& [index, value] : AsVst2(setting->parameters))
        plugIn.SetParameter(index, value);
    plugIn.Start();

    const std::vector<double> noise = NoiseBlock(2 * frames);
    std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames);
    for (int n = 0; n < frames; ++n) {
        left[n] = static_cast<float>(0.5 * noise[n]);
        right[n] = static_cast<float>(0.5 * noise[n + frames]);
    }
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    if (setting->silenceAfterNote) {
        plugIn.Process(inputs, outputs, frames);
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
    }
    double sum = 0.0;
    for (int block = 0; block < blocks; ++block) {
        if (setting->automateDryWet)
            plugIn.SetParameter(kDryWetIndex, AutomatedDryWet(double(block) * frames / kSampleRate));
        plugIn.Process(inputs, outputs, frames);
        sum += outLeft[0];
    }
    std::printf("%g\n", sum);
    return 0;
}
