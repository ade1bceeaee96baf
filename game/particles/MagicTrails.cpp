/*
 * Slows the small stars evenly over their life and compiles the trail layers here once.
 */
#include "game/particles/MagicTrails.h"

namespace MagicTrails {

void SmallStars::Init()
{
    // Has to come first, as the braking is worked out from the velocity it sets.
    StartDrifting();
    const float s = GameParticles::SurfaceScale();
    const auto lifetime = static_cast<float>(m_lifetime);
    // m_lifetime must be set before Init, being the divisor. At scale 1 a fifth of the speed is
    // lost by the end; at 0.625 only an eighth.
    m_acceleration = GFX::TMyFloatPoint(-m_velocity.x * 0.2f * s / lifetime, -m_velocity.y * 0.2f * s / lifetime);
}

void SmallStars::Update(int32_t ms)
{
    m_velocity.x += m_acceleration.x * static_cast<float>(ms);
    m_velocity.y += m_acceleration.y * static_cast<float>(ms);
}

} // namespace MagicTrails

template class GFX::TMultiEmitterParticleLayer<MagicTrails::Sparkle, 150>;
template class GFX::TMultiEmitterParticleLayer<MagicTrails::SmallStars, 75>;
template class GFX::TMultiEmitterParticleLayer<MagicTrails::BigStars, 40>;
template class GFX::TMultiEmitterParticleLayer<MagicTrails::Pyramid_Sparkle, 100>;
template class GFX::TMultiEmitterParticleLayer<MagicTrails::Pyramid_SmallStars, 50>;
