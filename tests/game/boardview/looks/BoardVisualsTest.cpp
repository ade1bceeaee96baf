/*
 * Drives the looks of a 3 by 3 board on a fake frame clock and checks what they queue, sound and
 * move. The fixture gives the board looks whose tile blitters write their queued pictures into one
 * list of strings, while the sound callback fills a second list. A test usually sets up a field,
 * clears the lists, starts an animation through the looks, the view or the model, and compares the
 * text. Where movement or timing matters it sets the clock and then advances the root blitter, in
 * that order, since a frame is worked out for the clock's present time. The fixture takes all
 * visuals down again before its members die.
 */
#include "game/boardview/BoardVisuals.h"
#include "game/boardview/BoardGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/VisResource.h"
#include "engine/widgets/LineBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/LineHighlight.h"
#include "game/model/Board.h"
#include "game/model/BoardRow.h"
#include "game/model/GameRun.h"
#include "game/model/RowHint.h"
#include "game/particles/BreakingTile.h"

namespace NoNo {
namespace {

// Times in the tests are offsets from this tick: the recorder subtracts it, and whatever sets the
// clock adds it.
constexpr uint32_t kStartTicks = 50000;

// Stands in for an animation resource of two frames. It holds no pictures itself but names them
// after itself, "platte-appear#0" and "platte-appear#1", so an image under each of those names has
// to be put in the manager beside it.
class TTwoFrames : public GFX::TVisResource
{
public:
    uint32_t MemorySize() const override { return 0; }
    int32_t GetFrameCount() const override { return 2; }
    std::string GetFrameName(int32_t index) const override { return GetName() + "#" + std::to_string(index); }
};

// Records every look queued on it: "name" for a still, "name a..b" for an animation running from
// a to b ms after the test's start, "name a..b ^e" for one whose easing is squeezed by the exponent e.
class TRecordingBlitter : public GFX::TDIBBlitter
{
public:
    // The look given here goes straight to the base class and is not recorded; the log starts with
    // the first look queued afterwards. The log is held by reference, so the list must outlive the
    // blitter.
    TRecordingBlitter(GFX::TCompositeBlitter* parent, int32_t depth, const GFX::TMyPoint& position,
                      std::unique_ptr<GFX::TBlitAnimator> look, std::vector<std::string>& log)
        : TDIBBlitter(parent, depth, std::make_unique<GFX::TStandingMotor>(position), std::move(look),
                      GFX::THotspot::Centre),
          m_log(log)
    {
    }
    void QueueAnimator(std::unique_ptr<GFX::TTIFUser> animator) override
    {
        // Recorded before the move, which leaves the pointer empty.
        Record(*animator);
        TDIBBlitter::QueueAnimator(std::move(animator));
    }
    // The other way by which a look can reach the blitter, logged in the same form so that a test
    // need not know which one was taken.
    void AddTIFUser(std::unique_ptr<GFX::TTIFUser> user) override
    {
        Record(*user);
        TDIBBlitter::AddTIFUser(std::move(user));
    }

private:
    void Record(const GFX::TTIFUser& user)
    {
        // Users that are not pictures, such as motors, are passed over, so a slide or a fall
        // leaves no entry in the log.
        const auto* image = dynamic_cast<const GFX::TBlitAnimator*>(&user);
        if (image == nullptr)
            return;
        std::string entry = image->GetName();
        // A still keeps its bare name; an animation gets the start and end of its time function,
        // as in "platte-appear2 0..350".
        if (const auto* animation = dynamic_cast<const GFX::TDynamicBlitAnimator*>(image)) {
            entry += " " + std::to_string(Ms(animation->GetFunction().GetStart())) + ".." +
                     std::to_string(Ms(animation->GetFunction().GetEnd()));
            const auto* eased = dynamic_cast<const GFX::TEaseInOutTIF*>(&animation->GetFunction());
            // An ease with exponent 1 is the plain curve and gets no suffix, and neither does a
            // time function of another type, for which the cast gives null. An exponent of 0.95 is
            // written as " ^0.95".
            if (eased != nullptr && eased->GetExponent() != 1.0f) {
                char exponent[16];
                std::snprintf(exponent, sizeof exponent, " ^%.2f", double(eased->GetExponent()));
                entry += exponent;
            }
        }
        m_log.push_back(entry);
    }
    // Turns a time into whole milliseconds since the test's start. Adding 0.5 before the cast
    // rounds to the nearest one, so a ratio of 50349.9999 gives 350 and not 349. The subtraction
    // is done in 64 bits, so a time before the start comes out negative instead of wrapping.
    static int64_t Ms(const GFX::TMyTime& time)
    {
        const GFX::TMyTime oneMs = GFX::TMyTime::FromMilliseconds(1);
        return static_cast<int64_t>(GFX::TMyTime::Ratio(time, oneMs) + 0.5) - kStartTicks;
    }
    std::vector<std::string>& m_log;
};

// Looks that behave as the real ones but make recording blitters and write each sound down as name
// and speed, for instance "windclick.ogg@100".
class TRecordingVisuals : public TBoardVisuals
{
public:
    // The callback keeps a reference to the caller's list, which must live as long as these looks.
    explicit TRecordingVisuals(std::vector<std::string>& sounds)
        : TBoardVisuals([&sounds](const std::string& name, int32_t speed) {
              sounds.push_back(name + "@" + std::to_string(speed));
          })
    {
    }
    // Shared by all blitters these looks make, so the entries of different tiles stand in the
    // order they were queued, not grouped by tile.
    std::vector<std::string> queued;
    // The blitter made last: a field's, or an overlay over one.
    GFX::TDIBBlitter* lastMade = nullptr;

protected:
    GFX::TDIBBlitter* MakeFieldBlitter(GFX::TCompositeBlitter* parent, int32_t depth, const GFX::TMyPoint& position,
                                       std::unique_ptr<GFX::TBlitAnimator> look) override
    {
        // The blitter is handed the address of this object's own list, so the looks must not die
        // before the blitters they made.
        lastMade = new TRecordingBlitter(parent, depth, position, std::move(look), queued);
        return lastMade;
    }
};

class BoardVisuals : public ::testing::Test
{
protected:
    // Builds a shown board from the bottom up: pictures, clock, parent blitter, then looks, cell
    // size and origin, and the tiles last, because making them draws on all of these. Anything a
    // test adds to the manager later is there only for looks queued after that.
    BoardVisuals()
    {
        for (const char* still : {"platte-unsolved-still.bmp", "platte-empty-still.bmp", "platte-red-still.bmp",
                                  "platte-empty-still-disabled.bmp", "dummy.bmp", "platte-red-withdiamond-still.jpg"})
            AddImage(still);
        for (const char* animation :
             {"platte-appear", "platte-appear2", "platte-appear3", "platte-empty-disappear", "platte-red-rotate180",
              "platte-red-rotate360-h", "platte-red-rotate360-v", "trap-glow-anim", "platte-glitter",
              "zerspringendeplatte01", "zerspringendeplatte02", "zerspringendeplatte03", "zerspringendeplatte04",
              "zerspringendeplatte05", "heavy-smoke1", "heavy-smoke2", "heavy-smoke3"}) {
            // The animation goes in under its plain name and its two frames under the names
            // TTwoFrames hands out.
            manager.InsertResource(animation, std::make_unique<TTwoFrames>(), false);
            AddImage(std::string(animation) + "#0");
            AddImage(std::string(animation) + "#1");
        }
        // The clock is shared by the whole program, so it is put back here; otherwise a test would
        // begin at the time the previous one ran to.
        GFX::SetFrameClockFromTicks(kStartTicks);
        // Every test starts as the program does: no gem uncovered yet.
        StartNewGameRun();
        parent = new GFX::TCompositeBlitter(&root, 10, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
        board.Resize(3, 3);
        board.SetLooks(visuals);
        GeometryOf(board).cell = 20;
        // This is the centre of field (0, 0), not the board's corner; the centres of the other
        // fields follow at steps of one cell.
        GeometryOf(board).position = {50, 50};
        TBoardView(board).SetParentBlitter(parent);
        PlaceFields(board);
        TBoardView(board).CreateFieldBlitters();
    }
    // Takes the tiles off the board and then deletes the blitters this made obsolete. Both happen
    // in the destructor's body, while the board, the looks with their list, and the root are still
    // alive.
    ~BoardVisuals() override
    {
        TBoardView(board).RemoveAllVisuals();
        GFX::TBlitter::DeleteObsoleteBlitters();
    }

    // Puts a picture of 18 by 18 pixels at 32 bits in the manager. Stills and animation frames all
    // get this size, which is a little less than the 20-pixel cell.
    void AddImage(const std::string& name)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(18, 18, 32);
        manager.InsertResource(name, std::move(image), true);
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse: the root draws on the surface and so comes after it, the looks take a reference to
    // the sound list and so come after that, and the board goes first at the end.
    GFX::TResManager manager{uint64_t(1) << 26, uint64_t(1) << 25};
    GFX::TMemoryBlitSurface surface{200, 200};
    GFX::TBlitManager root{&surface};
    GFX::TCompositeBlitter* parent = nullptr;
    std::vector<std::string> sounds;
    std::shared_ptr<TRecordingVisuals> visuals = std::make_shared<TRecordingVisuals>(sounds);
    TBoard board;
};

TEST_F(BoardVisuals, FieldsShowTheirLookTaggedAtTheirCentre)
{
    GFX::TBlitter* blitter = Sprite(*board.GetField(2, 1)).GetBlitter();
    ASSERT_NE(blitter, nullptr);
    EXPECT_EQ(blitter->GetTag(), "bf");
    // The frame is run before the sprite is asked for its position.
    root.AdvanceTo(GFX::TMyTime::Now(), false);
    // From the origin (50, 50) with cells of 20 pixels: 50 + 2 × 20 = 90 across and 50 + 1 × 20 =
    // 70 down.
    EXPECT_EQ(Sprite(*board.GetField(2, 1)).GetPosition(GFX::THotspot::Centre), (GFX::TMyPoint{90, 70}));
}

TEST_F(BoardVisuals, SweepQueuesAppearAnimationsDiagonalByDiagonalWithItsWind)
{
    // The -1 leaves the time per diagonal to the view; other tests pass 100 ms themselves.
    TBoardView(board).ChangeFieldStatesAnimated(1, GFX::TMyTime::Now(), -1, *visuals);
    EXPECT_EQ(sounds, (std::vector<std::string>{"windclick.ogg@100"}));
    // 1200 / 6 = 200 ms a diagonal; each tile appears over 350 ms, then holds the empty tile.
    ASSERT_EQ(visuals->queued.size(), 18u);
    EXPECT_EQ(visuals->queued[0], "platte-appear2 0..350");
    EXPECT_EQ(visuals->queued[1], "platte-empty-still.bmp");
    EXPECT_EQ(visuals->queued.back(), "platte-empty-still.bmp");
    // Nine tiles queue two entries each, so entry 16 is the animation of the ninth tile. It lies
    // on diagonal 4 and starts at 4 × 200 = 800 ms, ending 350 ms later.
    EXPECT_EQ(visuals->queued[16], "platte-appear2 800..1150");
}

// A board that sweeps in (a level's start, a collapse stage, the return from the game menu) must
// leave each tile showing what it is: a covered tile of any colour stays covered, never an empty cell.
TEST_F(BoardVisuals, TilesThatSweepInShowTheirOwnLookAfterwards)
{
    struct TCase
    {
        TFieldState state;
        TFieldMark mark;
        int32_t mode;
        bool hovered;
        const char* expected;
    };
    // The hovered case may call for this animation, which the fixture does not provide.
    manager.InsertResource("platte-mouseover-anim", std::make_unique<TTwoFrames>(), false);
    AddImage("platte-mouseover-anim#0");
    AddImage("platte-mouseover-anim#1");
    std::vector<TCase> cases;
    // Runs through every field state, since a covered tile must look the same in play whatever
    // colour lies under it.
    for (int32_t state = 0; state < kFieldStateCount; ++state)
        cases.push_back(
            {FieldStateFromNumber(state), TFieldMark::Covered, kDisplayPlay, false, "platte-unsolved-still.bmp"});
    // Hovering may change the tile for a while, but what it holds after the sweep is still the
    // covered look.
    cases.push_back({TFieldState::Red, TFieldMark::Covered, kDisplayPlay, true, "platte-unsolved-still.bmp"});
    cases.push_back({TFieldState::Red, TFieldMark::Gem, kDisplayPlay, false, "platte-red-still.bmp"});
    // In the solution display the state shows through the covered mark: red as the red tile, blank
    // as the empty one.
    cases.push_back({TFieldState::Red, TFieldMark::Covered, kDisplaySolution, false, "platte-red-still.bmp"});
    cases.push_back({TFieldState::Blank, TFieldMark::Covered, kDisplaySolution, false, "platte-empty-still.bmp"});
    TBoardField& field = *board.GetField(1, 1);
    for (const TCase& c : cases) {
        SCOPED_TRACE("state " + std::to_string(FieldStateNumber(c.state)) + " mark " +
                     std::to_string(FieldMarkNumber(c.mark)));
        // Mode, state, mark and hover are all set before the list is cleared below, because such
        // changes can queue looks of their own.
        field.SetDisplayMode(c.mode);
        field.SetState(c.state);
        field.SetMark(c.mark);
        board.SetHoveredField(c.hovered ? board.GetField(1, 1) : nullptr, true);
        for (int32_t variant = 1; variant <= 3; ++variant) {
            visuals->queued.clear();
            visuals->TileIn(field, variant, GFX::TMyTime::Now(), false, 0);
            ASSERT_FALSE(visuals->queued.empty());
            // The last entry is what the tile keeps showing once the sweep is over, whatever
            // appear animation came before it.
            EXPECT_EQ(visuals->queued.back(), c.expected);
        }
        if (c.mark == TFieldMark::Covered) {
            visuals->queued.clear();
            visuals->TileOut(field, 1, GFX::TMyTime::Now(), 0);
            ASSERT_FALSE(visuals->queued.empty());
            // On the way out the order is the other way round: the still comes first and the
            // vanishing after it.
            EXPECT_EQ(visuals->queued.front(), c.expected) << "a covered tile holds its look until it goes";
        }
        // Hover and mark are undone so that the next case starts from a covered tile nobody points
        // at.
        board.SetHoveredField(nullptr, true);
        field.SetMark(TFieldMark::Covered);
    }
}

TEST_F(BoardVisuals, TilesVanishAfterHoldingTheirStill)
{
    TBoardView(board).ChangeFieldStatesAnimated(10, GFX::TMyTime::Now(), 100, *visuals);
    EXPECT_EQ(sounds, (std::vector<std::string>{"wind2.ogg@100"}));
    ASSERT_EQ(visuals->queued.size(), 18u);
    // Entries 2 and 3 belong to the second tile, on diagonal 1. It holds its still for 1 × 100 ms
    // and then vanishes over 350 ms, from 100 to 450.
    EXPECT_EQ(visuals->queued[2], "platte-empty-still.bmp");
    EXPECT_EQ(visuals->queued[3], "platte-empty-disappear 100..450");
}

TEST_F(BoardVisuals, GemsWhooshFasterWhenUncoveredQuickly)
{
    TBoardField& field = *board.GetField(0, 0);
    field.SetState(TFieldState::Red);
    visuals->queued.clear();
    visuals->AnimateUncoverGem(field, GFX::TMyTime::Now(), nullptr, 0);
    GFX::SetFrameClockFromTicks(kStartTicks + 1000);
    visuals->AnimateUncoverGem(field, GFX::TMyTime::Now(), nullptr, 0);
    GFX::SetFrameClockFromTicks(kStartTicks + 3000);
    visuals->AnimateUncoverGem(field, GFX::TMyTime::Now(), nullptr, 0);
    // The second gem comes 1000 ms after the first and raises the speed from 100 to 103. The third
    // comes 2000 ms after the second, which is too late to carry on, and the speed falls back to
    // 100.
    EXPECT_EQ(sounds, (std::vector<std::string>{"whoosh2.ogg@100", "whoosh2.ogg@103", "whoosh2.ogg@100"}));
    // The field was only given a colour and no gem mark, yet the direct call turns it over 600 ms
    // and leaves it on its red still.
    EXPECT_EQ(visuals->queued[0], "platte-red-rotate180 0..600 ^0.95");
    EXPECT_EQ(visuals->queued[1], "platte-red-still.bmp");
}

TEST_F(BoardVisuals, UncoveredGemGlittersExceptOnSlowMachinesAndInTutorials)
{
    TBoardField& field = *board.GetField(1, 0);
    field.SetState(TFieldState::Red);
    field.SetDisplayMode(kDisplayPlay);
    struct TCase
    {
        bool slow;
        bool tutorial;
        bool glitter;
    };
    for (const TCase c : {TCase{false, false, true}, TCase{true, false, false}, TCase{false, true, false}}) {
        visuals->SetSlowMachine(c.slow);
        visuals->SetTutorialRunning(c.tutorial);
        // Covering the field again makes the gem mark below a real change in each case. The list
        // is cleared after this, so that only the uncovering is recorded.
        field.SetMark(TFieldMark::Covered);
        visuals->queued.clear();
        // The animation is not called directly here: the model's change of mark makes the looks
        // turn the tile.
        field.SetMark(TFieldMark::Gem);
        // The glitter starts when the 600 ms turn ends and lasts 180 ms. Its entry is searched for
        // in the whole list, as its place there does not matter.
        const bool glittered = std::find(visuals->queued.begin(), visuals->queued.end(), "platte-glitter 600..780") !=
                               visuals->queued.end();
        EXPECT_EQ(glittered, c.glitter) << c.slow << c.tutorial;
        // A slow machine or a running tutorial drops the glitter only; the turn stays the same.
        EXPECT_EQ(visuals->queued[0], "platte-red-rotate180 0..600 ^0.95");
    }
}

TEST_F(BoardVisuals, TrapsGlowOnlyWhenUncoveredInPlay)
{
    TBoardField& field = *board.GetField(1, 1);
    // The field is neither in play nor uncovered yet, so the looks refuse and report it by
    // returning false.
    EXPECT_FALSE(visuals->AnimateTrapGlow(field));
    field.SetDisplayMode(kDisplayPlay);
    field.SetMark(TFieldMark::Empty);
    visuals->queued.clear();
    EXPECT_TRUE(visuals->AnimateTrapGlow(field));
    // Two stretches of the same animation follow each other without a gap: 300 ms first, then 1800
    // ms from 300 to 2100.
    EXPECT_EQ(visuals->queued, (std::vector<std::string>{"trap-glow-anim 0..300", "trap-glow-anim 300..2100"}));
}

TEST_F(BoardVisuals, GlitterOverlayOnlyOverUncoveredGemsInPlay)
{
    TBoardField& field = *board.GetField(0, 2);
    field.SetState(TFieldState::Red);
    const std::size_t before = parent->GetChildCount();
    visuals->Glitter(field, GFX::TMyTime::Now(), 130, 1.0f);
    // A refused glitter adds no overlay to the parent.
    EXPECT_EQ(parent->GetChildCount(), before);
    field.SetDisplayMode(kDisplayPlay);
    field.SetMark(TFieldMark::Gem);
    // Counted afresh, because uncovering the gem may already have added children of its own; only
    // the one from the explicit call below is to be measured.
    const std::size_t uncovered = parent->GetChildCount();
    visuals->queued.clear();
    visuals->Glitter(field, GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), 600), 180, 0.6f);
    ASSERT_EQ(parent->GetChildCount(), uncovered + 1);
    // The start lies 600 ms ahead and the length is 180 ms, which gives 600 to 780.
    EXPECT_EQ(visuals->queued, (std::vector<std::string>{"platte-glitter 600..780"}));
}

TEST_F(BoardVisuals, ShatteredTileBurstsIntoFragmentsAndDust)
{
    // The cell is made larger after the tiles were placed; the emission rate expected below is the
    // one for this size.
    GeometryOf(board).cell = 40;
    TBoardField& field = *board.GetField(1, 1);
    visuals->queued.clear();
    visuals->BreakTile(field);
    ASSERT_EQ(sounds.size(), 1u);
    // Either of two rock sounds may be picked, so both are accepted, but only one may play.
    EXPECT_TRUE(sounds[0] == "rock1.ogg@100" || sounds[0] == "rock2.ogg@100") << sounds[0];
    EXPECT_TRUE(field.IsTrapRevealed());
    EXPECT_EQ(visuals->queued, (std::vector<std::string>{"trap-glow-anim 0..2200"}));
    std::vector<int32_t> depths;
    std::vector<float> rates;
    // The bursts are found by type among the parent's children, because tiles and other overlays
    // hang there as well.
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
        if (auto* particles = dynamic_cast<GFX::TParticleBlitter*>(parent->GetChild(i))) {
            depths.push_back(particles->GetDepth());
            // The blitter's own factor is zero; the rate that counts sits in its layer, which is
            // either tile fragments or dust.
            EXPECT_FLOAT_EQ(particles->GetEmissionRateFactor(), 0.0f);
            for (const auto& layer : particles->GetLayers()) {
                if (auto* fragments = dynamic_cast<const BreakingTile::TileFragmentsLayer*>(layer.get()))
                    rates.push_back(fragments->GetKindEmissionRate());
                if (auto* dust = dynamic_cast<const BreakingTile::DustLayer*>(layer.get()))
                    rates.push_back(dust->GetKindEmissionRate());
            }
        }
    // Each burst's layer carries the rate for the tile's size.
    EXPECT_EQ(rates, (std::vector<float>{16.0f, 16.0f}));
    // Sorted because the order of the children is not part of what is tested, only that the bursts
    // lie on depths 15 and 16.
    std::sort(depths.begin(), depths.end());
    EXPECT_EQ(depths, (std::vector<int32_t>{15, 16}));
}

// Frame ticks on the fake clock, from where it stands to the time after the test's start.
void RunTo(GFX::TBlitManager& root, int32_t milliseconds)
{
    const GFX::TMyTime oneMs = GFX::TMyTime::FromMilliseconds(1);
    // Reads the present offset back from the clock, rounded to the nearest millisecond as the
    // recorder does, so that calls can follow one another: a run to 250 and then one to 520 goes
    // on at 260.
    const auto now = static_cast<int32_t>(GFX::TMyTime::Ratio(GFX::TMyTime::Now(), oneMs) + 0.5) - int32_t(kStartTicks);
    // The clock moves in steps of 10 ms and never past the target, so a target between two steps
    // is not reached exactly. A target at or before the present time runs no frame at all.
    for (int32_t at = now + 10; at <= milliseconds; at += 10) {
        GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(at));
        root.AdvanceTo(GFX::TMyTime::Now(), false);
    }
}

