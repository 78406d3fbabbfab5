#pragma once

#include "dsp/DelayAPF.h"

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

} // namespace ThornCore
