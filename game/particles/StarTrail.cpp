/*
 * Starts a star at the layer's emit point with a jittered velocity and draws its random wobble
 * once, which Update then feeds into the velocity with growing weight.
 */
#include "game/particles/StarTrail.h"

#include <cmath>

#include "engine/particles/AbstractParticleLayer.h"
#include "game/particles/KindMotion.h"

namespace {

constexpr float kWobbleStep = 0.000532198f;

} // namespace

void StarTrail::Init()
{
    const float s = GameParticles::SurfaceScale();
    const GFX::TParticleEmission emission = GetLayer()->EmitPoint();
    m_position = emission.position;
    m_velocity = GameParticles::JitteredVelocity(emission.direction, 2, 2, s);
    // Separate statements fix which draw goes to x and which to y; inside the constructor call the
    // order would be unspecified.
    const int32_t r2 = GFX::NextParticleRandom();
    const int32_t r3 = GFX::NextParticleRandom();
    // At scale 1 an axis gets -100 … 99 steps, about -0.0532 … 0.0527.
    m_wobble = GFX::TMyFloatPoint(static_cast<float>(r2 % 200 - 100) * kWobbleStep * s,
                                  static_cast<float>(r3 % 200 - 100) * kWobbleStep * s);
}

int32_t StarTrail::GetLifetimeMs()
{
    return GFX::NextParticleRandom() % 250 + 2835;
}

void StarTrail::Update(int32_t ms)
{
    // Dividing as double keeps the fraction; at half the lifetime the share is sin(π/4), about
    // 0.71.
    const double share = std::sin(static_cast<double>(m_age) / static_cast<double>(m_lifetime) * 1.5707963267948966);
    const auto w = static_cast<float>(share * static_cast<double>(ms));
    m_velocity.x += m_wobble.x * w;
    m_velocity.y += m_wobble.y * w;
}

template class GFX::TSimpleParticleLayer<StarTrail, 100>;
