#pragma once

// Shards of a smashed gem or tile: they leap up with a jittered speed and fall under gravity.

#include <cstdint>

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/DIBParticle.h"
#include "engine/particles/ParticleEmission.h"
#include "game/particles/KindMotion.h"

namespace GameParticles {

// Thousandths of a pixel per ms², not scaled with the screen.
inline constexpr float kFragmentGravity = 0.1f;

template <const char* FrameList> class TFallingFragment : public GFX::TDIBParticle<FrameList>
{
public:
    void Init() override
    {
        const GFX::TParticleEmission emission = this->GetLayer()->EmitPoint();
        this->m_position = emission.position;
        this->m_velocity = JitteredVelocity(emission.direction, 59, 87, SurfaceScale());
    }
    // 900 … 1099 ms.
    int32_t GetLifetimeMs() override { return GFX::NextParticleRandom() % 200 + 900; }
    void Update(int32_t ms) override { this->m_velocity.y += kFragmentGravity * static_cast<float>(ms); }
};

} // namespace GameParticles
