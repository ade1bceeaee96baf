#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TGemCounter;

// Coloured glows rise and fade over the gems found: the fuller the counter, the more often.
class TGemCounterGlows
{
public:
    static constexpr int32_t kTickMs = 130;
    static constexpr int32_t kDepth = 8;

    // One tick: perhaps a glow (an orange one with a blue or a turquoise one, or both) over a gem of
    // the counter, under `parent`. Answers how many glows it lit.
    static int32_t Tick(const TGemCounter& counter, GFX::TCompositeBlitter& parent);
};

} // namespace NoNo
