/*
 * Stores the point as an offset from the centre and turns that original offset anew for each
 * requested time. Rounding therefore does not build up from frame to frame, and times may be asked
 * for in any order.
 */
#include "engine/animation/RotatingMotor.h"

#include <cmath>
#include <numbers>

namespace GFX {

TMatrix2x2 RotationMatrix(float degrees)
{
    const float radians = degrees * 2.0f * std::numbers::pi_v<float> / 360.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return TMatrix2x2{c, -s, s, c};
}

TRotatingMotor::TRotatingMotor(const TMyPoint& point, const TMyPoint& centre, float sweep, float startAngle,
                               std::unique_ptr<TTimeIntervalFactorizer> function)
    : TMovingMotor(std::move(function)), m_offset(point.x - centre.x, point.y - centre.y), m_centre(centre),
      m_sweep(sweep), m_startAngle(startAngle)
{
}

TMyPoint TRotatingMotor::ComputePosition(const TMyTime& time)
{
    // With a sweep of 90 and a start angle of 45, factor 0.5 gives 90 degrees, which takes an
    // offset of (10, 0) to about (0, 10).
    const float angle = static_cast<float>(GetFactor(time) * static_cast<long double>(m_sweep)) + m_startAngle;
    m_rotation = RotationMatrix(angle);
    return AddPoints(m_centre, TransformPoint(m_rotation, m_offset));
}

} // namespace GFX
