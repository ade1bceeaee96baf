#pragma once

#include <memory>

#include "engine/animation/AnimatedFloatValue.h"
#include "engine/animation/MovingMotor.h"

namespace GFX {

// Turns about a centre while the distance follows an animated radius factor: at factor f the
// offset, scaled by the radius factor's current value, is turned by f × turn degrees.
class TSpiralMotor : public TMovingMotor
{
public:
    // offset = second − first, centre = second: the motor starts opposite the first point, on the
    // far side of the centre. Without a radius factor the radius stays at 1.
    TSpiralMotor(const TMyPoint& firstPoint, const TMyPoint& secondPoint, float turn,
                 std::unique_ptr<TTimeIntervalFactorizer> function, std::unique_ptr<TAnimatedFloatValue> radiusFactor);

    static void* operator new(std::size_t size) { return TClassPool<TSpiralMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TSpiralMotor>::Release(p, size); }

    TMyPoint ComputePosition(const TMyTime& time) override;

    TAnimatedFloatValue* GetRadiusFactor() const { return m_radiusFactor.get(); }

private:
    TMyPoint m_offset;
    TMyPoint m_centre;
    float m_turn;
    TMatrix2x2 m_rotation;
    std::unique_ptr<TAnimatedFloatValue> m_radiusFactor;
};

} // namespace GFX
