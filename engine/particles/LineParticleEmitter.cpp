/*
 * Turns the flight direction within the spread, while a separate fixed rotation lays out the start
 * line.
 */
#include "engine/particles/LineParticleEmitter.h"

namespace GFX {

// The quarter turn maps an upward offset (0, -d) to (d, 0), right of the base.
TLineParticleEmitter::TLineParticleEmitter(int32_t length, float angle, float spread)
    : m_lineRotation(ParticleRotationRadians(1.5707964f)), m_length(length * 1000),
      m_angle(static_cast<int32_t>(angle)), m_spread(static_cast<int32_t>(spread))
{
    // Without a spread, EmitPoint never sets the rotation, so this one stays in force.
    SetRotation(ParticleRotation(m_angle));
}

TParticleEmission TLineParticleEmitter::EmitPoint(const TMyPoint& base)
{
    if (m_spread != 0) {
        // Angle 90 with spread 30 gives half 15 and angles from 75 to 104.
        const int32_t half = m_spread >> 1;
        int32_t angle = m_angle;
        if (half != 0)
            angle = (m_angle - half) + NextParticleRandom() % (2 * half);
        SetRotation(ParticleRotation(angle % 360));
    }
    TParticleEmission emission;
    emission.direction = TurnedUpward();
    const int32_t d = m_length != 0 ? (NextParticleRandom() * -1234) % m_length : 0;
    const TMyPoint offset = TransformPoint(m_lineRotation, TMyPoint(0, d));
    emission.position = AddPoints(base, offset);
    return emission;
}

} // namespace GFX
