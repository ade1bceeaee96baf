#pragma once

// What the particle kinds share when a particle starts: the screen scale and the jittered speed
// along the emission's direction.

#include <cstdint>

#include "engine/foundation/Point.h"

namespace GameParticles {

// The surface factory's scale (1.0 at 1024 × 768, 0.78125 at 800 × 600, 0.625 at 640 × 480); 1.0
// while there is no factory (tools).
float SurfaceScale();

// Length of a vector.
float Length(const GFX::TMyFloatPoint& v);

// The vector scaled by a factor.
GFX::TMyFloatPoint Scaled(const GFX::TMyFloatPoint& v, float factor);

// c := trunc(width × s); speed := (next random mod c) − c / 2 + trunc(base × s); the velocity is the
// direction's unit vector times that speed. One random number is drawn. A direction of length 0
// gives no velocity rather than a division by zero.
GFX::TMyFloatPoint JitteredVelocity(const GFX::TMyFloatPoint& direction, int32_t width, int32_t base, float scale);

// The speed alone, for tests and kinds that need it: (r mod c) − c / 2 + trunc(base × s).
int32_t JitteredSpeed(int32_t random, int32_t width, int32_t base, float scale);

} // namespace GameParticles
