#include "engine/particles/RandomRectParticleEmitter.h"

namespace GFX {

namespace {

// r mod side plus −side shifted right by one (rounding −side/2 downward); 0 for an empty side.
int32_t OffsetAlong(int32_t random, int32_t side)
{
    if (side == 0)
        return 0;
    return random % side + ((-side) >> 1);
}

} // namespace

TParticleEmission TRandomRectParticleEmitter::EmitPoint(const TMyPoint& base)
{
    const int32_t r1 = NextParticleRandom();
    const int32_t r2 = NextParticleRandom();
    SetRotation(ParticleRotation(r1 % 40 + r2 % 180 + 255));
    TParticleEmission emission;
    emission.direction = TurnedUpward();
    const int32_t r3 = NextParticleRandom();
    const int32_t r4 = NextParticleRandom();
    emission.position = AddPoints(base, TMyPoint(OffsetAlong(r4, m_width) * 1000, OffsetAlong(r3, m_height) * 1000));
    return emission;
}

} // namespace GFX
