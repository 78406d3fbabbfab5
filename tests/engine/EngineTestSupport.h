#pragma once
// Shared helpers of the engine tests: a plug-in driven the way the adapter drives it
// (parameters by plain value, transport tempo, blocks of float audio) and signal helpers.

#include <memory>
#include <vector>

#include "engine/StereoDelayTQSock.h"

namespace EngineTest {

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
};

// A plug-in at a sample rate, with its preferences folder in a temporary home.
class PlugInHarness {
public:
    explicit PlugInHarness(int sampleRate = 48000);

    StereoDelayTQSock& plugIn() { return *m_plugIn; }
    StereoDelay& engine() { return m_plugIn->m_stereoDelay; }

    // Sets a parameter by control ID and plain value, as a state restore does.
    void Set(int controlID, double plain);
    void Prepare();
    void SetTempo(double bpm) { m_plugIn->m_transport.tempo = bpm; }
    // Hands over the host's transport for the next block, as the adapter does.
    void SendTransport(const TRANSPORT_INFO& transport);

    // Runs the input through the plug-in in blocks of blockSize frames (stereo).
    StereoBuffer Process(const StereoBuffer& input, int blockSize = 512);
    // A unit impulse on the left at frame 0 followed by silence, frames long.
    StereoBuffer ProcessLeftImpulse(int frames, int blockSize = 512);

private:
    std::unique_ptr<StereoDelayTQSock> m_plugIn;
};

StereoBuffer Silence(int frames);

// Frames of a buffer whose magnitude exceeds the threshold.
std::vector<int> FramesAbove(const std::vector<float>& samples, double threshold);

}  // namespace EngineTest
