// The hand-over between the host's threads, run under ThreadSanitizer by the test script:
// parameter changes announced on the main thread while audio runs reach the engine only on
// the audio thread, and the audio thread's tempo and LFO-picture requests reach the editor
// only through the editor's timer on the main thread.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace EngineTest;
namespace ID = DelayControlID;

namespace {

std::atomic<int> tempoDisplays{0};
std::atomic<int> waveRefreshes{0};
std::atomic<double> lastTempoShown{0.0};

class CountingEditor : public IDelayEditor {
public:
    double GetDesignWidth() const override { return 1710.0; }
    double GetDesignHeight() const override { return 840.0; }
    double GetOpeningScale(const StereoDelayTQSock*) override { return 1.0; }
    bool open(StereoDelayTQSock*, void*) override { return true; }
    void close() override {}
    void initControls() override {}
    void setGUIControlsWithNormalizedParameter(int, float) override {}
    void ShowRestoredParameters() override {}
    void DisplayTempoChange(double bpm) override
    {
        ++tempoDisplays;
        lastTempoShown = bpm;
    }
    void RefreshLFOWave(const StereoDelay&) override { ++waveRefreshes; }
};

}  // namespace

TEST(ThreadHandOver, MainThreadChangesAndEditorRequestsCrossOnlyThroughTheHandOver)
{
    StereoDelayTQSock::SetEditorFactory([]() -> IDelayEditor* { return new CountingEditor; });
    PlugInHarness harness;
    harness.Prepare();
    StereoDelayTQSock& plugIn = harness.plugIn();
    VSTGUI_VIEW_INFO info{};
    info.messageCode = GUI_MSG_OPEN_CUSTOM_GUI;
    ASSERT_NE(plugIn.showGUI(&info), nullptr);

    double lastTempoSet = 0.0;  // audio thread only, read after it joined
    std::atomic<bool> audioStarted{false};
    std::atomic<bool> mainDone{false};
    std::thread audio([&] {
        StereoBuffer input = Silence(64);
        input.left[0] = 0.5f;
        std::vector<float> outLeft(64), outRight(64);
        float* inputs[2] = {input.left.data(), input.right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        int block = 0;
        // The transport is refreshed on the audio thread before each block, as the adapter does.
        auto processBlock = [&] {
            lastTempoSet = 100.0 + (block++ % 40);
            plugIn.m_transport.tempo = lastTempoSet;
            plugIn.processVSTAudioBuffer(inputs, outputs, 2, 64);
        };
        processBlock();
        audioStarted = true;
        while (!mainDone)
            processBlock();
        processBlock();  // applies what the main thread marked last
    });

    while (!audioStarted)
        std::this_thread::yield();
    for (int round = 0; round < 300; ++round) {
        plugIn.userInterfaceChange(ID::kFeedbackLeft);
        plugIn.userInterfaceChange(ID::kModEffect);
        plugIn.userInterfaceChange(ID::kDelayLeftSynced);
        plugIn.userInterfaceChange(ID::kLFOWave);
        plugIn.userInterfaceChange(ID::kDiffusion);
        plugIn.OnEditorTimer();
    }
    mainDone = true;
    audio.join();
    plugIn.OnEditorTimer();

    EXPECT_GT(tempoDisplays.load(), 0);
    EXPECT_GT(waveRefreshes.load(), 0);
    // What the editor shows in the end is the tempo the audio thread followed last, and the
    // engine runs with it.
    EXPECT_EQ(lastTempoShown.load(), lastTempoSet);
    EXPECT_EQ(plugIn.m_hostTempo, lastTempoSet);
    EXPECT_EQ(harness.engine().m_bpm, lastTempoSet);
    info.messageCode = GUI_MSG_CLOSE_CUSTOM_GUI;
    plugIn.showGUI(&info);
    StereoDelayTQSock::SetEditorFactory(nullptr);
}
