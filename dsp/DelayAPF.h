#pragma once

#include "dsp/DelayLine.h"
#include "dsp/Lanes.h"

#include <algorithm>

namespace ThornCore {

// One step of the all-pass for an input x and the echo its delay path gives: the line stores
// x + g echo and the output is echo - g stored. For one value or lanes of them.
template <typename Value>
[[gnu::always_inline]] inline Value AllPassStep(Value x, Value echo, double gain, Value& stored)
{
    stored = x + gain * echo;
    return echo - gain * stored;
}

// count all-pass steps whose echoes are known, Lanes at a time: each sample takes its echo and
// leaves what the line stores. The echoes never overlap the stores.
template <typename Lanes>
struct AllPassStretch
{
    [[gnu::always_inline]] static void Run(double* samples, const double* echoes, double* stores, int count,
                                            double gain)
    {
        constexpr int kStep = kLaneCount<Lanes>;
        int j = 0;
        for (; j + kStep <= count; j += kStep) {
            Lanes stored;
            const Lanes output = AllPassStep(LoadLanes<Lanes>(&samples[j]), LoadLanes<Lanes>(&echoes[j]), gain, stored);
            StoreLanes(&samples[j], output);
            StoreLanes(&stores[j], stored);
        }
        for (; j < count; ++j)
            samples[j] = AllPassStep(samples[j], echoes[j], gain, stores[j]);
    }
};

// Delay-line all-pass (-g + z^-N) / (1 - g z^-N): the line stores x + g d and the output is d - g w.
// With m_useAltFeedback the owner supplies d, which lets it nest further all-passes in the delay path.
class TQCoreDelayAPF : public TQCoreDDLModule
{
public:
    double ProcessAudioFrame(double x);
    // count steps in place over signal, as count single steps to the bit; only where
    // CanRunAhead(count) holds. delayed holds what each step reads from the delay path: the
    // line's own echoes (ReadAhead), or, with m_useAltFeedback, the owner's samples.
    void RunAhead(double* signal, const double* delayed, int count, double pendingAfter);
    // RunAhead on the line's own echoes, where CanRunAhead(count) holds. A whole delay reads its
    // echoes as stored, so they are read in place: the run reads and writes the buffer once.
    void RunOwnEchoesAhead(double* signal, int count);

    double m_gain = 0.0;
};

// Defined here so that the diffusion network's chain of all-passes is inlined.
inline double TQCoreDelayAPF::ProcessAudioFrame(double x)
{
    const double delayed = m_useAltFeedback ? m_altFeedback : m_output;
    double stored = x;
    double y = x;
    // Equal read and write positions mean a zero delay: the all-pass degenerates to a wire.
    if (m_readIndex != m_writeIndex)
        y = AllPassStep(x, delayed, m_gain, stored);
    if (m_buffer)
        m_buffer[m_writeIndex] = stored;

    AdvanceIndexes();
    CalculateDelayOutput(stored, 0.0, false);
    return y;
}

inline void TQCoreDelayAPF::RunAhead(double* signal, const double* delayed, int count, double pendingAfter)
{
    double stored[kMaxRun];
    for (int i = 0; i < count; ++i)
        signal[i] = AllPassStep(signal[i], delayed[i], m_gain, stored[i]);
    CommitRun(stored, count, pendingAfter);
}

inline void TQCoreDelayAPF::RunOwnEchoesAhead(double* signal, int count)
{
    if (count <= 0)
        return;
    const double fraction = m_delaySamples - static_cast<double>(WholeDelaySamples(m_delaySamples));
    if (fraction != 0.0 && m_interpolate) {
        double echoes[kMaxRun + 1];
        ReadAhead(echoes, count);
        RunAhead(signal, echoes, count, echoes[count]);
        return;
    }
    // Step i's echo is m_output for the first step and the sample i indexes past the read
    // position after it; the whole delay is longer than the run, so no read meets a sample the
    // run wrote. The reads and writes go in stretches up to the buffer's end.
    const auto wrap = [this](int index) { return index >= m_bufferSize ? index - m_bufferSize : index; };
    const double gain = m_gain;
    signal[0] = AllPassStep(signal[0], m_output, gain, m_buffer[m_writeIndex]);
    int write = wrap(m_writeIndex + 1);
    int read = wrap(m_readIndex + 1);
    for (int i = 1; i < count;) {
        const int stretch = std::min({count - i, m_bufferSize - read, m_bufferSize - write});
        RunInWidestLanes<AllPassStretch>(signal + i, static_cast<const double*>(m_buffer + read), m_buffer + write,
                                         stretch, gain);
        read = wrap(read + stretch);
        write = wrap(write + stretch);
        i += stretch;
    }
    m_readIndex = read;
    m_writeIndex = write;
    m_output = m_buffer[read];
}

} // namespace ThornCore
