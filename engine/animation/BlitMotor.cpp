/*
 * Caches a motor's position per time stamp, so repeated questions for one time run the derived
 * class's computation once and leave the previous position alone.
 */
#include "engine/animation/BlitMotor.h"

namespace GFX {

TMyPoint OffsetPoint(const TMyPoint& point, int32_t dx, int32_t dy)
{
    return TMyPoint(point.x + dx, point.y + dy);
}

TBlitMotor::TBlitMotor()
    : m_previousPosition(std::make_unique<TMyPoint_Pooled>()), m_currentPosition(std::make_unique<TMyPoint_Pooled>()),
      m_cacheTime(std::make_unique<TMyTime_Pooled>(TMyTime::Now()))
{
}

TMyPoint TBlitMotor::GetPositionAt(const TMyTime& time)
{
    // The flag forces the first computation even if the time asked for equals the construction
    // time already in the cache.
    if (!m_cacheValid || time != *m_cacheTime) {
        m_cacheValid = 1;
        *m_previousPosition = *m_currentPosition;
        const TMyPoint position = ComputePosition(time);
        *m_currentPosition = TMyPoint_Pooled(position);
        *m_cacheTime = TMyTime_Pooled(time);
    }
    return *m_currentPosition;
}

TMyPoint TBlitMotor::GetPreviousPosition() const
{
    return *m_previousPosition;
}

} // namespace GFX
