#pragma once

#include "dsp/DenormalFlush.h"
#include "dsp/FilterModule.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace ThornCore {

// One stage of the trapezoidal state-variable filter: two integrator states and the coefficients.
struct Trapezoidal
{
    virtual ~Trapezoidal() = default;

    double m_bandState = 0.0;
    double m_lowState = 0.0;
    double m_damping = 0.0; // k = 1/Q
    double m_gain0 = 0.0;
    double m_gain1 = 0.0;
    double m_gain2 = 0.0;
};

// Trapezoidal-integration state-variable filter (the bilinear transform of the analogue prototypes),
// up to five cascaded stages per channel. Retuning keeps the states, so it can be swept every sample.
class TQCoreSVFModule final : public TQCoreFilterModule
{
public:
    static constexpr int kMaxStages = 5;

    TQCoreSVFModule() = default;
    ~TQCoreSVFModule() = default;

    void FlushDelays() override;
    // gainDb is ignored. Cutoffs at or above the Nyquist frequency, where the filter is unstable,
    // are held at m_maxCutoff; every cutoff below it is used as it is.
    void CalculateCoeffs(double cutoffHz, double q, double gainDb) override;
    // The sines CalculateCoeffs takes of a cutoff: of its angle w and of 2 w.
    struct Sines
    {
        double single;
        double twice;
    };
    Sines SinesAt(double cutoffHz) const;
    // The gains CalculateCoeffs computes from the sines at damping k = 1/q, for one value or lanes.
    template <typename Value>
    static void GainsOf(Value s1, Value s2, double k, Value& gain0, Value& gain1, Value& gain2)
    {
        const Value n = 1.0 / (2.0 + k * s2);
        gain0 = s2 * n;
        gain1 = (-2.0 * s1 * s1 - k * s2) * n;
        gain2 = 2.0 * s1 * s1 * n;
    }
    double ProcessLeftAudioFrame(double x) override;
    double ProcessRightAudioFrame(double x) override;
    // The states and coefficients of both channels' stages held in pairs (left in the first lane)
    // over a run of frames, for a filter stepped a frame at a time inside a longer loop: each step
    // is ProcessLeftAudioFrame's and ProcessRightAudioFrame's arithmetic in the two lanes, without
    // loading and storing the states each frame, which keeps their recursion short. Save writes
    // the states back; the filter must not be retuned in between.
    class PairRun
    {
    public:
        explicit PairRun(TQCoreSVFModule& filter);
        // A step of a filter whose type is known to be kType, without asking it each frame.
        template <FilterType kType>
        TwoLanes StepAs(TwoLanes x)
        {
            assert(m_filter.m_filterType == kType);
            return StepWith(x, std::integral_constant<FilterType, kType>{});
        }
        // The same for a one-stage filter retuned every frame: its first stage takes these
        // coefficients (as CalculateCoeffs leaves them) for this frame.
        template <FilterType kType>
        TwoLanes StepRetunedAs(TwoLanes x, double gain0, double gain1, double gain2)
        {
            m_gain0[0] = Broadcast<TwoLanes>(gain0);
            m_gain1[0] = Broadcast<TwoLanes>(gain1);
            m_gain2[0] = Broadcast<TwoLanes>(gain2);
            return StepAs<kType>(x);
        }
        void Save();

    private:
        template <typename Type>
        TwoLanes StepWith(TwoLanes x, Type type);

        TQCoreSVFModule& m_filter;
        int m_count;
        TwoLanes m_band[kMaxStages];
        TwoLanes m_low[kMaxStages];
        TwoLanes m_damping[kMaxStages];
        TwoLanes m_gain0[kMaxStages];
        TwoLanes m_gain1[kMaxStages];
        TwoLanes m_gain2[kMaxStages];
    };

    Trapezoidal m_leftStages[kMaxStages];
    Trapezoidal m_rightStages[kMaxStages];

private:
    template <typename Sample>
    static Sample StageOutput(FilterType type, Sample input, Sample k, Sample band, Sample low)
    {
        switch (type) {
        case FilterType::LPF: return low;
        case FilterType::HPF: return input - k * band - low;
        case FilterType::BPF: return band;
        case FilterType::BPF_NORMALIZED: return band * k;
        case FilterType::NOTCH: return input - k * band;
        case FilterType::PEAK: return input - k * band - (low + low);  // 2 low, exactly
        default: return Sample{};
        }
    }
    double ProcessStages(Trapezoidal* stages, double x);
};