TEST_F(BoardVisuals, SpinTurnsTwiceAndRests)
{
    // The fixture lacks this still; it is added before the spin is started.
    AddImage("platte-unsolved-still-disabled.bmp");
    TBoardField& field = *board.GetField(1, 1);
    field.SetState(TFieldState::Red);
    visuals->queued.clear();
    const GFX::TMyTime end = visuals->AnimateRotate360(field, GFX::TMyTime::Now(), false, 2, 600);
    // The 600 ms are the time for both turns together, not for each one.
    EXPECT_EQ(end, GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), 600));
    ASSERT_FALSE(visuals->queued.empty());
    EXPECT_EQ(visuals->queued.front(), "platte-red-rotate360-v 0..600");
    RunTo(root, 300);
    EXPECT_TRUE(Sprite(*board.GetField(1, 1)).IsAnimating());
    // The check is made well past the end, so frames after 600 ms have had a chance to finish the
    // animation.
    RunTo(root, 700);
    EXPECT_FALSE(Sprite(*board.GetField(1, 1)).IsAnimating());
}

TEST_F(BoardVisuals, MovedTileSlidesToItsNewPlace)
{
    TBoardField& field = *board.GetField(0, 0);
    const GFX::TMyPoint from = FieldCentre(field);
    SlideField(field, 20, 0, 500);
    // The field's own centre jumps to the goal at once; only the blitter's motor lags behind and
    // slides there.
    EXPECT_EQ(FieldCentre(field), (GFX::TMyPoint{from.x + 20, from.y}));
    RunTo(root, 250);
    // At 250 of 500 ms the tile is halfway: 10 of its 20 pixels.
    EXPECT_EQ(Sprite(field).GetBlitter()->GetMotorPosition(), (GFX::TMyPoint{from.x + 10, from.y}));
    EXPECT_TRUE(TBoardView(board).HasRunningFieldAnimations());
    // Runs two frames beyond the 500 ms, so the slide has ended and no longer counts as a running
    // animation.
    RunTo(root, 520);
    EXPECT_EQ(Sprite(field).GetBlitter()->GetMotorPosition(), (GFX::TMyPoint{from.x + 20, from.y}));
    EXPECT_FALSE(TBoardView(board).HasRunningFieldAnimations());
}

