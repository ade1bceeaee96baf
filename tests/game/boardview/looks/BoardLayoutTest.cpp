#include "game/boardview/BoardLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace NoNo {
namespace {

struct TScreen
{
    int32_t width;
    int32_t height;
    float scale;
};

constexpr TScreen kScreens[] = {
    {640, 480, kScreenScaleSmall}, {800, 600, kScreenScaleMedium}, {1024, 768, kScreenScaleLarge}};
constexpr int32_t kSides[] = {1, 5, 15, 25, 32};

// The longest hint of a line of n fields alternates gem and blank: (n + 1) / 2 numbers, each
// drawn half a cell wide and high, one after the other. A stand-in for the measured font.
GFX::TMyPoint SampleHintMargins(int32_t side, int32_t cell)
{
    const int32_t extent = (side + 1) / 2 * (cell / 2);
    return HintMarginsFor(cell, extent, extent);
}

struct TLaidOutBoard
{
    float boardScale;
    TBoardLayout layout;
    GFX::TMyPoint size;
    GFX::TMyPoint margins;
};

// The layout the board takes on a full screen: measured at the screen's own scale, then built at
// the scale chosen from that measurement.
TLaidOutBoard LayOut(int32_t side, const TScreen& screen, bool gaps)
{
    const GFX::TMyRect area(0, 0, screen.width, screen.height);
    const int32_t gap = GapWidthFor(side, screen.scale);
    const auto measure = [&](float scale) {
        const int32_t cell = CellSizeFor(scale, screen.scale);
        return BoardSizeFor(side, side, cell, gap, SampleHintMargins(side, cell));
    };
    const float scale = FitBoardScale(screen.scale, measure, area, side);
    const int32_t cell = CellSizeFor(scale, screen.scale);
    const GFX::TMyPoint margins = SampleHintMargins(side, cell);
    const GFX::TMyPoint size = BoardSizeFor(side, side, cell, gap, margins);
    const GFX::TMyPoint position = CentredBoardPosition(area, size, margins, cell);
    return {scale, TBoardLayout(side, side, cell, gap, gaps, position), size, margins};
}

TEST(BoardLayout, TableForEveryBoardSizeAndScreen)
{
    std::string table = "side screen   scale  cell gap position   margins   size\n";
    for (const TScreen& screen : kScreens) {
        for (const int32_t side : kSides) {
            const TLaidOutBoard board = LayOut(side, screen, true);
            const TBoardLayout& layout = board.layout;
            char line[160];
            std::snprintf(line, sizeof line, "%4d %4dx%-4d %.3f %4d %3d (%4d,%4d) (%3d,%3d) %4dx%d\n", side,
                          screen.width, screen.height, double(board.boardScale), layout.GetCell(), layout.GetGap(),
                          layout.GetPosition().x, layout.GetPosition().y, board.margins.x, board.margins.y,
                          board.size.x, board.size.y);
            table += line;
            SCOPED_TRACE(line);
            // Board and hints stand inside the screen, and the board's last tile ends inside it too.
            const GFX::TMyRect last = layout.GetFieldRect(side - 1, side - 1);
            const GFX::TMyRect first = layout.GetFieldRect(0, 0);
            EXPECT_GE(first.origin.x - board.margins.x, 0);
            EXPECT_GE(first.origin.y - board.margins.y, 0);
            EXPECT_LE(last.origin.x + last.width, screen.width);
            EXPECT_LE(last.origin.y + last.height, screen.height);
            // Only a scale the board is kept at may pass 0.7: one that fits and fills enough already.
            if (board.boardScale != screen.scale) {
                EXPECT_LE(board.boardScale, 0.7f + 1e-6f);
            }
            // A large board still reads as tiles at the smallest screen.
            EXPECT_GE(layout.GetCell(), 10);
            // Hints stand clear of the board: the anchors lie outside the first tile.
            EXPECT_LT(layout.GetColumnHintOrigin(0).y, first.origin.y);
            EXPECT_LT(layout.GetRowHintOrigin(0).x, first.origin.x);
        }
    }
    std::fputs(table.c_str(), stdout);
}

// Every pixel of a tile answers that tile; every other pixel, the gaps after five included,
// answers none.
TEST(BoardLayout, FieldUnderEveryPixelIsExact)
{
    for (const TScreen& screen : kScreens) {
        for (const int32_t side : kSides) {
            for (const bool gaps : {false, true}) {
                const TBoardLayout layout = LayOut(side, screen, gaps).layout;
                SCOPED_TRACE(std::to_string(side) + " at " + std::to_string(screen.width) + (gaps ? " gaps" : ""));
                std::vector<int32_t> owner(std::size_t(screen.width) * std::size_t(screen.height), -1);
                for (int32_t x = 0; x < side; ++x)
                    for (int32_t y = 0; y < side; ++y) {
                        const GFX::TMyRect r = layout.GetFieldRect(x, y);
                        for (int32_t py = std::max(0, r.origin.y); py < std::min(screen.height, r.origin.y + r.height);
                             ++py)
                            for (int32_t px = std::max(0, r.origin.x);
                                 px < std::min(screen.width, r.origin.x + r.width); ++px) {
                                int32_t& cell = owner[std::size_t(py) * std::size_t(screen.width) + std::size_t(px)];
                                ASSERT_EQ(cell, -1) << "tiles overlap at " << px << "," << py;
                                cell = x * side + y;
                            }
                    }
                int32_t gapPixels = 0;
                for (int32_t py = 0; py < screen.height; ++py)
                    for (int32_t px = 0; px < screen.width; ++px) {
                        const auto found = layout.GetFieldAt(px, py);
                        const int32_t expected = owner[std::size_t(py) * std::size_t(screen.width) + std::size_t(px)];
                        const int32_t got = found ? found->x * side + found->y : -1;
                        ASSERT_EQ(got, expected) << "pixel " << px << "," << py;
                        const GFX::TMyRect inner = layout.GetFieldRect(0, 0);
                        const GFX::TMyRect outer = layout.GetFieldRect(side - 1, side - 1);
                        if (!found && px >= inner.origin.x && py >= inner.origin.y &&
                            px < outer.origin.x + outer.width && py < outer.origin.y + outer.height)
                            ++gapPixels;
                    }
                EXPECT_EQ(gapPixels > 0, gaps && side > 5 && layout.GetGap() > 0);
            }
        }
    }
}

TEST(BoardLayout, EdgesOfTheFirstField)
{
    const TBoardLayout layout(3, 3, 40, 6, true, {100, 100});
    EXPECT_FALSE(layout.GetFieldAt(79, 100));
    EXPECT_EQ(layout.GetFieldAt(80, 80), (TFieldCoordinates{0, 0}));
    EXPECT_EQ(layout.GetFieldAt(119, 100), (TFieldCoordinates{0, 0}));
    EXPECT_EQ(layout.GetFieldAt(120, 100), (TFieldCoordinates{1, 0}));
    EXPECT_FALSE(layout.GetFieldAt(200, 100));
}

TEST(BoardLayout, GapsAfterEveryFifthLine)
{
    const TBoardLayout layout(12, 12, 20, 4, true, {0, 0});
    EXPECT_EQ(layout.GetGapOffset(4), 0);
    EXPECT_EQ(layout.GetGapOffset(5), 4);
    EXPECT_EQ(layout.GetGapOffset(11), 8);
    EXPECT_EQ(layout.GetFieldCentre(5, 10), (GFX::TMyPoint{104, 208}));
    // The four pixels after column 4's tile are the gap.
    EXPECT_EQ(layout.GetFieldAt(89, 0), (TFieldCoordinates{4, 0}));
    for (int32_t px = 90; px < 94; ++px)
        EXPECT_FALSE(layout.GetFieldAt(px, 0)) << px;
    EXPECT_EQ(layout.GetFieldAt(94, 0), (TFieldCoordinates{5, 0}));
    const TBoardLayout noGaps(12, 12, 20, 4, false, {0, 0});
    EXPECT_EQ(noGaps.GetGapOffset(11), 0);
    EXPECT_EQ(noGaps.GetFieldAt(90, 0), (TFieldCoordinates{5, 0}));
}

TEST(BoardLayout, HintOriginsStandOffTheBoard)
{
    const TBoardLayout layout(10, 10, 40, 3, true, {200, 150});
    EXPECT_EQ(layout.GetColumnHintOrigin(6), (GFX::TMyPoint{200 + 240 + 3, 150 - 26}));
    EXPECT_EQ(layout.GetRowHintOrigin(2), (GFX::TMyPoint{200 - 26, 150 + 80}));
    EXPECT_EQ(HintMarginsFor(40, 50, 30), (GFX::TMyPoint{76, 56}));
}

TEST(BoardLayout, GapWidthAndCellSize)
{
    struct TCase
    {
        int32_t side;
        float screen;
        int32_t gap;
    };
    for (const TCase c : {TCase{9, 1.0f, 6}, TCase{10, 1.0f, 3}, TCase{15, 1.0f, 2}, TCase{9, 0.625f, 4},
                          TCase{14, 0.625f, 2}, TCase{15, 0.625f, 1}, TCase{32, 0.78125f, 2}})
        EXPECT_EQ(GapWidthFor(c.side, c.screen), c.gap) << c.side << " " << c.screen;
    EXPECT_EQ(CellSizeFor(0.5f, 1.0f), 43);
    EXPECT_EQ(CellSizeFor(0.2f, 0.625f), 17);
    EXPECT_EQ(CellSizeFor(0.01f, 0.625f), 1);
}

TEST(BoardLayout, DelaysNeverDivideByZero)
{
    EXPECT_EQ(HintRevealDelayMs(10, 15), 40);
    EXPECT_EQ(DefaultSweepStepMs(32, 32), 18);
    EXPECT_EQ(DefaultSweepStepMs(1, 1), 600);
    EXPECT_EQ(HintRevealDelayMs(1, 1), 600);
    EXPECT_EQ(DefaultSweepStepMs(0, 0), 600);
    EXPECT_EQ(HintRevealDelayMs(0, 0), 600);
}

// At 640 × 480 a 32 × 32 board shrunk once to 95 % of its fitting scale still runs off the screen:
// each cell keeps a one-pixel border however small the scale. The fit shrinks again until it fits.
TEST(BoardLayout, LargestBoardFitsTheSmallestScreen)
{
    const GFX::TMyRect area(0, 0, 640, 480);
    const auto measure = [](float scale) {
        const int32_t cell = CellSizeFor(scale, kScreenScaleSmall);
        return BoardSizeFor(32, 32, cell, 1, SampleHintMargins(32, cell));
    };
    const float once = ChooseBoardScale(kScreenScaleSmall, measure(kScreenScaleSmall), area, 32);
    EXPECT_GE(measure(once).y, 480);
    const float fitted = FitBoardScale(kScreenScaleSmall, measure, area, 32);
    EXPECT_LT(measure(fitted).y, 480);
    EXPECT_LT(measure(fitted).x, 640);
    // A board that fits at once is not shrunk further.
    const auto small = [](float scale) { return GFX::TMyPoint{int32_t(scale * 700), int32_t(scale * 400)}; };
    EXPECT_FLOAT_EQ(FitBoardScale(1.0f, small, GFX::TMyRect(0, 0, 1024, 768), 5), 1.0f);
}

TEST(BoardLayout, ScaleChoice)
{
    const GFX::TMyRect area(0, 0, 1000, 700);
    EXPECT_FLOAT_EQ(FillThresholdFor(14), 0.6f);
    EXPECT_FLOAT_EQ(FillThresholdFor(15), 0.8f);
    EXPECT_FLOAT_EQ(FillThresholdFor(20), 0.95f);
    // Fits and fills enough: kept.
    EXPECT_FLOAT_EQ(ChooseBoardScale(0.5f, {650, 300}, area, 10), 0.5f);
    // Too big: 95 % of the fitting scale.
    EXPECT_FLOAT_EQ(ChooseBoardScale(0.5f, {2000, 700}, area, 10), 0.95f * 0.5f * 0.5f);
    // Too small: grows, but never above 0.7.
    EXPECT_FLOAT_EQ(ChooseBoardScale(0.5f, {100, 100}, area, 10), 0.7f);
    EXPECT_FLOAT_EQ(ChooseBoardScale(0.5f, {0, 0}, area, 10), 0.5f);
}

// A board one step short of its fill grows only when its cell grows: a growth that draws the same
// cell would build every tile picture anew for the same board, a fraction higher at every entry.
TEST(BoardLayout, AFittingBoardGrowsOnlyWhenItsCellGrows)
{
    const GFX::TMyRect area(0, 0, 1000, 1000);
    struct Case
    {
        GFX::TMyPoint measured;
        float screenScale;
        bool kept;
    };
    const Case cases[] = {
        {{940, 940}, 1.0f, true},   // 0.1516 draws the 13-pixel cell of 0.15
        {{940, 940}, 0.0f, false},  // without the screen scale: the plain 95 % step
        {{500, 500}, 1.0f, false},  // twice the room: a cell of 24 pixels
        {{1100, 900}, 1.0f, false}, // too wide: shrinks whatever its cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.measured.x) + " at screen scale " + std::to_string(c.screenScale));
        const float chosen = ChooseBoardScale(0.15f, c.measured, area, 32, c.screenScale);
        EXPECT_EQ(chosen == 0.15f, c.kept) << chosen;
    }
}

} // namespace
} // namespace NoNo
