#include "engine/render/DirtyRectList.h"

#include <algorithm>
#include <limits>

namespace GFX {

namespace {
// 32-pixel cells over 2048 × 1536 pixels; a rectangle beyond is filed in the edge cells, which keeps
// every overlap within a shared cell.
constexpr int32_t kCellShift = 5;
constexpr int32_t kColumns = 64;
constexpr int32_t kRows = 48;
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// Up to this many rectangles a plain scan is cheaper than filing them.
constexpr std::size_t kGridThreshold = 24;
// A bounding box wasting less than this is merged whatever the proportions: a few more pixels cost
// less than another rectangle for every blitter to be clipped against.
constexpr int64_t kSmallWaste = 64 * 64;

int64_t Area(const TMyRect& rect)
{
    return int64_t(rect.width) * int64_t(rect.height);
}

int32_t CellIndex(int32_t pixel, int32_t count)
{
    // An arithmetic shift rounds toward minus infinity, as the cells need.
    return std::clamp(pixel >> kCellShift, 0, count - 1);
}
} // namespace

TDirtyRectList::CellRange TDirtyRectList::CellsOf(const TMyRect& rect)
{
    // A rectangle of negative size overlaps what covers the whole span between its edges, so the
    // span's cells find every overlap as well.
    const TMyPoint end = RectBottomRight(rect);
    return CellRange{
        CellIndex(std::min(rect.origin.x, end.x), kColumns), CellIndex(std::min(rect.origin.y, end.y), kRows),
        CellIndex(std::max(rect.origin.x, end.x), kColumns), CellIndex(std::max(rect.origin.y, end.y), kRows)};
}

void TDirtyRectList::CollectNear(const CellRange& cells, uint32_t skip)
{
    m_near.clear();
    if (m_cellHeads.empty()) {
        for (uint32_t id = 0; id < m_entries.size(); ++id)
            if (m_entries[id].live && id != skip)
                m_near.push_back(id);
        return;
    }
    ++m_visit;
    for (int32_t row = cells.top; row <= cells.bottom; ++row) {
        for (int32_t column = cells.left; column <= cells.right; ++column) {
            for (uint32_t at = m_cellHeads[std::size_t(row * kColumns + column)]; at != kNone;
                 at = m_filings[at].next) {
                const uint32_t id = m_filings[at].id;
                Entry& entry = m_entries[id];
                if (!entry.live || entry.visited == m_visit || id == skip)
                    continue;
                entry.visited = m_visit;
                m_near.push_back(id);
            }
        }
    }
}

void TDirtyRectList::BuildGrid()
{
    m_cellHeads.assign(std::size_t(kColumns * kRows), kNone);
    for (uint32_t id = 0; id < m_entries.size(); ++id)
        if (m_entries[id].live)
            File(id, CellsOf(m_entries[id].rect), CellRange{});
}

uint32_t TDirtyRectList::FirstOverlapping(const TMyRect& rect, uint32_t skip)
{
    CollectNear(CellsOf(rect), skip);
    uint32_t first = kNone;
    for (const uint32_t id : m_near) {
        if (RectsOverlap(m_entries[id].rect, rect) &&
            (first == kNone || m_entries[id].sequence < m_entries[first].sequence))
            first = id;
    }
    return first;
}

void TDirtyRectList::File(uint32_t id, const CellRange& range, const CellRange& known)
{
    if (m_cellHeads.empty())
        return;
    for (int32_t row = range.top; row <= range.bottom; ++row) {
        for (int32_t column = range.left; column <= range.right; ++column) {
            const bool filed = row >= known.top && row <= known.bottom && column >= known.left && column <= known.right;
            if (!filed) {
                uint32_t& head = m_cellHeads[std::size_t(row * kColumns + column)];
                m_filings.push_back(Filing{id, head});
                head = uint32_t(m_filings.size() - 1);
            }
        }
    }
}

bool TDirtyRectList::KeepsApart(const TMyRect& listed, const TMyRect& added)
{
    // Rectangles of negative size are merged as they always were.
    if (listed.width <= 0 || listed.height <= 0 || added.width <= 0 || added.height <= 0)
        return false;
    const int64_t covered = Area(listed) + Area(added) - Area(IntersectRects(listed, added));
    const int64_t waste = Area(UniteRects(listed, added)) - covered;
    return waste > kSmallWaste && 2 * waste > covered;
}

std::vector<TMyRect> TDirtyRectList::PartsOutside(const TMyRect& rect, const TMyRect& hole)
{
    const TMyRect inside = IntersectRects(rect, hole);
    if (IsRectEmpty(inside))
        return {rect};
    const int32_t right = rect.origin.x + rect.width;
    const int32_t bottom = rect.origin.y + rect.height;
    const int32_t insideRight = inside.origin.x + inside.width;
    const int32_t insideBottom = inside.origin.y + inside.height;
    std::vector<TMyRect> parts = {
        TMyRect(rect.origin.x, rect.origin.y, rect.width, inside.origin.y - rect.origin.y),
        TMyRect(rect.origin.x, insideBottom, rect.width, bottom - insideBottom),
        TMyRect(rect.origin.x, inside.origin.y, inside.origin.x - rect.origin.x, inside.height),
        TMyRect(insideRight, inside.origin.y, right - insideRight, inside.height)};
    std::erase_if(parts, [](const TMyRect& part) { return IsRectEmpty(part); });
    return parts;
}

void TDirtyRectList::AddRect(const TMyRect& rect)
{
    Add(rect, 0);
}

void TDirtyRectList::Add(const TMyRect& rect, int32_t cuts)
{
    if (IsRectEmpty(rect))
        return;
    m_clipRect = TMyRect();
    m_clipValid = false;
    // The first rectangle swallowed carries the growing box, so its cells need not be filed again.
    // Each swallowed rectangle can make the box overlap others that the smaller one missed, so the
    // search goes on with the grown box until it overlaps nothing.
    uint32_t carrier = kNone;
    TMyRect merged = rect;
    for (;;) {
        const uint32_t found = FirstOverlapping(merged, carrier);
        if (found == kNone)
            break;
        if (carrier == kNone && cuts < kMaxCuts && KeepsApart(m_entries[found].rect, merged)) {
            for (const TMyRect& part : PartsOutside(merged, m_entries[found].rect))
                Add(part, cuts + 1);
            return;
        }
        merged = UniteRects(m_entries[found].rect, merged);
        if (carrier == kNone) {
            carrier = found;
            continue;
        }
        m_entries[found].live = false;
        --m_liveCount;
        Entry& grown = m_entries[carrier];
        File(carrier, CellsOf(merged), CellsOf(grown.rect));
        grown.rect = merged;
    }
    if (carrier == kNone) {
        carrier = uint32_t(m_entries.size());
        m_entries.push_back(Entry{merged});
        ++m_liveCount;
        if (m_cellHeads.empty() && m_liveCount > kGridThreshold)
            BuildGrid();
        else
            File(carrier, CellsOf(merged), CellRange{});
    } else {
        Entry& grown = m_entries[carrier];
        File(carrier, CellsOf(merged), CellsOf(grown.rect));
        grown.rect = merged;
    }
    m_entries[carrier].sequence = m_nextSequence++;
}

const std::vector<TMyRect>& TDirtyRectList::ClipTo(const TMyRect& clip)
{
    if (m_clipValid && clip == m_clipRect)
        return m_clipped;
    m_clipped.clear();
    m_clipRect = clip;
    m_clipValid = true;
    if (IsRectEmpty(clip))
        return m_clipped;
    CollectNear(CellsOf(clip), kNone);
    std::erase_if(m_near, [&](uint32_t id) { return !RectsOverlap(m_entries[id].rect, clip); });
    std::sort(m_near.begin(), m_near.end(),
              [&](uint32_t a, uint32_t b) { return m_entries[a].sequence < m_entries[b].sequence; });
    for (const uint32_t id : m_near)
        m_clipped.push_back(IntersectRects(m_entries[id].rect, clip));
    return m_clipped;
}

const std::vector<TMyRect>& TDirtyRectList::GetRects() const
{
    std::vector<const Entry*> live;
    for (const Entry& entry : m_entries)
        if (entry.live)
            live.push_back(&entry);
    std::sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) { return a->sequence < b->sequence; });
    m_ordered.clear();
    for (const Entry* entry : live)
        m_ordered.push_back(entry->rect);
    return m_ordered;
}

} // namespace GFX
