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

} // namespace ThornCore
