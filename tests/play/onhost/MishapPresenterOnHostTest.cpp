// The mishap presenter of the real game screen, driven on its own: a sprung trap and a smashed gem
// hold the board while they play (the other fields dimmed, clicks made meanwhile dropped) and let it
// go afterwards, unless the professor holds it; without glue nothing flies and nothing waits; a
// tutorial only shows the mishap on the board.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlitManager.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/effects/CursedSmoke.h"
#include "game/play/effects/MishapPresenter.h"
#include "game/play/effects/SmashedGem.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/play/onhost/MishapLevelOnHostTest.h"
#include "tests/support/LeftClickEvents.h"

namespace {

// Builds the presenter directly on a running level and calls it as the play would. Held and
// Released are not opposites: a board only partly dimmed or partly lit is neither, so a test asks
// for the one it needs. In the tests field (0, 0) is the gem, (1, 0) the trap and (2, 0) an open
// field for clicks.
class MishapPresenterOnHostTest : public playscreentest::TMishapLevelOnHostTest
{
protected:
    // A left click on the field as the player makes it, waiting in the host's queue.
    static void QueueClick(NoNo::S41_Regular& play, int32_t x, int32_t y)
    {
        // The centre comes from the board's current layout, so the click lands on the field
        // wherever the board is drawn.
        const GFX::TMyPoint at = play.GetBoard().GetLayout().GetFieldCentre(x, y);
        // SDL copies each event into its queue, so the local events may go afterwards; a result
        // other than 0 means the event was not queued.
        for (SDL_Event& event : testsupport::LeftClickEvents(at.x, at.y))
            ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    // Peeking leaves the events in the queue, so asking does not itself drop a click. An error,
    // returned as -1, counts as no click waiting.
    static bool ClickWaiting()
    {
        SDL_Event waiting[2];
        return SDL_PeepEvents(waiting, 2, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWNMASK) > 0;
    }

    // Held: every field but the mishap's dimmed and the column hints gone.
    static bool Held(NoNo::S41_Regular& play, const NoNo::TBoardField& spared)
    {
        bool held = true;
        play.GetBoard().ForEachField([&](const auto& field) {
            // The spared field is told by its address, and its own state is not looked at.
            if (field.get() != &spared && !field->IsDisabled())
                held = false;
        });
        // Only the column hints are asked about here; Released checks the row hints as well.
        for (const auto& column : play.GetBoard().GetColumnLines())
            held = held && !column->GetHint()->IsEnabled();
        return held;
    }
    // Released: every field lit and every hint shown.
    static bool Released(NoNo::S41_Regular& play)
    {
        bool released = true;
        play.GetBoard().ForEachField([&](const auto& field) { released = released && !field->IsDisabled(); });
        // Pointers to the two lists are walked, so neither list is copied.
        for (const auto* lines : {&play.GetBoard().GetColumnLines(), &play.GetBoard().GetRowLines()})
            for (const auto& line : *lines)
                released = released && line->GetHint()->IsEnabled();
        return released;
    }

    // Counts the flying glue by tag among the direct children of the screen, so streams nested
    // deeper would not be found.
    int32_t GlueStreams(NoNo::S41_Regular& play) const
    {
        int32_t flying = 0;
        for (std::size_t i = 0; i < play.GetScreen()->GetChildCount(); ++i)
            flying += play.GetScreen()->GetChild(i)->GetTag() == NoNo::TSmashedGem::kGlueStreamTag ? 1 : 0;
        return flying;
    }
};

TEST_F(MishapPresenterOnHostTest, ASprungTrapHoldsTheBoardDropsTheClicksMadeMeanwhileThenLetsItGo)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    NoNo::TBoardField& trap = *board.GetField(1, 0);
    NoNo::TMishapPresenter mishaps(play);
    // The hold and the smoke come and go before TrapTriggered returns, so the frame watcher notes
    // them as they are seen and the checks follow later.
    bool heldWhileRunning = false, smoked = false, queued = false;
    int32_t frames = 0;
    WatchFrames([&] {
        ++frames;
        heldWhileRunning |= Held(play, trap);
        smoked |= host->GetBlitManager()->FindByTag(NoNo::TCursedSmoke::kHoveringTag) != nullptr;
        // The player keeps clicking while the board is held.
        if (Held(play, trap) && !ClickWaiting()) {
            // A new click is queued only when none is waiting. That keeps the queue from filling
            // up, and a click dropped in one frame is followed by another in the next.
            queued = true;
            QueueClick(play, 2, 0);
        }
    });
    // Runs the frames of the whole mishap itself and returns when it is over.
    mishaps.TrapTriggered(trap, 30);
    // The watcher refers to locals of this test and would go on queueing clicks, so it is let go
    // before anything else runs.
    m_watch.reset();

