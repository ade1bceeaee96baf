/*
 * Checks where PlaceProfessor puts the professor and his three speech bubbles for a given room.
 * RoomAt builds a room at one of the screen scales, and each test then sets the board, without
 * which the room is incomplete, and may drop the area to keep clear. The figure and the bubbles
 * are given relative to his stand point, while the result holds screen positions, so the tests
 * shift or rebuild the rectangles before comparing them. Most checks are on relations such as
 * overlap and containment; exact positions are asked for only where nothing is in his way.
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
    // The casts cut towards zero, so sizes shrink and negative offsets move towards the stand
    // point: at 0.625 an x of -35 becomes -21 and a width of 230 becomes 143.
    return {int32_t(float(rect.origin.x) * scale), int32_t(float(rect.origin.y) * scale),
            int32_t(float(rect.width) * scale), int32_t(float(rect.height) * scale)};
}

// The professor's screen as the script lays it out for 1024 x 768: his picture around his stand
// point and the three bubbles above him, their close buttons on their corners, their tails at his hat.
TProfessorRoom RoomAt(float scale)
{
    TProfessorRoom room;
    room.screen = {0, 0, int32_t(1024 * scale), int32_t(768 * scale)};
    room.figure = Scaled({-35, -66, 230, 310}, scale);
    // The bubbles differ in height but share their lower edge: -228 + 186, -290 + 248 and -458 +
    // 416 all give -42, so a taller bubble grows upwards.
    room.bubbles = {Scaled({-35, -228, 318, 186}, scale), Scaled({-35, -290, 318, 248}, scale),
                    Scaled({-35, -458, 318, 416}, scale)};
    room.home = {int32_t(600 * scale), int32_t(520 * scale)};
    // The time display under the board.
    room.keepClear = {Scaled({566, 686, 116, 40}, scale)};
    room.margin = int32_t(8 * scale);
    return room;
}

bool Inside(const GFX::TMyRect& rect, const GFX::TMyRect& screen)
{
    // Edges may touch: a rectangle that ends exactly at the screen's right or lower edge still
    // counts as inside.
    return rect.origin.x >= screen.origin.x && rect.origin.y >= screen.origin.y &&
           rect.origin.x + rect.width <= screen.origin.x + screen.width &&
           rect.origin.y + rect.height <= screen.origin.y + screen.height;
}

struct Case
{
    // Also becomes the test's name suffix, so it must be unique and made of letters and digits.
    const char* name;
    float scale;
    // The board with its hints in the 1024 x 768 layout.
    GFX::TMyRect board;
};

// The three screen sizes, each with a board that fills the court (hints included) and a small one.
const Case cases[] = {
    {"Large640", 0.625f, {25, 45, 660, 595}},   {"Small640", 0.625f, {200, 150, 330, 330}},
    {"Large800", 0.78125f, {25, 45, 660, 595}}, {"Small800", 0.78125f, {200, 150, 330, 330}},
    {"Large1024", 1.0f, {25, 45, 660, 595}},    {"Small1024", 1.0f, {200, 150, 330, 330}},
};

// Names the case in a failure's message instead of its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ProfessorStandTest : public testing::TestWithParam<Case>
{
};

TEST_P(ProfessorStandTest, HeAndHisBubblesStandBesideTheBoardOnTheScreenTheTailsAtHim)
{
    const Case& c = GetParam();
    TProfessorRoom room = RoomAt(c.scale);
    room.board = Scaled(c.board, c.scale);
    const TProfessorStand stand = PlaceProfessor(room);
    const GFX::TMyRect figure = OffsetRectByPoint(room.figure, stand.stand);
    EXPECT_FALSE(GFX::RectsOverlap(figure, room.board)) << "he stands beside the board";
    EXPECT_TRUE(Inside(figure, room.screen)) << figure.origin.x << "," << figure.origin.y;
    EXPECT_EQ(stand.stand.y, room.home.y);
    EXPECT_GE(stand.stand.x, room.home.x) << "no nearer the board than his place";
    EXPECT_FALSE(GFX::RectsOverlap(figure, room.keepClear.front()));
    for (std::size_t i = 0; i < 3; ++i) {
        const GFX::TMyRect bubble{stand.bubbles[i], room.bubbles[i].width, room.bubbles[i].height};
        EXPECT_TRUE(Inside(bubble, room.screen)) << "bubble " << i;
        EXPECT_FALSE(GFX::RectsOverlap(bubble, room.board)) << "bubble " << i;
        // The sideways offset from the stand point must stay as laid out, so he and his bubbles
        // move together. The height is held only by the limits around this check.
        EXPECT_EQ(bubble.origin.x - stand.stand.x, room.bubbles[i].origin.x) << "bubble " << i << " stays above him";
        EXPECT_LE(bubble.origin.y + bubble.height, figure.origin.y + figure.height / 4)
            << "bubble " << i << " ends above his shoulders";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreenSize, ProfessorStandTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ProfessorStandTest, WithRoomBesideTheBoardHeStandsAtHisPlace)
{
    TProfessorRoom room = RoomAt(1.0f);
    // At his place the figure covers 565 to 795 across and 454 to 764 down, which would overlap
    // the time display at 566, 686. With that area kept he could not stand exactly at home.
    room.keepClear.clear();
    room.board = {200, 150, 330, 330};
    const TProfessorStand stand = PlaceProfessor(room);
    EXPECT_EQ(stand.stand, room.home);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(stand.bubbles[i], OffsetRectByPoint(room.bubbles[i], room.home).origin) << i;
}

TEST(ProfessorStandTest, WhereTheScreenEndsRightOfTheBoardHeStandsLeftOfIt)
{
    TProfessorRoom room = RoomAt(1.0f);
    room.keepClear.clear();
    // The board ends at 1000 on a screen 1024 wide, which leaves 24 pixels for a figure of 230,
    // while 600 are free on the left. His place at 700 lies within the board's width, so he has to
    // leave it.
    room.board = {600, 150, 400, 400};
    room.home = {700, 520};
    const TProfessorStand stand = PlaceProfessor(room);
    const GFX::TMyRect figure = OffsetRectByPoint(room.figure, stand.stand);
    EXPECT_FALSE(GFX::RectsOverlap(figure, room.board));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(GFX::RectsOverlap({stand.bubbles[i], room.bubbles[i].width, room.bubbles[i].height}, room.board))
            << i;
}

} // namespace
