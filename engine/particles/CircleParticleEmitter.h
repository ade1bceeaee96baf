#pragma once

#include <cstdint>

#include "engine/particles/AbstractParticleEmitter.h"

namespace GFX {

// Starts each particle at a random whole-pixel distance below the radius from the base point, on
// the line of its own random direction, flying outward.
class TCircleParticleEmitter : public TAbstractParticleEmitter
{
public:
    // In pixels. A radius of 0 starts every particle at the base point.
    explicit TCircleParticleEmitter(int32_t radius = 1) : m_radius(radius) {}

    void UpdatePosition(const TMyPoint& /*position*/, int32_t /*ms*/) override {}
    TParticleEmission EmitPoint(const TMyPoint& base) override;

    int32_t GetRadius() const { return m_radius; }
    void SetRadius(int32_t radius) { m_radius = radius; }

private:
    int32_t m_radius;
};

} // namespace GFX