// The rules report a collapse's slide in cells; the view turns it into the cell's pixels over half a second.
TEST_F(BoardVisuals, AShiftReportedInCellsSlidesTheTileByTheCellSize)
{
    TBoardField& field = *board.GetField(1, 0);
    const GFX::TMyPoint from = FieldCentre(field);
    const int32_t cell = CellSizeOf(board);
    ASSERT_GT(cell, 0);
    visuals->FieldShifted(field, -1, 1);
    // One cell left and one down, so the x falls and the y grows by 20 pixels each.
    EXPECT_EQ(FieldCentre(field), (GFX::TMyPoint{from.x - cell, from.y + cell}));
    RunTo(root, 250);
    EXPECT_EQ(Sprite(field).GetBlitter()->GetMotorPosition(), (GFX::TMyPoint{from.x - cell / 2, from.y + cell / 2}));
    RunTo(root, 520);
    EXPECT_EQ(Sprite(field).GetBlitter()->GetMotorPosition(), (GFX::TMyPoint{from.x - cell, from.y + cell}));
}

TEST_F(BoardVisuals, BrokenOffTileFallsOffTheScreen)
{
    TBoardField& field = *board.GetField(2, 2);
    visuals->AnimateFall(field);
    RunTo(root, 760);
    EXPECT_EQ(Sprite(field).GetBlitter()->GetMotorPosition().x, FieldCentre(field).x);
    // The tile drops straight down in its own column and comes to rest 18 pixels, the height of a
    // tile picture, below 768.
    EXPECT_EQ(Sprite(field).GetBlitter()->GetMotorPosition().y, 768 + 18);
    EXPECT_FALSE(TBoardView(board).HasRunningFieldAnimations());
}

