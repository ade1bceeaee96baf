#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

// The hand and hammer buttons beside the board: the one of the chosen tool wears its highlighted
// look (and takes no clicks, its tool being chosen already), the other its normal one.
class TToolButtons
{
public:
    // tool: kToolHammer, kToolHand or kToolOwl. Buttons the screen lacks are skipped.
    static void ShowSelected(GFX::TCompositeBlitter& screen, int32_t tool);
};

} // namespace NoNo
