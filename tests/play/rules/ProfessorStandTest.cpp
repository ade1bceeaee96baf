/*
 * Checks where PlaceProfessor puts the figure and its three bubbles, with two board layouts at
 * three screen scales. A test builds a room in 1024 x 768 layout numbers through RoomAt, adds what
 * must stay uncovered (a field, a line or the time display) and examines the returned points. The
 * figure and bubble rectangles in the room are offsets from the stand point, while the returned
 * points are screen positions, so the tests rebuild full rectangles before testing overlap and
 * bounds.
 */
#include "game/play/professor/ProfessorStand.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/foundation/Rect.h"

using namespace NoNo;

namespace {

GFX::TMyRect Scaled(const GFX::TMyRect& rect, float scale)
{
    // The casts cut towards zero, so negative offsets shrink too: at 0.625 an x of -35 becomes -21
    // and a width of 230 becomes 143.
    return {int32_t(float(rect.origin.x) * scale), int32_t(float(rect.origin.y) * scale),
            int32_t(float(rect.width) * scale), int32_t(float(rect.height) * scale)};
}

// The professor's screen as the script lays it out for 1024 x 768: his picture around his stand
// point and the three bubbles above and left of him, their tails at his shoulder.
TProfessorRoom RoomAt(float scale)
{
    TProfessorRoom room;
    // Gives 640 x 480, 800 x 600 and 1024 x 768 for the three scales. The origin stays at 0,0,
    // which lets the tests compare the figure's edges with plain 0 and the width.
    room.screen = {0, 0, int32_t(1024 * scale), int32_t(768 * scale)};
    room.figure = Scaled({-35, -66, 230, 310}, scale);
    // All three share a right edge 34 left of the stand point and a bottom edge 40 above it (-414
    // + 380 and -190 + 150), so a larger bubble grows only up and to the left.
    room.bubbles = {Scaled({-414, -190, 380, 150}, scale), Scaled({-434, -250, 400, 210}, scale),
                    Scaled({-454, -310, 420, 270}, scale)};
    room.home = {int32_t(640 * scale), int32_t(520 * scale)};
    // The time display under the board.
    room.keepClear = {Scaled({566, 686, 116, 40}, scale)};
    room.aboveField = int32_t(15 * scale);
    room.margin = int32_t(8 * scale);
    return room;
}

bool Inside(const GFX::TMyRect& rect, const GFX::TMyRect& screen)
{
    // Edges may touch: a rectangle ending exactly at the screen's width or height still counts as
    // inside.
    return rect.origin.x >= screen.origin.x && rect.origin.y >= screen.origin.y &&
           rect.origin.x + rect.width <= screen.origin.x + screen.width &&
           rect.origin.y + rect.height <= screen.origin.y + screen.height;
}

enum class TCorner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

struct Case
{
    const char* name;
    float scale;
    // The board in the 1024 x 768 layout: its top-left corner, its cell size and its cells per line.
    GFX::TMyPoint board;
    // Both are unscaled; FieldAt applies the scale after it has found the cell.
    int32_t cell;
    int32_t cells;
};

// The three screen sizes, each with the largest board the court holds and a small one of big cells.
const Case cases[] = {
    {"Large640", 0.625f, {60, 45}, 38, 15},   {"Small640", 0.625f, {135, 95}, 90, 5},
    {"Large800", 0.78125f, {60, 45}, 38, 15}, {"Small800", 0.78125f, {135, 95}, 90, 5},
    {"Large1024", 1.0f, {60, 45}, 38, 15},    {"Small1024", 1.0f, {135, 95}, 90, 5},
};

// Names the case in a failure's message instead of its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The corner cell in screen pixels. Large640 at BottomRight takes column and row 14, so 60 + 14 *
// 38 = 592 and 45 + 14 * 38 = 577, which scale to 370,360 with a side of 23.
GFX::TMyRect FieldAt(const Case& c, TCorner corner)
{
    const bool right = corner == TCorner::TopRight || corner == TCorner::BottomRight;
    const bool bottom = corner == TCorner::BottomLeft || corner == TCorner::BottomRight;
    const int32_t column = right ? c.cells - 1 : 0;
    const int32_t row = bottom ? c.cells - 1 : 0;
    return Scaled({c.board.x + column * c.cell, c.board.y + row * c.cell, c.cell, c.cell}, c.scale);
}

class ProfessorStandTest : public testing::TestWithParam<Case>
{
};

TEST_P(ProfessorStandTest, AtEveryCornerFieldTheBubblesLieOnTheScreenAndNothingCoversTheField)
{
    const Case& c = GetParam();
    for (const TCorner corner : {TCorner::TopLeft, TCorner::TopRight, TCorner::BottomLeft, TCorner::BottomRight}) {
        // Built afresh for each corner, so that nothing set for one corner reaches the next.
        TProfessorRoom room = RoomAt(c.scale);
        const GFX::TMyRect field = FieldAt(c, corner);
        room.field = field;
        const TProfessorStand stand = PlaceProfessor(room);
        const GFX::TMyRect figure = OffsetRectByPoint(room.figure, stand.stand);
        SCOPED_TRACE("corner " + std::to_string(int(corner)));
        EXPECT_FALSE(GFX::RectsOverlap(figure, field));
        EXPECT_GE(figure.origin.y, 0) << "his head stays on the screen";
        EXPECT_GE(figure.origin.x, 0);
        EXPECT_LE(figure.origin.x + figure.width, room.screen.width);
        for (std::size_t i = 0; i < 3; ++i) {
            // Only the top-left point comes back from the placement; the size is the one the room
            // asked for.
            const GFX::TMyRect bubble{stand.bubbles[i], room.bubbles[i].width, room.bubbles[i].height};
            EXPECT_TRUE(Inside(bubble, room.screen)) << "bubble " << i;
            EXPECT_FALSE(GFX::RectsOverlap(bubble, field)) << "bubble " << i;
        }
    }
}

// At full scale the figure at home spans 605 to 835 across and 454 to 764 down, over the time
// display at 566 to 682 and 686 to 726. As his height must stay that of home, only a step sideways
// can free the display.
TEST_P(ProfessorStandTest, WithoutAFieldHeLeavesTheTimeDisplayFreeAndHisBubblesOnTheScreen)
{
    const Case& c = GetParam();
    TProfessorRoom room = RoomAt(c.scale);
    // Spoken beside the board: his home point lies right of its last column.
    room.home.x =
        std::max(room.home.x, FieldAt(c, TCorner::BottomRight).origin.x + FieldAt(c, TCorner::BottomRight).width);
    const TProfessorStand stand = PlaceProfessor(room);
    const GFX::TMyRect figure = OffsetRectByPoint(room.figure, stand.stand);
    EXPECT_FALSE(GFX::RectsOverlap(figure, room.keepClear.front()));
    EXPECT_LE(figure.origin.x + figure.width, room.screen.width);
    EXPECT_EQ(stand.stand.y, room.home.y);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Inside({stand.bubbles[i], room.bubbles[i].width, room.bubbles[i].height}, room.screen)) << i;
}