TEST_F(BoardVisuals, WarningMarkOnAGemShowsOnItsTile)
{
    TBoardField& gem = *board.GetField(0, 1);
    gem.SetState(TFieldState::Red);
    gem.SetDisplayMode(kDisplayPlay);
    visuals->queued.clear();
    // Without the screen's mark the tile shakes its head.
    gem.SetMark(TFieldMark::Warning);
    // On a gem the check answers false both with and without a host to show the mark.
    EXPECT_FALSE(gem.CheckWarningMark());
    ASSERT_FALSE(visuals->queued.empty());
    EXPECT_EQ(visuals->queued.front(), "platte-red-rotate360-h 0..400");
    // The screen's mark when it gives one.
    std::vector<TBoardField*> marked;
    TBoardHost host;
    host.warningMark = [&marked](TBoardField& field) { marked.push_back(&field); };
    visuals->SetHost(host);
    // The mark already stands on the gem, so it is this check that calls the host. The list below
    // shows that it does so exactly once and passes the gem itself.
    EXPECT_FALSE(gem.CheckWarningMark());
    EXPECT_EQ(marked, std::vector<TBoardField*>{&gem});
}

TEST_F(BoardVisuals, EachHintAppearsWhenTheSweepReachesItsLinesEnd)
{
    // The hints are removed first, so that finding one later proves the sweep brought it.
    TBoardView(board).RemoveHintVisuals();
    TBoardView(board).ChangeFieldStatesAnimated(0, GFX::TMyTime::Now(), 100);
    const auto shown = [this](int32_t index, bool row) {
        return Sprite(*board.GetLine(index, row)->GetHint()).GetBlitter() != nullptr;
    };
    EXPECT_FALSE(shown(0, true));
    // Diagonal 2 (the top row's right end, the left column's bottom) ends at 200 + 350 ms.
    RunTo(root, 600);
    // Row i and column i both end on diagonal 2 + i, so their hints are due at (2 + i) × 100 + 350
    // ms: 550, 650 and 750. At 600 the first pair is there and the last is not; the middle pair is
    // checked only at the end.
    EXPECT_TRUE(shown(0, true));
    EXPECT_TRUE(shown(0, false));
    EXPECT_FALSE(shown(2, true));
    EXPECT_FALSE(shown(2, false));
    // Past the last due time of 750 ms, all six hints must show.
    RunTo(root, 800);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(shown(i, true));
        EXPECT_TRUE(shown(i, false));
    }
    EXPECT_EQ(board.GetLastChangeAnimation(), 0);
}

