#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TParticleBlitter;
} // namespace GFX

namespace NoNo {

// A glowing band of light that sweeps straight from one point to another: a horizontal line of
// glow particles travelling with the blitter. Texts that appear (the tally rows, the final score,
// the record line, the level's caption) are swept from their top edge to their bottom edge. At the
// end of the way it emits no more and goes with its last particle.
class TSwipeGlowSweep
{
public:
    static constexpr int32_t kDepth = 13;
    // The first frame already shows this much emission, so the band is there when it starts.
    static constexpr int32_t kHeadStartMilliseconds = 100;
    static constexpr float kRowRate = 0.14f;
    static constexpr float kHighlightRate = 0.42f;

    // lineLength in pixels, rate the emission-rate factor (particles per millisecond of the band).
    static GFX::TParticleBlitter* Play(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& from,
                                       const GFX::TMyPoint& to, int32_t durationMs, int32_t lineLength, float rate);
    // Down over the label, from its top-left to its bottom-left corner, as wide as from the label's
    // left edge to the right edge of `reach` (the label itself when null).
    static GFX::TParticleBlitter* Along(GFX::TCompositeBlitter& screen, GFX::TBlitter& label, GFX::TBlitter* reach,
                                        int32_t durationMs, float rate);
};

} // namespace NoNo
