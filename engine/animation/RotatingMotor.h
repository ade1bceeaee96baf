#pragma once

#include "engine/animation/MovingMotor.h"

namespace GFX {

// Turns a point about a centre: at factor f the point is turned by f × sweep + start angle
// degrees (clockwise on the screen, y growing downwards).
class TRotatingMotor : public TMovingMotor
{
public:
    TRotatingMotor(const TMyPoint& point, const TMyPoint& centre, float sweep, float startAngle,
                   std::unique_ptr<TTimeIntervalFactorizer> function);

    static void* operator new(std::size_t size) { return TClassPool<TRotatingMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TRotatingMotor>::Release(p, size); }

    TMyPoint ComputePosition(const TMyTime& time) override;

private:
    TMyPoint m_offset;
    TMyPoint m_centre;
    float m_sweep;
    float m_startAngle;
    TMatrix2x2 m_rotation;
};

// The matrix (cos r, −sin r; sin r, cos r) of an angle in degrees.
TMatrix2x2 RotationMatrix(float degrees);

} // namespace GFX
