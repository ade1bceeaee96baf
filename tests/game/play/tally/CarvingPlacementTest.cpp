// The temple's stone carving behind the board: centred under the board's fields at every board size,
// however wide the hints beside and above them.
#include <gtest/gtest.h>

#include "game/boardview/BoardLayout.h"
#include "game/play/tally/CarvingPlacement.h"

namespace NoNo {
namespace {

TEST(CarvingPlacementTest, TheCarvingIsCentredUnderTheFieldsOfEveryBoardSize)
{
    struct Case
    {
        int32_t columns, rows;
        float boardScale, screenScale;
        int32_t widestRowHint, tallestColumnHint;
    };
    const Case cases[] = {
        {3, 3, 0.7f, 1.0f, 120, 130},     {3, 3, 0.44f, 0.625f, 75, 80},   {5, 5, 0.6f, 1.0f, 140, 150},
        {5, 5, 0.38f, 0.625f, 90, 95},    {10, 10, 0.5f, 1.0f, 160, 170},  {10, 8, 0.3f, 0.78125f, 90, 100},
        {15, 15, 0.35f, 1.0f, 150, 160},  {20, 20, 0.23f, 0.625f, 60, 70}, {25, 20, 0.2f, 1.0f, 170, 110},
        {25, 20, 0.13f, 0.625f, 100, 70}, {4, 7, 0.5f, 0.625f, 40, 150},
    };
    const GFX::TMyPoint picture(360, 360);
    for (const Case& c : cases) {
        for (const bool gaps : {false, true}) {
            SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " at " +
                         std::to_string(c.screenScale) + (gaps ? " with gaps" : ""));
            // Placed as the game places a board: board and hints together centred in the carved frame.
            const GFX::TMyRect area(int32_t(25 * c.screenScale), int32_t(45 * c.screenScale),
                                    int32_t(660 * c.screenScale), int32_t(595 * c.screenScale));
            const int32_t cell = CellSizeFor(c.boardScale, c.screenScale);
            const int32_t gap = GapWidthFor(std::max(c.columns, c.rows), c.screenScale);
            const GFX::TMyPoint margins = HintMarginsFor(cell, c.widestRowHint, c.tallestColumnHint);
            const GFX::TMyPoint size = BoardSizeFor(c.columns, c.rows, cell, gaps ? gap : 0, margins);
            const TBoardLayout layout(c.columns, c.rows, cell, gap, gaps,
                                      CentredBoardPosition(area, size, margins, cell));

            const GFX::TMyRect first = layout.GetFieldRect(0, 0);
            const GFX::TMyRect last = layout.GetFieldRect(c.columns - 1, c.rows - 1);
            const int32_t fieldsLeft = first.origin.x;
            const int32_t fieldsRight = last.origin.x + last.width;
            const int32_t fieldsTop = first.origin.y;
            const int32_t fieldsBottom = last.origin.y + last.height;

            const GFX::TMyPoint at = CarvingPositionUnder(layout, picture);
            // Left and right of the fields alike (to a pixel of rounding), and above and below.
            EXPECT_LE(std::abs((fieldsLeft - at.x) - (at.x + picture.x - fieldsRight)), 2);
            EXPECT_LE(std::abs((fieldsTop - at.y) - (at.y + picture.y - fieldsBottom)), 2);
        }
    }
}

TEST(CarvingPlacementTest, TheCentreOfTheFieldsCountsTheGapsAfterEveryFifth)
{
    // 10 columns of 20 pixels with a gap of 6 after the fifth: the fields span 206 pixels.
    const TBoardLayout layout(10, 1, 20, 6, true, {110, 50});
    EXPECT_EQ(BoardFieldsCentre(layout), (GFX::TMyPoint{110 + (9 * 20 + 6) / 2, 50}));
    const TBoardLayout one(1, 1, 40, 0, false, {300, 200});
    EXPECT_EQ(CarvingPositionUnder(one, {360, 360}), (GFX::TMyPoint{120, 20}));
}

} // namespace
} // namespace NoNo
