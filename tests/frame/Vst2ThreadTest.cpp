// The VST 2.4 side of the built bundle with a host that sets parameters on its main thread while
// its audio thread processes (run under ThreadSanitizer too): every value reaches the processor,
// which ends with the last value of each parameter, as it does when the same values come in turn.
#include "frame/BundleModule.h"
#include "sdk/vst2/Vst2Abi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using bundle_test::Module;

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

class Effect {
public:
    explicit Effect(VstPluginMainProc entry) : effect_(entry(&hostCallback))
    {
        if (!effect_)
            return;
        call(effOpen);
        call(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        call(effSetBlockSize, 0, kFrames);
        call(effMainsChanged, 0, 1);
    }
    ~Effect()
    {
        if (effect_)
            call(effClose);
    }
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    bool loaded() const { return effect_ != nullptr; }
    void set(int index, float value) { effect_->setParameter(effect_, index, value); }
    float get(int index) { return effect_->getParameter(effect_, index); }
    void idle() { call(effIdle); }
    void process()
    {
        float* in[2] = {left_.data(), right_.data()};
        float* out[2] = {outLeft_.data(), outRight_.data()};
        effect_->processReplacing(effect_, in, out, kFrames);
    }
    // The processor's part of the chunk.
    std::vector<char> componentState()
    {
        void* data = nullptr;
        const VstIntPtr size = call(effGetChunk, 0, 0, &data);
        int64_t componentSize = 0;
        if (size < 16 || !data)
            return {};
        std::memcpy(&componentSize, data, 8);
        const char* bytes = static_cast<const char*>(data) + 16;
        return std::vector<char>(bytes, bytes + componentSize);
    }

private:
    static constexpr int kFrames = 64;
    VstIntPtr call(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }

    AEffect* effect_;
    std::vector<float> left_ = std::vector<float>(kFrames, 0.25f), right_ = std::vector<float>(kFrames, -0.25f);
    std::vector<float> outLeft_ = std::vector<float>(kFrames), outRight_ = std::vector<float>(kFrames);
};

float valueAt(int round, int index) { return float((round * 7 + index) % 101) / 100.0f; }

TEST(Vst2Threads, ParametersSetWhileBlocksRunAllArrive)
{
    Module module;
    ASSERT_TRUE(module.loaded()) << dlerror();
    const auto entry = module.symbol<VstPluginMainProc>("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    Effect threaded(entry);
    Effect inTurn(entry);
    ASSERT_TRUE(threaded.loaded() && inTurn.loaded());

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        while (!stop.load()) {
            threaded.process();
            ++blocks;
        }
    });
    // "Delay Left", "Dry / Wet", "Diffusion", "Gate", "Power"
    const int indexes[] = {0, 2, 8, 23, 35};
    constexpr int kRounds = 2000;
    for (int round = 0; round < kRounds; ++round) {
        for (const int index : indexes)
            threaded.set(index, valueAt(round, index));
        if (round % 16 == 0) {
            threaded.idle();
            threaded.get(indexes[round % 5]);
        }
        // Every few rounds the audio thread finishes a block: the values keep meeting collections.
        if (round % 4 == 0)
            for (const int seen = blocks.load(); blocks.load() == seen;)
                std::this_thread::yield();
    }
    // A block that starts after the last value was set collects it.
    for (const int seen = blocks.load(); blocks.load() < seen + 2;)
        std::this_thread::yield();
    stop = true;
    audio.join();

    for (const int index : indexes)
        inTurn.set(index, valueAt(kRounds - 1, index));
    inTurn.process();
    const std::vector<char> expected = inTurn.componentState();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(threaded.componentState(), expected);
}

} // namespace
