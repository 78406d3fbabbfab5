// Feeds arbitrary bytes to the processor's state restore (component side, then controller
// side) and checks that nothing out of range reaches the plug-in, that a stream too short for
// the records reports failure, and that the restored plug-in still processes finite audio.
#include "engine/StereoDelayTQSock.h"
#include "frame/Processor.h"
#include "frame/SockPluginFactory.h"
#include "frame/UICtrl.h"
#include "sdk/vst3/MemoryStream.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

// The fuzzer builds the product's plug-in without its editor.
CPlugIn* CSockPluginFactory::getSockPlugIn() { return new StereoDelayTQSock(); }

namespace {

[[noreturn]] void fail(const char* what, int index = -1)
{
    std::fprintf(stderr, "state fuzzer: %s (record %d)\n", what, index);
    std::abort();
}

Sock2VST3::Processor& processor()
{
    static Sock2VST3::Processor* instance = [] {
        auto* p = static_cast<Sock2VST3::Processor*>(
            static_cast<IAudioProcessor*>(Sock2VST3::Processor::createInstance(nullptr)));
        p->initialize(nullptr);
        ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
        p->setupProcessing(setup);
        p->setActive(true);
        p->setProcessing(true);
        return p;
    }();
    return *instance;
}

// Bytes a stream needs for the records of this plug-in: version, values, bypass and, from
// version 1 on, the joystick.
size_t requiredSize(CPlugIn& plugIn, uint64_t version)
{
    size_t size = 8 + 2 + (version != 0 ? 8 : 0);
    for (int i = 0; i < plugIn.m_controlList.count(); ++i) {
        const CUICtrl* ctrl = plugIn.m_controlList.getAt(i);
        size += ctrl->dataType == CTRLDATA_DOUBLE ? 8 : ctrl->dataType <= CTRLDATA_LIST_INDEX ? 4 : 0;
    }
    return size;
}

void checkRecordsInRange(CPlugIn& plugIn)
{
    for (int i = 0; i < plugIn.m_controlList.count(); ++i) {
        const CUICtrl* ctrl = plugIn.m_controlList.getAt(i);
        if (ctrl->dataType > CTRLDATA_LIST_INDEX)
            continue;
        const float value = plugIn.getParameterValue(i);
        const float low = std::fmin(ctrl->minValue, ctrl->maxValue);
        const float high = std::fmax(ctrl->minValue, ctrl->maxValue);
        if (!std::isfinite(value) || value < low || value > high)
            fail("a restored value is outside its record's range", i);
        // A smoothed record moves only its target; the smoother carries it to the engine.
        const float target = ctrl->smoothingTarget;
        if (ctrl->smoothingEnabled && (!std::isfinite(target) || target < low || target > high))
            fail("a restored smoothing target is outside its record's range", i);
    }
}

void checkProcessing(Sock2VST3::Processor& p)
{
    float in[2][64] = {{1.0f}, {0.5f}};
    float out[2][64];
    float* ins[2] = {in[0], in[1]};
    float* outs[2] = {out[0], out[1]};
    AudioBusBuffers inBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = ins;
    AudioBusBuffers outBus{};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outs;
    ProcessContext context{};
    context.sampleRate = 48000;
    context.tempo = 120;
    context.timeSigNumerator = context.timeSigDenominator = 4;
    ProcessData data;
    data.numSamples = 64;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.processContext = &context;
    p.process(data);
    for (auto& channel : out)
        for (float sample : channel)
            if (!std::isfinite(sample))
                fail("the restored plug-in produced a sample that is not finite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Sock2VST3::Processor& p = processor();
    CPlugIn& plugIn = *p.getPlugIn();
    // An exact-size copy, so a read past the stream's end is caught by the address checker.
    std::vector<uint8_t> bytes(data, data + size);
    uint64_t version = 0;
    if (size >= 8)
        std::memcpy(&version, bytes.data(), 8);

    MemoryStream componentStream(bytes.data(), static_cast<int32>(bytes.size()));
    const tresult restored = p.setState(&componentStream);
    const bool complete = size >= 8 && size >= requiredSize(plugIn, version);
    if (complete && restored != kResultOk)
        fail("a complete stream was refused");
    if (!complete && restored == kResultOk)
        fail("a stream too short for the records was accepted");
    checkRecordsInRange(plugIn);

    MemoryStream controllerStream(bytes.data(), static_cast<int32>(bytes.size()));
    const tresult shown = p.setComponentState(&controllerStream);
    if ((shown == kResultOk) != complete)
        fail("the controller side judged the stream differently");
    for (int32 i = 0; i < p.getParameterCount(); ++i) {
        ParameterInfo info{};
        p.getParameterInfo(i, info);
        const ParamValue value = p.getParamNormalized(info.id);
        if (!(value >= 0.0 && value <= 1.0))
            fail("a host parameter left 0..1", i);
    }
    checkProcessing(p);
    return 0;
}