TEST_F(BoardVisuals, TrapShockPushesTheTilesOfItsLinesAwayAndBack)
{
    const GFX::TMyPoint right = FieldCentre(*board.GetField(2, 0));
    const GFX::TMyPoint below = FieldCentre(*board.GetField(0, 1));
    const int32_t end = visuals->PlayTrapRipple(board, 0, 0);
    // Two fields each way: 50 and 100 pixels; the farther one swings out for 1.5 × 100 + 150 ms.
    EXPECT_EQ(end, 300 + 300 + 200);
    RunTo(root, 300);
    // At 300 ms the tile two fields away is at its farthest, 100 pixels to the right.
    EXPECT_EQ(Sprite(*board.GetField(2, 0)).GetBlitter()->GetMotorPosition(), (GFX::TMyPoint{right.x + 100, right.y}));
    // Only the direction is checked for the nearer tile. By the same sum it swings out for 1.5 ×
    // 50 + 150 = 225 ms, so it may be on its way back by now.
    EXPECT_GT(Sprite(*board.GetField(0, 1)).GetBlitter()->GetMotorPosition().y, below.y);
    // The triggered field and the one off its lines stay put.
    EXPECT_EQ(Sprite(*board.GetField(1, 1)).GetBlitter()->GetMotorPosition(), FieldCentre(*board.GetField(1, 1)));
    // Runs past the returned end, after which both tiles must be exactly where they began.
    RunTo(root, end + 20);
    EXPECT_EQ(Sprite(*board.GetField(2, 0)).GetBlitter()->GetMotorPosition(), right);
    EXPECT_EQ(Sprite(*board.GetField(0, 1)).GetBlitter()->GetMotorPosition(), below);
    EXPECT_FALSE(TBoardView(board).HasRunningFieldAnimations());
}

