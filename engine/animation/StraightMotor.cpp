/*
 * Scales the difference between the end points by the function's factor, so factor 0 gives exactly
 * the first point and 1 exactly the second.
 */
#include "engine/animation/StraightMotor.h"

namespace GFX {

TStraightMotor::TStraightMotor(const TMyPoint& from, const TMyPoint& to,
                               std::unique_ptr<TTimeIntervalFactorizer> function)
    : TMovingMotor(std::move(function)), m_from(from), m_to(to)
{
}

TMyPoint TStraightMotor::ComputePosition(const TMyTime& time)
{
    const long double f = GetFactor(time);
    // From 10 to 5 at factor 0.5, -2.5 becomes -2 and the result is 8.
    const auto dx = static_cast<int32_t>(f * static_cast<long double>(m_to.x - m_from.x));
    const auto dy = static_cast<int32_t>(f * static_cast<long double>(m_to.y - m_from.y));
    return TMyPoint(m_from.x + dx, m_from.y + dy);
}

} // namespace GFX
