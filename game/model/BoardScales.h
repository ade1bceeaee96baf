#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/foundation/Rect.h"

namespace NoNo {

// What every board shares and the next board starts from (kept by the game run): the scale the
// board's resources were last built at (below 0 before the first build) and how it was fitted.
struct TBoardScales
{
    // The board the board scale was last fitted to: its sides, sample switch and area.
    struct TFit
    {
        int32_t columns = 0;
        int32_t rows = 0;
        bool sample = false;
        GFX::TMyRect area;

        friend bool operator==(const TFit& a, const TFit& b) = default;
    };

    float board = -1.0f;
    TFit fittedFor;
    // The scales boards were fitted to before, latest last (a few). The fit starts from the scale of
    // the board before, so the same board could get a slightly different scale after each other
    // size; a board met again takes its own scale back instead, whose tile pictures the graphics
    // cache still holds.
    std::vector<std::pair<TFit, float>> earlierFits;
};

} // namespace NoNo
