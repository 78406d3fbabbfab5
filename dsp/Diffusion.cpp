#include "dsp/Diffusion.h"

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
    *outL = (1.0 - m_amount) * inL + m_amount * yL;
    *outR = (1.0 - m_amount) * inR + m_amount * yR;
}

} // namespace ThornCore