    EXPECT_GT(frames, 0) << "the trap goes off over frames";
    EXPECT_TRUE(heldWhileRunning) << "the board held still while the trap went off";
    EXPECT_TRUE(smoked);
    EXPECT_TRUE(trap.IsTrapRevealed());
    EXPECT_TRUE(Released(play)) << "once over, the board is lit again with its hints";
    ASSERT_TRUE(queued);
    // Handles whatever is still queued. A click that had outlasted the hold would mark the field
    // here, so the check has to come after it.
    host->ProcessEvents();
    EXPECT_EQ(board.GetField(2, 0)->GetMark(), NoNo::kMarkNone) << "the click made meanwhile was dropped";

    // The board takes clicks again.
    QueueClick(play, 2, 0);
    host->ProcessEvents();
    // The same click on the same field now leaves a mark, which shows that the earlier one was
    // dropped rather than aimed at a field that never reacts.
    EXPECT_NE(board.GetField(2, 0)->GetMark(), NoNo::kMarkNone);
}

TEST_F(MishapPresenterOnHostTest, WhileTheProfessorHoldsTheBoardATrapLeavesItHeldForHim)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoardField& trap = *play.GetBoard().GetField(1, 0);
    // The professor is up before the trap goes off, so the board already has a holder when the
    // presenter finishes.
    play.ShowProfessor("Sieh her.", true, true, nullptr, false);
    ASSERT_TRUE(play.IsProfessorUp());
    NoNo::TMishapPresenter mishaps(play);
    mishaps.TrapTriggered(trap, 30);
    EXPECT_FALSE(Released(play)) << "the professor still holds the board";
    // Released is already false when a single hint is off, so a field away from the trap is
    // checked to be dimmed too.
    EXPECT_TRUE(play.GetBoard().GetField(0, 0)->IsDisabled());
    play.DismissProfessor(true);
    EXPECT_TRUE(Released(play)) << "he lets it go as he leaves";
}

TEST_F(MishapPresenterOnHostTest, ASmashedGemHoldsTheBoardUntilTheGlueHasMendedIt)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    NoNo::TBoardField& gem = *board.GetField(0, 0);
    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    // Two are needed because the test uses up glue twice. Pots count from 0: with 3 left, pot 2
    // goes first and pot 1 after it.
    ASSERT_GE(glue, 2);
    GFX::TBlitter* pot = play.GetHud().GluePot(glue - 1);
    ASSERT_NE(pot, nullptr);
    ASSERT_TRUE(pot->IsShown());
    NoNo::TMishapPresenter mishaps(play);

    // Unlike a trap, a broken gem with glue left returns while the board is still held; the
    // GlueUsed call that follows mends the gem and lets the board go.
    mishaps.GemBroken(gem, glue);
    EXPECT_EQ(GlueStreams(play), NoNo::TSmashedGem::kStreamCount) << "the glue flies from the next pot";
    EXPECT_NE(host->GetBlitManager()->FindByTag(NoNo::TSmashedGem::kBrokenGemTag), nullptr);
    EXPECT_TRUE(Held(play, gem)) << "the board waits for the glue";

    // The board lets go (over frames of its own) only once the glue has flown.
    bool queued = false;
    // A default-made time stands for no frame seen yet, and -1 below for a board not yet seen
    // released.
    GFX::TMyTime first;
    int64_t releasedAfterMs = -1;
    WatchFrames([&] {
        const GFX::TMyTime now = GFX::TMyTime::Now();
        if (first == GFX::TMyTime())
            first = now;
        // Notes only the first frame on which the board is no longer fully held, timed from the
        // first frame watched.
        if (releasedAfterMs < 0 && !Held(play, gem))
            releasedAfterMs = (now - first).ToMilliseconds();
        // One click is enough here, queued on the first frame, while the glue is still in the air.
        if (!queued) {
            queued = true;
            QueueClick(play, 2, 0);
        }
    });
    mishaps.GlueUsed(glue - 1);
    m_watch.reset();
    // The 100 ms of slack allow for timing that starts at the first watched frame, not at the
    // call, and moves on in whole frames.
    EXPECT_GE(releasedAfterMs, NoNo::TMishapPresenter::kMendMs - 100) << "held for the glue's whole flight";
    EXPECT_TRUE(Released(play));
    host->ProcessEvents();
    EXPECT_EQ(board.GetField(2, 0)->GetMark(), NoNo::kMarkNone) << "the click made meanwhile was dropped";
    // The pot fades over frames, so time has to run before it counts as hidden.
    host->RunFramesFor(1500, false);
    EXPECT_FALSE(pot->IsShown()) << "the pot the glue came from has faded away";
    EXPECT_TRUE(play.GetHud().GluePot(glue - 2)->IsShown()) << "the pots before it stay";

    // Glue used up another way (no gem waiting for it): only the pot goes.
    int32_t frames = 0;
    // A call that waits does so by running frames, so a count of 0 shows that it returned at once.
    WatchFrames([&] { ++frames; });
    mishaps.GlueUsed(glue - 2);
    m_watch.reset();
    EXPECT_EQ(frames, 0) << "nothing to wait for";
}

