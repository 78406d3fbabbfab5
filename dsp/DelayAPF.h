#pragma once

#include "dsp/DelayLine.h"

namespace ThornCore {

// Delay-line all-pass (-g + z^-N) / (1 - g z^-N): the line stores x + g d and the output is d - g w.
// With m_useAltFeedback the owner supplies d, which lets it nest further all-passes in the delay path.
class TQCoreDelayAPF : public TQCoreDDLModule
{
public:
    double ProcessAudioFrame(double x);

    double m_gain = 0.0;
};

} // namespace ThornCore
