#pragma once

#include <cstdint>

namespace ThornCore {

// The one polymorphic DSP interface: a stereo filter tuned by cutoff, Q and gain and run one sample
// per channel. There is deliberately no virtual destructor; owners delete a module through its concrete type.
class TQCoreFilterModule
{
public:
    enum class FilterType : std::uint32_t {
        LPF = 0,
        HPF = 1,
        BPF = 3,
        BPF_NORMALIZED = 4,
        NOTCH = 5,
        APF = 6,
        LOW_SHELF = 7,
        HIGH_SHELF = 8,
        PEAK = 10,
    };

    virtual void FlushDelays() = 0;
    virtual void CalculateCoeffs(double cutoffHz, double q, double gainDb) = 0;
    virtual double ProcessLeftAudioFrame(double x) = 0;
    virtual double ProcessRightAudioFrame(double x) = 0;

    // Set up the rate fields for a sample rate: Nyquist and the highest cutoff a module accepts.
    void SetSampleRate(double sampleRate)
    {
        m_sampleRate = sampleRate;
        m_nyquist = 0.5 * sampleRate;
        m_maxCutoff = 0.95 * m_nyquist;
    }

    // Owners write all six fields; the defaults only keep a module well defined before they do.
    double m_sampleRate = 44100.0;
    double m_nyquist = 22050.0;
    double m_maxCutoff = 20947.5;
    FilterType m_filterType = FilterType::LPF;
    int m_stageCount = 1;
    int m_order = 2;

protected:
    TQCoreFilterModule() = default;
    ~TQCoreFilterModule() = default;
    TQCoreFilterModule(const TQCoreFilterModule&) = default;
    TQCoreFilterModule& operator=(const TQCoreFilterModule&) = default;
};

} // namespace ThornCore
