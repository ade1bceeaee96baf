// The mishap presenter of the real game screen, driven through the screen without the rules: a sprung
// trap and a smashed gem play on the host's frames and hold the board meanwhile (the other fields
// dimmed, clicks made meanwhile dropped), let it go afterwards unless the professor holds it, and only
// then run what waits for them; without glue nothing flies and nothing waits; a tutorial only shows the
// mishap on the board.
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
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/effects/CursedSmoke.h"
#include "game/play/effects/MishapPresenter.h"
#include "game/play/effects/SmashedGem.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/professor/ProfessorPresenter.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/play/onhost/MishapLevelOnHostTest.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/LeftClickEvents.h"

namespace {

class MishapPresenterOnHostTest : public playscreentest::TMishapLevelOnHostTest
{
protected:
    // A left click on the field as the player makes it, waiting in the host's queue.
    static void QueueClick(NoNo::S41_Regular& play, int32_t x, int32_t y)
    {
        const GFX::TMyPoint at = LayoutOf(play.GetBoard()).GetFieldCentre(x, y);
        for (SDL_Event& event : testsupport::LeftClickEvents(at.x, at.y))
            ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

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
            if (field.get() != &spared && !field->IsDisabled())
                held = false;
        });
        for (const auto& column : play.GetBoard().GetColumnLines())
            held = held && !column->GetHint()->IsEnabled();
        return held;
    }
    // Released: every field lit and every hint shown.
    static bool Released(NoNo::S41_Regular& play)
    {
        bool released = true;
        play.GetBoard().ForEachField([&](const auto& field) { released = released && !field->IsDisabled(); });
        for (const auto* lines : {&play.GetBoard().GetColumnLines(), &play.GetBoard().GetRowLines()})
            for (const auto& line : *lines)
                released = released && line->GetHint()->IsEnabled();
        return released;
    }

    bool PlayUntilOver(NoNo::S41_Regular& play) { return RunFramesUntilMishapOver(play, true); }

    static bool OverAtOnce(NoNo::S41_Regular& play)
    {
        // Kept by the call: when the mishap is not over at once, it runs later, after this has returned.
        auto over = std::make_shared<bool>(false);
        play.GetPlay().GetView().AfterMishap([over] { *over = true; });
        return *over;
    }

    int32_t GlueStreams(NoNo::S41_Regular& play) const
    {
        int32_t flying = 0;
        for (std::size_t i = 0; i < play.GetScreen()->GetChildCount(); ++i)
            flying += play.GetScreen()->GetChild(i)->GetTag() == NoNo::TSmashedGem::kGlueStreamTag ? 1 : 0;
        return flying;
    }
};

// What the mishaps see of a screen, answered by the test over the host's screen and the level's board: no
// game screen behind it, and a professor who exists only as the answer the test gives.
class TFakeMishapScreen final : public NoNo::IMishapScreen
{
public:
    TFakeMishapScreen(GFX::TCompositeBlitter& stage, NoNo::TBoard& board) : m_stage(stage), m_board(board) {}

    GFX::TCompositeBlitter* MishapStage() const override { return &m_stage; }
    NoNo::TBoard& GetBoard() override { return m_board; }
    NoNo::TBoardVisuals* MishapBoardVisuals() const override
    {
        return dynamic_cast<NoNo::TBoardVisuals*>(m_board.GetLooks());
    }
    bool ProfessorHoldsBoard() const override { return professorHolds; }
    GFX::TCompositeBlitter* ProfessorStage() const override { return nullptr; }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }

    bool professorHolds = false;
    std::vector<std::string> sounds;

private:
    GFX::TCompositeBlitter& m_stage;
    NoNo::TBoard& m_board;
};

