/*
 * Places a glint at the layer's emit point with a jittered velocity, which the empty Update then
 * leaves unchanged.
 */
#include "game/particles/SwipeGlow.h"

#include "engine/particles/AbstractParticleLayer.h"
#include "game/particles/KindMotion.h"

void SwipeGlow::Init()
{
    const GFX::TParticleEmission emission = GetLayer()->EmitPoint();
    m_position = emission.position;
    m_velocity = GameParticles::JitteredVelocity(emission.direction, 114, 54, GameParticles::SurfaceScale());
}

template class GFX::TMultiEmitterParticleLayer<SwipeGlow, 600>;
