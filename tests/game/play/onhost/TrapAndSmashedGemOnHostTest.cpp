// On the real game screen: a sprung trap spins, sends its shock along its lines, shows the time it
// costs and smokes; a gem smashed by the hammer rises broken, shatters and is mended by the glue
// flying from the last pot; a smashed trap's tile breaks. All are heard.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/BlitAnimator.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/TimeLCDBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/play/effects/CursedSmoke.h"
#include "game/play/effects/SmashedGem.h"
#include "game/play/effects/TrapPenaltyDisplay.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/GemCounter.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/MishapLevelOnHostTest.h"
#include "tests/game/play/rules/CatalogTranslator.h"
#include "tests/support/SampleRecorder.h"
#include "tests/support/ScopedHooks.h"

namespace {

using menutest::SaveScreenshot;

using testsupport::TSampleRecorder;

// Drives the level through its mouse entry points and finds the effects by tag or depth. The tests
// attach a per-frame watcher, run until the mishap is over and then judge what the watcher
// collected, since most effects are gone by then.
class TrapAndSmashedGemOnHostTest : public playscreentest::TMishapLevelOnHostTest
{
protected:
    static void Click(NoNo::S41_Regular& play, int32_t x, int32_t y)
    {
        // The field's centre comes from the board's own layout, so a click hits the same field at
        // every screen size. Press and release follow each other with no frame between them.
        const GFX::TMyPoint at = LayoutOf(play.GetBoard()).GetFieldCentre(x, y);
        play.GetPlay().OnMouseDown({at.x, at.y, true, false});
        play.GetPlay().OnMouseUp();
    }

    GFX::TBlitter* Find(const char* tag) const { return host->GetBlitManager()->FindByTag(tag); }
    // The time penalty's displays on the screen (the clock's own stands far back).
    static int32_t PenaltyDisplays(NoNo::S41_Regular& play)
    {
        // Depth and type are both needed: the depth tells the penalty's display from the clock's
        // own, and the type leaves out other things drawn at the same depth, such as a caption.
        int32_t count = 0;
        for (std::size_t i = 0; i < play.GetScreen()->GetChildCount(); ++i)
            if (GFX::TBlitter* child = play.GetScreen()->GetChild(i);
                child->GetDepth() == NoNo::TTrapPenaltyDisplay::kDepth &&
                dynamic_cast<GFX::TTimeLCDBlitter*>(child) != nullptr)
                ++count;
        return count;
    }
    // The screen's width goes into the screenshot names, so runs at different sizes do not
    // overwrite each other's pictures.
    std::string Size() const { return std::to_string(host->GetScreenSurface()->GetWidth()); }
};

} // namespace