TEST_F(MishapPresenterOnHostTest, APresenterPlaysATrapAndPointsOutThePotsThroughItsNarrowDoorAlone)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    NoNo::TBoardField& trap = *board.GetField(1, 0);
    TFakeMishapScreen screen(*play.GetScreen(), board);
    NoNo::TRegularScreenElements elements;
    for (int32_t i = 0; i < 3; ++i)
        elements.gluePots[std::size_t(i)] = play.GetBlitter("glue" + std::to_string(i), false, true);
    NoNo::TMishapPresenter mishaps(screen, elements);

    // The professor (as the fake says) holds the board: the trap plays on the frames and leaves it held.
    screen.professorHolds = true;
    mishaps.TrapTriggered(trap, 30);
    ASSERT_TRUE(mishaps.IsPlaying());
    bool over = false;
    mishaps.WhenOver([&over] { over = true; });
    EXPECT_FALSE(over);
    for (int32_t waited = 0; mishaps.IsPlaying() && waited < 5000; waited += 50)
        host->RunFramesFor(50, false);
    EXPECT_FALSE(mishaps.IsPlaying());
    EXPECT_TRUE(over) << "what waited ran once the trap was over";
    EXPECT_TRUE(trap.IsTrapRevealed());
    EXPECT_TRUE(Held(play, trap)) << "left held for the professor";

    // The pots named from the typed elements, with the screen's sound.
    mishaps.PointOutGluePots(2);
    EXPECT_NE(play.GetScreen()->FindByTag(NoNo::TMishapPresenter::kGluePotsRingTag), nullptr);
    EXPECT_NE(play.GetScreen()->FindByTag(NoNo::TMishapPresenter::kGluePotsLabelTag), nullptr);
    EXPECT_EQ(screen.sounds, std::vector<std::string>{"highlightbutton2.ogg"});
}

TEST_F(MishapPresenterOnHostTest, ASprungTrapHoldsTheBoardDropsTheClicksMadeMeanwhileThenLetsItGo)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    NoNo::TBoardField& trap = *board.GetField(1, 0);
    bool heldWhileRunning = false, smoked = false, queued = false;
    int32_t frames = 0;
    WatchFrames([&] {
        ++frames;
        heldWhileRunning |= Held(play, trap);
        smoked |= host->GetBlitManager()->FindByTag(NoNo::TCursedSmoke::kHoveringTag) != nullptr;
        // The player keeps clicking while the board is held.
        if (Held(play, trap) && !ClickWaiting()) {
            queued = true;
            QueueClick(play, 2, 0);
        }
    });
    play.TrapTriggered(trap, 30);
    EXPECT_EQ(frames, 0) << "nothing waits inside the call";
    EXPECT_FALSE(OverAtOnce(play)) << "what follows waits for the trap";
    ASSERT_TRUE(PlayUntilOver(play));
    m_watch.reset();

    EXPECT_GT(frames, 0) << "the trap goes off over frames";
    EXPECT_TRUE(heldWhileRunning) << "the board held still while the trap went off";
    EXPECT_TRUE(smoked);
    EXPECT_TRUE(trap.IsTrapRevealed());
    EXPECT_TRUE(Released(play)) << "once over, the board is lit again with its hints";
    ASSERT_TRUE(queued);
    host->ProcessEvents();
    EXPECT_EQ(board.GetField(2, 0)->GetMark(), NoNo::TFieldMark::Covered) << "the click made meanwhile was dropped";

    // The board takes clicks again.
    QueueClick(play, 2, 0);
    host->ProcessEvents();
    EXPECT_NE(board.GetField(2, 0)->GetMark(), NoNo::TFieldMark::Covered);
}

TEST_F(MishapPresenterOnHostTest, WhileTheProfessorHoldsTheBoardATrapLeavesItHeldForHim)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoardField& trap = *play.GetBoard().GetField(1, 0);
    play.ShowProfessor("Sieh her.", true, true, nullptr, false);
    ASSERT_TRUE(play.IsProfessorUp());
    play.TrapTriggered(trap, 30);
    ASSERT_TRUE(PlayUntilOver(play));
    EXPECT_FALSE(Released(play)) << "the professor still holds the board";
    EXPECT_TRUE(play.GetBoard().GetField(0, 0)->IsDisabled());
    play.DismissProfessor(true);
    host->RunFramesFor(NoNo::TProfessorPresenter::kLeavingMs, false);
    EXPECT_TRUE(Released(play)) << "he lets it go as he leaves";
}

