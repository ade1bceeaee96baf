/*
 * Checks two ways of keeping track of changed screen areas. The tile map flags fixed tiles touched
 * by marked rectangles and returns them as merged runs, while the rectangle list keeps pixel-exact
 * areas and joins or cuts those that overlap. The table tests build a fresh map or list per case,
 * feed it, and compare whole vectors, so the order of the returned rectangles counts as well as
 * their sizes. Both answer queries against a clipping rectangle, and a mark, clear or add between
 * two queries must show in the next answer.
 */
#include "engine/render/DirtyRectList.h"
#include "engine/render/DirtyTileMap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/engine/render/BlitterTestHelpers.h"

using GFX::TDirtyRectList;
using GFX::TDirtyTileMap;
using GFX::TMyPoint;
using GFX::TMyRect;

namespace {

// Here the tile size comes first and the area second; the constructor used for the transition grid
// takes the area first and then the two tile counts.
TDirtyTileMap SurfaceMap(int32_t width, int32_t height)
{
    return TDirtyTileMap(TMyPoint(25, 25), TMyPoint(width, height));
}

// The call's parentheses shield the commas of a braced list, which would otherwise split the
// arguments of the gtest macros.
std::vector<TMyRect> Rects(std::initializer_list<TMyRect> rects)
{
    return std::vector<TMyRect>(rects);
}

} // namespace

TEST(DirtyTileMapTest, CoversTheAreaWithWholeTiles)
{
    // The tile count is rounded up: 1024 / 25 gives 41 columns and 768 / 25 gives 31 rows, so the
    // bounds reach 1025 by 775, past the area itself.
    TDirtyTileMap map = SurfaceMap(1024, 768);
    EXPECT_EQ(map.GetColumns(), 41);
    EXPECT_EQ(map.GetRows(), 31);
    EXPECT_EQ(map.GetBounds(), TMyRect(0, 0, 1025, 775));

    // Screen transitions give the number of tiles; the tile size is rounded down.
    TDirtyTileMap grid(TMyPoint(1024, 768), 10, 7);
    // 1024 / 10 gives 102 and 768 / 7 gives 109, so the ten by seven tiles span 1020 by 763 and
    // leave a strip of the area uncovered.
    EXPECT_EQ(grid.GetTileWidth(), 102);
    EXPECT_EQ(grid.GetTileHeight(), 109);
    EXPECT_EQ(grid.GetBounds(), TMyRect(0, 0, 1020, 763));

    // No tiles at all would divide by zero in every mark.
    TDirtyTileMap degenerate(TMyPoint(10, 10), 0, 0);
    // Marking has to work even when zero tiles were asked for, and tile (0, 0) must then exist to
    // take the mark.
    degenerate.MarkRect(TMyRect(0, 0, 5, 5));
    EXPECT_TRUE(degenerate.IsTileDirty(0, 0));
}

