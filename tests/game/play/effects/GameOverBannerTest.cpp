#include "game/play/effects/GameOverBannerRoom.h"

#include <gtest/gtest.h>

#include "engine/foundation/Rect.h"

using namespace NoNo;

namespace {

// The board areas of the game screen at 1024 × 768 and 640 × 480.
const GFX::TMyRect kLargeArea{25, 45, 685, 640};
const GFX::TMyRect kSmallArea{15, 28, 428, 400};

struct TBoardShape
{
    int32_t left, top, cell, columns, rows;
    int32_t columnHintHeight, rowHintWidth;
};

// A board of the shape: the column hints stand above their columns, the row hints left of their rows,
// both a little away from the fields.
TGameOverBannerRoom RoomOf(const TBoardShape& shape, const GFX::TMyRect& area, float scale)
{
    TGameOverBannerRoom room;
    room.area = area;
    room.cell = shape.cell;
    room.scale = scale;
    room.topMiddleField = {shape.left + (shape.columns / 2) * shape.cell + shape.cell / 2, shape.top + shape.cell / 2};
    const int32_t away = shape.cell * 15 / 100;
    for (int32_t x = 0; x < shape.columns; ++x)
        room.columnHints.push_back({shape.left + x * shape.cell + shape.cell / 5,
                                    shape.top - away - shape.columnHintHeight, shape.cell * 3 / 5,
                                    shape.columnHintHeight});
    for (int32_t y = 0; y < shape.rows; ++y)
        room.rowHints.push_back({shape.left - away - shape.rowHintWidth, shape.top + y * shape.cell + shape.cell / 4,
                                 shape.rowHintWidth, shape.cell / 2});
    return room;
}

} // namespace

TEST(GameOverBannerTest, TheBannerCoversNoHintAndStaysBelowItsLimitWhereItCan)
{
    struct Case
    {
        const char* board;
        float scale;
        GFX::TMyRect area;
        TBoardShape shape;
        GFX::TMyPoint banner;
        GFX::TMyPoint expected;
    };
    const Case cases[] = {
        // A cell above the top field lies among the column hints; above them is room enough.
        {"5 x 5 standing low", 1.0f, kLargeArea, {300, 420, 60, 5, 5, 60, 60}, {300, 50}, {450, 343}},
        // Hints that reach above the limit and rows of hints closer than the banner is tall: below
        // the last row hint.
        {"3 x 3 at 640 x 480", 0.625f, kSmallArea, {190, 203, 60, 3, 3, 90, 60}, {280, 60}, {280, 428}},
        // Two lines of text on that board: no room below the last row hint either; above the column
        // hints, higher than the limit, rather than over hints.
        {"3 x 3 at 640 x 480, two lines", 0.625f, kSmallArea, {190, 203, 60, 3, 3, 90, 60}, {280, 76}, {280, 99}},
        // A board that fills its area: at the limit, over the fields.
        {"25 x 20", 1.0f, kLargeArea, {200, 170, 20, 25, 20, 100, 150}, {400, 60}, {450, 275}},
        // A banner that reaches over the row hints at every row: below them.
        {"25 x 20, wide banner", 1.0f, kLargeArea, {200, 170, 20, 25, 20, 100, 150}, {600, 60}, {410, 625}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        const TGameOverBannerRoom room = RoomOf(c.shape, c.area, c.scale);
        const GFX::TMyRect aroundAnchor{-c.banner.x / 2, -c.banner.y, c.banner.x, c.banner.y};
        const GFX::TMyPoint foot = PlaceGameOverBanner(room, aroundAnchor);
        EXPECT_EQ(foot, c.expected);

        const GFX::TMyRect banner = GFX::OffsetRectByPoint(aroundAnchor, foot);
        for (const auto* hints : {&room.columnHints, &room.rowHints})
            for (const GFX::TMyRect& hint : *hints)
                EXPECT_FALSE(GFX::RectsOverlap(banner, hint)) << hint.origin.x << "," << hint.origin.y;
        if (foot.y >= int32_t(275 * c.scale))
            EXPECT_EQ(GFX::IntersectRects(banner, c.area), banner) << "inside the board's area";
        else
            EXPECT_LT(banner.origin.y + banner.height, c.shape.top - c.shape.columnHintHeight) << "above the hints";
    }
}

TEST(GameOverBannerTest, WithoutRoomAnywhereTheBannerKeepsItsFirstPlace)
{
    TGameOverBannerRoom room;
    room.area = kSmallArea;
    room.scale = 0.625f;
    room.cell = 20;
    room.topMiddleField = {230, 60};
    room.rowHints.push_back(kSmallArea);
    EXPECT_EQ(PlaceGameOverBanner(room, {-100, -40, 200, 40}), (GFX::TMyPoint{230, 171}));
}
