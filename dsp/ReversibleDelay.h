#pragma once

#include "dsp/DelayLine.h"

#include <cmath>
#include <limits>

namespace ThornCore {

// A delay line that can also play its most recent delay-length of audio backwards. A transient on the
// owner-supplied input envelope starts a pass; the pass fades in, plays newest-first, fades out over its
// last 100 samples and repeats over the newest audio until the output has stayed quiet for a delay length.
class TQCoreDDLReversible : public TQCoreDDLModule
{
public:
    TQCoreDDLReversible() = default;

    void SetBufferSize(int n);
    // Also restarts the reverse pass geometry at the write position, faded out.
    void SetDelayLength(double delaySamples);
    double ProcessAudioFrame(double input, double altInput = 0.0, bool useAltInput = false);

    // Rearm, quiet timeout and pass start for the given input envelope; returns whether a pass plays.
    bool UpdateReverseValidity(double inputEnvelope);
    // Moves the pass one sample back, fading in and out, and restarts it at its end.
    void UpdateReversePointers();
    // The faded reversed sample at the pass position (0 without a buffer).
    double CalculateReverseOutput() const;
    // The reverse logic of count steps whose base steps ran ahead (ReadAhead, then CommitRun from
    // the write index firstWrite): step i mixes the reversed audio into y[i], with envelopes[i] as
    // its input envelope and levels[i] as the output level in force. overwritten holds what the
    // run's count write positions held before it (ReadRunTargets): a step reads a position that a
    // later step of the run wrote as it was then.
    void ReverseAfterRun(double* __restrict y, const double* envelopes, const double* levels, int firstWrite,
                         const double* overwritten, int count);
    void Init();

    double m_fadeStep = 0.001;
    int m_reverseReadIndex = 0;
    int m_reverseEndIndex = 0;
    double m_reverseGain = 0.0;
    double m_reverseMix = 0.0;
    bool m_reverseActive = false;
    double m_reverseTrigger = 0.01;
    double m_quietLevel = 0.0031622776601683794;
    bool m_retriggerEnabled = true;
    bool m_rearmed = false;
    double m_outputLevel = 0.0;

private:
    // Length of the fade-out at the end of a reverse pass, in samples.
    static constexpr int kFadeOutSamples = 100;
    static constexpr double kFadeOutFactor = 0.9;

