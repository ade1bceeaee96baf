/*
 * Gives the two glow kinds their start and their motion. Both take position and direction from the
 * layer's emission point; Update then changes the velocity in just one part of the life, early for
 * SmoothGlow and late for SmoothGlowTrail.
 */
#include "game/particles/MagicGlueParticles.h"

#include "engine/particles/AbstractParticleLayer.h"
#include "engine/particles/ParticleEmission.h"
#include "game/particles/KindMotion.h"

namespace MagicGlueParticles {

const SmoothGlowTrail::TBend SmoothGlowTrail::kBends[10] = {
    {0.0002f, 0.0002f},   {0.00022f, 0.00022f}, {0.00024f, 0.00024f}, {0.00026f, 0.00006f}, {0.00028f, 0.00028f},
    {0.00028f, 0.00028f}, {0.0003f, 0.0003f},   {0.00031f, 0.00031f}, {0.00032f, 0.00032f}, {0.00034f, 0.00034f},
};

void SmoothGlow::Init()
{
    const GFX::TParticleEmission emission = GetLayer()->EmitPoint();
    m_position = emission.position;
    // The direction is not brought to unit length, so a longer one also starts the glow faster.
    m_velocity = GameParticles::Scaled(emission.direction, 0.01f);
}

int32_t SmoothGlow::GetLifetimeMs()
{
    return GFX::NextParticleRandom() % 450 + 875;
}

void SmoothGlow::Update(int32_t ms)
{
    // In whole milliseconds: a lifetime of 875 gives a limit of 10, one of 1324 a limit of 15.
    if (m_age >= 12 * m_lifetime / 1000)
        return;
    const float length = GameParticles::Length(m_velocity);
    // Standing still it has no direction to speed up in.
    if (length <= 0.0f)
        return;
    const float speed = length + 0.003f * static_cast<float>(ms);
    // Scaling by the ratio keeps the direction: from 0.01, a step of 10 ms leads to 0.04, four
    // times the velocity.
    m_velocity = GameParticles::Scaled(m_velocity, speed / length);
}

void SmoothGlowTrail::Init()
{
    const GFX::TParticleEmission emission = GetLayer()->EmitPoint();
    m_position = emission.position;
    const float length = GameParticles::Length(emission.direction);
    m_velocity = length > 0.0f ? GameParticles::Scaled(emission.direction, 1.0f / length) : GFX::TMyFloatPoint();
    const TBend& bend = kBends[GFX::NextParticleRandom() % 10];
    // Equal factors only speed the particle up along its path; unequal ones turn it.
    m_acceleration = GFX::TMyFloatPoint(m_velocity.x * bend.kx, m_velocity.y * bend.ky);
}

void SmoothGlowTrail::Update(int32_t ms)
{
    if (m_age <= (m_lifetime >> 1))
        return;
    m_velocity.x += m_acceleration.x * static_cast<float>(ms);
    m_velocity.y += m_acceleration.y * static_cast<float>(ms);
}

} // namespace MagicGlueParticles

template class GFX::TSimpleParticleLayer<MagicGlueParticles::SmoothGlow, 200>;
template class GFX::TSimpleParticleLayer<MagicGlueParticles::SmoothGlowTrail, 500>;