// A gem uncovered at a later start turns from then, on the ease that turns it slightly less steeply
// than the plain curve, and glitters when the turn is done; its whoosh sounds at once.
TEST_F(BoardVisuals, AGemTurnsFromItsStartOnItsEaseAndGlittersWhenTurned)
{
    struct Case
    {
        int32_t startMs;
        std::vector<std::string> queued;
    };
    const Case cases[] = {
        {0, {"platte-red-rotate180 0..600 ^0.95", "platte-red-still.bmp", "platte-glitter 600..780"}},
        {250, {"platte-red-rotate180 250..850 ^0.95", "platte-red-still.bmp", "platte-glitter 850..1030"}},
    };
    TBoardField& field = *board.GetField(2, 2);
    field.SetState(TFieldState::Red);
    field.SetDisplayMode(kDisplayPlay);
    // In play with the gem mark set, the field meets the conditions for a glitter. Setting the
    // mark already turns the tile and sounds, so both lists are cleared at the start of each case.
    field.SetMark(TFieldMark::Gem);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startMs);
        visuals->queued.clear();
        sounds.clear();
        visuals->AnimateUncoverGem(field, GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), c.startMs), nullptr, 0);
        // Every time moves with the start: 250 + 600 = 850 ends the turn, and 850 + 180 = 1030
        // ends the glitter.
        EXPECT_EQ(visuals->queued, c.queued);
        ASSERT_EQ(sounds.size(), 1u);
        // Only the name is compared, because gems uncovered in quick succession raise the speed
        // from case to case.
        EXPECT_EQ(sounds[0].rfind("whoosh2.ogg@", 0), 0u);
    }
}

// The rising whoosh belongs to the run, not to one board: the next level's board (new looks)
// carries on from the speed the last gem of the previous one reached.
TEST_F(BoardVisuals, TheWhooshKeepsRisingFromOneBoardToTheNext)
{
    TBoardField& field = *board.GetField(0, 0);
    field.SetState(TFieldState::Red);
    visuals->AnimateUncoverGem(field, GFX::TMyTime::Now(), nullptr, 0);
    std::vector<std::string> nextSounds;
    // These looks have their own sound list and are never given to the board; they are called
    // directly on the first board's field.
    auto nextLooks = std::make_shared<TRecordingVisuals>(nextSounds);
    GFX::SetFrameClockFromTicks(kStartTicks + 1000);
    nextLooks->AnimateUncoverGem(field, GFX::TMyTime::Now(), nullptr, 0);
    GFX::SetFrameClockFromTicks(kStartTicks + 1500);
    nextLooks->AnimateUncoverGem(field, GFX::TMyTime::Now(), nullptr, 0);
    EXPECT_EQ(sounds, (std::vector<std::string>{"whoosh2.ogg@100"}));
    // The first gem here comes 1000 ms after the last one of the other looks and carries on at
    // 103, and the next, 500 ms later, gives 106. The speed is therefore kept outside the looks,
    // and starting a new run is what resets it.
    EXPECT_EQ(nextSounds, (std::vector<std::string>{"whoosh2.ogg@103", "whoosh2.ogg@106"}));
}

// When its glitter ends the overlay is drawn once more, also when its last frames bring no change
// of picture: what it shows at the end reaches the screen.
TEST_F(BoardVisuals, TheGlitterOverlayIsDrawnAgainWhenItsGlitterEnds)
{
    TBoardField& field = *board.GetField(1, 2);
    field.SetState(TFieldState::Red);
    field.SetDisplayMode(kDisplayPlay);
    field.SetMark(TFieldMark::Gem);
    visuals->Glitter(field, GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), 600), 180, 0.6f);
    // Taken right after the call, since any blitter these looks make later would replace it. It
    // must differ from the tile's own blitter, checked below.
    GFX::TDIBBlitter* overlay = visuals->lastMade;
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay, Sprite(field).GetBlitter());
    // Jumps to the given time in a single frame, unlike RunTo, which passes through every step
    // between.
    const auto advanceTo = [this](int32_t ms) {
        GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(ms));
        root.AdvanceTo(GFX::TMyTime::Now(), false);
    };
    // Frames as the host runs them, each drawing what changed.
    for (int32_t ms = 0; ms <= 770; ms += 10) {
        advanceTo(ms);
        // Plays the part of the drawing: without clearing the mark, an earlier change of picture
        // would still count as pending at 775 ms.
        overlay->ClearDirty();
    }
    advanceTo(775);
    EXPECT_FALSE(overlay->IsDirty()) << "the glitter's picture has not changed";
    // The glitter runs from 600 for 180 ms, so this is exactly its end.
    advanceTo(780);
    EXPECT_TRUE(overlay->IsDirty()) << "its end is drawn";
    // An empty refresh time means that no further drawing has been asked for.
    EXPECT_EQ(overlay->GetRefreshTime(), GFX::TMyTime()) << "once";
}

