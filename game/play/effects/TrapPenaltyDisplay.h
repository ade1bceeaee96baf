#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
class TBlitter;
} // namespace GFX

namespace NoNo {

// The time a sprung trap costs, shown over the right of the board: "Time Penalty:" and the minutes
// and seconds beside it. It fades in when the trap goes off and out once the clock has been set back.
class TTrapPenaltyDisplay
{
public:
    static constexpr int32_t kDepth = 14;
    static constexpr const char* kTimeTag = "trappenaltytime";
    static constexpr const char* kCaptionTag = "trappenaltycaption";

    // Both parts on the screen, fading in over 200 ms; scale is the screen's.
    static void Show(GFX::TCompositeBlitter& screen, int32_t penaltySeconds, float scale);
    // Both parts fade out over 300 ms and then leave the screen.
    static void FadeOut(GFX::TCompositeBlitter& screen);
};

} // namespace NoNo
