/*
 * Checks where the professor and his speech bubbles go on the level-complete screen so that they
 * do not hide the tally. RoomAt builds the input for one layout: the screen, the boxes to keep
 * clear, the bubbles and the figure. PlaceTallyProfessor answers with shifts, not with final
 * positions, so the tests add each shift with Moved before they measure. The cases are a full
 * tally at two sizes, a tally that nothing covers, and a row too wide to clear.
 */
#include "game/play/professor/TallyProfessorPlace.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/Rect.h"

using namespace NoNo;

namespace {

// The level-complete tally of a perfect level as the game screen draws it at 1024 x 768 and 640 x 480:
// the title, each row's label and counter, the record text, the temple meter and the two buttons.
const std::vector<GFX::TMyRect> kLargeTally = {
    {176, 75, 334, 59},  {223, 172, 218, 41}, {514, 158, 75, 58},  {223, 226, 212, 41}, {518, 214, 71, 56},
    {224, 280, 203, 41}, {543, 266, 46, 58},  {224, 334, 233, 47}, {516, 320, 73, 58},  {224, 400, 202, 41},
    {498, 378, 85, 66},  {177, 447, 340, 29}, {215, 508, 280, 20}, {195, 488, 320, 60}, {512, 466, 64, 80},
    {110, 557, 160, 49}, {432, 557, 168, 49}};
// These are not the large boxes times 0.625: the title would then start at x 110 instead of 111,
// and the first counter at 321 instead of 323. A change of the tally's layout therefore touches
// both tables.
const std::vector<GFX::TMyRect> kSmallTally = {
    {111, 46, 208, 38},  {140, 108, 135, 25}, {323, 99, 46, 36},   {140, 142, 132, 25}, {324, 134, 44, 35},
    {140, 176, 127, 25}, {341, 166, 28, 36},  {140, 209, 145, 29}, {322, 200, 46, 36},  {140, 251, 126, 25},
    {313, 235, 52, 42},  {111, 279, 213, 19}, {134, 318, 175, 12}, {122, 305, 200, 37}, {320, 291, 40, 50},
    {69, 349, 100, 30},  {270, 349, 105, 30}};

GFX::TMyRect Scaled(const GFX::TMyRect& rect, float scale)
{
    // The casts cut the fraction off: a width of 380 at 0.625 is 237.5 and becomes 237.
    return {int32_t(rect.origin.x * scale), int32_t(rect.origin.y * scale), int32_t(rect.width * scale),
            int32_t(rect.height * scale)};
}

// The professor's screen with him at his home point (600, 520) of the 1024 x 768 layout.
TTallyProfessorRoom RoomAt(float scale, const std::vector<GFX::TMyRect>& tally)
{
    TTallyProfessorRoom room;
    room.screen = {0, 0, int32_t(1024 * scale), int32_t(768 * scale)};
    room.keepClear = tally;
    // All three bubbles end at x 606 and y 480 in the large layout (226 + 380, 206 + 400, 186 +
    // 420) and differ only in how far they reach up and left.
    room.bubbles = {Scaled({226, 330, 380, 150}, scale), Scaled({206, 270, 400, 210}, scale),
                    Scaled({186, 210, 420, 270}, scale)};
    room.figure = Scaled({565, 454, 230, 310}, scale);
    room.margin = int32_t(8 * scale);
    return room;
}

GFX::TMyRect Moved(const GFX::TMyRect& rect, const GFX::TMyPoint& by)
{
    return {rect.origin.x + by.x, rect.origin.y + by.y, rect.width, rect.height};
}

bool Inside(const GFX::TMyRect& rect, const GFX::TMyRect& screen)
{
    // A rectangle that touches the screen's edge still counts as inside.
    return rect.origin.x >= screen.origin.x && rect.origin.y >= screen.origin.y &&
           rect.origin.x + rect.width <= screen.origin.x + screen.width &&
           rect.origin.y + rect.height <= screen.origin.y + screen.height;
}

} // namespace

TEST(TallyProfessorPlaceTest, EveryBubbleAndThePictureLeaveTheTallyReadableOnTheScreen)
{
    struct Case
    {
        const char* size;
        float scale;
        const std::vector<GFX::TMyRect>* tally;
    };
    for (const Case& c : {Case{"1024 x 768", 1.0f, &kLargeTally}, Case{"640 x 480", 0.625f, &kSmallTally}}) {
        const TTallyProfessorRoom room = RoomAt(c.scale, *c.tally);
        const TTallyProfessorStand stand = PlaceTallyProfessor(room);
        for (std::size_t i = 0; i < room.bubbles.size(); ++i) {
            // Shifts are matched to bubbles by index, so the stand must hold one for each bubble,
            // in the same order.
            const GFX::TMyRect bubble = Moved(room.bubbles[i], stand.bubbleShift[i]);
            EXPECT_TRUE(Inside(bubble, room.screen)) << c.size << ", bubble " << i;
            for (const GFX::TMyRect& row : room.keepClear)
                EXPECT_FALSE(GFX::RectsOverlap(bubble, row))
                    << c.size << ", bubble " << i << " over the row at " << row.origin.x << "," << row.origin.y;
        }
        // Unmoved, he spans x 565 to 795 in the large layout and reaches into the button that ends
        // at x 600, so he has to step aside as well.
        const GFX::TMyRect figure = Moved(room.figure, stand.professorShift);
        // Only a strip one pixel high is tested, which checks his top, left and right edges but
        // not his feet.
        EXPECT_TRUE(Inside({figure.origin.x, figure.origin.y, figure.width, 1}, room.screen)) << c.size;
        for (const GFX::TMyRect& row : room.keepClear)
            EXPECT_FALSE(GFX::RectsOverlap(figure, row))
                << c.size << ", the professor over " << row.origin.x << "," << row.origin.y;
        // He follows his bubbles to the right, below their tails.
        EXPECT_GT(stand.professorShift.x, 0) << c.size;
        EXPECT_EQ(stand.professorShift.y, 0) << c.size;
    }
}

TEST(TallyProfessorPlaceTest, NothingMovesWhenTheBubblesCoverNothing)
{
    // This row ends at x 180 and y 80, while the bubbles start no further left than 186 and no
    // higher than 210.
    TTallyProfessorRoom room = RoomAt(1.0f, {{100, 40, 80, 40}});
    const TTallyProfessorStand stand = PlaceTallyProfessor(room);
    for (const GFX::TMyPoint& shift : stand.bubbleShift)
        EXPECT_EQ(shift, GFX::TMyPoint{});
    EXPECT_EQ(stand.professorShift, GFX::TMyPoint{});
}

TEST(TallyProfessorPlaceTest, ABubbleNeverLeavesTheScreenEvenWhenItCannotClearTheRows)
{
    // Rows across the whole screen: the bubble goes as far right as the screen lets it, no further.
    TTallyProfessorRoom room = RoomAt(1.0f, {{0, 300, 1000, 100}});
    const TTallyProfessorStand stand = PlaceTallyProfessor(room);
    for (std::size_t i = 0; i < room.bubbles.size(); ++i) {
        const GFX::TMyRect bubble = Moved(room.bubbles[i], stand.bubbleShift[i]);
        // Clearing the row would put the first bubble at x 1000 to 1380. Instead each one stops
        // with its right edge at 1024, a shift of 418 from 606, and no margin is kept there.
        EXPECT_EQ(bubble.origin.x + bubble.width, room.screen.width) << i;
    }
    // His right edge is at 795, so he stops after 229 pixels although his bubbles move 418.
    EXPECT_EQ(room.figure.origin.x + stand.professorShift.x + room.figure.width, room.screen.width);
}
