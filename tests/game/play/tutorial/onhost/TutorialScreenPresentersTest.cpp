// The game screen's mishap presenter and decorations inside a real tutorial (the second one on the real
// game host): a mistake only shows on the board, which is never held, and the wall keeps still at its
// timer's tick, on a machine fast enough for it.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Timer.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/BlitAnimator.h"
#include "engine/resources/DIBBlitter.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/effects/MishapPresenter.h"
#include "game/play/effects/ScreenDecorations.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "tests/game/play/tutorial/onhost/TutorialHostTest.h"

namespace {

using NoNo::TScreenDecorations;

// Both tests begin with StartOnAFastMachine and then work on the tutorial it returns; the host and
// `main` come from the base fixture.
class TutorialScreenPresentersTest : public tutorscreentest::TTutorialHostTest
{
protected:
    TutorialScreenPresentersTest()
        : TTutorialHostTest("tutorialpresenters-home", "Software\\velmoor\\tutorialpresenterstest")
    {
    }

    GFX::TMenuStateManager& Manager() { return host->GetStateManager(); }

    // The second tutorial on a machine fast enough for the wall's life.
    NoNo::S13_Tutorial_2_Interactive& StartOnAFastMachine()
    {
        // The routines are a singleton, so the faked 2400 MHz have to be in place and the level
        // determined again before the tutorial is made: the wall's timer is expected only on a
        // fast machine.
        GFX::VectorCFuncsFactory& routines = *GFX::VectorCFuncsFactory::GetSingleton();
        routines.SetMegahertzReader([] { return int64_t(2400); });
        routines.DeterminePerformanceLevel();
        EXPECT_EQ(host->GetPerformanceLevel(), GFX::TPerformanceLevel::Fast);
        // The returned reference points into this state's play substate, so `main` has to keep the
        // state alive for as long as a test uses the tutorial.
        main = std::make_shared<NoNo::S14_RealTutorial>(0);
        Manager().Start(main);
        host->ApplyPendingStateSwitch(Manager());
        host->RunFramesFor(2500, false);
        // A cast to a reference throws std::bad_cast on a substate of another type, so a test
        // cannot go on with the wrong screen.
        return dynamic_cast<NoNo::S13_Tutorial_2_Interactive&>(*main->GetPlaySubState());
    }

    // A covered field of the kind (a gem or a trap).
    static NoNo::TBoardField* Covered(NoNo::TBoard& board, bool gem)
    {
        // The first match in the board's order is kept and later ones are passed over. With no
        // match the result is null, which the caller has to check.
        NoNo::TBoardField* found = nullptr;
        board.ForEachField([&](const auto& field) {
            if (found == nullptr && field->IsGem() == gem && field->GetMark() == NoNo::TFieldMark::Covered)
                found = field.get();
        });
        return found;
    }

    static bool AnyFieldDimmed(NoNo::TBoard& board)
    {
        // One disabled field is enough, and the flag stays true once set; a board without fields
        // counts as not dimmed.
        bool dimmed = false;
        board.ForEachField([&](const auto& field) { dimmed = dimmed || field->IsDisabled(); });
        return dimmed;
    }
};

TEST_F(TutorialScreenPresentersTest, AMistakeInATutorialOnlyShowsOnTheBoard)
{
    NoNo::S13_Tutorial_2_Interactive& tutorial = StartOnAFastMachine();
    NoNo::TBoard& board = tutorial.GetBoard();
    auto* visuals = dynamic_cast<NoNo::TBoardVisuals*>(board.GetLooks());
    ASSERT_NE(visuals, nullptr);
    ASSERT_TRUE(visuals->IsTutorialRunning()) << "the tutorial's board knows it";
    NoNo::TBoardField* trap = Covered(board, false);
    NoNo::TBoardField* gem = Covered(board, true);
    ASSERT_NE(trap, nullptr);
    ASSERT_NE(gem, nullptr);
    ASSERT_FALSE(AnyFieldDimmed(board));

    // The screen's own mishaps, without the tutorial's words for them.
    NoNo::S41_Regular& mishaps = tutorial;
    // The flag gathers over the frames, so a board dimmed for one frame and freed again still
    // fails the test; a look at the end alone would miss it.
    bool dimmedEver = false;
    GFX::TTrackableListener watch;
    host->ConnectFrameListener(&watch, [&] { dimmedEver |= AnyFieldDimmed(board); });
    // The qualified name switches virtual dispatch off: S41_Regular's own body runs even where the
    // tutorial overrides it.
    mishaps.S41_Regular::TrapTriggered(*trap, 30);
    EXPECT_TRUE(trap->IsTrapRevealed()) << "the trap shows itself";
    mishaps.S41_Regular::GemBroken(*gem, 2);
    mishaps.GetPlay().GetView().GlueUsed(1);
    // No frame runs between handing over the callback and the check, so `over` can be true only if
    // AfterMishap called it before returning.
    bool over = false;
    mishaps.GetPlay().GetView().AfterMishap([&over] { over = true; });
    EXPECT_TRUE(over) << "nothing plays out and nothing waits: the tutorial explains in its own words";
    host->RunFramesFor(2000, false);
    // The listener's lambda refers to this test's locals, so it is cut off as soon as the watched
    // frames are done.
    watch.DisconnectAll(false);
    EXPECT_FALSE(dimmedEver) << "the board is never held";
    EXPECT_FALSE(AnyFieldDimmed(board));
}

TEST_F(TutorialScreenPresentersTest, TheWallKeepsStillInATutorialAndItsTimerWaitsAsItWas)
{
    NoNo::S13_Tutorial_2_Interactive& tutorial = StartOnAFastMachine();
    const std::shared_ptr<GFX::TTimer> timer = tutorial.FindTimer(TScreenDecorations::kAmbientTimer);
    ASSERT_NE(timer, nullptr) << "a fast machine has the wall's timer";
    // The wait is read before the tick is given by hand, so that the later comparison shows
    // whether the tick or the frames after it set a new one.
    const int64_t wait = timer->GetPeriod().ToMilliseconds();
    TScreenDecorations decorations(tutorial);
    EXPECT_TRUE(decorations.OnTimer(TScreenDecorations::kAmbientTimer)) << "the tick is the wall's";
    host->RunFramesFor(50, false);
    EXPECT_EQ(timer->GetPeriod().ToMilliseconds(), wait) << "the wait stays as it was";
    GFX::TCompositeBlitter& screen = *tutorial.GetScreen();
    // A tag that is not on this screen, or that belongs to another kind of blitter, makes the cast
    // null and is skipped; an element that is found must have its front animator at rest.
    for (const char* tag : {"zunge", "schmetterling1", "schmetterling2", "schmetterling3", "kiefer", "zaehne",
                            "augengluehen-wasserspeier", "augengluehen-zaehnemann", "blitze"})
        if (auto* element = dynamic_cast<GFX::TDIBBlitter*>(screen.FindByTag(tag))) {
            EXPECT_FALSE(element->GetAnimatorContainer().GetFront().IsRunning()) << tag;
        }
}

} // namespace
