#include "sdk/vstgui/PressSeries.h"

#include <cmath>

namespace VSTGUI {

bool CPressSeries::press(uint32 time, const CPoint& where) {
    // Unsigned arithmetic: the gap is right across the clock's wrap too.
    const uint32 gap = time - m_lastTime;
    const bool continues = m_pressedBefore && gap <= kMaxGapMs &&
                           std::abs(where.x - m_lastPoint.x) <= kMaxDistance &&
                           std::abs(where.y - m_lastPoint.y) <= kMaxDistance;
    m_pressedBefore = true;
    m_lastTime = time;
    m_lastPoint = where;
    return continues;
}

}  // namespace VSTGUI
