#pragma once

#include "dsp/DelayAPF.h"

#include <algorithm>

namespace ThornCore {

// Smears echoes into a dense wash: per side an outer all-pass whose delay path holds five series
// all-passes, mixed with the dry signal by m_amount.
class TQCoreDiffusion
{
public:
    static constexpr int kInnerCount = 5;

    TQCoreDiffusion() = default;

    // Sizes and clears the twelve lines for a sample rate (allocates).
    void Init(double sampleRate);
    // Silences the network; the next output depends on new input only.
    void ClearBuffers();
    void ProcessAudioFrame(double inL, double inR, double* outL, double* outR);
    // count frames in place, as count single frames to the bit; each all-pass runs over as many
    // frames at once as its delay allows.
    void ProcessRun(double* left, double* right, int count);

    TQCoreDelayAPF m_innerLeft[kInnerCount];
    TQCoreDelayAPF m_outerLeft;
    TQCoreDelayAPF m_innerRight[kInnerCount];
    TQCoreDelayAPF m_outerRight;
    double m_sampleRate = 44100.0;
    double m_amount = 0.0;
    int m_innerLengths[kInnerCount] = {113, 337, 1051, 3229, 10099};
    int m_outerLength = 4283;

private:
    // The longest run ProcessRun takes at once at this sample rate.
    int m_longestRun = 1;
    static double ProcessSide(TQCoreDelayAPF* inner, TQCoreDelayAPF& outer, double input);
    // The dry input and the network's output mixed by m_amount.
    double Mixed(double dry, double wet) const { return (1.0 - m_amount) * dry + m_amount * wet; }
    static void RunSideAhead(TQCoreDelayAPF* inner, TQCoreDelayAPF& outer, double* signal, int count);
    bool CanRunAhead(int count) const;
};

inline double TQCoreDiffusion::ProcessSide(TQCoreDelayAPF* inner, TQCoreDelayAPF& outer, double input)
{
    // The outer all-pass's delay element is its own line followed by the five inner all-passes.
    double s = outer.m_output;
    for (int k = 0; k < kInnerCount; ++k)
        s = inner[k].ProcessAudioFrame(s);
    outer.m_altFeedback = s;
    return outer.ProcessAudioFrame(input);
}

inline void TQCoreDiffusion::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    const double yL = ProcessSide(m_innerLeft, m_outerLeft, inL);
    const double yR = ProcessSide(m_innerRight, m_outerRight, inR);
    *outL = Mixed(inL, yL);
    *outR = Mixed(inR, yR);
}

inline bool TQCoreDiffusion::CanRunAhead(int count) const
{
    for (int k = 0; k < kInnerCount; ++k)
        if (!m_innerLeft[k].CanRunAhead(count) || !m_innerRight[k].CanRunAhead(count))
            return false;
    return m_outerLeft.CanRunAhead(count) && m_outerRight.CanRunAhead(count);
}

inline void TQCoreDiffusion::RunSideAhead(TQCoreDelayAPF* inner, TQCoreDelayAPF& outer, double* signal, int count)
{
    // The outer all-pass's delay path: its own echoes through the five inner all-passes, every
    // echo of the run written before the run.
    double chain[TQCoreDDLModule::kMaxRun + 1];
    outer.ReadAhead(chain, count);
    const double outerAfter = chain[count];
    for (int k = 0; k < kInnerCount; ++k)
        inner[k].RunOwnEchoesAhead(chain, count);
    outer.RunAhead(signal, chain, count, outerAfter);
}

inline void TQCoreDiffusion::ProcessRun(double* left, double* right, int count)
{
    for (int start = 0; start < count;) {
        // The shortest all-pass bounds the run (a hundred frames or more at the usual rates).
        int run = std::min(count - start, m_longestRun);
        while (run > 0 && !CanRunAhead(run))
            run /= 2;
        if (run == 0) {
            ProcessAudioFrame(left[start], right[start], &left[start], &right[start]);
            ++start;
            continue;
        }
        double wetL[TQCoreDDLModule::kMaxRun];
        double wetR[TQCoreDDLModule::kMaxRun];
        std::copy(left + start, left + start + run, wetL);
        std::copy(right + start, right + start + run, wetR);
        RunSideAhead(m_innerLeft, m_outerLeft, wetL, run);
        RunSideAhead(m_innerRight, m_outerRight, wetR, run);
        for (int i = 0; i < run; ++i) {
            left[start + i] = Mixed(left[start + i], wetL[i]);
            right[start + i] = Mixed(right[start + i], wetR[i]);
        }
        start += run;
    }
}

} // namespace ThornCore
