#pragma once

#include <cstdint>
#include <memory>

#include "engine/foundation/Point.h"
#include "game/boardview/BoardLayout.h"

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardRow;

// Where the view shows a board: the centre of field (0, 0), the distance between neighbouring
// field centres in pixels (cell), the extra space after every fifth column and row and whether it
// is shown. The board's screen slot keeps it; all zero while the view never placed the board.
struct TBoardGeometry
{
    GFX::TMyPoint position;
    int32_t cell = 0;
    int32_t gap = 0;
    bool gaps = false;
};

// The board's geometry, made on first use; the const form answers all zero for a board never placed.
TBoardGeometry& GeometryOf(TBoard& board);
TBoardGeometry GeometryOf(const TBoard& board);
int32_t CellSizeOf(const TBoard& board);
TBoardLayout LayoutOf(const TBoard& board);
// The field whose tile covers the screen point; empty off the board and on the gaps.
std::shared_ptr<TBoardField> FieldAt(const TBoard& board, int32_t x, int32_t y);
// Where the line's hint is anchored; (0, 0) for a line that is not on the board.
GFX::TMyPoint HintOriginOf(const TBoard& board, const TBoardRow& line);
// The time between two hints appearing or going on this board.
int32_t HintRevealDelayOf(const TBoard& board);
// Stores every field's centre as its place (and the position for the level files to record).
void PlaceFields(TBoard& board);

// The screen position of the field's tile centre ((0, 0) for a field the view never placed).
GFX::TMyPoint FieldCentre(const TBoardField& field);
void SetFieldCentre(TBoardField& field, const GFX::TMyPoint& centre);
// Moves the field's centre by the offset; its tile slides after it (linear over the time, when the
// board's looks can play it).
void SlideField(TBoardField& field, int32_t dx, int32_t dy, int32_t milliseconds);

} // namespace NoNo