// Both languages are played one after the other in the same level, so the second trap goes off on
// a board and a clock the first has already changed. That is why the penalty and the time left are
// read afresh for each case.
TEST_F(TrapAndSmashedGemOnHostTest, ATrapShowsItsTimePenaltyAndRipple)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    const float scale = host->GetSurfaceFactory()->GetScaleFactor();
    const GFX::TMyRect boardArea = play.GetBoardArea();

    struct Case
    {
        const char* language;
        // Two traps in the same level: the English one first, then the German one.
        const char* caption;
        GFX::TMyPoint trap;
        // A field in the trap's own column, where the shock must pass: for the trap at 1,0 it is
        // 1,2, and for the one at 3,0 it is 3,3.
        GFX::TMyPoint neighbour;
    };
    const Case cases[] = {
        {"en", "Time Penalty:", {1, 0}, {1, 2}},
        {"de", "Zeitstrafe:", {3, 0}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Lives until the end of the pass, so the German texts are in force from before the click
        // until the last check. The English case leaves it null, which the screenshot's name also
        // relies on.
        std::unique_ptr<playtest::TCatalogTranslator> german;
        if (std::string(c.language) == "de")
            german = std::make_unique<playtest::TCatalogTranslator>("de");
        TSampleRecorder sounds;
        const int32_t penalty = play.GetPlay().GetProgress().timePenalty;
        const int32_t before = play.GetPlay().GetProgress().secondsLeft;
        ASSERT_GT(penalty, 0);
        NoNo::TBoardField& neighbour = *board.GetField(c.neighbour.x, c.neighbour.y);
        // Each flag is only ever switched on by the watcher. The effects come and go at different
        // times, so one frame showing an effect is enough, and no single frame has to show them
        // all.
        bool rippled = false, dimmed = false, smoked = false, pictured = false, lightning = false;
        std::string shownTime, shownCaption;
        // The watcher holds references to this pass's locals and runs on every frame. It must be
        // dropped before they go out of scope, which the reset of m_watch after the mishap does.
        WatchFrames([&] {
            if (auto* flash = dynamic_cast<GFX::TDIBBlitter*>(play.GetBlitter("blitze", false, true)))
                lightning |= flash->GetAnimatorContainer().GetFront().IsRunning();
            // A tile away from its field's centre is being moved by the shock. The sprite may have
            // no blitter on some frame, so that is asked first.
            rippled |= Sprite(neighbour).GetBlitter() != nullptr &&
                       Sprite(neighbour).GetBlitter()->GetMotorPosition() != FieldCentre(neighbour);
            dimmed |= neighbour.IsDisabled();
            smoked |= Find(NoNo::TCursedSmoke::kHoveringTag) != nullptr;
            auto* time = dynamic_cast<GFX::TTimeLCDBlitter*>(Find(NoNo::TTrapPenaltyDisplay::kTimeTag));
            auto* caption = dynamic_cast<GFX::TFontBlitter*>(Find(NoNo::TTrapPenaltyDisplay::kCaptionTag));
            // Text and position can be judged only while both displays are up. The strings keep
            // the last text seen, so they can still be compared once the displays have gone.
            if (time == nullptr || caption == nullptr)
                return;
            shownTime = time->GetText();
            shownCaption = caption->GetText();
            const GFX::TMyRect captionRect = caption->GetCurrentRect();
            const GFX::TMyRect timeRect = time->GetCurrentRect();
            EXPECT_GE(captionRect.origin.x, boardArea.origin.x) << "the caption stays over the board";
            EXPECT_LE(captionRect.origin.x + captionRect.width, timeRect.origin.x) << "and left of the time";
            // The time stands on the board's right frame, short of the plates of the right column.
            EXPECT_LE(timeRect.origin.x + timeRect.width, int32_t(714 * scale));
            // Positions are given for the full-size layout and scaled: at 0.625 the time's middle
            // is expected at 208, from 208.75 cut down. Two pixels of slack absorb the rounding of
            // the height and its half.
            EXPECT_NEAR(timeRect.origin.y + timeRect.height / 2, int32_t(334 * scale), 2);
            // Pictured once the board has dimmed down to its last field.
            if (!pictured && caption->GetAlpha() >= 1.0f && board.GetField(4, 4)->IsDisabled()) {
                pictured = true;
                SaveScreenshot(*host->GetScreenSurface(),
                               std::string("s41_trappenalty") + (german ? "_de-" : "-") + Size());
            }
        });
        Click(play, c.trap.x, c.trap.y);
        ASSERT_TRUE(RunFramesUntilMishapOver(play)) << "the trap goes off on the frames";
        m_watch.reset();

        EXPECT_EQ(shownTime, GFX::FormatMinutesSeconds(penalty));
        EXPECT_EQ(shownCaption, c.caption);
        EXPECT_TRUE(pictured) << "the display came in full";
        EXPECT_TRUE(rippled) << "the shock moved the tiles of the trap's column";
        EXPECT_TRUE(dimmed) << "the board dimmed round the trap";
        EXPECT_TRUE(smoked);
        EXPECT_TRUE(lightning) << "the whole wall answers the trap, lightning included";
        EXPECT_TRUE(sounds.Heard("traptriggeredfinal.ogg"));
        EXPECT_TRUE(board.GetField(c.trap.x, c.trap.y)->IsTrapRevealed());
        EXPECT_FALSE(neighbour.IsDisabled()) << "the board is lit again";
        // The clock counts the penalty off within a second, which it gives back, and runs on by a
        // second or two while the trap goes off.
        EXPECT_LE(play.GetPlay().GetProgress().secondsLeft, before - penalty + 1);
        // With 600 seconds left before and a penalty of 60, the two bounds accept 537 to 541
        // seconds: one second above the plain difference of 540 and three below it.
        EXPECT_GE(play.GetPlay().GetProgress().secondsLeft, before - penalty - 3);
        // The mishap counts as over while the display and the smoke are still leaving. These three
        // seconds give them time to go before the checks that nothing remains.
        host->RunFramesFor(3000, false);
        EXPECT_EQ(Sprite(neighbour).GetBlitter()->GetMotorPosition(), FieldCentre(neighbour)) << "the tiles rest";
        EXPECT_EQ(PenaltyDisplays(play), 0) << "the time penalty has faded and gone";
        EXPECT_EQ(Find(NoNo::TCursedSmoke::kHoveringTag), nullptr) << "the smoke has gone round the clock and out";
    }
}