// The professor's pointer at a whole line: one outline around the line's fields and its hint, reaching
// three tenths of its narrow side past both ends and keeping the wider stroke on the line's own tiles,
// drawn twice (6 and 9 pixels wide at full scale) in the colour whose alpha the factor scales, and dashed.
TEST_F(BoardVisuals, TheLineHighlightOutlinesTheLineAndItsHint)
{
    StartNewGameRun();
    struct Case
    {
        uint32_t colour;
        float factor;
        uint8_t alpha;
    };
    // The alpha is the colour's own times the factor, cut to a whole number and held at 255: 255 ×
    // 0.5 = 127.5 gives 127, 128 × 0.5 gives 64, and 255 × 2 stays at 255.
    const Case cases[] = {{0xFF976400u, 1.0f, 255},
                          {0xFF976400u, 0.5f, 127},
                          {0x80976400u, 0.5f, 64},
                          {0xFF976400u, 2.0f, 255},
                          {0xFF976400u, 0.0f, 0}};
    TBoardRow& line = *board.GetLine(1, true);
    // The geometry below holds for a horizontal line only, where the hint lengthens the rectangle
    // and the narrow side is the height.
    ASSERT_EQ(line.GetOrientation(), 1);
    GFX::TMyRect fields;
    for (const auto& field : line.GetFields())
        fields = GFX::UniteRects(fields, Sprite(*field).GetRect());
    // The hint counts for the two ends of the outline, while its upper and lower edges are taken
    // from the tiles alone.
    const GFX::TMyRect covered = GFX::UniteRects(fields, Sprite(*line.GetHint()).GetRect());
    ASSERT_FALSE(GFX::IsRectEmpty(covered));
    // Cut to a whole pixel: a narrow side of 18 would give 5.4 and so 5.
    const int32_t grow = int32_t(0.3f * float(std::min(covered.width, covered.height)));
    const double left = covered.origin.x - grow;
    const double right = covered.origin.x + covered.width + grow;
    // Half the 9-pixel stroke and two pixels inside the row's tiles, above and below.
    const double top = fields.origin.y + 7;
    // Half the stroke is 4.5 and the margin 2, together 6.5, which is expected as 7 whole pixels
    // from either edge.
    const double bottom = fields.origin.y + fields.height - 7;
    // The first corner is repeated at the end to close the outline.
    const std::vector<std::pair<double, double>> outline = {
        {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        GFX::TCompositeBlitter* highlight = AnimateLineHighlight(line, parent, c.colour, c.factor);
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(highlight->GetTag(), "rowhighlight");
        EXPECT_EQ(highlight->GetDepth(), 11);
        EXPECT_EQ(highlight->GetParent(), parent);
        ASSERT_EQ(highlight->GetChildCount(), 2u);
        std::vector<double> widths;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto* stroke = dynamic_cast<const GFX::TLineBlitter*>(highlight->GetChild(i));
            ASSERT_NE(stroke, nullptr);
            widths.push_back(stroke->GetWidth());
            EXPECT_EQ(stroke->GetColour(), (GFX::TLineColour{151, 100, 0, c.alpha}));
            EXPECT_EQ(stroke->GetDashLength(), 10.0);
            EXPECT_EQ(stroke->GetGapLength(), 5.0);
            EXPECT_EQ(stroke->GetSmoothness(), 0.1);
            EXPECT_EQ(stroke->GetArrowFactor(), 0.0);
            EXPECT_EQ(stroke->GetMargin(), 30);
            std::vector<std::pair<double, double>> path;
            for (const GFX::TLineVertex& vertex : stroke->GetPath().GetVertices())
                path.emplace_back(vertex.x, vertex.y);
            EXPECT_EQ(path, outline);
            EXPECT_NE(stroke->GetDashAnimation(), nullptr);
        }
        // The widths are sorted because either stroke may be the first child.
        std::sort(widths.begin(), widths.end());
        EXPECT_EQ(widths, (std::vector<double>{6.0, 9.0}));
        // Each case removes its highlight, so the next one does not add to it.
        parent->DeleteChild(highlight);
    }
    // Without tiles and hint there is no rectangle to outline, and the caller has to expect null.
    TBoardView(board).RemoveAllVisuals();
    EXPECT_EQ(AnimateLineHighlight(line, parent, 0xFF976400u, 1.0f), nullptr) << "nothing of the line is on screen";
}

// The highlight fades in over 700 ms and its dashes march round the line without end; the screen
// keeps drawing frames for them when nothing else moves.
TEST_F(BoardVisuals, TheLineHighlightFadesInAndPulsesWithoutEnd)
{
    StartNewGameRun();
    GFX::TCompositeBlitter* highlight = AnimateLineHighlight(*board.GetLine(0, false), parent, 0xFF976400u, 1.0f);
    ASSERT_NE(highlight, nullptr);
    // One of the two strokes is enough to follow the fade and the dashes.
    auto* stroke = dynamic_cast<GFX::TLineBlitter*>(highlight->GetChild(0));
    ASSERT_NE(stroke, nullptr);
    const auto advanceTo = [this](int32_t ms) {
        GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(ms));
        root.AdvanceTo(GFX::TMyTime::Now(), false);
    };
    advanceTo(0);
    EXPECT_FLOAT_EQ(stroke->GetAlpha(), 0.0f);
    advanceTo(350);
    // Half of the 700 ms gives half the alpha, with a small tolerance for the clock's arithmetic.
    EXPECT_NEAR(stroke->GetAlpha(), 0.5f, 0.01f);
    advanceTo(800);
    EXPECT_FLOAT_EQ(stroke->GetAlpha(), 1.0f);
    std::vector<int32_t> offsets;
    // Five samples 100 ms apart, taken a minute after the start, when the fade is long over.
    for (int32_t ms = 60000; ms < 60500; ms += 100) {
        advanceTo(ms);
        offsets.push_back(stroke->GetDashOffset());
        // This is what keeps frames coming while the dashes are the only thing that moves.
        EXPECT_TRUE(root.IsInMotion()) << ms;
    }
    std::sort(offsets.begin(), offsets.end());
    // After sorting, unique leaves one entry for each different offset, so 5 means that no two
    // samples were alike.
    EXPECT_EQ(std::unique(offsets.begin(), offsets.end()) - offsets.begin(), 5) << "the dashes still move a minute on";
}

} // namespace
} // namespace NoNo

