/*
 * Draws a distance first and a direction second, then applies one rotation to both.
 */
#include "engine/particles/CircleParticleEmitter.h"

namespace GFX {

TParticleEmission TCircleParticleEmitter::EmitPoint(const TMyPoint& base)
{
    const int32_t r = NextParticleRandom();
    // The remainder is zero or negative, hence upward before rotation: r = 7 with radius 5 gives
    // -2 pixels.
    const int32_t d = m_radius != 0 ? (-r % m_radius) * 1000 : 0;
    SetRotation(ParticleRotation(NextParticleRandom()));
    TParticleEmission emission;
    emission.direction = TurnedUpward();
    emission.position = AddPoints(base, TransformPoint(GetRotation(), TMyPoint(0, d)));
    return emission;
}

} // namespace GFX