TEST_F(MishapPresenterOnHostTest, ASmashedGemHoldsTheBoardUntilTheGlueHasMendedIt)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    NoNo::TBoardField& gem = *board.GetField(0, 0);
    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    ASSERT_GE(glue, 2);
    GFX::TBlitter* pot = play.GetHud().GluePot(glue - 1);
    ASSERT_NE(pot, nullptr);
    ASSERT_TRUE(pot->IsShown());

    play.GemBroken(gem, glue);
    EXPECT_EQ(GlueStreams(play), NoNo::TSmashedGem::kStreamCount) << "the glue flies from the next pot";
    EXPECT_NE(host->GetBlitManager()->FindByTag(NoNo::TSmashedGem::kBrokenGemTag), nullptr);
    // The board focuses on the gem row by row, on the frames.
    testsupport::RunFramesWhile(*host, [&board] { return NoNo::TBoardView(board).IsPlaying(); });
    EXPECT_TRUE(Held(play, gem)) << "the board waits for the glue";

    // The board lets go (on the frames) only once the glue has flown.
    bool queued = false;
    GFX::TMyTime first;
    int64_t releasedAfterMs = -1;
    WatchFrames([&] {
        const GFX::TMyTime now = GFX::TMyTime::Now();
        if (first == GFX::TMyTime())
            first = now;
        if (releasedAfterMs < 0 && !Held(play, gem))
            releasedAfterMs = (now - first).ToMilliseconds();
        if (!queued) {
            queued = true;
            QueueClick(play, 2, 0);
        }
    });
    play.GetPlay().GetView().GlueUsed(glue - 1);
    ASSERT_TRUE(PlayUntilOver(play));
    m_watch.reset();
    EXPECT_GE(releasedAfterMs, NoNo::TMishapPresenter::kMendMs - 100) << "held for the glue's whole flight";
    EXPECT_TRUE(Released(play));
    host->ProcessEvents();
    EXPECT_EQ(board.GetField(2, 0)->GetMark(), NoNo::TFieldMark::Covered) << "the click made meanwhile was dropped";
    host->RunFramesFor(1500, false);
    EXPECT_FALSE(pot->IsShown()) << "the pot the glue came from has faded away";
    EXPECT_TRUE(play.GetHud().GluePot(glue - 2)->IsShown()) << "the pots before it stay";

    // Glue used up another way (no gem waiting for it): only the pot goes.
    play.GetPlay().GetView().GlueUsed(glue - 2);
    EXPECT_TRUE(OverAtOnce(play)) << "nothing to wait for";
}

TEST_F(MishapPresenterOnHostTest, ALastGemSmashedWithoutGlueShattersWithNothingFlyingAndNothingHeld)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoardField& gem = *play.GetBoard().GetField(0, 0);
    play.GemBroken(gem, 0);
    EXPECT_NE(host->GetBlitManager()->FindByTag(NoNo::TSmashedGem::kBrokenGemTag), nullptr) << "it shatters";
    EXPECT_EQ(GlueStreams(play), 0) << "no glue left to fly";
    EXPECT_TRUE(Released(play)) << "the board stays as it is for the lost level's ending";
    EXPECT_TRUE(OverAtOnce(play)) << "nothing waits for glue";
    host->RunFramesFor(4000, false);
    EXPECT_EQ(host->GetBlitManager()->FindByTag(NoNo::TSmashedGem::kBrokenGemTag), nullptr) << "and goes";
}

TEST_F(MishapPresenterOnHostTest, ATutorialOnlyShowsTheMishapsOnTheBoard)
{
    NoNo::S41_Regular& play = StartLevel();
    auto* visuals = dynamic_cast<NoNo::TBoardVisuals*>(play.GetBoard().GetLooks());
    ASSERT_NE(visuals, nullptr);
    visuals->SetTutorialRunning(true);
    bool heldEver = false, smokedEver = false;
    WatchFrames([&] {
        heldEver |= !Released(play);
        smokedEver |= host->GetBlitManager()->FindByTag(NoNo::TCursedSmoke::kHoveringTag) != nullptr;
    });

    NoNo::TBoardField& trap = *play.GetBoard().GetField(1, 0);
    play.TrapTriggered(trap, 30);
    EXPECT_TRUE(trap.IsTrapRevealed()) << "the trap shows itself";
    EXPECT_TRUE(OverAtOnce(play)) << "no shock, no penalty, no smoke to wait for";

    const int32_t glue = play.GetPlay().GetProgress().glueLeft;
    play.GemBroken(*play.GetBoard().GetField(0, 0), glue);
    EXPECT_EQ(GlueStreams(play), NoNo::TSmashedGem::kStreamCount) << "the glue still flies";
    play.GetPlay().GetView().GlueUsed(glue - 1);
    EXPECT_TRUE(OverAtOnce(play)) << "the tutorial's own words answer; nothing waits";
    host->RunFramesFor(2000, false);
    m_watch.reset();
    EXPECT_FALSE(smokedEver) << "no smoke";
    EXPECT_FALSE(heldEver) << "the board is never held";
    visuals->SetTutorialRunning(false);
}

} // namespace
