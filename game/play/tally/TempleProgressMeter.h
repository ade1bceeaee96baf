#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Point.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TProgressBar;
} // namespace GFX

namespace NoNo {

// The temple progress meter of the level-complete tally: a carved frame that slides down into
// place over a bar that shows how far the player has come through the current temple, one step
// per level, and three rotating glows that light up where the bar ends once the level counts.
class TTempleProgressMeter
{
public:
    static constexpr int32_t kLevelsPerTemple = 14;
    static constexpr int32_t kFull = 1000;
    // One level's share of the bar, cut to a whole number.
    static constexpr int32_t kLevelStep = kFull / kLevelsPerTemple;
    static constexpr int32_t kSlideMilliseconds = 1000;
    static constexpr int32_t kGlowDepth = 8;
    static constexpr int32_t kGlowShineMilliseconds = 600;
    static constexpr int32_t kGlowFadeMilliseconds = 700;

    // The bar's value before the level just solved counts; `completedLevels` already includes it.
    // No level solved yet (a play-test) shows an empty bar.
    static int32_t ValueBefore(int32_t completedLevels);

    // Finds the meter's elements on the tally's overlay; without a bar the meter does nothing.
    explicit TTempleProgressMeter(GFX::TCompositeBlitter& overlay);
    bool IsPresent() const { return m_bar != nullptr; }

    // The frame slides down into place and the bar shows the temple's progress before this level.
    void Prepare(int32_t completedLevels);
    // The bar grows by one level over the time; the glows light up at its new end on `screen`.
    // Returns the glows (they go by themselves once faded).
    std::vector<GFX::TBlitter*> Advance(GFX::TCompositeBlitter& screen, int32_t milliseconds);
    // Where the filled part ends at the value: on the bar's middle line.
    GFX::TMyPoint EndPoint(int32_t value) const;

    // Three rotating glows (orange, blue, turquoise) centred on the point, shining for a moment and
    // fading; each removes itself when its fade is over.
    static std::vector<GFX::TBlitter*> LightGlows(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& at,
                                                  int32_t depth);

private:
    GFX::TBlitter* m_meter = nullptr;
    GFX::TBlitter* m_plant = nullptr;
    GFX::TBlitter* m_bonus = nullptr;
    GFX::TProgressBar* m_bar = nullptr;
};

} // namespace NoNo