TEST_P(ProfessorStandTest, NoBubbleCoversTheLineHeLeadsThePlayerAlong)
{
    const Case& c = GetParam();
    const GFX::TMyRect first = FieldAt(c, TCorner::TopLeft);
    const GFX::TMyRect last = FieldAt(c, TCorner::BottomRight);
    // Measured between the scaled corner cells, so it carries their rounding; the board is square,
    // and the same length serves for rows and columns.
    const int32_t side = last.origin.x + last.width - first.origin.x;
    const int32_t cell = first.width;
    for (const int32_t at : {0, c.cells / 2, c.cells - 1}) {
        const int32_t offset = at * (side / c.cells);
        // First the full row at this offset, then the full column.
        for (const GFX::TMyRect line : {GFX::TMyRect{first.origin.x, first.origin.y + offset, side, cell},
                                        GFX::TMyRect{first.origin.x + offset, first.origin.y, cell, side}}) {
            SCOPED_TRACE("line at " + std::to_string(line.origin.x) + "," + std::to_string(line.origin.y));
            TProfessorRoom room = RoomAt(c.scale);
            room.home.x = std::max(room.home.x, last.origin.x + last.width);
            room.line = line;
            const TProfessorStand stand = PlaceProfessor(room);
            for (std::size_t i = 0; i < 3; ++i) {
                const GFX::TMyRect bubble{stand.bubbles[i], room.bubbles[i].width, room.bubbles[i].height};
                EXPECT_TRUE(Inside(bubble, room.screen)) << "bubble " << i;
                EXPECT_FALSE(GFX::RectsOverlap(bubble, line)) << "bubble " << i;
            }
        }
    }
}

// Runs each TEST_P once per case; the case's name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryScreenSize, ProfessorStandTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ProfessorStandTest, ABubbleThatFitsBesideHimKeepsItsPlaceThere)
{
    TProfessorRoom room = RoomAt(1.0f);
    // At home the figure would stand over the time display and have to move, so the display is
    // taken out to leave home free.
    room.keepClear.clear();
    const TProfessorStand stand = PlaceProfessor(room);
    EXPECT_EQ(stand.stand, room.home);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(stand.bubbles[i], OffsetRectByPoint(room.bubbles[i], room.home).origin) << i;
}

} // namespace
