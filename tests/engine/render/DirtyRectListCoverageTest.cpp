/*
 * Feeds the same random rectangles to the grid-based dirty list and to a simple list that scans
 * everything, and demands the same results from both. Rectangles and clips are compared as
 * vectors, so their order has to match as well as their values. A separate pixel check then
 * confirms that the final list covers what was added and has no overlaps, which would catch a
 * mistake shared by both lists. Seeds are fixed per case, and each case starts with fresh lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DirtyRectList.h"

using GFX::TDirtyRectList;
using GFX::TMyRect;

namespace {
// The plain list the grid replaced: every new rectangle scans the whole list, every clip as well.
// It keeps apart and cuts what the grid does, by the same rule.
class PlainDirtyRectList
{
public:
    void AddRect(const TMyRect& rect) { Add(rect, 0); }

    // Keeps the rule that no two stored rectangles overlap. The cuts argument counts how often
    // this piece has been split already and so bounds the recursion.
    void Add(const TMyRect& rect, int32_t cuts)
    {
        if (GFX::IsRectEmpty(rect))
            return;
        TMyRect merged = rect;
        bool first = true;
        // Scans again from the start after each merge, since the grown rectangle may now touch
        // ones it missed. With (0, 0, 10, 10) and (20, 0, 10, 10) stored and no cutting, adding
        // (5, 0, 20, 10) first gives (0, 0, 25, 10) and then (0, 0, 30, 10). Each merge removes
        // one entry, so the loop ends.
        for (bool swallowed = true; swallowed;) {
            swallowed = false;
            for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
                if (GFX::RectsOverlap(*it, merged)) {
                    // Cutting is considered only at the first overlap; once anything is merged,
                    // the rest is merged too. The stored rectangle stays as it is, and just the
                    // parts outside it are added, as these may overlap others.
                    if (first && cuts < TDirtyRectList::kMaxCuts && TDirtyRectList::KeepsApart(*it, merged)) {
                        for (const TMyRect& part : TDirtyRectList::PartsOutside(merged, *it))
                            Add(part, cuts + 1);
                        return;
                    }
                    first = false;
                    merged = GFX::UniteRects(*it, merged);
                    m_rects.erase(it);
                    swallowed = true;
                    // The erase has invalidated the iterator, so the scan must stop here.
                    break;
                }
            }
        }
        m_rects.push_back(merged);
    }

    std::vector<TMyRect> ClipTo(const TMyRect& clip) const
    {
        std::vector<TMyRect> clipped;
        for (const TMyRect& rect : m_rects) {
            const TMyRect part = GFX::IntersectRects(rect, clip);
            if (!GFX::IsRectEmpty(part))
                clipped.push_back(part);
        }
        return clipped;
    }

    const std::vector<TMyRect>& GetRects() const { return m_rects; }

private:
    std::vector<TMyRect> m_rects;
};

TMyRect RandomRect(std::mt19937& random, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t largest)
{
    std::uniform_int_distribution<int32_t> x(left, right);
    std::uniform_int_distribution<int32_t> y(top, bottom);
    // Sizes start at 0, so empty rectangles, which the list must ignore, turn up as well. The
    // bounds limit the corner only; a rectangle may reach past right and bottom.
    std::uniform_int_distribution<int32_t> size(0, largest);
    return TMyRect(x(random), y(random), size(random), size(random));
}

// Whether the list's rectangles cover every pixel of the added ones (inside the area) and no two of
// them overlap.
void ExpectCoversWithoutOverlap(const std::vector<TMyRect>& listed, const std::vector<TMyRect>& added,
                                const TMyRect& area)
{
    for (std::size_t a = 0; a < listed.size(); ++a)
        for (std::size_t b = a + 1; b < listed.size(); ++b)
            ASSERT_FALSE(GFX::RectsOverlap(listed[a], listed[b])) << a << " and " << b;
    // One byte per pixel: bit 1 for added, bit 2 for listed. A final 1 means an added pixel was
    // lost, 3 means it is covered, and 2 is allowed because merging also takes in pixels nobody
    // added.
    std::vector<uint8_t> marks(std::size_t(area.width) * std::size_t(area.height), 0);
    const auto mark = [&](const TMyRect& rect, uint8_t bit) {
        // Clipping keeps the index within the marks. For an area starting at (-1200, -1200) and
        // 2600 wide, pixel (0, 0) has index 1200 * 2600 + 1200 = 3121200.
        const TMyRect part = GFX::IntersectRects(rect, area);
        for (int32_t y = part.origin.y; y < part.origin.y + part.height; ++y)
            for (int32_t x = part.origin.x; x < part.origin.x + part.width; ++x)
                marks[std::size_t(y - area.origin.y) * std::size_t(area.width) + std::size_t(x - area.origin.x)] |= bit;
    };
    for (const TMyRect& rect : added)
        mark(rect, 1);
    for (const TMyRect& rect : listed)
        mark(rect, 2);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), uint8_t(1)), 0) << "added pixels left out";
}
} // namespace

TEST(DirtyRectListCoverage, GivesThePlainListsRectanglesAndClipsOnRandomRectangles)
{
    struct Case
    {
        const char* name;
        unsigned seed;
        int adds;
        // Where the rectangles lie and how large they grow.
        int32_t left, top, right, bottom, largest;
    };
    const Case cases[] = {
        {"board tiles, few overlaps", 1, 400, 0, 0, 1000, 740, 24},
        {"crowded, long merge chains", 2, 300, 0, 0, 300, 200, 40},
        {"large and small mixed", 3, 120, 0, 0, 1000, 740, 500},
        {"beyond the screen on every side", 4, 200, -3000, -3000, 5000, 5000, 900},
        {"a full-screen rectangle among tiles", 5, 200, -10, -10, 1030, 770, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(c.seed);
        TDirtyRectList grid;
        PlainDirtyRectList plain;
        std::vector<TMyRect> added;
        for (int i = 0; i < c.adds; ++i) {
            const TMyRect rect = RandomRect(random, c.left, c.top, c.right, c.bottom, c.largest);
            added.push_back(rect);
            grid.AddRect(rect);
            plain.AddRect(rect);
            // Clips between adds, and the same clip twice (the cached answer).
            if (i % 7 == 0) {
                // Clips grow to twice the size of the rectangles so that many span several
                // entries. Adding more afterwards shows that a remembered clip is not reused once
                // the list has changed.
                const TMyRect clip = RandomRect(random, c.left, c.top, c.right, c.bottom, 2 * c.largest);
                ASSERT_EQ(grid.ClipTo(clip), plain.ClipTo(clip)) << "after add " << i;
                ASSERT_EQ(grid.ClipTo(clip), plain.ClipTo(clip)) << "after add " << i;
            }
        }
        EXPECT_EQ(grid.GetRects(), plain.GetRects());
        EXPECT_EQ(grid.IsEmpty(), plain.GetRects().empty());
        // Pixels outside this area are not checked for coverage, which matters for the cases that
        // reach far beyond the screen; the overlap check still takes in the whole list.
        ExpectCoversWithoutOverlap(grid.GetRects(), added, TMyRect(-1200, -1200, 2600, 2200));
        for (int i = 0; i < 200; ++i) {
            const TMyRect clip = RandomRect(random, c.left, c.top, c.right, c.bottom, 2 * c.largest);
            ASSERT_EQ(grid.ClipTo(clip), plain.ClipTo(clip)) << "clip " << i;
        }
    }
}
