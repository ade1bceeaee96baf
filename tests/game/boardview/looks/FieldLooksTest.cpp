/*
 * Checks which picture, animation and sound names and which effect numbers are chosen, without
 * drawing a board. The field tests change one field step by step and compare the look returned for
 * it, so earlier settings still hold later in the same test. The whoosh test keeps one object
 * across its calls, because the result depends on the times passed before.
 */
#include "game/boardview/FieldLooks.h"

#include <gtest/gtest.h>

#include "game/model/Board.h"

namespace NoNo {
namespace {

// GoogleTest builds a new fixture for each test, so marks, modes and states never leak from one
// test into the next.
class FieldLooks : public ::testing::Test
{
protected:
    FieldLooks()
    {
        board.Resize(1, 1);
        // Must follow Resize, which makes the field. The raw pointer owns nothing: the board keeps
        // the field alive, so resizing it again in a test could leave the pointer dangling.
        field = board.GetField(0, 0).get();
    }
    TBoard board;
    TBoardField* field = nullptr;
};

TEST_F(FieldLooks, TilesAndTutorialRed)
{
    field->SetState(TFieldState::Red);
    EXPECT_EQ(FieldLookFor(*field, true, 1).resource, "platte-red-withdiamond-still.jpg");
    EXPECT_EQ(FieldLookFor(*field, false, 1).resource, "platte-red-still.bmp");
    field->SetDisabled(true);
    EXPECT_EQ(FieldLookFor(*field, true, 1).resource, "platte-red-withdiamond-still-disabled.jpg");
    // A number such as 40 gets the Black tile's name rather than an error.
    EXPECT_EQ(TileStillName(FieldStateFromNumber(40), false, false), TileStillName(TFieldState::Black, false, false));
}

TEST_F(FieldLooks, HoverByTool)
{
    field->SetDisplayMode(kDisplayPlay);
    EXPECT_EQ(FieldLookFor(*field, false, 0), (TFieldLook{"platte-unsolved-still.bmp", false}));
    field->SetHovered(true);
    EXPECT_EQ(FieldLookFor(*field, false, 0), (TFieldLook{"platte-mouseover-anim-hammer", true}));
    EXPECT_EQ(FieldLookFor(*field, false, 2), (TFieldLook{"platte-mouseover-anim-hint", true}));
    EXPECT_EQ(FieldLookFor(*field, false, 1), (TFieldLook{"platte-mouseover-anim", true}));
    field->SetDisabled(true);
    // The field is still hovered here: disabled wins over the hover animation.
    EXPECT_EQ(FieldLookFor(*field, false, 1).resource, "platte-unsolved-still-disabled.bmp");
}

TEST_F(FieldLooks, PlayMarksTrapsAndOtherViews)
{
    field->SetDisplayMode(kDisplayPlay);
    field->SetTrapRevealed(true);
    EXPECT_EQ(FieldLookFor(*field, false, 1).resource, "visibletrap.bmp");
    field->SetTrapRevealed(false);
    field->SetMark(TFieldMark::Warning);
    EXPECT_EQ(FieldLookFor(*field, false, 1), TFieldLook{});
    // The Warning mark stays set from above, but it empties the look only in play mode; here the
    // mode brings its own picture.
    field->SetDisplayMode(kDisplayTrapHint);
    EXPECT_EQ(FieldLookFor(*field, false, 1).resource, "tutorial-trap-hint.bmp");
    field->SetDisplayMode(kDisplaySolver);
    field->SetSolverMarkByte(1, 0);
    field->SetSolverMarkByte(1, 1);
    EXPECT_EQ(FieldLookFor(*field, false, 1).resource, "Kachel-fragezeichen.jpg");
    field->SetSolverMarkByte(0, 0);
    EXPECT_EQ(FieldLookFor(*field, false, 1).resource, "computerassumption01.gif");
}

TEST_F(FieldLooks, TileOutAnimations)
{
    const TTileOutLook third = TileOutLookFor(*field, 3);
    EXPECT_EQ(third.still, "platte-empty-still.bmp");
    EXPECT_EQ(third.animation, "platte-appear3");
    // An uncoloured tile has no vanishing animation of its own: its appearing one is played in
    // reverse.
    EXPECT_TRUE(third.backwards);
    field->SetState(TFieldState::Orange);
    field->SetMark(TFieldMark::Gem);
    EXPECT_EQ(TileOutLookFor(*field, 2).animation,
              "platte-" + TBoardField::GetColourName(TFieldState::Orange) + "-disappear2");
    EXPECT_EQ(TileOutLookFor(*field, 2).easing, 2);
    // Variant 1 carries no digit; higher variants append theirs.
    EXPECT_EQ(TileInName(1), "platte-appear");
    EXPECT_EQ(TileInName(3), "platte-appear3");
}

TEST(WhooshSpeed, RisesForQuickUncoversAndStopsAt200)
{
    TWhooshSpeed whoosh;
    const GFX::TMyTime t0 = GFX::TMyTime::FromMilliseconds(10000);
    EXPECT_EQ(whoosh.Next(t0), 100);
    EXPECT_EQ(whoosh.Next(GFX::TMyTime::PlusMilliseconds(t0, 1000)), 103);
    // The gap counts from the previous call, not the first: 1000 ms raised the speed to 103, while
    // 2000 ms drops it back to 100.
    EXPECT_EQ(whoosh.Next(GFX::TMyTime::PlusMilliseconds(t0, 3000)), 100);
    int32_t speed = 0;
    for (int32_t i = 1; i <= 50; ++i)
        speed = whoosh.Next(GFX::TMyTime::PlusMilliseconds(t0, 3000 + i * 100));
    // At the step of 3 seen above, fifty quick calls would reach 100 + 150 = 250, so this shows
    // the cap.
    EXPECT_EQ(speed, 200);
}

TEST(ShatterSetup, RatesAndDustGrid)
{
    const TShatterSetup s = ShatterSetupFor(40, 1.0f);
    EXPECT_EQ(s.fragmentRate, 16);
    EXPECT_EQ(s.dustRate, 16);
    EXPECT_EQ(s.gridCount, 5);
    EXPECT_EQ(s.gridSpacing, 10);
    // Five points 10 apart span 4 × 10 = 40, the tile's width, so their middle lies at 20.
    EXPECT_EQ(s.gridCentre, 20);
    // A tile narrower than two spacings puts its dust at the centre.
    EXPECT_EQ(ShatterSetupFor(11, 0.625f).gridCentre, 0);
    EXPECT_EQ(ShatterSoundFor(7), "rock2.ogg");
    EXPECT_EQ(ShatterSoundFor(8), "rock1.ogg");
}

} // namespace
} // namespace NoNo