namespace NoNo {
namespace {

// A field keeps its tile in its view slot: the tile moves with the field when a collapse slides it,
// and goes when the field leaves the board or dies.
TEST_F(BoardVisuals, ATileFollowsItsFieldThroughACollapseAndGoesWithIt)
{
    board.GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
    // Held as copies of the pointer, not as references: the collapse puts other fields in these
    // slots, and the copies keep following, and keep alive, the fields that were there before.
    const std::shared_ptr<TBoardField> sliding = board.GetField(0, 2);
    const std::shared_ptr<TBoardField> removed = board.GetField(0, 1);
    GFX::TBlitter* tile = Sprite(*sliding).GetBlitter();
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(Sprite(*removed).GetBlitter(), nullptr);

    // Row 1 goes, the field below it moves up into its place, and a new field fills the bottom. No
    // host frames are connected here, so the removed tiles are gone when the call returns.
    board.CollapseLine(1, true);
    EXPECT_EQ(board.GetField(0, 1), sliding);
    EXPECT_EQ(Sprite(*sliding).GetBlitter(), tile) << "the slid field shows the tile it had";
    EXPECT_EQ(Sprite(*removed).GetBlitter(), nullptr) << "the collapsed line's tiles are gone";
    EXPECT_EQ(Sprite(*board.GetField(0, 2)).GetBlitter(), nullptr) << "a refilled field shows once drawn";

    // A field that dies takes its tile with it: here the last of its holders, its lines, let it go.
    GFX::TBlitter* last = Sprite(*board.GetField(2, 0)).GetBlitter();
    ASSERT_NE(last, nullptr);
    ASSERT_FALSE(last->IsObsolete());
    // This lets go of the slot's hold on the field; rebuilding the lines drops theirs, and only
    // then does the field die. Its blitter is marked obsolete at that point and can still be asked
    // about it.
    board.GetField(2, 0) = std::make_shared<TBoardField>();
    board.RebuildLines();
    EXPECT_TRUE(last->IsObsolete());
}

// The rules report a collapse at once; the board's playback shows it on the host's frames: the
// line's gems break 50 ms apart, and its tiles go only after the last one broke.
TEST_F(BoardVisuals, ACollapsingLinesGemsBreakOneAfterAnotherOnTheFrames)
{
    std::function<void()> frame;
    TBoardHost host;
    // The test acts as the host: it keeps the function the looks want called on each frame and
    // calls it by hand after moving the clock.
    host.connectFrames = [&frame](GFX::TTrackableListener&, std::function<void()> advance) {
        frame = std::move(advance);
    };
    visuals->SetHost(std::move(host));
    board.GetPalette() = {TFieldState::Yellow, TFieldState::LightBlue};
    for (int32_t x = 0; x < 3; ++x)
        board.GetField(x, 1)->SetState(TFieldState::Red);
    const std::shared_ptr<TBoardField> removed = board.GetField(0, 1);
    // Each breaking tile plays one of the rock sounds, so counting names that begin with "rock"
    // counts the broken gems.
    const auto shatters = [this] {
        return std::count_if(sounds.begin(), sounds.end(),
                             [](const std::string& s) { return s.rfind("rock", 0) == 0; });
    };
    sounds.clear();

    // The model is finished when this returns, but its display is spread over the frames that
    // follow.
    board.CollapseLine(1, true);
    EXPECT_NE(board.GetField(0, 1), removed) << "the rules are done at once";
    EXPECT_EQ(shatters(), 1) << "the first gem breaks at once";
    EXPECT_NE(Sprite(*removed).GetBlitter(), nullptr) << "the line's tiles wait for their gems";
    ASSERT_TRUE(frame);
    struct Step
    {
        int32_t ms;
        std::ptrdiff_t shatters;
        bool tilesGone;
    };
    // Three gems break at 0, 50 and 100 ms. The step at 49 shows that the second does not come
    // early, and the one at 100 that the tiles still stand after the last break; they go one
    // interval later, at 150.
    const Step steps[] = {{49, 1, false}, {50, 2, false}, {100, 3, false}, {150, 3, true}};
    for (const Step& step : steps) {
        GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(step.ms));
        frame();
        EXPECT_EQ(shatters(), step.shatters) << step.ms;
        EXPECT_EQ(Sprite(*removed).GetBlitter() == nullptr, step.tilesGone) << step.ms;
    }
    // With the last tiles gone the playback has nothing left to show.
    EXPECT_FALSE(TBoardView(board).IsPlaying());
}

// The rules report a change of look; the looks show it on the tile of a shown field.
TEST_F(BoardVisuals, AFieldsNewLookReachesItsTile)
{
    AddImage("platte-unsolved-still-disabled.bmp");
    TBoardField& field = *board.GetField(1, 1);
    field.SetState(TFieldState::Red);
    visuals->queued.clear();
    field.SetDisplayMode(kDisplayPlay);
    field.SetDisabled(true);
    // One entry for each change: entering play queues the covered look and disabling the field
    // queues its disabled form.
    EXPECT_EQ(visuals->queued,
              (std::vector<std::string>{"platte-unsolved-still.bmp", "platte-unsolved-still-disabled.bmp"}));
    // A field that is not shown has no tile to tell.
    TBoardView(board).RemoveAllVisuals();
    visuals->queued.clear();
    // The model still changes and reports it, but without a tile nothing may be queued.
    field.SetDisabled(false);
    field.SetDisplayMode(kDisplaySolution);
    EXPECT_TRUE(visuals->queued.empty());
}

} // namespace
} // namespace NoNo
