#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Rect.h"

namespace GFX {

// The screen rectangles that changed in one redraw, in screen coordinates. No two of them overlap:
// a rectangle that overlaps others swallows them into one bounding box, unless that box would redraw
// much more than the two cover (a tall column of smoke reaching into a screen-wide band of clouds
// would make the band as tall as the smoke): then the new rectangle is cut around the one it meets
// and its parts are added instead. Lives for one redraw.
//
// Once there are more than a few, the rectangles are filed in a coarse grid of cells, so adding one
// and clipping to a blitter look only at the rectangles near it: a frame costs what changed in it,
// not blitters × rectangles. The list order is the order of the last change (a grown box moves to
// the end), kept as a sequence number.
class TDirtyRectList
{
public:
    // Empty rectangles are ignored.
    void AddRect(const TMyRect& rect);
    // The rectangles intersected with the clip rectangle, empty results dropped, in list order.
    // Consecutive requests for the same clip rectangle reuse the previous result.
    const std::vector<TMyRect>& ClipTo(const TMyRect& clip);

    // In list order.
    const std::vector<TMyRect>& GetRects() const;
    bool IsEmpty() const { return m_liveCount == 0; }

    // Whether the rectangle added is kept apart from the listed one it overlaps (cut around it)
    // rather than merged with it: their bounding box would redraw more than half as much again as
    // the two cover, and more than a small area besides.
    static bool KeepsApart(const TMyRect& listed, const TMyRect& added);
    // The parts of the rectangle outside the hole: above it, below it, left and right of it, the
    // empty ones left out.
    static std::vector<TMyRect> PartsOutside(const TMyRect& rect, const TMyRect& hole);
    // How many times a part cut off may be cut again before it is merged all the same.
    static constexpr int32_t kMaxCuts = 2;

private:
    struct Entry
    {
        TMyRect rect;
        uint64_t sequence = 0;
        uint32_t visited = 0;
        bool live = true;
    };
    struct CellRange
    {
        int32_t left = 0, top = 0, right = -1, bottom = -1;
    };

    void Add(const TMyRect& rect, int32_t cuts);
    static CellRange CellsOf(const TMyRect& rect);
    // The live entries filed in the cells (every live entry before the grid is built), each once.
    void CollectNear(const CellRange& cells, uint32_t skip);
    void BuildGrid();
    // The live entry overlapping the rectangle that comes first in list order, or none.
    uint32_t FirstOverlapping(const TMyRect& rect, uint32_t skip);
    // Files the entry in the cells of `range` that are not in `known`.
    void File(uint32_t id, const CellRange& range, const CellRange& known);

    std::vector<Entry> m_entries;
    // Per cell, row by row, the first of its filings; a filing names an entry and the cell's next
    // filing. Dead entries are left in and skipped. Empty until the list grows past a few rectangles.
    struct Filing
    {
        uint32_t id;
        uint32_t next;
    };
    std::vector<uint32_t> m_cellHeads;
    std::vector<Filing> m_filings;
    std::vector<uint32_t> m_near;
    uint32_t m_visit = 0;
    uint64_t m_nextSequence = 0;
    std::size_t m_liveCount = 0;
    TMyRect m_clipRect;
    // False until the first clip and after every add: the cached clipped list no longer holds.
    bool m_clipValid = false;
    std::vector<TMyRect> m_clipped;
    mutable std::vector<TMyRect> m_ordered;
};

} // namespace GFX
