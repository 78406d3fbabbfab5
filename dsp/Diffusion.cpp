#include "dsp/Diffusion.h"

#include <algorithm>
#include <initializer_list>

namespace ThornCore {

namespace {
constexpr double kReferenceRate = 44100.0;
// Mutually prime lengths at the reference rate, so the echoes of the stages do not line up.
constexpr int kInnerLengthsAtReference[TQCoreDiffusion::kInnerCount] = {113, 337, 1051, 3229, 10099};
constexpr int kOuterLengthAtReference = 4283;
constexpr double kInnerGain = 0.7;
constexpr double kOuterGain = -0.7;
// Two spare samples beyond the longest delay of each line.
constexpr int kBufferMargin = 2;

int ScaledLength(int lengthAtReference, double sampleRate)
{
    return static_cast<int>(lengthAtReference * sampleRate / kReferenceRate);
}
} // namespace

void TQCoreDiffusion::Init(double sampleRate)
{
    m_sampleRate = sampleRate;
    for (int k = 0; k < kInnerCount; ++k)
        m_innerLengths[k] = ScaledLength(kInnerLengthsAtReference[k], sampleRate);
    m_outerLength = ScaledLength(kOuterLengthAtReference, sampleRate);

    for (int k = 0; k < kInnerCount; ++k) {
        for (TQCoreDelayAPF* apf : {&m_innerLeft[k], &m_innerRight[k]}) {
            apf->SetBufferSize(m_innerLengths[k] + kBufferMargin);
            apf->ClearBuffer();
            apf->SetDelayLength(m_innerLengths[k]);
            apf->m_gain = kInnerGain;
        }
    }
    // A run reads only what was written before it: it is shorter than the shortest delay.
    const int shortest = std::min(*std::min_element(m_innerLengths, m_innerLengths + kInnerCount), m_outerLength);
    m_longestRun = std::clamp(shortest - 1, 1, TQCoreDDLModule::kMaxRun);
    for (TQCoreDelayAPF* apf : {&m_outerLeft, &m_outerRight}) {
        apf->SetBufferSize(m_outerLength + kBufferMargin);
        apf->ClearBuffer();
        apf->m_gain = kOuterGain;
        apf->SetDelayLength(m_outerLength);
        apf->m_useAltFeedback = true;
    }
}

void TQCoreDiffusion::ClearBuffers()
{
    for (int k = 0; k < kInnerCount; ++k) {
        for (TQCoreDelayAPF* apf : {&m_innerLeft[k], &m_innerRight[k]}) {
            apf->ClearBuffer();
            apf->SetDelayLength(m_innerLengths[k]);
        }
    }
    for (TQCoreDelayAPF* apf : {&m_outerLeft, &m_outerRight}) {
        apf->ClearBuffer();
        apf->SetDelayLength(m_outerLength);
    }
}

double TQCoreDiffusion::ProcessSide(TQCoreDelayAPF* inner, TQCoreDelayAPF& outer, double input)
{
    // The outer all-pass's delay element is its own line followed by the five inner all-passes.
    double s = outer.m_output;
    for (int k = 0; k < kInnerCount; ++k)
        s = inner[k].ProcessAudioFrame(s);
    outer.m_altFeedback = s;
    return outer.ProcessAudioFrame(input);
}

void TQCoreDiffusion::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    const double yL = ProcessSide(m_innerLeft, m_outerLeft, inL);
    const double yR = ProcessSide(m_innerRight, m_outerRight, inR);
    *outL = Mixed(inL, yL);
    *outR = Mixed(inR, yR);
}

bool TQCoreDiffusion::CanRunAhead(int count) const
{
    for (int k = 0; k < kInnerCount; ++k)
        if (!m_innerLeft[k].CanRunAhead(count) || !m_innerRight[k].CanRunAhead(count))
            return false;
    return m_outerLeft.CanRunAhead(count) && m_outerRight.CanRunAhead(count);
}

void TQCoreDiffusion::RunSideAhead(TQCoreDelayAPF* inner, TQCoreDelayAPF& outer, double* signal, int count)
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

void TQCoreDiffusion::ProcessRun(double* left, double* right, int count)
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
