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
    // The pass's moving state as values: a run of steps keeps it in registers and stores it once.
    struct Pass
    {
        int read;
        int end;
        double gain;
        bool active;
        bool rearmed;
        int quietCounter;
    };
    Pass LoadPass() const
    {
        return {m_reverseReadIndex, m_reverseEndIndex, m_reverseGain, m_reverseActive, m_rearmed, m_quietCounter};
    }
    void SavePass(const Pass& pass);
    // The steps' parts on a pass, for a step whose base step left the write position at
    // writeIndex, with the whole samples of the delay (WholeDelay).
    bool UpdateValidity(Pass& pass, double inputEnvelope, double outputLevel, int writeIndex, int whole) const;
    void MovePass(Pass& pass, int writeIndex, int whole) const;
    void RestartPass(Pass& pass, int writeIndex, int whole) const;
    // The reversed sample of a pass with the buffer's samples as sampleAt(index) gives them.
    template <typename Reader>
    double ReverseOutputOf(const Pass& pass, Reader sampleAt, double fraction) const;
    double DelayFraction() const { return m_delaySamples - WholeDelay(m_delaySamples); }
    bool MixesReversedAudio() const { return m_reverseMix > 0.0 && m_delaySamples >= 1.0; }
};

// The per-sample steps are defined here so that the engine can inline them.

inline void TQCoreDDLReversible::SavePass(const Pass& pass)
{
    m_reverseReadIndex = pass.read;
    m_reverseEndIndex = pass.end;
    m_reverseGain = pass.gain;
    m_reverseActive = pass.active;
    m_rearmed = pass.rearmed;
    m_quietCounter = pass.quietCounter;
}

inline bool TQCoreDDLReversible::UpdateReverseValidity(double inputEnvelope)
{
    Pass pass = LoadPass();
    const bool playing = UpdateValidity(pass, inputEnvelope, m_outputLevel, m_writeIndex, WholeDelay(m_delaySamples));
    SavePass(pass);
    return playing;
}

inline bool TQCoreDDLReversible::UpdateValidity(Pass& pass, double inputEnvelope, double outputLevel, int writeIndex,
                                                int whole) const
{
    // A new transient may restart a running pass only after the envelope has dropped well below the trigger.
    if (inputEnvelope < 0.5 * m_reverseTrigger)
        pass.rearmed = true;

    if (outputLevel < m_quietLevel) {
        // The count stops at the largest int, which no delay length reaches, so it never overflows.
        const int quietSoFar = pass.quietCounter;
        if (quietSoFar < std::numeric_limits<int>::max())
            ++pass.quietCounter;
        if (quietSoFar >= whole)
            pass.active = false;
    } else {
        pass.quietCounter = 0;
    }

    const bool transient = inputEnvelope > m_reverseTrigger;
    if (!pass.active && !transient)
        return false;

    if (!pass.active || (m_retriggerEnabled && pass.rearmed && transient)) {
        pass.rearmed = false;
        pass.active = true;
        RestartPass(pass, writeIndex, whole);
        pass.quietCounter = 0;
    }
    return true;
}

inline void TQCoreDDLReversible::UpdateReversePointers()
{
    Pass pass = LoadPass();
    MovePass(pass, m_writeIndex, WholeDelay(m_delaySamples));
    SavePass(pass);
}

inline void TQCoreDDLReversible::MovePass(Pass& pass, int writeIndex, int whole) const
{
    if (pass.read >= pass.end && pass.read - pass.end < kFadeOutSamples)
        pass.gain *= kFadeOutFactor;

    if (pass.read != pass.end) {
        pass.read = pass.read > 0 ? pass.read - 1 : m_bufferSize - 1;
        if (pass.gain < 1.0) {
            pass.gain += m_fadeStep;
            if (pass.gain > 1.0)
                pass.gain = 1.0;
        }
    }

    // The pass has played the whole delay length backwards: start over over the newest audio.
    if (pass.read == pass.end)
        RestartPass(pass, writeIndex, whole);
}

inline void TQCoreDDLReversible::RestartPass(Pass& pass, int writeIndex, int whole) const
{
    pass.read = writeIndex;
    pass.end = WrapIndex(static_cast<long long>(writeIndex) - whole);
    pass.gain = 0.0;
}

template <typename Reader>
inline double TQCoreDDLReversible::ReverseOutputOf(const Pass& pass, Reader sampleAt, double fraction) const
{
    const int newer = pass.read + 1 < m_bufferSize ? pass.read + 1 : 0;
    // The pass stays inside the buffer; only a buffer made shorter under it needs the wrap.
    const int read = pass.read < m_bufferSize ? pass.read : WrapIndex(pass.read);
    const double sample = (1.0 - fraction) * sampleAt(read) + fraction * sampleAt(newer);
    return sample * pass.gain;
}

inline double TQCoreDDLReversible::CalculateReverseOutput() const
{
    if (!m_buffer)
        return 0.0;
    return ReverseOutputOf(LoadPass(), [this](int index) { return m_buffer[index]; }, DelayFraction());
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
    const double dryShare = 1.0 - m_reverseMix;
    Pass pass = LoadPass();
    int writeAfter = firstWrite;
    for (int i = 0; i < count; ++i) {
        writeAfter = writeAfter + 1 < m_bufferSize ? writeAfter + 1 : 0;
        if (!UpdateValidity(pass, envelopes[i], levels[i], writeAfter, whole))
            continue;
        MovePass(pass, writeAfter, whole);
        if (!mixes)
            continue;
        // A position a later step of the run wrote (the count - i - 1 positions from writeAfter
        // on) still holds what it held before the run.
        const int later = count - i - 1;
        const auto asOfStep = [&](int index) {
            int ahead = index - writeAfter;
            ahead += ahead < 0 ? m_bufferSize : 0;
            return ahead < later ? overwritten[i + 1 + ahead] : m_buffer[index];
        };
        y[i] = y[i] * dryShare + ReverseOutputOf(pass, asOfStep, fraction) * m_reverseMix;
    }
    SavePass(pass);
    m_inputEnvelope = envelopes[count - 1];
    m_outputLevel = levels[count - 1];
}

} // namespace ThornCore
