#pragma once

#include <cstdint>

#include "engine/particles/AbstractParticleEmitter.h"

namespace GFX {

// Starts particles on a horizontal segment running right from the base point, flying at a fixed
// angle or at a random angle within a spread around it.
class TLineParticleEmitter : public TAbstractParticleEmitter
{
public:
    // Length in pixels; angle and spread in degrees, truncated toward zero.
    TLineParticleEmitter(int32_t length, float angle, float spread);

    void UpdatePosition(const TMyPoint& /*position*/, int32_t /*ms*/) override {}
    // With a spread: the angle is (angle − h) + r mod 2h, h = spread / 2, taken remainder 360. A
    // spread of ±1 leaves no range and counts as no spread. The start lies a random whole
    // thousandth of a pixel in [0, length) right of the base; a length of 0 starts at the base.
    TParticleEmission EmitPoint(const TMyPoint& base) override;

    int32_t GetLength() const { return m_length; }
    int32_t GetAngle() const { return m_angle; }
    int32_t GetSpread() const { return m_spread; }
    const TMatrix2x2& GetLineRotation() const { return m_lineRotation; }

private:
    TMatrix2x2 m_lineRotation;
    // Thousandths of a pixel.
    int32_t m_length;
    int32_t m_angle;
    int32_t m_spread;
};

} // namespace GFX
