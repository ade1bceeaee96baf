// The way a number of points rises from a field: above it as before in the middle of the board, kept
// below the column hints over the top row and right of the row hints beside the first column.
#include <gtest/gtest.h>

#include "game/play/effects/RisingAmountPath.h"

namespace NoNo {
namespace {

TEST(RisingAmountPathTest, TheNumberRisesOneHeightAndStaysOffTheHints)
{
    struct Case
    {
        const char* where;
        GFX::TMyPoint fieldCentre;
        TRisingPath expected;
    };
    // A number 30 wide and 20 high, 4 pixels right of the field; the hints end at x 100 and y 100.
    const Case cases[] = {
        {"mid-board", {300, 300}, {{304, 272}, {304, 252}}},
        {"top row", {300, 112}, {{304, 130}, {304, 110}}},
        {"first column", {105, 300}, {{115, 272}, {115, 252}}},
        {"top-left corner", {105, 112}, {{115, 130}, {115, 110}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const TRisingPath path = RisingAmountPath(c.fieldCentre, 4, {30, 20}, {100, 100});
        EXPECT_EQ(path, c.expected);
        const GFX::TMyRect area = RisingPathArea(path, {30, 20});
        EXPECT_GE(area.origin.x, 100);
        EXPECT_GE(area.origin.y, 100);
        EXPECT_EQ(area.height, 40);
        EXPECT_EQ(area.width, 30);
    }
}

} // namespace
} // namespace NoNo
