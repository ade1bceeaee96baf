#pragma once

#include <cstdint>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace NoNo {

class TBoard;

// Where a number of points rises from a field: its centre moves from `from` to `to`.
struct TRisingPath
{
    GFX::TMyPoint from;
    GFX::TMyPoint to;

    friend bool operator==(const TRisingPath& a, const TRisingPath& b) = default;
};

// A number of the size rises by its height, from 1.4 to 2.4 heights above the field's centre, moved
// right by dx. Over the top rows that would carry it into the column hints: there the whole path
// comes down until the number's top stays at the hints' lower edge (hintsEdges.y), so it rises over
// the board's own fields instead; likewise a wide number beside the first column moves right of the
// row hints' right edge (hintsEdges.x).
TRisingPath RisingAmountPath(GFX::TMyPoint fieldCentre, int32_t dx, GFX::TMyPoint size, GFX::TMyPoint hintsEdges);

// The hints' edges towards the fields as drawn (outline and shadow included): x the right edge of the
// row hints, y the lower edge of the column hints, each with two pixels of air; INT32_MIN where there
// are none.
GFX::TMyPoint HintsInnerEdges(TBoard& board);

// What a number of the size, held at its centre, covers somewhere along the path.
GFX::TMyRect RisingPathArea(const TRisingPath& path, GFX::TMyPoint size);

} // namespace NoNo
