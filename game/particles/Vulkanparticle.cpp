/*
 * Sends a particle from the emit point along the emission direction, while Update adds the drift
 * to its sideways speed.
 */
#include "game/particles/Vulkanparticle.h"

#include "engine/particles/AbstractParticleLayer.h"
#include "game/particles/KindMotion.h"

void Vulkanparticle::Init()
{
    const float s = GameParticles::SurfaceScale();
    const GFX::TParticleEmission emission = GetLayer()->EmitPoint();
    m_position = emission.position;
    // A steady rise, no jitter.
    const float length = GameParticles::Length(emission.direction);
    // Dividing by the length gives the same speed for a direction of whatever length; a zero
    // direction gets a default velocity instead of a division by zero.
    m_velocity = length > 0.0f ? GameParticles::Scaled(emission.direction, 18.5f * s / length) : GFX::TMyFloatPoint();
    // At scale 1 the 12000 ms of life add 0.00075 × 12000 = 9 to vx.
    m_drift = 0.00075f * s;
}

template class GFX::TMultiEmitterParticleLayer<Vulkanparticle, 290>;
