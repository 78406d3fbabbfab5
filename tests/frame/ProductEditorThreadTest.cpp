// The product's editor opening, ticking, rebuilding at another scale and closing on the main
// thread while the audio thread processes blocks whose host tempo keeps changing (the editor
// shows it on its tick), with and without the host automating "LFO Wave".
//
// Not yet run under ThreadSanitizer: it reports a race this test reproduces. The editor's tick
// reads the engine's modulation settings for the LFO animation (StereoDelay::GetLFOIndex) while
// a tempo change rewrites them on the audio thread. Label the test "threads" once the tick
// reads an LFO position the audio thread publishes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "frame/Processor.h"
#include "frame/SockCustomView.h"
#include "sdk/vstgui/PlatformBitmap.h"
#include "tests/frame/Vst3HostDoubles.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Sock2VST3;

constexpr ParamID kLFOWaveIndex = 12;
constexpr int32 kBlock = 128;

// Blocks on their own thread with a tempo that changes every few blocks and, when asked, an
// "LFO Wave" automated by the host.
class AudioThread {
public:
    AudioThread(Processor& processor, bool automateLFOWave)
        : m_processor(processor), m_automateLFOWave(automateLFOWave), m_thread([this] { run(); })
    {
    }
    ~AudioThread()
    {
        m_stop = true;
        m_thread.join();
    }
    int blocks() const { return m_blocks.load(); }

private:
    void run()
    {
        std::vector<float> left(kBlock, 0.1f), right(kBlock, -0.1f), outLeft(kBlock), outRight(kBlock);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        AudioBusBuffers inputs{2, 0, {in}};
        AudioBusBuffers outputs{2, 0, {out}};
        ProcessContext context{};
        context.state = ProcessContext::kTempoValid;
        context.timeSigNumerator = context.timeSigDenominator = 4;
        ProcessData data;
        data.numSamples = kBlock;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.processContext = &context;
        for (int n = 0; !m_stop.load(); ++n) {
            context.tempo = 90.0 + 10.0 * (n / 4 % 5);
            context.projectTimeSamples += kBlock;
            vst3test::ParamChanges changes;
            if (m_automateLFOWave && n % 7 == 0)
                changes.add(kLFOWaveIndex, {{0, (n / 7 % 4) / 3.0}});
            data.inputParameterChanges = &changes;
            m_processor.process(data);
            m_blocks.fetch_add(1);
        }
    }

    Processor& m_processor;
    const bool m_automateLFOWave;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_blocks{0};
    std::thread m_thread;
};

void openTickRebuildAndCloseWhileBlocksRun(bool automateLFOWave)
{
    const char* binary = std::getenv("VANTREL_BINARY_DIR");
    VSTGUI::setResourceFolder(std::string(binary ? binary : VANTREL_TEST_BINARY_DIR) + "/pictures");
    auto* processor = new Processor();
    ASSERT_EQ(processor->initialize(nullptr), kResultOk);
    vst3test::ComponentHandler handler;
    processor->setComponentHandler(&handler);
    ProcessSetup setup{kRealtime, kSample32, kBlock, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(processor->setActive(true), kResultOk);
    processor->setProcessing(true);
    {
        AudioThread audio(*processor, automateLFOWave);
        const char* const scales[] = {"200%", "75%", "100%"};
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        int rounds = 0;
        for (; rounds < 3 || std::chrono::steady_clock::now() < end; ++rounds) {
            auto* view = dynamic_cast<CSockCustomView*>(processor->createView("editor"));
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(view->attachOffscreen(), kResultOk);
            for (int tick = 0; tick < 4; ++tick) {
                view->advanceTimers(50);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            EXPECT_EQ(view->setEditorOption("scale", scales[rounds % 3]), kResultOk);
            view->advanceTimers(50);  // rebuilds the whole tree
            view->advanceTimers(50);
            EXPECT_EQ(view->removed(), kResultOk);
            view->release();
        }
        EXPECT_GT(audio.blocks(), rounds);
    }
    processor->setProcessing(false);
    processor->setActive(false);
    processor->setComponentHandler(nullptr);
    processor->terminate();
    processor->release();
}

TEST(ProductEditorThreads, EditorOpensTicksRebuildsAndClosesWhileTheTempoChanges)
{
    openTickRebuildAndCloseWhileBlocksRun(false);
}

TEST(ProductEditorThreads, EditorRebuildsWhileTheHostAutomatesLFOWave)
{
    openTickRebuildAndCloseWhileBlocksRun(true);
}

} // namespace
