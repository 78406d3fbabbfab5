#pragma once
// A slow, literal model of the plug-in's audio path: every module written out step by step in
// its plainest form (library exp, log10, pow, tan and sin, no tables shared with the product,
// no skipped work), driven from the same parameter values as the plug-in, through the same
// parameter mapping, smoothing and block processing. The engine tests render both and compare
// them; the model shares no code with the product.

#include <map>
#include <vector>

namespace LiteralModel {

// Parameter values by control ID; absent ones take their defaults.
using Parameters = std::map<int, double>;

// A plain value set by control ID before the frame named, which must start a block of 512
// frames (as a state restore between blocks sets it).
struct Change {
    int frame;
    int controlID;
    double value;
};

// Renders stereo float input through the model at a sample rate and host tempo, in blocks of
// 512 frames, with the parameters set by plain value before the set-up.
void Render(const Parameters& parameters, double sampleRate, double tempo, const std::vector<float>& inLeft,
            const std::vector<float>& inRight, std::vector<float>& outLeft, std::vector<float>& outRight,
            const std::vector<Change>& changes = {});

// A normalized value (0..1) the host sends for a parameter (by its list position) at a frame.
// Within a block the host's last value of each parameter is delivered before the block, in
// the order in which the parameters first appear in the block.
struct HostChange {
    int frame;
    int position;
    double normalized;
};

// A render as a host drives the plug-in: set up at an integer sample rate with every parameter
// at its default, then blocks of blockSize frames (the last may be shorter), each with its
// parameter changes and the host tempo of that block (tempos[block], the last entry for blocks
// beyond the list).
struct HostSession {
    int sampleRate = 48000;
    int blockSize = 512;
    std::vector<double> tempos = {120.0};
    std::vector<HostChange> changes;
};

void RenderAsHost(const HostSession& session, const std::vector<float>& inLeft, const std::vector<float>& inRight,
                  std::vector<float>& outLeft, std::vector<float>& outRight);

}  // namespace LiteralModel
