/*
 * Keeps the sweep range and its decades: 20 to 20000 Hz gives 3.
 */
#include "dsp/AllPass.h"

#include <cmath>

namespace ThornCore {

void TQCoreAPF::SetFreqRange(double fmin, double fmax)
{
    m_minFreq = fmin;
    m_maxFreq = fmax;
    m_decades = -std::log10(fmin / fmax);
}

} // namespace ThornCore
