/*
 * Averages the centres of a board's corner fields and steps back half a picture, which gives the
 * picture's top-left corner.
 */
#include "game/play/tally/CarvingPlacement.h"

#include <algorithm>

namespace NoNo {

GFX::TMyPoint BoardFieldsCentre(const TBoardLayout& layout)
{
    const GFX::TMyPoint first = layout.GetFieldCentre(0, 0);
    // A board of zero columns or rows uses index 0, not -1.
    const GFX::TMyPoint last =
        layout.GetFieldCentre(std::max(layout.GetColumns() - 1, 0), std::max(layout.GetRows() - 1, 0));
    return {(first.x + last.x) / 2, (first.y + last.y) / 2};
}

GFX::TMyPoint CarvingPositionUnder(const TBoardLayout& layout, GFX::TMyPoint pictureSize)
{
    const GFX::TMyPoint centre = BoardFieldsCentre(layout);
    return {centre.x - pictureSize.x / 2, centre.y - pictureSize.y / 2};
}

} // namespace NoNo
