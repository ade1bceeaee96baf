#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace NoNo {

// The screen scale factors of the three screen sizes (1024 × 768, 800 × 600, 640 × 480).
constexpr float kScreenScaleLarge = 1.0f;
constexpr float kScreenScaleMedium = 0.78125f;
constexpr float kScreenScaleSmall = 0.625f;

// A field's column and row.
struct TFieldCoordinates
{
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const TFieldCoordinates& a, const TFieldCoordinates& b) = default;
};

// Where a board of W columns and H rows stands on the screen: the centre of field (0, 0), the
// distance between neighbouring field centres (cell) and, when gaps are on, the extra space after
// every fifth column and row. Float-to-integer conversions truncate toward zero.
class TBoardLayout
{
public:
    TBoardLayout() = default;
    TBoardLayout(int32_t columns, int32_t rows, int32_t cell, int32_t gap, bool gaps, GFX::TMyPoint position);

    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetCell() const { return m_cell; }
    int32_t GetGap() const { return m_gap; }
    bool HasGaps() const { return m_gaps; }
    const GFX::TMyPoint& GetPosition() const { return m_position; }

    // (index / 5) × gap width with gaps on, else 0.
    int32_t GetGapOffset(int32_t index) const;
    GFX::TMyPoint GetFieldCentre(int32_t x, int32_t y) const;
    // The pixels a field's tile covers: a cell-sized square around its centre.
    GFX::TMyRect GetFieldRect(int32_t x, int32_t y) const;
    // The field whose square holds the pixel; none outside the board and on the gap after a group
    // of five. Exact: every pixel a tile covers answers that tile.
    std::optional<TFieldCoordinates> GetFieldAt(int32_t px, int32_t py) const;
    // Where a column's hint is anchored (above it) and a row's (left of it).
    GFX::TMyPoint GetColumnHintOrigin(int32_t x) const;
    GFX::TMyPoint GetRowHintOrigin(int32_t y) const;

private:
    // The field along one axis, or -1: offset is the pixel's distance from the board's first pixel.
    int32_t FieldAlongAxis(int32_t offset, int32_t count) const;

    int32_t m_columns = 0;
    int32_t m_rows = 0;
    int32_t m_cell = 0;
    int32_t m_gap = 0;
    bool m_gaps = false;
    GFX::TMyPoint m_position;
};

// The gap width for the larger board side at a screen scale: wide on small boards, narrow on large.
int32_t GapWidthFor(int32_t largerSide, float screenScale);
// The cell size at a board graphics scale and a screen scale.
int32_t CellSizeFor(float boardScale, float screenScale);
// The distance of the hint anchors from the board: 0.65 of a cell.
int32_t HintDistanceFor(int32_t cell);
// The room the hints need: the widest row hint and the tallest column hint plus the anchor distance.
GFX::TMyPoint HintMarginsFor(int32_t cell, int32_t widestRowHint, int32_t tallestColumnHint);
// Board and hints together; the gap term is counted whether gaps are on or not.
GFX::TMyPoint BoardSizeFor(int32_t columns, int32_t rows, int32_t cell, int32_t gap, GFX::TMyPoint margins);

// The time between neighbouring diagonals of a board sweep and between two hints appearing or
// disappearing: 1200 ms spread over 2 × the larger side. A board without fields counts as one
// field, so no caller divides by zero.
int32_t DefaultSweepStepMs(int32_t columns, int32_t rows);
int32_t HintRevealDelayMs(int32_t columns, int32_t rows);

// How much of the area a board should fill before it stops growing.
float FillThresholdFor(int32_t largerSide);
// The board scale to build for a board of the size measured at the current scale: the current one
// when the board fits and fills enough of the area, else 95 % of the fitting scale, never above 0.7.
// A board measured without size keeps the current scale. Given the screen scale, a board that fits
// also keeps the current scale when growing would not change its cell size: the same board would
// only get every tile picture built anew (and, one step short of the fill each time, creep up by a
// fraction of a percent at every entry).
float ChooseBoardScale(float currentScale, GFX::TMyPoint measuredSize, const GFX::TMyRect& area, int32_t largerSide,
                       float screenScale = 0.0f);
// ChooseBoardScale, then shrinking again while the board measured at the new scale still does not
// fit: a cell never shrinks below its one-pixel border, so one step can fall short on large boards.
float FitBoardScale(float currentScale, const std::function<GFX::TMyPoint(float scale)>& measure,
                    const GFX::TMyRect& area, int32_t largerSide, float screenScale = 0.0f);
// The top-left corner's field centre when board and hints are centred in the area.
GFX::TMyPoint CentredBoardPosition(const GFX::TMyRect& area, GFX::TMyPoint boardSize, GFX::TMyPoint margins,
                                   int32_t cell);

} // namespace NoNo