// The per-sample steps are defined here: the class is final, so an owner holding the concrete type
// gets them inlined without the virtual call.

inline double TQCoreSVFModule::ProcessStages(Trapezoidal* stages, double x)
{
    const int count = std::clamp(m_stageCount, 0, kMaxStages);
    double u = x;
    for (int i = 0; i < count; ++i) {
        Trapezoidal& st = stages[i];
        const double t0 = u - st.m_lowState;
        const double t1 = st.m_gain0 * t0 + st.m_gain1 * st.m_bandState;
        const double t2 = st.m_gain2 * t0 + st.m_gain0 * st.m_bandState;
        const double band = st.m_bandState + t1;
        const double low = st.m_lowState + t2;
        // The states are flushed as well as the output: a decaying state would otherwise settle
        // in the subnormal range, where every later step is many times slower.
        st.m_bandState = FlushDenormal(st.m_bandState + 2.0 * t1);
        st.m_lowState = FlushDenormal(st.m_lowState + 2.0 * t2);
        u = FlushDenormal(StageOutput(m_filterType, u, st.m_damping, band, low));
    }
    return u;
}

inline TQCoreSVFModule::PairRun::PairRun(TQCoreSVFModule& filter)
    : m_filter(filter), m_count(std::clamp(filter.m_stageCount, 0, kMaxStages))
{
    for (int i = 0; i < m_count; ++i) {
        const Trapezoidal& l = filter.m_leftStages[i];
        const Trapezoidal& r = filter.m_rightStages[i];
        m_band[i] = PairOf(l.m_bandState, r.m_bandState);
        m_low[i] = PairOf(l.m_lowState, r.m_lowState);
        m_damping[i] = PairOf(l.m_damping, r.m_damping);
        m_gain0[i] = PairOf(l.m_gain0, r.m_gain0);
        m_gain1[i] = PairOf(l.m_gain1, r.m_gain1);
        m_gain2[i] = PairOf(l.m_gain2, r.m_gain2);
    }
}

template <typename Type>
inline TwoLanes TQCoreSVFModule::PairRun::StepWith(TwoLanes x, Type type)
{
    TwoLanes u = x;
    for (int i = 0; i < m_count; ++i) {
        const TwoLanes t0 = u - m_low[i];
        const TwoLanes t1 = m_gain0[i] * t0 + m_gain1[i] * m_band[i];
        const TwoLanes t2 = m_gain2[i] * t0 + m_gain0[i] * m_band[i];
        const TwoLanes band = m_band[i] + t1;
        const TwoLanes low = m_low[i] + t2;
        m_band[i] = FlushDenormal(m_band[i] + 2.0 * t1);
        m_low[i] = FlushDenormal(m_low[i] + 2.0 * t2);
        u = FlushDenormal(StageOutput(type, u, m_damping[i], band, low));
    }
    return u;
}

inline void TQCoreSVFModule::PairRun::Save()
{
    for (int i = 0; i < m_count; ++i) {
        StorePair(m_band[i], m_filter.m_leftStages[i].m_bandState, m_filter.m_rightStages[i].m_bandState);
        StorePair(m_low[i], m_filter.m_leftStages[i].m_lowState, m_filter.m_rightStages[i].m_lowState);
    }
}

inline TQCoreSVFModule::Sines TQCoreSVFModule::SinesAt(double cutoffHz) const
{
    // Below the Nyquist frequency the formulas hold as they stand, with the response bounded by Q
    // however close the cutoff comes. At and above it (sin 2w <= 0) the poles reach or leave the
    // unit circle, so such a cutoff, and one that is not a number, is held at m_maxCutoff.
    const double cutoff = cutoffHz < m_nyquist ? cutoffHz : m_maxCutoff;
    const double w = cutoff * std::numbers::pi / m_sampleRate;
    return {std::sin(w), std::sin(2.0 * w)};
}

inline double TQCoreSVFModule::ProcessLeftAudioFrame(double x)
{
    return ProcessStages(m_leftStages, x);
}

inline double TQCoreSVFModule::ProcessRightAudioFrame(double x)
{
    return ProcessStages(m_rightStages, x);
}

} // namespace ThornCore