// The watcher measures the gem's rise, the shards and the number of glue streams while they last;
// the glue, the gem counter and the clean-up are checked afterwards. The same level then serves
// for the hammer on a trap.
TEST_F(TrapAndSmashedGemOnHostTest, ASmashedGemRisesShattersAndSpendsGlue)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    ASSERT_GT(glue, 0);
    // Pots are tagged from zero, so the last full one carries the count less one: with four
    // portions of glue it is glue3.
    GFX::TBlitter* pot = Find(("glue" + std::to_string(glue - 1)).c_str());
    ASSERT_NE(pot, nullptr);
    const GFX::TMyPoint field = FieldCentre(*board.GetField(0, 0));
    play.GetPlay().SelectTool(NoNo::kToolHammer, true);

    TSampleRecorder sounds;
    // Screen heights grow downwards, so the highest point is the smallest y. Starting at the
    // field's own y means a gem that never rises leaves the value unchanged and fails the check.
    int32_t highest = field.y, streams = 0;
    bool shards = false, pictured = false;
    GFX::TMyTime broke;
    WatchFrames([&] {
        GFX::TBlitter* gem = Find(NoNo::TSmashedGem::kBrokenGemTag);
        if (gem == nullptr)
            return;
        // A default time stands for not broken yet, so the moment is taken once, on the first
        // frame that shows the broken gem. The picture below waits half a second from it.
        if (broke == GFX::TMyTime())
            broke = GFX::TMyTime::Now();
        highest = std::min(highest, gem->GetMotorPosition().y);
        shards |= Find(NoNo::TSmashedGem::kShardsTag) != nullptr;
        int32_t flying = 0;
        for (std::size_t i = 0; i < play.GetScreen()->GetChildCount(); ++i)
            flying += play.GetScreen()->GetChild(i)->GetTag() == NoNo::TSmashedGem::kGlueStreamTag ? 1 : 0;
        // The streams are counted anew on each frame and the greatest number kept, so the check
        // asks for kStreamCount of them in flight at the same time, not merely one after another.
        streams = std::max(streams, flying);
        if (!pictured && GFX::TMyTime::Minus(GFX::TMyTime::Now(), broke).ToMilliseconds() >= 500) {
            pictured = true;
            SaveScreenshot(*host->GetScreenSurface(), "s41_smashedgem-" + Size());
        }
    });
    Click(play, 0, 0);
    ASSERT_TRUE(RunFramesUntilMishapOver(play)) << "the glue mends the gem on the frames";
    m_watch.reset();

    const float scale = host->GetSurfaceFactory()->GetScaleFactor();
    // The rise is exact, not a minimum: 90 pixels at full size, and at a scale of 0.625 it is 56,
    // from 56.25 cut down.
    EXPECT_EQ(highest, field.y - int32_t(90 * scale)) << "the broken gem rose above its field";
    EXPECT_TRUE(shards);
    EXPECT_EQ(streams, NoNo::TSmashedGem::kStreamCount);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(play.GetPlay().GetProgress().glueLeft, glue - 1);
    ASSERT_NE(play.GetGemCounter(), nullptr);
    EXPECT_EQ(play.GetGemCounter()->GetFilledCount(), 1) << "the mended gem counts as found";
    for (const char* sample : {"shards2.ogg", "glue1.ogg"})
        EXPECT_TRUE(sounds.Heard(sample)) << sample;
    EXPECT_FALSE(board.GetField(1, 1)->IsDisabled()) << "the board is lit again";
    EXPECT_EQ(Find(NoNo::TMishapPresenter::kGluePotsRingTag), nullptr) << "the pots were explained before";
    EXPECT_EQ(Find(NoNo::TMishapPresenter::kGluePotsLabelTag), nullptr);
    host->RunFramesFor(4000, false);
    EXPECT_EQ(Find(NoNo::TSmashedGem::kBrokenGemTag), nullptr) << "broken apart, it has gone";
    EXPECT_EQ(Find(NoNo::TSmashedGem::kGlueStreamTag), nullptr);
    EXPECT_EQ(Find(NoNo::TSmashedGem::kShardsTag), nullptr);

    // The hammer on a trap: its tile shatters with a crack of rock.
    TSampleRecorder rock;
    // No frame runs after this click, so the reveal and the crack must both happen within it.
    // Either of the two rock samples will do.
    Click(play, 1, 0);
    EXPECT_TRUE(board.GetField(1, 0)->IsTrapRevealed());
    EXPECT_TRUE(rock.Heard("rock1.ogg") || rock.Heard("rock2.ogg"));
}

