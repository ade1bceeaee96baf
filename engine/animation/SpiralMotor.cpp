/*
 * Derives each position from the unchanged offset: scale it by the radius factor, turn it, then
 * add the centre. The radius value and the interval function are separate objects, both consulted
 * for the same time.
 */
#include "engine/animation/SpiralMotor.h"

#include "engine/animation/RotatingMotor.h"

namespace GFX {

TSpiralMotor::TSpiralMotor(const TMyPoint& firstPoint, const TMyPoint& secondPoint, float turn,
                           std::unique_ptr<TTimeIntervalFactorizer> function,
                           std::unique_ptr<TAnimatedFloatValue> radiusFactor)
    : TMovingMotor(std::move(function)), m_offset(secondPoint.x - firstPoint.x, secondPoint.y - firstPoint.y),
      m_centre(secondPoint), m_turn(turn), m_radiusFactor(std::move(radiusFactor))
{
}

TMyPoint TSpiralMotor::ComputePosition(const TMyTime& time)
{
    float g = 1.0f;
    if (m_radiusFactor) {
        // Must come before GetCurrent, so that the radius belongs to the requested time.
        m_radiusFactor->Update(time);
        g = m_radiusFactor->GetCurrent();
    }
    const float angle = static_cast<float>(GetFactor(time) * static_cast<long double>(m_turn));
    // Truncated toward zero before the turn: 15 at a radius factor of 0.5 becomes 7.
    const TMyPoint scaled(static_cast<int32_t>(float(m_offset.x) * g), static_cast<int32_t>(float(m_offset.y) * g));
    m_rotation = RotationMatrix(angle);
    return AddPoints(m_centre, TransformPoint(m_rotation, scaled));
}

} // namespace GFX