TEST(DirtyTileMapTest, MarkingSetsEveryTouchedTileAndNothingOutside)
{
    struct Case
    {
        TMyRect rect;
        std::vector<std::pair<int, int>> dirtyTiles;
        bool anyDirty;
    };
    // Right and bottom edges are exclusive. From 20 with size 30 a rectangle ends at 50, so it
    // touches tiles 0 and 1 on each axis but not tile 2, which starts at 50.
    const Case cases[] = {
        {TMyRect(20, 20, 30, 30), {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, true},
        {TMyRect(25, 0, 25, 25), {{1, 0}}, true},
        {TMyRect(24, 24, 1, 1), {{0, 0}}, true},
        {TMyRect(-10, -10, 12, 12), {{0, 0}}, true},
        // Wholly outside: the flag is raised, no tile is.
        {TMyRect(500, 500, 10, 10), {}, true},
        {TMyRect(10, 10, 0, 5), {}, false},
    };
    for (const Case& c : cases) {
        TDirtyTileMap map = SurfaceMap(100, 100);
        map.MarkRect(c.rect);
        EXPECT_EQ(map.IsAnyDirty(), c.anyDirty);
        int dirty = 0;
        for (int column = 0; column < map.GetColumns(); ++column)
            for (int row = 0; row < map.GetRows(); ++row)
                dirty += map.IsTileDirty(column, row) ? 1 : 0;
        // The count together with the lookups below proves that exactly the listed tiles are set;
        // the lookups alone would miss extra ones.
        EXPECT_EQ(dirty, int(c.dirtyTiles.size())) << c.rect.origin.x << "," << c.rect.origin.y;
        for (const auto& [column, row] : c.dirtyTiles)
            EXPECT_TRUE(map.IsTileDirty(column, row)) << column << "," << row;
    }
}

TEST(DirtyTileMapTest, CollectsMergedRunsOfDirtyTiles)
{
    struct Case
    {
        const char* name;
        std::vector<TMyRect> marks;
        TMyRect query;
        std::vector<TMyRect> expected;
    };
    // Runs are formed along a row first, then equal runs in successive rows are stacked. The L
    // shape keeps two rectangles because its rows differ in width. Results are cut to the query,
    // so a run of tiles from 75 to 125 comes back 35 wide when the query ends at 110.
    const Case cases[] = {
        {"square of four tiles", {TMyRect(20, 20, 30, 30)}, TMyRect(0, 0, 100, 100), Rects({{0, 0, 50, 50}})},
        {"L shape",
         {TMyRect(0, 0, 50, 25), TMyRect(0, 25, 25, 25)},
         TMyRect(0, 0, 100, 100),
         Rects({{0, 0, 50, 25}, {0, 25, 25, 25}})},
        {"two runs in a row",
         {TMyRect(0, 0, 1, 1), TMyRect(60, 0, 1, 1)},
         TMyRect(0, 0, 100, 100),
         Rects({{0, 0, 25, 25}, {50, 0, 25, 25}})},
        {"column of equal runs", {TMyRect(30, 5, 10, 90)}, TMyRect(0, 0, 100, 100), Rects({{25, 0, 25, 100}})},
        {"run open at the right edge", {TMyRect(80, 0, 30, 1)}, TMyRect(0, 0, 110, 110), Rects({{75, 0, 35, 25}})},
        {"clipped to the query", {TMyRect(0, 0, 100, 100)}, TMyRect(10, 20, 30, 5), Rects({{10, 20, 30, 5}})},
        {"area no multiple of the tile", {TMyRect(90, 90, 20, 20)}, TMyRect(0, 0, 110, 110), Rects({{75, 75, 35, 35}})},
        {"query outside", {TMyRect(0, 0, 100, 100)}, TMyRect(300, 300, 10, 10), Rects({})},
        {"nothing marked", {}, TMyRect(0, 0, 100, 100), Rects({})},
    };
    for (const Case& c : cases) {
        TDirtyTileMap map = SurfaceMap(110, 110);
        for (const TMyRect& mark : c.marks)
            map.MarkRect(mark);
        EXPECT_EQ(map.CollectDirtyRects(c.query), c.expected) << c.name;
    }
}

TEST(DirtyTileMapTest, RepeatedQueriesAreAnsweredFromTheCacheUntilAMarkOrClear)
{
    TDirtyTileMap map = SurfaceMap(100, 100);
    map.MarkRect(TMyRect(0, 0, 10, 10));
    const TMyRect whole(0, 0, 100, 100);
    EXPECT_EQ(map.CollectDirtyRects(whole), Rects({{0, 0, 25, 25}}));
    EXPECT_EQ(map.CollectDirtyRects(whole), Rects({{0, 0, 25, 25}}));
    // Two identical queries, one scan: the second answer came from the stored result.
    EXPECT_EQ(map.GetScanCount(), 1u);

    // This mark sets the tile next to the first one, so a stale answer would still be 25 wide
    // instead of 50.
    map.MarkRect(TMyRect(30, 0, 10, 10));
    EXPECT_EQ(map.CollectDirtyRects(whole), Rects({{0, 0, 50, 25}}));
    EXPECT_EQ(map.GetScanCount(), 2u);

    map.Clear();
    EXPECT_FALSE(map.IsAnyDirty());
    EXPECT_TRUE(map.CollectDirtyRects(whole).empty());
    // An empty query after a clear must not hand back an older result.
    EXPECT_TRUE(map.CollectDirtyRects(TMyRect()).empty());
}

TEST(DirtyTileMapTest, AlignRectWidensToWholeTilesInsideTheBounds)
{
    struct Case
    {
        TMyRect rect;
        TMyRect expected;
    };
    // The start is rounded down and the end up to tile borders, then both are held inside the
    // bounds: 40 to 50 becomes 25 to 50, and -20 to 10 becomes 0 to 25. A rectangle wholly outside
    // yields an empty one.
    const Case cases[] = {
        {TMyRect(30, 40, 10, 10), TMyRect(25, 25, 25, 25)},
        {TMyRect(20, 20, 30, 30), TMyRect(0, 0, 50, 50)},
        {TMyRect(25, 25, 25, 25), TMyRect(25, 25, 25, 25)},
        {TMyRect(-20, -20, 30, 30), TMyRect(0, 0, 25, 25)},
        {TMyRect(400, 0, 10, 10), TMyRect()},
    };
    const TDirtyTileMap map = SurfaceMap(100, 100);
    for (const Case& c : cases)
        EXPECT_EQ(map.AlignRect(c.rect), c.expected) << c.rect.origin.x << "," << c.rect.origin.y;
}

TEST(DirtyRectListTest, OverlappingRectsBecomeTheirBoundingBoxTouchingOnesStaySeparate)
{
    struct Case
    {
        const char* name;
        std::vector<TMyRect> added;
        std::vector<TMyRect> expected;
    };
    // Merging has to repeat until nothing overlaps. In the last case the new rectangle joins the
    // first into a box 14 wide and 20 high, and only that box reaches the one at (12, 12), giving
    // 17 by 20.
    const Case cases[] = {
        {"overlap", {TMyRect(0, 0, 10, 10), TMyRect(5, 5, 10, 10)}, Rects({{0, 0, 15, 15}})},
        {"touching edge", {TMyRect(0, 0, 10, 10), TMyRect(10, 0, 10, 10)}, Rects({{0, 0, 10, 10}, {10, 0, 10, 10}})},
        {"empty ignored", {TMyRect(0, 0, 10, 10), TMyRect(3, 3, 0, 4)}, Rects({{0, 0, 10, 10}})},
        {"bridge swallows both",
         {TMyRect(0, 0, 10, 10), TMyRect(30, 0, 10, 10), TMyRect(5, 0, 30, 2)},
         Rects({{0, 0, 40, 10}})},
        {"grown box reaches a rect the new one missed",
         {TMyRect(0, 0, 10, 20), TMyRect(12, 12, 5, 5), TMyRect(8, 0, 6, 3)},
         Rects({{0, 0, 17, 20}})},
    };
    for (const Case& c : cases) {
        TDirtyRectList list;
        for (const TMyRect& rect : c.added)
            list.AddRect(rect);
        EXPECT_EQ(list.GetRects(), c.expected) << c.name;
    }
}

// A column of smoke reaching into a screen-wide band of clouds: one box over both would redraw the
// whole band as tall as the smoke, so the one added later is cut around the other.
TEST(DirtyRectListTest, ARectangleWhoseBoundingBoxWouldRedrawMuchMoreIsCutAroundTheOther)
{
    struct Case
    {
        const char* name;
        std::vector<TMyRect> added;
        std::vector<TMyRect> expected;
    };
    // The band covers y 0 to 160 and the column y 120 to 370, so they share 40 rows. One box over
    // both would be 2000 by 370.
    const TMyRect band(-900, 0, 2000, 160);
    const TMyRect column(20, 120, 120, 250);
    // The earlier rectangle stays whole and the later one is cut. A band added second leaves the
    // 120 rows above the column and, in the 40 shared rows, a piece on each side: 920 wide from
    // -900 to 20, and 960 wide from 140 to 1100.
    const Case cases[] = {
        {"column after the band", {band, column}, Rects({{-900, 0, 2000, 160}, {20, 160, 120, 210}})},
        {"band after the column",
         {column, band},
         Rects({{20, 120, 120, 250}, {-900, 0, 2000, 120}, {-900, 120, 920, 40}, {140, 120, 960, 40}})},
        {"a column inside the band adds nothing", {band, TMyRect(20, 10, 120, 100)}, Rects({{-900, 0, 2000, 160}})},
        {"little waste is still merged", {TMyRect(0, 0, 100, 100), TMyRect(90, 90, 40, 40)}, Rects({{0, 0, 130, 130}})},
    };
    for (const Case& c : cases) {
        TDirtyRectList list;
        for (const TMyRect& rect : c.added)
            list.AddRect(rect);
        EXPECT_EQ(list.GetRects(), c.expected) << c.name;
    }
}

TEST(DirtyRectListTest, ClipToDropsEmptyPartsAndIsRecomputedAfterAnAdd)
{
    TDirtyRectList list;
    list.AddRect(TMyRect(0, 0, 10, 10));
    list.AddRect(TMyRect(50, 50, 10, 10));
    // The first rectangle overlaps the clip only from 5 to 10 on each axis; the one at (50, 50)
    // misses it and must not appear as an empty entry.
    EXPECT_EQ(list.ClipTo(TMyRect(5, 5, 10, 10)), Rects({{5, 5, 5, 5}}));
    EXPECT_EQ(list.ClipTo(TMyRect(5, 5, 10, 10)), Rects({{5, 5, 5, 5}}));
    // The clip rectangle stays the same while the list grows, so an answer remembered from the
    // previous query would lack this entry.
    list.AddRect(TMyRect(12, 12, 2, 2));
    EXPECT_EQ(list.ClipTo(TMyRect(5, 5, 10, 10)), Rects({{5, 5, 5, 5}, {12, 12, 2, 2}}));
    EXPECT_TRUE(list.ClipTo(TMyRect()).empty());
}
