#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace NoNo {

// Where the board and its hints stand when the level is lost, for the game-over banner.
struct TGameOverBannerRoom
{
    // The board's area on the screen; the banner stays inside it.
    GFX::TMyRect area;
    // The pixels the hints cover, as drawn: column hints above the fields, row hints left of them.
    std::vector<GFX::TMyRect> columnHints;
    std::vector<GFX::TMyRect> rowHints;
    // The centre of the top field of the middle column (column count / 2) and the cell size.
    GFX::TMyPoint topMiddleField;
    int32_t cell = 0;
    // The screen's scale factor against the 1024 × 768 layout.
    float scale = 1.0f;
};

// The banner's anchor (its bottom-middle point); `banner` is the rectangle it covers relative to that
// anchor. Its first place is one cell above the top field of the middle column, its anchor no higher
// than y = 275 of the 1024 × 768 layout (scaled). Where it would cover a hint there, it stands above
// the column hints when that keeps the anchor at or below the limit, else on the first place further
// down, centred on the middle column or just right of the row hints, where it covers none inside the
// area. A small board with tall hints may leave no such place: the banner then stands above the
// column hints, higher than the limit, while it stays on the screen; covering hints is the last resort.
GFX::TMyPoint PlaceGameOverBanner(const TGameOverBannerRoom& room, const GFX::TMyRect& banner);

} // namespace NoNo
