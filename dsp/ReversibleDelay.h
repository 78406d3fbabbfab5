#pragma once

#include "dsp/DelayLine.h"

#include <algorithm>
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
    // Commits a run of count steps whose base steps ran ahead (ReadAhead; stored and pendingAfter
    // as CommitRun takes them) with the reverse logic of each step: step i mixes the reversed
    // audio into y[i], reading the buffer as that step found it. The steps' levels come from
    // levels, which answers
    //   InputEnvelope(i): the input envelope of step i;
    //   OutputLevel(i): the output level in force at step i;
    //   FirstStepMaybeBelow(from, inputFloor, outputFloor): the first step from `from` on whose
    //     input envelope may be below inputFloor or whose output level may be below outputFloor
    //     (count where none may be); an answer may come early, never late.
    template <typename Levels>
    void CommitRunWithReverse(const double* stored, int count, double pendingAfter, double* __restrict y,
                              Levels& levels);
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
    // The faded reversed sample of a pass from the buffer's samples.
    double ReverseOutputOf(const Pass& pass, const double* buffer, double fraction) const;
    // How many of the next steps, at most count and the first writing at position write, move
    // the pass by one sample each and nothing more while their levels are calm (they neither
    // rearm the pass nor count toward its quiet timeout): a running pass that cannot restart,
    // without fade-out, wrap or end, and no read of a position a later one of them writes.
    int SteadySteps(const Pass& pass, int write, int count) const;
    // Those steps with their stores written: the pass moves on, fading in, and the reversed
    // audio goes into y[0..count) where the line mixes it.
    void PlaySteadily(Pass& pass, double* __restrict y, int count, double fraction, bool mixes) const;
    double WithReverse(double y, double reversed) const { return y * (1.0 - m_reverseMix) + reversed * m_reverseMix; }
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

inline double TQCoreDDLReversible::ReverseOutputOf(const Pass& pass, const double* buffer, double fraction) const
{
    const int newer = pass.read + 1 < m_bufferSize ? pass.read + 1 : 0;
    // The pass stays inside the buffer; only a buffer made shorter under it needs the wrap.
    const int read = pass.read < m_bufferSize ? pass.read : WrapIndex(pass.read);
    const double sample = (1.0 - fraction) * buffer[read] + fraction * buffer[newer];
    return sample * pass.gain;
}

inline double TQCoreDDLReversible::CalculateReverseOutput() const
{
    if (!m_buffer)
        return 0.0;
    return ReverseOutputOf(LoadPass(), m_buffer, DelayFraction());
}

inline double TQCoreDDLReversible::ProcessAudioFrame(double input, double altInput, bool useAltInput)
{
    const double y = TQCoreDDLModule::ProcessAudioFrame(input, altInput, useAltInput);
    const bool playing = UpdateReverseValidity(m_inputEnvelope);
    if (playing)
        UpdateReversePointers();

    if (MixesReversedAudio() && playing)
        return WithReverse(y, CalculateReverseOutput());
    return y;
}

inline int TQCoreDDLReversible::SteadySteps(const Pass& pass, int write, int count) const
{
    if (!pass.active || (m_retriggerEnabled && pass.rearmed) || pass.read >= m_bufferSize)
        return 0;
    // The read position moves back one sample a step: it may neither enter the fade-out before
    // the end nor wrap at the buffer's start.
    const int beforeFadeOut = pass.read >= pass.end ? pass.read - pass.end - (kFadeOutSamples - 1) : pass.read;
    // Reading back while the writes move forward, the two close in by two positions a step: the
    // steps read positions read - steps .. read, behind those the later ones write.
    int apart = pass.read - write;
    apart += apart < 0 ? m_bufferSize : 0;
    return std::max(std::min({count, beforeFadeOut, apart / 2}), 0);
}

inline void TQCoreDDLReversible::PlaySteadily(Pass& pass, double* __restrict y, int count, double fraction,
                                              bool mixes) const
{
    // Step j reads the positions newest - 1 - j and newest - j, none of them wrapping.
    const double* buffer = m_buffer;
    const int newest = pass.read;
    const double older = 1.0 - fraction;
    double gain = pass.gain;
    int j = 0;
    for (; j < count && gain < 1.0; ++j) {
        gain += m_fadeStep;
        if (gain > 1.0)
            gain = 1.0;
        if (mixes)
            y[j] = WithReverse(y[j], (older * buffer[newest - 1 - j] + fraction * buffer[newest - j]) * gain);
    }
    // Faded in, the gain stays: the steps left do not wait on each other.
    if (mixes) {
        const double dryShare = 1.0 - m_reverseMix;
        const double mix = m_reverseMix;
        for (; j < count; ++j)
            y[j] = y[j] * dryShare + ((older * buffer[newest - 1 - j] + fraction * buffer[newest - j]) * gain) * mix;
    }
    pass.read = newest - count;
    pass.gain = gain;
    pass.quietCounter = 0;
}

template <typename Levels>
inline void TQCoreDDLReversible::CommitRunWithReverse(const double* stored, int count, double pendingAfter,
                                                      double* __restrict y, Levels& levels)
{
    // The delay stays as it is over the run. Stores go in as the steps reach them, so that each
    // step reads the buffer as it found it.
    const int whole = WholeDelay(m_delaySamples);
    const double fraction = DelayFraction();
    const bool mixes = MixesReversedAudio();
    // Steps whose levels stay at or above these neither rearm the pass nor count toward its
    // quiet timeout.
    const double rearmBelow = 0.5 * m_reverseTrigger;
    Pass pass = LoadPass();
    int write = m_writeIndex;
    int calmUntil = 0;
    for (int i = 0; i < count;) {
        int steady = SteadySteps(pass, write, count - i);
        if (steady > 0) {
            if (calmUntil <= i)
                calmUntil = levels.FirstStepMaybeBelow(i, rearmBelow, m_quietLevel);
            steady = std::min(steady, calmUntil - i);
        }
        if (steady > 0) {
            write = StoreRunFrom(write, stored + i, steady);
            PlaySteadily(pass, y + i, steady, fraction, mixes);
            i += steady;
            continue;
        }
        m_buffer[write] = stored[i];
        write = write + 1 < m_bufferSize ? write + 1 : 0;
        if (UpdateValidity(pass, levels.InputEnvelope(i), levels.OutputLevel(i), write, whole)) {
            MovePass(pass, write, whole);
            if (mixes)
                y[i] = WithReverse(y[i], ReverseOutputOf(pass, m_buffer, fraction));
        }
        ++i;
    }
    EndRun(write, count, pendingAfter);
    SavePass(pass);
    m_inputEnvelope = levels.InputEnvelope(count - 1);
    m_outputLevel = levels.OutputLevel(count - 1);
}

} // namespace ThornCore