    static int WholeDelay(double delaySamples)
    {
        if (!(std::fabs(delaySamples) < 2.0e9))
            return 0;
        return static_cast<int>(delaySamples);
    }
    // The steps' parts for a step whose base step left the write position at writeIndex, with
    // the whole samples of the delay (WholeDelay) and its fraction.
    bool UpdateReverseValidity(double inputEnvelope, double outputLevel, int writeIndex, int whole);
    void UpdateReversePointers(int writeIndex, int whole);
    void RestartReversePass(int writeIndex, int whole);
    // The reversed sample with the buffer's samples as sampleAt(index) gives them.
    template <typename Reader>
    double ReverseOutputOf(Reader sampleAt, double fraction) const;
    double DelayFraction() const { return m_delaySamples - WholeDelay(m_delaySamples); }
    bool MixesReversedAudio() const { return m_reverseMix > 0.0 && m_delaySamples >= 1.0; }
};

// The per-sample steps are defined here so that the engine can inline them.

inline bool TQCoreDDLReversible::UpdateReverseValidity(double inputEnvelope)
{
    return UpdateReverseValidity(inputEnvelope, m_outputLevel, m_writeIndex, WholeDelay(m_delaySamples));
}

inline bool TQCoreDDLReversible::UpdateReverseValidity(double inputEnvelope, double outputLevel, int writeIndex,
                                                       int whole)
{
    // A new transient may restart a running pass only after the envelope has dropped well below the trigger.
    if (inputEnvelope < 0.5 * m_reverseTrigger)
        m_rearmed = true;

    if (outputLevel < m_quietLevel) {
        // The count stops at the largest int, which no delay length reaches, so it never overflows.
        const int quietSoFar = m_quietCounter;
        if (quietSoFar < std::numeric_limits<int>::max())
            ++m_quietCounter;
        if (quietSoFar >= whole)
            m_reverseActive = false;
    } else {
        m_quietCounter = 0;
    }

    const bool transient = inputEnvelope > m_reverseTrigger;
    if (!m_reverseActive && !transient)
        return false;

    if (!m_reverseActive || (m_retriggerEnabled && m_rearmed && transient)) {
        m_rearmed = false;
        m_reverseActive = true;
        RestartReversePass(writeIndex, whole);
        m_quietCounter = 0;
    }
    return true;
}

inline void TQCoreDDLReversible::UpdateReversePointers()
{
    UpdateReversePointers(m_writeIndex, WholeDelay(m_delaySamples));
}

inline void TQCoreDDLReversible::UpdateReversePointers(int writeIndex, int whole)
{
    if (m_reverseReadIndex >= m_reverseEndIndex && m_reverseReadIndex - m_reverseEndIndex < kFadeOutSamples)
        m_reverseGain *= kFadeOutFactor;

    if (m_reverseReadIndex != m_reverseEndIndex) {
        m_reverseReadIndex = m_reverseReadIndex > 0 ? m_reverseReadIndex - 1 : m_bufferSize - 1;
        if (m_reverseGain < 1.0) {
            m_reverseGain += m_fadeStep;
            if (m_reverseGain > 1.0)
                m_reverseGain = 1.0;
        }
    }

    // The pass has played the whole delay length backwards: start over over the newest audio.
    if (m_reverseReadIndex == m_reverseEndIndex)
        RestartReversePass(writeIndex, whole);
}

template <typename Reader>
inline double TQCoreDDLReversible::ReverseOutputOf(Reader sampleAt, double fraction) const
{
    const int newer = m_reverseReadIndex + 1 < m_bufferSize ? m_reverseReadIndex + 1 : 0;
    // The pass stays inside the buffer; only a buffer made shorter under it needs the wrap.
    const int read = m_reverseReadIndex < m_bufferSize ? m_reverseReadIndex : WrapIndex(m_reverseReadIndex);
    const double sample = (1.0 - fraction) * sampleAt(read) + fraction * sampleAt(newer);
    return sample * m_reverseGain;
}

inline double TQCoreDDLReversible::CalculateReverseOutput() const
{
    if (!m_buffer)
        return 0.0;
    return ReverseOutputOf([this](int index) { return m_buffer[index]; }, DelayFraction());
}

inline double TQCoreDDLReversible::ProcessAudioFrame(double input, double altInput, bool useAltInput)
{
    const double y = TQCoreDDLModule::ProcessAudioFrame(input, altInput, useAltInput);
    const bool playing = UpdateReverseValidity(m_inputEnvelope);
    if (playing)
        UpdateReversePointers();

    if (MixesReversedAudio() && playing)
        return y * (1.0 - m_reverseMix) + CalculateReverseOutput() * m_reverseMix;
    return y;
}

inline void TQCoreDDLReversible::ReverseAfterRun(double* __restrict y, const double* envelopes, const double* levels,
                                                 int firstWrite, const double* overwritten, int count)
{
    // The delay stays as it is over the run.
    const int whole = WholeDelay(m_delaySamples);
    const double fraction = DelayFraction();
    const bool mixes = MixesReversedAudio();
    for (int i = 0; i < count; ++i) {
        const int writeAfter = firstWrite + i + 1 < m_bufferSize ? firstWrite + i + 1 : firstWrite + i + 1 - m_bufferSize;
        const bool playing = UpdateReverseValidity(envelopes[i], levels[i], writeAfter, whole);
        if (!playing)
            continue;
        UpdateReversePointers(writeAfter, whole);
        if (!mixes)
            continue;
        const auto asOfStep = [&](int index) {
            const int offset = index >= firstWrite ? index - firstWrite : index - firstWrite + m_bufferSize;
            return offset > i && offset < count ? overwritten[offset] : m_buffer[index];
        };
        y[i] = y[i] * (1.0 - m_reverseMix) + ReverseOutputOf(asOfStep, fraction) * m_reverseMix;
    }
    m_inputEnvelope = envelopes[count - 1];
    m_outputLevel = levels[count - 1];
}

} // namespace ThornCore
