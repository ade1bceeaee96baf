/*
 * Turns an emission direction and one random number into a start velocity that fits the screen's
 * scale.
 */
#include "game/particles/KindMotion.h"

#include <cmath>

#include "engine/particles/ParticleEmission.h"
#include "engine/render/BlitSurfaceFactory.h"

namespace GameParticles {

float SurfaceScale()
{
    return GFX::CurrentSurfaceScale();
}

float Length(const GFX::TMyFloatPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

GFX::TMyFloatPoint Scaled(const GFX::TMyFloatPoint& v, float factor)
{
    return GFX::TMyFloatPoint(v.x * factor, v.y * factor);
}

int32_t JitteredSpeed(int32_t random, int32_t width, int32_t base, float scale)
{
    // At least 1 at every scale the game runs at; kept so for any other scale as well.
    int32_t c = static_cast<int32_t>(static_cast<float>(width) * scale);
    if (c < 1)
        c = 1;
    // Width 59 and base 87 at scale 0.625 give c = 36 and a base of 54; random 100 then yields 28
    // - 18 + 54 = 64.
    return random % c - c / 2 + static_cast<int32_t>(static_cast<float>(base) * scale);
}

GFX::TMyFloatPoint JitteredVelocity(const GFX::TMyFloatPoint& direction, int32_t width, int32_t base, float scale)
{
    // Drawn before the length is tested, so a zero direction uses up a random number too and later
    // draws stay the same.
    const int32_t speed = JitteredSpeed(GFX::NextParticleRandom(), width, base, scale);
    const float length = Length(direction);
    if (length <= 0.0f)
        return GFX::TMyFloatPoint();
    return Scaled(direction, static_cast<float>(speed) / length);
}

} // namespace GameParticles