TEST_F(MishapPresenterOnHostTest, ALastGemSmashedWithoutGlueShattersWithNothingFlyingAndNothingHeld)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoardField& gem = *play.GetBoard().GetField(0, 0);
    NoNo::TMishapPresenter mishaps(play);
    // No glue is left, so no GlueUsed call will follow to release the board; it must not be held
    // in the first place.
    mishaps.GemBroken(gem, 0);
    EXPECT_NE(host->GetBlitManager()->FindByTag(NoNo::TSmashedGem::kBrokenGemTag), nullptr) << "it shatters";
    EXPECT_EQ(GlueStreams(play), 0) << "no glue left to fly";
    EXPECT_TRUE(Released(play)) << "the board stays as it is for the lost level's ending";
    // Long enough for the pieces to finish and be removed.
    host->RunFramesFor(4000, false);
    EXPECT_EQ(host->GetBlitManager()->FindByTag(NoNo::TSmashedGem::kBrokenGemTag), nullptr) << "and goes";
}

TEST_F(MishapPresenterOnHostTest, ATutorialOnlyShowsTheMishapsOnTheBoard)
{
    NoNo::S41_Regular& play = StartLevel();
    auto* visuals = dynamic_cast<NoNo::TBoardVisuals*>(play.GetBoard().GetLooks());
    ASSERT_NE(visuals, nullptr);
    // The presenter is not told about the tutorial directly. The flag sits on the board's looks
    // and has to be set before the first mishap.
    visuals->SetTutorialRunning(true);
    NoNo::TMishapPresenter mishaps(play);
    int32_t frames = 0;
    // One count runs across all three calls below, so the later check of 0 covers the trap, the
    // gem and the glue together.
    WatchFrames([&] { ++frames; });

    NoNo::TBoardField& trap = *play.GetBoard().GetField(1, 0);
    mishaps.TrapTriggered(trap, 30);
    EXPECT_TRUE(trap.IsTrapRevealed()) << "the trap shows itself";
    EXPECT_EQ(frames, 0) << "no shock, no penalty, no smoke";
    EXPECT_EQ(host->GetBlitManager()->FindByTag(NoNo::TCursedSmoke::kHoveringTag), nullptr);

    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    mishaps.GemBroken(*play.GetBoard().GetField(0, 0), glue);
    // The streams are there although no frame has run: GemBroken adds them to the screen straight
    // away.
    EXPECT_EQ(GlueStreams(play), NoNo::TSmashedGem::kStreamCount) << "the glue still flies";
    mishaps.GlueUsed(glue - 1);
    EXPECT_EQ(frames, 0) << "the tutorial's own words answer; nothing waits";
    EXPECT_TRUE(Released(play)) << "the board is never held";
    // The watcher holds a reference to the local frame count, so it goes before the test ends.
    m_watch.reset();
    visuals->SetTutorialRunning(false);
}

} // namespace
