/*
 * Supplies fallback behaviour for looks that override little. A requested scale is reported back
 * as reached, no script counts as loaded, and loading, frame ticks and tile moves do nothing. Only
 * the collapse shift does work, turning a distance in cells into an offset for SlideField.
 */
#include "game/boardview/BoardViewLooks.h"

#include "game/boardview/BoardGeometry.h"
#include "game/model/BoardField.h"

namespace NoNo {

namespace {
// A collapse's slide of the fields toward the gap.
constexpr int32_t kShiftMs = 500;
} // namespace

float TBoardViewLooks::LoadBoardScript(const std::string&, float scale)
{
    return scale;
}

std::optional<float> TBoardViewLooks::GetLoadedScale(const std::string&) const
{
    return std::nullopt;
}

void TBoardViewLooks::BeginBoardLoading() {}
void TBoardViewLooks::EndBoardLoading() {}

float TBoardViewLooks::GetSurfaceScale() const
{
    return 1.0f;
}

void TBoardViewLooks::RunFrameTick() {}

void TBoardViewLooks::FieldShifted(TBoardField& field, int32_t columns, int32_t rows)
{
    TBoard* board = field.GetBoard();
    // A field without a board gets a cell size of 0, so its slide covers no distance.
    const int32_t cell = board != nullptr ? CellSizeOf(*board) : 0;
    SlideField(field, columns * cell, rows * cell, kShiftMs);
}

void TBoardViewLooks::AnimateMoveBy(TBoardField&, int32_t, int32_t, int32_t) {}

} // namespace NoNo
