#pragma once
// Settings and changes under which the plug-in's block processing must sound exactly as the
// frame-by-frame flow: the block's steps one frame at a time (sleep skip, smoothing step, the
// engine's single step, power), as the plug-in ran them before it processed in chunks.

#include <ostream>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"

namespace EngineTest {

using Settings = std::vector<std::pair<int, double>>;

struct FlowCase {
    const char* name;
    int sampleRate;
    Settings settings;
    // Settings changed at the start of a block, by the block's index.
    std::vector<std::pair<int, Settings>> changes = {};
    // Dry / Wet set anew at every block.
    bool wetEveryBlock = false;
    int blockSize = 347;
};

const std::vector<FlowCase>& FlowCases();
void PrintTo(const FlowCase& flowCase, std::ostream* out);

// Noise, silence, a click and a short burst: echoes, tails, sleep and waking all happen.
StereoBuffer FlowInput(int sampleRate);

// The case's input through the plug-in's blocks, with the case's changes.
StereoBuffer RenderInBlocks(PlugInHarness& harness, const FlowCase& flowCase, const StereoBuffer& input);
// The same through the frame-by-frame flow.
StereoBuffer RenderFrameByFrame(PlugInHarness& harness, const FlowCase& flowCase, const StereoBuffer& input);

// A harness with the case's settings, prepared.
void SetUpHarness(PlugInHarness& harness, const FlowCase& flowCase);

}  // namespace EngineTest
