/*
 * Builds the rotation matrices and turns the upward vector with them.
 */
#include "engine/particles/AbstractParticleEmitter.h"

#include <cmath>

namespace GFX {

TMatrix2x2 ParticleRotationRadians(float radians)
{
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return TMatrix2x2{cosine, -sine, sine, cosine};
}

TMatrix2x2 ParticleRotation(double degrees)
{
    // The factors are 2π and 1/360, so 90 degrees gives about 1.5708 radians.
    return ParticleRotationRadians(static_cast<float>(degrees * 6.283185307179586 * 0.002777777777777778));
}

TMyFloatPoint TAbstractParticleEmitter::TurnedUpward() const
{
    // The result passes through an integer point, so the direction has whole components.
    const TMyPoint turned = TransformPoint(m_rotation, TMyPoint(0, -1000));
    return TMyFloatPoint(static_cast<float>(turned.x), static_cast<float>(turned.y));
}

} // namespace GFX
