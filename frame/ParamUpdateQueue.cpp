#include "frame/ParamUpdateQueue.h"

using Steinberg::kResultOk;
using Steinberg::int32;
using Steinberg::Vst::ParamValue;

void CVSTParamUpdateQueue::initialize(double, double minValue, double maxValue, int* granularity)
{
    m_blockSize = 0;
    m_lastValue = 0.0;
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_granularity = granularity;
}

void CVSTParamUpdateQueue::setParamValueQueue(Steinberg::Vst::IParamValueQueue* queue, int blockSize)
{
    m_hostQueue = queue;
    m_blockSize = blockSize;
    m_pointCount = queue ? queue->getPointCount() : 0;
    m_pointIndex = 0;
    m_currentSample = 0;
    // A new block starts a new chain of segments from the last value of the previous one; the
    // first segment is set up now, so the block's first value is already its own.
    m_x0 = m_x1 = 0;
    m_y0 = m_y1;
    m_slope = 0.0;
    m_intercept = m_y1;
    m_endsAtLastSample = false;
    m_isJump = false;
    setSlope();
}

int CVSTParamUpdateQueue::getParameterIndex()
{
    return m_hostQueue ? int(m_hostQueue->getParameterId()) : -1;
}

void CVSTParamUpdateQueue::setSlope()
{
    if (!m_hostQueue)
        return;
    int32 offset = 0;
    ParamValue value = 0.0;
    if (m_hostQueue->getPoint(m_pointIndex, offset, value) != kResultOk)
        return;
    if (m_pointIndex == 0 && offset == 0) {
        m_x0 = 0;
        m_y0 = value;
        if (m_pointCount > 1) {
            ++m_pointIndex;
            int32 nextOffset = 0;
            ParamValue nextValue = 0.0;
            if (m_hostQueue->getPoint(m_pointIndex, nextOffset, nextValue) == kResultOk) {
                m_x1 = nextOffset;
                m_y1 = nextValue;
            }
        } else {
            m_x1 = m_blockSize;
            m_y1 = value;
        }
    } else {
        if (m_endsAtLastSample) {
            m_x0 = 0;
            m_endsAtLastSample = false;
        } else {
            m_x0 = m_x1;
        }
        m_y0 = m_y1;
        m_x1 = offset;
        m_y1 = value;
    }
    if (m_x1 == m_blockSize - 1)
        m_endsAtLastSample = true;
    ++m_pointIndex;
    m_isJump = false;
    if (m_x1 == m_x0)
        collapseJump();
    m_slope = (m_y1 - m_y0) / float(m_x1 - m_x0);
    m_intercept = m_y0 - m_x0 * m_slope;
}

// Two points at the same offset make a jump, not a ramp (a slope would divide by zero):
// the later value holds from that offset on, ramping on to the next point when there is one,
// and is reported at the next due sample even where the rest of the segment is flat.
void CVSTParamUpdateQueue::collapseJump()
{
    m_isJump = m_y1 != m_y0;
    m_y0 = m_y1;
    int32 offset = 0;
    ParamValue value = 0.0;
    while (m_pointIndex < m_pointCount && m_hostQueue->getPoint(m_pointIndex, offset, value) == kResultOk &&
           offset == m_x0) {
        m_y0 = value;
        ++m_pointIndex;
    }
    if (m_pointIndex < m_pointCount && m_hostQueue->getPoint(m_pointIndex, offset, value) == kResultOk &&
        offset > m_x0) {
        m_x1 = offset;
        m_y1 = value;
        ++m_pointIndex;
    } else {
        m_x1 = m_blockSize > m_x0 ? m_blockSize : m_x0 + 1;
        m_y1 = m_y0;
    }
    m_endsAtLastSample = m_x1 == m_blockSize - 1;
}

double CVSTParamUpdateQueue::valueAt(int x)
{
    double value;
    if (x == m_x0)
        value = m_y0;
    else if (x == m_x1)
        value = m_y1;
    else
        value = x * m_slope + m_intercept;
    if (x == m_x1)
        setSlope();
    return value;
}

bool CVSTParamUpdateQueue::isDue(int x) const
{
    const int granularity = m_granularity ? *m_granularity : 0;
    return x == m_x0 || x == m_x1 || (granularity != 0 && x % granularity == 0);
}

bool CVSTParamUpdateQueue::getValueAtOffset(long offset, double, double& value)
{
    m_currentSample = int(offset);
    const int x = m_currentSample;
    const double v = valueAt(x);
    if ((m_slope == 0.0 && !m_isJump) || !isDue(x) || v == m_lastValue)
        return false;
    m_lastValue = v;
    value = v;
    return true;
}

bool CVSTParamUpdateQueue::getNextValue(double& value)
{
    const bool reported = getValueAtOffset(m_currentSample, m_lastValue, value);
    ++m_currentSample;
    return reported;
}

int CVSTParamUpdateQueue::needsUpdate(int offset, double& value)
{
    const double v = valueAt(offset);
    if ((m_slope == 0.0 && !m_isJump) || !isDue(offset))
        return 0;
    if (v == m_lastValue)
        return 2;
    m_lastValue = v;
    value = v;
    return 1;
}

double CVSTParamUpdateQueue::interpolate(int x0, int x1, double y0, double y1, int x) const
{
    if (x == x0)
        return y0;
    if (x == x1)
        return y1;
    const double slope = x1 != x0 ? (y1 - y0) / float(x1 - x0) : 0.0;
    return x * slope + (y0 - x0 * slope);
}
