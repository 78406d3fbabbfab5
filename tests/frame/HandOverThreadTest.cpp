// Blocks run on one thread while another restores state, recalls the factory preset, sets
// parameters and saves: run under ThreadSanitizer, this shows the hand-over between the two
// threads is free of data races; at the end, the last restored state is what the plug-in holds.
#include "tests/frame/Vst3ProcessorFixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace vst3test {
namespace {

using namespace Steinberg::Vst::Sock2VST3;

std::vector<uint8> stateWith(int32 intValue, float floatValue, uint32 list)
{
    std::vector<uint8> bytes;
    auto put = [&bytes](const auto& value) {
        const auto* raw = reinterpret_cast<const uint8*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(value));
    };
    put(uint64(1));
    put(intValue);
    put(floatValue);
    put(0.5);
    put(list);
    put(uint32(0));
    put(100.0f);
    put(20.0f);
    put(int32(1));
    put(10.0f);
    put(int16(0));
    put(0.25f);
    put(-0.25f);
    return bytes;
}

TEST_F(ProcessorTest, MainThreadValuesReachTheAudioThreadWithoutRaces)
{
    config.logCalls = false;
    make();
    activate(48000.0, 64);
    std::atomic<bool> stop{false};

    std::thread audio([&] {
        ProcessContext context{};
        context.tempo = 120.0;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;
        AudioBlock block(64);
        block.data.processContext = &context;
        ParamChanges changes;
        changes.add(kDouble, {{0, 0.25}, {32, 0.75}}).add(HOST_PARAM_JOYSTICK_X, {{0, 0.6}});
        for (int n = 0; !stop.load(); ++n) {
            block.data.inputParameterChanges = n % 2 ? &changes : nullptr;
            context.projectTimeSamples += 64;
            processor->process(block.data);
        }
    });

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    int32 restored = 0;
    bool presetLast = false;
    for (int n = 0; std::chrono::steady_clock::now() < end; ++n) {
        restored = n % 2000;
        presetLast = n % 7 == 0;
        const std::vector<uint8> state = stateWith(restored, float(n % 24) - 12.0f, uint32(n % 2));
        Stream stream(state.data(), int32(state.size()));
        ASSERT_EQ(processor->setState(&stream), kResultOk);
        stream.seek(0, IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(processor->setComponentState(&stream), kResultOk);
        if (n % 7 == 0)
            processor->setParamNormalized(HOST_PARAM_FACTORY_PRESETS, 0.0);
        processor->setParamNormalized(kFloat, (n % 10) / 10.0);
        Stream saved;
        ASSERT_EQ(processor->getState(&saved), kResultOk);
        ASSERT_EQ(saved.data().size(), state.size());
        // Once a preset was recalled the restored value may be replaced; otherwise a save right
        // after a restore reports it, applied or still waiting for its block.
        if (n % 7 != 0) {
            int32 savedInt = 0;
            std::memcpy(&savedInt, saved.data().data() + 8, sizeof savedInt);
            ASSERT_EQ(savedInt, restored);
        }
    }
    stop = true;
    audio.join();

    AudioBlock last(64);
    processor->process(last.data);
    EXPECT_EQ(plugIn->m_int, presetLast ? 500 : restored);
}

} // namespace
} // namespace vst3test
