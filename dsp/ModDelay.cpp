#include "dsp/ModDelay.h"

#include <initializer_list>

namespace ThornCore {

namespace {
constexpr double kBufferSeconds = 0.2;
constexpr double kDefaultRate = 0.1;
} // namespace

void TQCoreModDelayModule::Init(double sampleRate, double minDelaySamples, double maxDelaySamples)
{
    m_minDelay = minDelaySamples;
    m_maxDelay = maxDelaySamples;
    m_twoPhase = true;
    m_lfo.m_sampleRate = sampleRate;
    for (TQCoreDDLModule* line : {&m_delayA, &m_delayB}) {
        // Truncated to whole samples: 0.2 * 48000 gives 9600.
        line->SetBufferSize(static_cast<int>(kBufferSeconds * sampleRate));
        line->m_useExternalFeedback = false;
        line->m_useAltFeedback = false;
    }
    m_lfo.m_rate = kDefaultRate;
    // At 0.1 Hz, one table cycle takes sampleRate / 0.1 samples, which is ten seconds.
    m_lfo.m_increment = kDefaultRate * TQCoreLFO::kTableLength / sampleRate;
    m_lfo.m_polarity = 1;
    m_lfo.m_wave = TQCoreLFO::OscillatorWave::SINE;
}

void TQCoreModDelayModule::ProcessAudioFrame(double inL, double inR, double* outL, double* outR)
{
    double v = 0.0;
    double vq = 0.0;
    if (m_twoPhase) {
        m_lfo.DoOscillate(&v, &vq);
    } else {
        m_lfo.DoOscillate(&v);
        // In single phase, both lines share the one value, so the two channels sweep together.
        vq = v;
    }
    const double range = m_maxDelay - m_minDelay;
    // The delay is minDelay + range * v: with limits 10 and 30 and v = 0.5, the delay is 20
    // samples.
    m_delayA.SetDelayLength(m_minDelay + range * v);
    m_delayB.SetDelayLength(m_minDelay + range * vq);

    *outL = m_delayA.ProcessAudioFrame(inL) * m_wetGain + inL * m_dryGain;
    *outR = m_delayB.ProcessAudioFrame(inR) * m_wetGain + inR * m_dryGain;
}

} // namespace ThornCore
