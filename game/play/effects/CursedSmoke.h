#pragma once

#include <cstdint>

#include "engine/foundation/Rect.h"

namespace GFX {
class TCompositeBlitter;
class TParticleBlitter;
} // namespace GFX

namespace NoNo {

// The green smoke of a sprung trap: a puff that fills the field at once, and a thin plume that
// drifts from the field to the clock, circles the clock's window and rises out of it.
class TCursedSmoke
{
public:
    static constexpr const char* kHoveringTag = "hoveringsmokeblitter";

    // The puff at the field and the plume on its way to the clock (700 ms). field is the field's
    // screen point, cell the board's cell size, scale the screen's.
    static GFX::TParticleBlitter* Start(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& field, int32_t cellSize,
                                        float scale);
    // From now on: the plume's round of the clock (1250 ms), thinning over its last leg; it goes
    // when its last particle has faded.
    static void CircleTheClock(GFX::TParticleBlitter& plume, float scale);
};

} // namespace NoNo
