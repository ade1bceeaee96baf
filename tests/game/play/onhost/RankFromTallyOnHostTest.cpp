// On the real game screen: after a solved level's tally, the "Rank" button that a player of some
// standing is offered, clicked as the main loop hands the click over, opens the rank screen.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/render/BlitSurface.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/GameProgress.h"
#include "game/model/RankIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/screens/S90_Ranking.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/TempFolder.h"

namespace {

using menutest::SaveScreenshot;

class RankFromTallyOnHostTest : public playscreentest::TGameHostTest
{
};

} // namespace

// Solves a level by marking its board, lets the host play the tally to its end, then sends a real
// click through the event queue and looks at which state the host holds afterwards. Each ASSERT
// guards a pointer or phase that the next steps depend on.
TEST_F(RankFromTallyOnHostTest, TheTallysRankButtonOpensTheRankScreen)
{
    // Declared before main, so it is destroyed after the test's own hold on the level, also when
    // an ASSERT leaves the test early.
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ada");
    NoNo::TProfileState& player = *progress.GetCurrentProfile();
    player.currentLevel = 41;
    player.levelsSolved = 41;
    const NoNo::TRankIndex ranks(playscreentest::kDataFolder);
    // The lines below dereference the entries for ranks 3 and 4 without a null check, so a shorter
    // index has to stop the test here.
    ASSERT_GT(ranks.GetRankCount(), 3);
    player.rank = 3;
    // Ten points past what rank 3 requires, and the next goal is what rank 4 requires, so score,
    // rank and goal are taken from the same index.
    player.totalScore = ranks.GetRank(3)->requiredPoints + 10;
    player.nextRankScore = ranks.GetRank(4)->requiredPoints;
    auto main = testsupport::MakeQuestLevel(SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 41));
    StartOnHost(main);
    auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    // Setting the marks directly solves the board without clicks: gem fields get the gem mark, the
    // others the empty mark.
    play.GetBoard().ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    // Covers the finish and the whole tally in host time; the phase check that follows proves it
    // was long enough.
    host->RunFramesFor(17000, false);
    ASSERT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done);
    if (play.IsProfessorUp())
        play.DismissProfessor(true);
    GFX::TBlitter* button = play.GetBlitter("showrank", true, true);
    ASSERT_NE(button, nullptr);
    host->RunFramesFor(1000, false);
    ASSERT_TRUE(button->IsShown());

    // The click goes to the middle of the button as it stands now: an origin of 100 and a width of
    // 40 give x = 120.
    const GFX::TMyRect rect = button->GetCurrentRect();
    for (SDL_Event& event :
         testsupport::LeftClickEvents(rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2))
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    host->ProcessEvents();
    // The click only requests the new state; the pending switch has to be applied before the
    // current state is read.
    ApplySwitch();
    auto ranking = std::dynamic_pointer_cast<NoNo::S90_Ranking>(host->GetStateManager().GetCurrentState());
    ASSERT_NE(ranking, nullptr) << "the rank screen replaces the level";
    // Gives up the test's share of the replaced level. The references play and button must not be
    // used from here on.
    main.reset();
    host->RunFramesFor(2500, false);
    ASSERT_NE(ranking->GetScreen(), nullptr);
    auto* title = dynamic_cast<GFX::TFontBlitter*>(ranking->GetBlitter("ranktitle", false, true));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->IsShown());
    EXPECT_FALSE(title->GetText().empty());
    SaveScreenshot(*host->GetScreenSurface(),
                   "s90_ranking_from_tally-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

// A damaged rank index that lacks the player's rank: the tally runs to its end without a rank to name.
TEST_F(RankFromTallyOnHostTest, ARankIndexWithoutThePlayersRankLetsTheTallyEnd)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ada");
    NoNo::TProfileState& player = *progress.GetCurrentProfile();
    player.currentLevel = 41;
    player.levelsSolved = 41;
    const testsupport::TempFolder data;
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the index reads the folder.
    std::ofstream(data.Path() + "raenge.xml") << "<raenge><rang verlangtepunkte='0' Titel-en='One' Titel-de='Eins' "
                                                 "bildunterschrift-en='c' bildunterschrift-de='c'/></raenge>";
    const NoNo::TRankIndex ranks(data.Path());
    // The index above holds a single rank, so rank 3 has no entry in it.
    player.rank = 3;
    auto main = testsupport::MakeQuestLevel(SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 41));
    StartOnHost(main);
    auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    play.GetBoard().ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    host->RunFramesFor(17000, false);
    EXPECT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done);
}
