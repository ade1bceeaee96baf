/*
 * Works out where fields and hints go on the screen and how large a board should be built. A
 * TBoardLayout turns field coordinates into pixels and pixels back into fields for a fixed cell
 * and gap. The free functions supply the numbers for it: a board scale gives the cell size, cell
 * and hints give the margins, and these give the total size. FitBoardScale measures that size and
 * corrects the scale until the board fits or its tries run out. Nothing here keeps state between
 * calls.
 */
#include "game/boardview/BoardLayout.h"

#include <algorithm>

namespace NoNo {

namespace {

constexpr int32_t kGroupSize = 5;
// A single-precision constant: the rounding of stored layouts depends on it.
constexpr float kHintDistance = 0.65f;

int32_t LargerSideAtLeastOne(int32_t columns, int32_t rows)
{
    return std::max({columns, rows, int32_t{1}});
}

} // namespace

TBoardLayout::TBoardLayout(int32_t columns, int32_t rows, int32_t cell, int32_t gap, bool gaps, GFX::TMyPoint position)
    : m_columns(columns), m_rows(rows), m_cell(cell), m_gap(gap), m_gaps(gaps), m_position(position)
{
}

// Fields 0 to 4 are not shifted, 5 to 9 by one gap, 10 to 14 by two.
int32_t TBoardLayout::GetGapOffset(int32_t index) const
{
    return m_gaps ? (index / kGroupSize) * m_gap : 0;
}

GFX::TMyPoint TBoardLayout::GetFieldCentre(int32_t x, int32_t y) const
{
    return {m_position.x + x * m_cell + GetGapOffset(x), m_position.y + y * m_cell + GetGapOffset(y)};
}

GFX::TMyRect TBoardLayout::GetFieldRect(int32_t x, int32_t y) const
{
    const GFX::TMyPoint centre = GetFieldCentre(x, y);
    return {centre.x - m_cell / 2, centre.y - m_cell / 2, m_cell, m_cell};
}

// With a cell of 40 and a gap of 6 a group takes 206 pixels. Offset 203 lies in the gap and gives
// -1; offset 250 is 44 pixels into the second group and gives 5 + 1 = 6.
int32_t TBoardLayout::FieldAlongAxis(int32_t offset, int32_t count) const
{
    // Division truncates toward zero, so without this check a pixel just before the board would
    // count as field 0, and a cell of 0 would be divided by.
    if (offset < 0 || m_cell <= 0)
        return -1;
    int32_t index = 0;
    if (m_gaps && m_gap > 0) {
        const int32_t groupPixels = kGroupSize * m_cell + m_gap;
        const int32_t inGroup = offset % groupPixels;
        if (inGroup >= kGroupSize * m_cell)
            return -1;
        index = (offset / groupPixels) * kGroupSize + inGroup / m_cell;
    } else {
        index = offset / m_cell;
    }
    return index < count ? index : -1;
}

std::optional<TFieldCoordinates> TBoardLayout::GetFieldAt(int32_t px, int32_t py) const
{
    // The position is the centre of field 0, so half a cell leads to its first pixel. It is halved
    // as in GetFieldRect, which keeps both in agreement at the tile edges for odd cells.
    const int32_t x = FieldAlongAxis(px - (m_position.x - m_cell / 2), m_columns);
    const int32_t y = FieldAlongAxis(py - (m_position.y - m_cell / 2), m_rows);
    if (x < 0 || y < 0)
        return std::nullopt;
    return TFieldCoordinates{x, y};
}

GFX::TMyPoint TBoardLayout::GetColumnHintOrigin(int32_t x) const
{
    return {m_position.x + x * m_cell + GetGapOffset(x), m_position.y - HintDistanceFor(m_cell)};
}

GFX::TMyPoint TBoardLayout::GetRowHintOrigin(int32_t y) const
{
    return {m_position.x - HintDistanceFor(m_cell), m_position.y + y * m_cell + GetGapOffset(y)};
}

int32_t GapWidthFor(int32_t largerSide, float screenScale)
{
    const float perScale = largerSide < 10 ? 6.0f : (largerSide < 15 ? 3.0f : 2.0f);
    // Adding 0.499 rounds to the nearest pixel: side 7 at scale 0.78125 gives 4.6875 + 0.499, cut
    // to 5. An exact half goes down.
    return static_cast<int32_t>(screenScale * perScale + 0.499f);
}

int32_t CellSizeFor(float boardScale, float screenScale)
{
    // The border never falls below one pixel. At board scale 0.5 and screen scale 1 it is 2, and
    // the cell becomes 41 + 2 = 43.
    const float border = std::max(1.0f, 3.0f * screenScale * boardScale + 0.5f);
    return static_cast<int32_t>(82.0f * boardScale + border);
}

int32_t HintDistanceFor(int32_t cell)
{
    return static_cast<int32_t>(kHintDistance * static_cast<float>(cell));
}

GFX::TMyPoint HintMarginsFor(int32_t cell, int32_t widestRowHint, int32_t tallestColumnHint)
{
    const float distance = kHintDistance * static_cast<float>(cell);
    return {static_cast<int32_t>(distance + static_cast<float>(widestRowHint)),
            static_cast<int32_t>(distance + static_cast<float>(tallestColumnHint))};
}

GFX::TMyPoint BoardSizeFor(int32_t columns, int32_t rows, int32_t cell, int32_t gap, GFX::TMyPoint margins)
{
    // Ten columns count two gaps, although the second one lies behind the last column.
    return {columns * cell + gap * (columns / kGroupSize) + margins.x,
            rows * cell + gap * (rows / kGroupSize) + margins.y};
}

int32_t DefaultSweepStepMs(int32_t columns, int32_t rows)
{
    // A board of 20 by 15 gives 1200 / 40 = 30 ms.
    return 1200 / (2 * LargerSideAtLeastOne(columns, rows));
}

int32_t HintRevealDelayMs(int32_t columns, int32_t rows)
{
    return 1200 / (2 * LargerSideAtLeastOne(columns, rows));
}

float FillThresholdFor(int32_t largerSide)
{
    if (largerSide >= 20)
        return 0.95f;
    return largerSide >= 15 ? 0.8f : 0.6f;
}

float ChooseBoardScale(float currentScale, GFX::TMyPoint measuredSize, const GFX::TMyRect& area, int32_t largerSide,
                       float screenScale)
{
    if (measuredSize.x <= 0 || measuredSize.y <= 0)
        return currentScale;
    const float fill = FillThresholdFor(largerSide);
    // A board exactly as large as the area does not count as fitting, while filling enough of
    // either the width or the height is sufficient.
    const bool fits = measuredSize.x < area.width && measuredSize.y < area.height;
    const bool fillsEnough = static_cast<float>(measuredSize.x) >= fill * static_cast<float>(area.width) ||
                             static_cast<float>(measuredSize.y) >= fill * static_cast<float>(area.height);
    if (fits && fillsEnough)
        return currentScale;
    const float fitting = std::min(static_cast<float>(area.width) / static_cast<float>(measuredSize.x),
                                   static_cast<float>(area.height) / static_cast<float>(measuredSize.y));
    // A 500 by 400 board at scale 0.3 in an area of 1000 by 800 could double; 0.95 * 2 * 0.3 gives
    // 0.57, which stays under the cap.
    const float wanted = std::min(0.95f * fitting * currentScale, 0.7f);
    if (fits && screenScale > 0.0f && wanted > currentScale &&
        CellSizeFor(wanted, screenScale) == CellSizeFor(currentScale, screenScale))
        return currentScale;
    return wanted;
}

float FitBoardScale(float currentScale, const std::function<GFX::TMyPoint(float scale)>& measure,
                    const GFX::TMyRect& area, int32_t largerSide, float screenScale)
{
    constexpr int32_t kMaxShrinks = 8;
    float scale = ChooseBoardScale(currentScale, measure(currentScale), area, largerSide, screenScale);
    // The limit ends the loop even if no scale fits, and the last scale is then returned as it is.
    // The measure function is called at most nine times in all.
    for (int32_t i = 0; i < kMaxShrinks; ++i) {
        const GFX::TMyPoint size = measure(scale);
        if (size.x < area.width && size.y < area.height)
            break;
        // Left without the screen scale, ChooseBoardScale skips its test for an unchanged cell
        // size. The second term forces a shrink of at least 5 % per round, so the loop cannot
        // stand still.
        scale = std::min(ChooseBoardScale(scale, size, area, largerSide), scale * 0.95f);
    }
    return scale;
}

GFX::TMyPoint CentredBoardPosition(const GFX::TMyRect& area, GFX::TMyPoint boardSize, GFX::TMyPoint margins,
                                   int32_t cell)
{
    const GFX::TMyPoint centre{area.origin.x + area.width / 2, area.origin.y + area.height / 2};
    // The margins lie left of and above the tiles, and half a cell leads from the tile's edge to
    // its centre. For an area 800 wide from 0, size 500, margin 60 and cell 40, x is 400 - 250 +
    // 60 + 20 = 230.
    return {centre.x - boardSize.x / 2 + margins.x + cell / 2, centre.y - boardSize.y / 2 + margins.y + cell / 2};
}

} // namespace NoNo
