#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"

namespace GFX {

// Where a new particle starts and which way it flies.
struct TParticleEmission
{
    // Thousandths of a pixel, screen coordinates.
    TMyPointTemplate<int32_t> position;
    // A vector that the particle kinds normalise or scale; its length carries no unit.
    TMyPointTemplate<float> direction;
};

// The next number (0 … 32767) of the shared random table. Every random choice of the particle
// system goes through here, in an order that is part of its behaviour. Without a randomizer (tools)
// a small generator of its own stands in.
int32_t NextParticleRandom();

} // namespace GFX