// The first gem the glue mends in a level is explained once: a ring turns over the pots still holding
// glue and their name stands beside them, in the player's language, off the board; both go with the
// professor.
class TrapAndSmashedGemGluePotsTest : public TrapAndSmashedGemOnHostTest,
                                      public ::testing::WithParamInterface<const char*>
{
};

// Each language is a test of its own here, with a fresh level, because the explanation comes only
// for the first mended gem. The order is mend, professor rises, ring and label appear, professor
// dismissed, both gone.
TEST_P(TrapAndSmashedGemGluePotsTest, TheFirstMendedGemsExplanationPointsOutTheGluePots)
{
    const std::string language = GetParam();
    std::unique_ptr<playtest::TCatalogTranslator> german;
    if (language == "de")
        german = std::make_unique<playtest::TCatalogTranslator>("de");
    NoNo::S41_Regular& play = StartLevel();
    // The mended gem's explanation is the one this player has not read yet.
    m_progress->GetCurrentProfile()->helpCounts[4] = 0;
    NoNo::TBoard& board = play.GetBoard();
    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    // The number is fixed here because the pots are later found by their tags: one portion is
    // spent on the gem, which leaves glue0 to glue2 as the pots that must be pointed out.
    ASSERT_EQ(glue, 4);
    play.GetPlay().SelectTool(NoNo::kToolHammer, true);
    TSampleRecorder sounds;
    Click(play, 0, 0);
    ASSERT_TRUE(RunFramesUntilMishapOver(play));
    ASSERT_TRUE(play.IsProfessorUp());
    EXPECT_EQ(Find(NoNo::TMishapPresenter::kGluePotsRingTag), nullptr) << "the pots are pointed out once he stands";
    // The ring and the label are not there when the professor is called, so the frames must cover
    // the focus on the board and then his rise before either is looked up.
    host->RunFramesFor(playscreentest::kBoardFocusMs + playscreentest::kProfessorRisenMs, false);

    GFX::TMyRect pots;
    for (int32_t i = 0; i < glue - 1; ++i) {
        GFX::TBlitter* pot = Find(("glue" + std::to_string(i)).c_str());
        ASSERT_NE(pot, nullptr);
        pots = GFX::UniteRects(pots, pot->GetCurrentRect());
    }
    GFX::TBlitter* ring = Find(NoNo::TMishapPresenter::kGluePotsRingTag);
    auto* label = dynamic_cast<GFX::TFontBlitter*>(Find(NoNo::TMishapPresenter::kGluePotsLabelTag));
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(sounds.Heard("highlightbutton2.ogg"));
    EXPECT_EQ(label->GetText(), german ? "Magischer Kleber" : "Magic Glue");
    const GFX::TMyRect ringRect = ring->GetCurrentRect();
    // The ring's middle is made a rectangle of one pixel so that the overlap test can be used on a
    // point. The ring itself may reach beyond the pots.
    const GFX::TMyRect ringCentre{ringRect.origin.x + ringRect.width / 2, ringRect.origin.y + ringRect.height / 2, 1,
                                  1};
    EXPECT_TRUE(GFX::RectsOverlap(ringCentre, pots)) << "the ring turns over the pots";
    const GFX::TMyRect labelRect = label->GetCurrentRect();
    const GFX::TMyRect screen{0, 0, host->GetScreenSurface()->GetWidth(), host->GetScreenSurface()->GetHeight()};
    // Cutting the label by the screen gives the label back unchanged only if no part of it sticks
    // out.
    EXPECT_EQ(GFX::IntersectRects(labelRect, screen), labelRect) << "the name lies on the screen";
    EXPECT_GE(labelRect.origin.x, pots.origin.x + pots.width) << "beside the pots";
    // Together with the next check this makes the label's height span the middle line of the pots,
    // without asking for exact centring.
    EXPECT_LE(labelRect.origin.y, pots.origin.y + pots.height / 2);
    EXPECT_GE(labelRect.origin.y + labelRect.height, pots.origin.y + pots.height / 2);
    GFX::TMyRect fields;
    for (const auto& row : board.GetRowLines())
        for (const auto& field : row->GetFields())
            fields = GFX::UniteRects(fields, Sprite(*field).GetRect());
    EXPECT_FALSE(GFX::RectsOverlap(labelRect, fields)) << "the name leaves the board free";
    SaveScreenshot(*host->GetScreenSurface(), "s41_gluepots_" + language + "-" + Size());

    play.DismissProfessor(true);
    host->RunFramesFor(playscreentest::kProfessorGoneMs, false);
    EXPECT_EQ(Find(NoNo::TMishapPresenter::kGluePotsRingTag), nullptr) << "gone with the professor";
    EXPECT_EQ(Find(NoNo::TMishapPresenter::kGluePotsLabelTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TrapAndSmashedGemGluePotsTest, ::testing::Values("en", "de"));

TEST(SmashedGemStreams, TheArcWidensWithTheDistanceAndTheStream)
{
    struct Case
    {
        int32_t stream;
        GFX::TMyPoint pot;
        GFX::TMyPoint field;
        float scale;
        int32_t bulge;
    };
    const Case cases[] = {
        {0, {0, 0}, {700, 0}, 1.0f, 30},       {1, {0, 0}, {700, 0}, 1.0f, 50},     {2, {0, 0}, {700, 0}, 1.0f, 70},
        {0, {100, 600}, {100, 250}, 1.0f, 15}, {2, {0, 0}, {300, 400}, 0.625f, 31}, {0, {5, 5}, {5, 5}, 1.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoNo::TSmashedGem::StreamBulge(c.stream, c.pot, c.field, c.scale), c.bulge) << c.stream;
}

TEST_F(TrapAndSmashedGemOnHostTest, EveryHiddenGemBreaksAsOneOfTheSixCutGemsTheScreenHolds)
{
    // The returned play is not needed; the level is started so that the resource manager holds
    // what the game screen loads, which the lookups below depend on.
    StartLevel();
    GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    ASSERT_NE(resources, nullptr);
    std::set<std::string> breakings;
    for (int32_t number = 0; number < NoNo::kFieldStateCount; ++number) {
        const NoNo::TFieldState state = NoNo::FieldStateFromNumber(number);
        if (!NoNo::TBoardField::IsGemState(state))
            continue;
        const std::string name = NoNo::TSmashedGem::BrokenGemAnimation(state);
        EXPECT_TRUE(resources->HasResource(name)) << name << " for state " << number;
        // Several field states may break as the same cut, so the names go into a set, and its size
        // is the number of different cuts to compare with the counter's colours.
        breakings.insert(name);
    }
    EXPECT_EQ(breakings.size(), std::size_t(NoNo::TGemCounter::kColourCount)) << "every cut breaks on some field";
}
