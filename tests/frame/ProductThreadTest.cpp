// The product's plug-in behind the processor, blocks on one thread while another restores
// state, recalls the factory preset, sets parameters and saves (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/StereoDelayTQSock.h"
#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "sdk/vst3/MemoryStream.h"

CPlugIn* CSockPluginFactory::getSockPlugIn()
{
    return new StereoDelayTQSock();
}

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Sock2VST3;

TEST(ProductProcessorThreads, RestoreRecallAndSaveWhileBlocksRun)
{
    auto* processor = new Processor();
    ASSERT_EQ(processor->initialize(nullptr), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, 256, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(processor->setActive(true), kResultOk);
    MemoryStream defaults;
    ASSERT_EQ(processor->getState(&defaults), kResultOk);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> left(256, 0.1f), right(256, -0.1f), outLeft(256), outRight(256);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        AudioBusBuffers inputs{2, 0, {in}};
        AudioBusBuffers outputs{2, 0, {out}};
        ProcessContext context{};
        context.tempo = 100.0;
        context.timeSigNumerator = context.timeSigDenominator = 4;
        ProcessData data;
        data.numSamples = 256;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.processContext = &context;
        while (!stop.load()) {
            context.projectTimeSamples += 256;
            processor->process(data);
            ++blocks;
        }
    });
    // Each restore sets another "Delay Left" (the first record, an int after the version).
    auto stateWithDelay = [&defaults](int32 delay) {
        std::vector<uint8> bytes = defaults.data();
        std::memcpy(bytes.data() + 8, &delay, 4);
        return bytes;
    };

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    for (int n = 0; std::chrono::steady_clock::now() < end; ++n) {
        const std::vector<uint8> bytes = stateWithDelay(n % 2000);
        MemoryStream state(bytes.data(), int32(bytes.size()));
        ASSERT_EQ(processor->setState(&state), kResultOk);
        state.seek(0, IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(processor->setComponentState(&state), kResultOk);
        processor->setParamNormalized(HOST_PARAM_FACTORY_PRESETS, 0.0);
        processor->setParamNormalized(ParamID(n % 36), (n % 11) / 10.0);
        MemoryStream saved;
        ASSERT_EQ(processor->getState(&saved), kResultOk);
        ASSERT_EQ(saved.data().size(), 166u);
    }
    // The last restore wins: saved at once, and in the plug-in once the next blocks have run.
    const std::vector<uint8> last = stateWithDelay(1234);
    MemoryStream lastState(last.data(), int32(last.size()));
    ASSERT_EQ(processor->setState(&lastState), kResultOk);
    MemoryStream pending;
    ASSERT_EQ(processor->getState(&pending), kResultOk);
    EXPECT_EQ(pending.data(), last);
    for (const int seen = blocks.load(); blocks.load() < seen + 2;)
        std::this_thread::yield();
    stop = true;
    audio.join();
    MemoryStream applied;
    ASSERT_EQ(processor->getState(&applied), kResultOk);
    EXPECT_EQ(applied.data(), last);
    auto* plugIn = static_cast<StereoDelayTQSock*>(processor->getPlugIn());
    EXPECT_EQ(plugIn->getParameterValue(0), 1234.0f);
    EXPECT_EQ(plugIn->m_hostTempo, 100.0);  // the tempo of every block
    processor->setActive(false);
    processor->terminate();
    processor->release();
}

// Ardour switches activation on its audio thread after an export while its main thread saves
// the project: every save reads the settings whole, and set-up never races with it.
TEST(ProductProcessorThreads, SaveWhileTheAudioThreadReactivates)
{
    auto* processor = new Processor();
    ASSERT_EQ(processor->initialize(nullptr), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, 256, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(processor->setActive(true), kResultOk);
    MemoryStream expected;
    ASSERT_EQ(processor->getState(&expected), kResultOk);

    std::atomic<bool> done{false};
    std::thread audio([&] {
        for (int n = 0; n < 12; ++n) {
            processor->setActive(false);
            if (n % 3 == 0)
                processor->setupProcessing(setup);
            processor->setActive(true);
        }
        done = true;
    });
    int saves = 0;
    while (!done.load() || saves == 0) {
        MemoryStream saved;
        ASSERT_EQ(processor->getState(&saved), kResultOk);
        ASSERT_EQ(saved.data(), expected.data()) << "save " << saves;
        ++saves;
    }
    audio.join();
    processor->setActive(false);
    processor->terminate();
    processor->release();
}

} // namespace
