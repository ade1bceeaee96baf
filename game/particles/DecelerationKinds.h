#pragma once

// Particles that burst out and brake to a stop: the velocity falls by a constant acceleration that
// would bring it to zero after a fixed time; a particle still alive then flies back the other way.

#include <cstdint>

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/ParticleEmission.h"
#include "game/particles/KindMotion.h"

namespace GameParticles {

// Width and base of the jittered speed and the braking time, all at design scale.
struct TBrakingMotion
{
    int32_t speedWidth;
    int32_t speedBase;
    int32_t stopAfterMs;
};

template <const char* FrameList> class TBrakingParticle : public GFX::TDIBParticle<FrameList>
{
public:
    const GFX::TMyFloatPoint& GetAcceleration() const { return m_acceleration; }

protected:
    void StartBraking(const TBrakingMotion& motion)
    {
        const float s = SurfaceScale();
        const GFX::TParticleEmission emission = this->GetLayer()->EmitPoint();
        this->m_position = emission.position;
        this->m_velocity = JitteredVelocity(emission.direction, motion.speedWidth, motion.speedBase, s);
        const auto g = static_cast<float>(static_cast<int32_t>(static_cast<float>(motion.stopAfterMs) * s));
        m_acceleration = GFX::TMyFloatPoint(-this->m_velocity.x / g, -this->m_velocity.y / g);
    }
    void Brake(int32_t ms)
    {
        this->m_velocity.x += m_acceleration.x * static_cast<float>(ms);
        this->m_velocity.y += m_acceleration.y * static_cast<float>(ms);
    }
    // 900 … 1099 ms.
    static int32_t BurstLifetime() { return GFX::NextParticleRandom() % 200 + 900; }

    GFX::TMyFloatPoint m_acceleration;
};

} // namespace GameParticles
