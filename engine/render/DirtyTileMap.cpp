/*
 * Records changed areas as flags on a grid of tiles and turns the flags back into a short list of
 * rectangles. Marking flags each tile a rectangle touches; collecting scans the tiles row by row,
 * joins neighbours into runs and stacks equal runs of successive rows into taller rectangles. The
 * last result is kept with its query, so repeating that query straight away needs no new scan, and
 * marking or clearing drops it.
 */
#include "engine/render/DirtyTileMap.h"

#include <algorithm>
#include <utility>

namespace GFX {

namespace {

int32_t DivideRoundingUp(int32_t value, int32_t divisor)
{
    // Expects a value of zero or more and a positive divisor: 100 pixels in tiles of 32 give 131 /
    // 32 = 4 tiles.
    return (value + divisor - 1) / divisor;
}

} // namespace

TDirtyTileMap::TDirtyTileMap(const TMyPoint& tileSize, const TMyPoint& areaSize)
    : m_tileWidth(std::max(tileSize.x, 1)), m_tileHeight(std::max(tileSize.y, 1))
{
    // An area without width still gets one column, so the map is never without tiles.
    m_columns = std::max(DivideRoundingUp(std::max(areaSize.x, 0), m_tileWidth), 1);
    m_rows = std::max(DivideRoundingUp(std::max(areaSize.y, 0), m_tileHeight), 1);
    Initialise();
}

TDirtyTileMap::TDirtyTileMap(const TMyPoint& areaSize, int32_t columns, int32_t rows)
    : m_columns(std::max(columns, 1)), m_rows(std::max(rows, 1))
{
    // A zero divisor or a zero tile would divide by zero in every later mark.
    m_tileWidth = std::max(areaSize.x / m_columns, 1);
    m_tileHeight = std::max(areaSize.y / m_rows, 1);
    Initialise();
}

void TDirtyTileMap::Initialise()
{
    // The bounds consist of whole tiles and may reach past the area: a width of 100 with tiles of
    // 32 gives 128.
    m_bounds = TMyRect(0, 0, m_columns * m_tileWidth, m_rows * m_tileHeight);
    m_tiles.assign(std::size_t(m_columns) * std::size_t(m_rows), 0);
}

bool TDirtyTileMap::IsTileDirty(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return false;
    // Tiles are stored column by column, so neighbours in a row lie m_rows entries apart.
    return m_tiles[std::size_t(column) * std::size_t(m_rows) + row] != 0;
}

void TDirtyTileMap::MarkRect(const TMyRect& rect)
{
    if (IsRectEmpty(rect))
        return;
    m_anyDirty = true;
    // New marks can change the answer to the cached query, so the next collection has to scan
    // again.
    m_lastQuery = TMyRect();
    const TMyRect clipped = IntersectRects(rect, m_bounds);
    if (IsRectEmpty(clipped))
        return;
    const int32_t firstColumn = clipped.origin.x / m_tileWidth;
    // The last covered pixel decides, hence the minus one: with tiles of 32, a rectangle from 0
    // with width 32 marks column 0 alone.
    const int32_t lastColumn = (clipped.origin.x + clipped.width - 1) / m_tileWidth;
    const int32_t firstRow = clipped.origin.y / m_tileHeight;
    const int32_t lastRow = (clipped.origin.y + clipped.height - 1) / m_tileHeight;
    for (int32_t column = firstColumn; column <= lastColumn; ++column)
        for (int32_t row = firstRow; row <= lastRow; ++row)
            Tile(column, row) = 1;
}

void TDirtyTileMap::Clear()
{
    std::fill(m_tiles.begin(), m_tiles.end(), 0);
    m_anyDirty = false;
    m_lastQuery = TMyRect();
}

TMyRect TDirtyTileMap::AlignRect(const TMyRect& rect) const
{
    const TMyRect clipped = IntersectRects(rect, m_bounds);
    if (IsRectEmpty(clipped))
        return TMyRect();
    const int32_t left = clipped.origin.x - clipped.origin.x % m_tileWidth;
    const int32_t top = clipped.origin.y - clipped.origin.y % m_tileHeight;
    // Right and bottom are the last pixels inside, so the size adds one again. With tiles of 32, x
    // 40 and width 30 give left 32, right 95 and width 64.
    const int32_t right = ((clipped.origin.x + clipped.width - 1) / m_tileWidth + 1) * m_tileWidth - 1;
    const int32_t bottom = ((clipped.origin.y + clipped.height - 1) / m_tileHeight + 1) * m_tileHeight - 1;
    return TMyRect(left, top, right - left + 1, bottom - top + 1);
}

const std::vector<TMyRect>& TDirtyTileMap::CollectDirtyRects(const TMyRect& query)
{
    // An empty last query stands for "nothing cached" (marks and clears empty it), so an empty query
    // must never be answered from the cache.
    if (!IsRectEmpty(query) && query == m_lastQuery)
        return m_output;

    m_output.clear();
    m_previousRowRuns.clear();
    m_currentRowRuns.clear();
    const TMyRect clipped = IntersectRects(query, m_bounds);
    if (IsRectEmpty(clipped))
        return m_output;

    ++m_scanCount;
    const int32_t firstColumn = clipped.origin.x / m_tileWidth;
    const int32_t lastColumn = (clipped.origin.x + clipped.width - 1) / m_tileWidth;
    const int32_t firstRow = clipped.origin.y / m_tileHeight;
    const int32_t lastRow = (clipped.origin.y + clipped.height - 1) / m_tileHeight;
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        int32_t runStart = -1;
        // The extra step past the last column counts as clean and closes a run that reaches the
        // edge; the test on the column comes first, so no tile is read there.
        for (int32_t column = firstColumn; column <= lastColumn + 1; ++column) {
            const bool dirty = column <= lastColumn && Tile(column, row) != 0;
            if (dirty && runStart < 0) {
                runStart = column;
            } else if (!dirty && runStart >= 0) {
                AddRun(TMyRect(runStart * m_tileWidth, row * m_tileHeight, (column - runStart) * m_tileWidth,
                               m_tileHeight));
                runStart = -1;
            }
        }
        // Only runs of the row just finished can be extended by the next one. A row without dirty
        // tiles leaves the list empty and so ends every stack.
        std::swap(m_previousRowRuns, m_currentRowRuns);
        m_currentRowRuns.clear();
    }

    // Runs are made of whole tiles, so the parts reaching outside the query are cut off at the
    // end.
    for (TMyRect& rect : m_output)
        rect = IntersectRects(rect, query);
    m_lastQuery = query;
    return m_output;
}

void TDirtyTileMap::AddRun(const TMyRect& run)
{
    // The runs are remembered as indices because appending to m_output may move its elements.
    for (const std::size_t index : m_previousRowRuns) {
        TMyRect& above = m_output[index];
        // Only a run with the same left edge and width directly below is joined. With tiles of 32,
        // columns 1 to 2 dirty in two successive rows become one 64 by 64 rectangle; columns 1 to
        // 3 in the second row would start a new one.
        if (above.origin.x == run.origin.x && above.width == run.width &&
            above.origin.y + above.height - 1 == run.origin.y - 1) {
            above.height += run.height;
            m_currentRowRuns.push_back(index);
            return;
        }
    }
    m_output.push_back(run);
    m_currentRowRuns.push_back(m_output.size() - 1);
}

} // namespace GFX
