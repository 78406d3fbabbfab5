#pragma once
// A VST 2.4 module loaded and driven as a host drives it, for the benches that measure plug-ins
// from outside (peer_bench, frame_instructions): each instance has its own transport, playing
// at a fixed tempo and moving on by the frames it processed, as a host's would.

#include "vst2_module.h"

#include <string>

namespace VantrelBench {

constexpr int kSampleRate = 48000;
constexpr double kTempo = 120.0;

class Vst2Instance
{
public:
    Vst2Instance() = default;
    Vst2Instance(const Vst2Instance&) = delete;
    Vst2Instance& operator=(const Vst2Instance&) = delete;

    bool Load(const std::string& path, int blockFrames, std::string& error)
    {
        m_blockFrames = blockFrames;
        m_effect = OpenVst2Effect(path, HostCallback, RTLD_NOW | RTLD_LOCAL, error);
        if (!m_effect)
            return false;
        // The host's own field: the callback finds this instance's transport through it.
        m_effect->resvd1 = reinterpret_cast<VstIntPtr>(this);
        Dispatch(effOpen, 0, 0, nullptr, 0.0f);
        Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
        Dispatch(effSetBlockSize, 0, blockFrames, nullptr, 0.0f);
        Dispatch(effSetProcessPrecision, 0, kVstProcessPrecision32, nullptr, 0.0f);
        return true;
    }
    void Start()
    {
        Dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);
        Dispatch(effStartProcess, 0, 0, nullptr, 0.0f);
    }
    void SetParameter(int index, float value) { m_effect->setParameter(m_effect, index, value); }
    int Inputs() const { return m_effect->numInputs; }
    int Outputs() const { return m_effect->numOutputs; }
    void Process(float** inputs, float** outputs, int frames)
    {
        m_effect->processReplacing(m_effect, inputs, outputs, frames);
        m_samplePosition += frames;
    }
    ~Vst2Instance()
    {
        if (m_effect) {
            Dispatch(effStopProcess, 0, 0, nullptr, 0.0f);
            Dispatch(effMainsChanged, 0, 0, nullptr, 0.0f);
            Dispatch(effClose, 0, 0, nullptr, 0.0f);
        }
        // The module stays loaded: some plug-ins leave threads or atexit handlers behind.
    }

private:
    static VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        auto* self = effect ? reinterpret_cast<Vst2Instance*>(effect->resvd1) : nullptr;
        switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterGetSampleRate: return kSampleRate;
        case audioMasterGetBlockSize: return self ? self->m_blockFrames : 512;
        case audioMasterGetTime: return self ? reinterpret_cast<VstIntPtr>(self->Time()) : 0;
        default: return 0;
        }
    }
    const VstTimeInfo* Time()
    {
        m_time = VstTimeInfo{};
        m_time.samplePos = m_samplePosition;
        m_time.sampleRate = kSampleRate;
        m_time.tempo = kTempo;
        m_time.ppqPos = m_samplePosition / kSampleRate * kTempo / 60.0;
        m_time.timeSigNumerator = 4;
        m_time.timeSigDenominator = 4;
        m_time.flags = kVstTransportPlaying | kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid;
        return &m_time;
    }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
    }

    AEffect* m_effect = nullptr;
    int m_blockFrames = 512;
    double m_samplePosition = 0.0;
    VstTimeInfo m_time{};
};

}  // namespace VantrelBench
