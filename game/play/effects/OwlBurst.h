#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"

namespace GFX {
class TCompositeBlitter;
class TParticleBlitter;
} // namespace GFX

namespace NoNo {

// The burst of feathery light where the owl has shown what lies under a field: one millisecond of
// emission starts all its particles at once, then it emits no more and goes with its last particle.
class TOwlBurst
{
public:
    static constexpr int32_t kDepth = 15;
    static constexpr int32_t kBurstMilliseconds = 1;

    // At the field's centre on the screen; the ring the particles start on reaches past the field's
    // edge by 20 design units.
    static GFX::TParticleBlitter* Start(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& at, int32_t cellSize,
                                        float scale);
    static int32_t Radius(int32_t cellSize, float scale);
};

} // namespace NoNo
