#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace GFX {

// Which tiles of a pixel area were drawn into since the last clear. Every drawing operation marks
// what it touched; presenting copies only the merged runs of marked tiles and then clears the map.
// Main thread only.
class TDirtyTileMap
{
public:
    static constexpr int32_t kSurfaceTileSize = 25;

    // Sizes as (width, height). As many tiles as it takes to cover the area, the last column and
    // row reaching past it where the area is no multiple of the tile size.
    TDirtyTileMap(const TMyPoint& tileSize, const TMyPoint& areaSize);
    // A fixed number of tiles; the tile size is the area divided by them, rounded down, so the tiles
    // may fall short of the right and bottom edges. At least one tile of at least one pixel.
    TDirtyTileMap(const TMyPoint& areaSize, int32_t columns, int32_t rows);

    // Marks every tile the rectangle touches inside the bounds; empty rectangles mark nothing.
    void MarkRect(const TMyRect& rect);
    void Clear();
    // The rectangle clipped to the bounds and widened outward to whole tiles; empty when nothing of it
    // lies inside.
    TMyRect AlignRect(const TMyRect& rect) const;
    // The dirty tiles inside the query as rectangles: maximal horizontal runs per tile row, runs of
    // identical horizontal extent in consecutive rows merged, each clipped to the query. Repeating
    // the same query without a mark or clear in between returns the same list without scanning.
    const std::vector<TMyRect>& CollectDirtyRects(const TMyRect& query);

    bool IsAnyDirty() const { return m_anyDirty; }
    bool IsTileDirty(int32_t column, int32_t row) const;
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetTileWidth() const { return m_tileWidth; }
    int32_t GetTileHeight() const { return m_tileHeight; }
    const TMyRect& GetBounds() const { return m_bounds; }
    // How often CollectDirtyRects really scanned the tiles (the cache misses).
    uint64_t GetScanCount() const { return m_scanCount; }

private:
    void Initialise();
    void AddRun(const TMyRect& run);
    int32_t& Tile(int32_t column, int32_t row) { return m_tiles[std::size_t(column) * std::size_t(m_rows) + row]; }

    // Indexed [column][row], flattened column by column.
    std::vector<int32_t> m_tiles;
    bool m_anyDirty = false;
    int32_t m_columns = 1;
    int32_t m_rows = 1;
    int32_t m_tileWidth = 1;
    int32_t m_tileHeight = 1;
    TMyRect m_bounds;
    TMyRect m_lastQuery;
    // Indexes into m_output of the runs of the row above and of the row being scanned.
    std::vector<std::size_t> m_previousRowRuns;
    std::vector<std::size_t> m_currentRowRuns;
    std::vector<TMyRect> m_output;
    uint64_t m_scanCount = 0;
};

} // namespace GFX
