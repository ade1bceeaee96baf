#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// The stone slider behind the tool buttons: it slides under the hand or the hammer when that tool is
// chosen and fades away while the owl is.
class TToolSlider
{
public:
    static constexpr int32_t kMoveMs = 310;
    static constexpr const char* kTag = "toolslider";

    // tool: kToolHammer, kToolHand or kToolOwl. A quiet choice of the hand puts the slider there at
    // once (the screen is being built).
    static void Select(GFX::TCompositeBlitter& screen, int32_t tool, bool quiet);
};

} // namespace NoNo
