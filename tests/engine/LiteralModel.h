#pragma once
// A slow, literal model of the plug-in's audio path: every module written out step by step in
// its plainest form (library exp, log10, pow, tan and sin, no tables shared with the product,
// no skipped work), driven from the same parameter values as the plug-in. The engine tests
// render both and compare them; the model shares no code with the product.

#include <map>
#include <vector>

namespace LiteralModel {

// Parameter values by control ID; absent ones take their defaults.
using Parameters = std::map<int, double>;

struct Change {
    int frame;
    int controlID;
    double value;
};

// Renders stereo float input through the model at a sample rate and host tempo. Changes are
// applied before the frame they name; the model supports changes of "Reverse" and the two
// feedback amounts.
void Render(const Parameters& parameters, double sampleRate, double tempo, const std::vector<float>& inLeft,
            const std::vector<float>& inRight, std::vector<float>& outLeft, std::vector<float>& outRight,
            const std::vector<Change>& changes = {});

}  // namespace LiteralModel
