// A level played on the real game host: the game screen at the start, with marks, with the
// professor speaking, at the level's end and under the game menu.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/Rect.h"
#include "engine/foundation/State.h"
#include "engine/foundation/Translation.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/BlitAnimator.h"
#include "engine/resources/BlitAnimatorContainer.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/FieldLooks.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RankIndex.h"
#include "game/model/RowHint.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/states/S44_Collapse.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/play/tutorial/S13_Tutorial_2_Interactive.h"
#include "game/play/tutorial/S14_RealTutorial.h"
#include "game/screens/S77_CollapseMenu.h"
#include "game/screens/S78_BonusLevelMenu.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/game/play/rules/ModeBoards.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/TempFolder.h"
#include <set>

namespace {

using menutest::SaveScreenshot;

using playscreentest::kDataFolder;
using playscreentest::kResourceScripts;

class GameScreenOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
protected:
    // Loses a level of the picture at once and checks where the banner stands.
    void ExpectBannerClearOfHints(const std::vector<std::string>& picture, const std::string& name);

    // Level 3's 5 x 5 board on the screen with the first gem of its bottom row dug out, so that the
    // field beside it must be cursed; the opening professor sent away first when asked.
    NoNo::S41_Regular& StartAndDigTheBottomRowsFirstGem(bool dismissOpeningWord)
    {
        NoNo::S41_Regular& play = StartQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"});
        if (dismissOpeningWord && play.IsProfessorUp())
            play.DismissProfessor(false);
        const GFX::TMyPoint gem = LayoutOf(play.GetBoard()).GetFieldCentre(0, 4);
        play.GetPlay().OnMouseDown({gem.x, gem.y, true, false});
        play.GetPlay().OnMouseUp();
        host->RunFramesFor(800, false);
        return play;
    }
};

} // namespace

TEST_F(GameScreenOnHostTest, ALevelIsPlayedOnTheGameScreen)
{
    NoNo::S41_Regular& play = StartQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"},
                                              {.player = [](NoNo::TProfileState& ada) { ada.levelsSolved = 3; }});
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    SaveScreenshot(*host->GetScreenSurface(), "s41_start-" + size);

    NoNo::TBoard& shown = play.GetBoard();
    ASSERT_GT(CellSizeOf(shown), 0);
    for (int32_t x = 0; x < 5; ++x) {
        const GFX::TMyPoint centre = LayoutOf(shown).GetFieldCentre(x, 2);
        play.GetPlay().OnMouseDown({centre.x, centre.y, true, false});
        play.GetPlay().OnMouseUp();
    }
    play.GetPlay().SelectTool(NoNo::kToolHammer, false);
    const GFX::TMyPoint trap = LayoutOf(shown).GetFieldCentre(1, 0);
    play.GetPlay().OnMouseDown({trap.x, trap.y, true, false});
    play.GetPlay().OnMouseUp();
    host->RunFramesFor(1500, false);
    EXPECT_EQ(play.GetPlay().GetProgress().finds, 6);
    SaveScreenshot(*host->GetScreenSurface(), "s41_midlevel-" + size);

    play.GetPlay().SelectTool(NoNo::kToolOwl, false);
    host->RunFramesFor(800, false);
    EXPECT_TRUE(play.IsProfessorUp());
    SaveScreenshot(*host->GetScreenSurface(), "s41_professor-" + size);
    play.DismissProfessor(true);

    // Escape, as the main loop hands it over.
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.state = SDL_PRESSED;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 0);
    host->ProcessEvents();
    ApplySwitch();
    // The board goes under first.
    host->RunFramesFor(3000, false);
    auto* menu = dynamic_cast<GFX::TModalMenuStateBase*>(m_main->GetSubStateManager().GetCurrentState().get());
    ASSERT_NE(menu, nullptr) << "the game menu lies over the board";
    SaveScreenshot(*host->GetScreenSurface(), "s75_gamemenu-" + size);
    menu->EndModal("mr_continue");
    host->RunFramesFor(500, false);
    EXPECT_EQ(m_main->GetSubStateManager().GetCurrentState().get(), &play);

    // Solved: the clock's next look finds it, the finish plays and the tallies count, frame by frame.
    shown.ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    host->RunFramesFor(17000, false);
    EXPECT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done);
    SaveScreenshot(*host->GetScreenSurface(), "s62_tallies-" + size);
}

// What a mistake leaves on the board lasts: a trap sprung by the hand shows as a trap, and a gem that
// the hammer smashed and the glue mended shows as the gem it is.
class MistakeLooksOnHostTest : public playscreentest::TQuestLevelOnHostTest
{
};

TEST_F(MistakeLooksOnHostTest, ASprungTrapAndAGluedGemKeepTheirLooks)
{
    NoNo::S41_Regular& play = StartQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"},
                                              {.player = [](NoNo::TProfileState& ada) { ada.levelsSolved = 3; }});
    NoNo::TBoard& shown = play.GetBoard();
    const auto click = [&](int32_t x, int32_t y) {
        const GFX::TMyPoint centre = LayoutOf(shown).GetFieldCentre(x, y);
        play.GetPlay().OnMouseDown({centre.x, centre.y, true, false});
        play.GetPlay().OnMouseUp();
        host->RunFramesFor(4000, false);
        if (play.IsProfessorUp()) {
            play.DismissProfessor(true);
            // The board lets go of its focus on the frames.
            host->RunFramesFor(playscreentest::kBoardFocusMs + playscreentest::kProfessorGoneMs, false);
        }
    };
    const auto shownLook = [&](int32_t x, int32_t y) -> std::string {
        auto* tile = dynamic_cast<GFX::TDIBBlitter*>(Sprite(*shown.GetField(x, y)).GetBlitter());
        const GFX::TBlitAnimator* front = tile != nullptr ? tile->GetAnimatorContainer().GetFrontAnimator() : nullptr;
        return front != nullptr ? front->GetName() : std::string("(none)");
    };
    play.GetPlay().SelectTool(NoNo::kToolHand, false);
    click(1, 0);
    EXPECT_EQ(shownLook(1, 0), "visibletrap.bmp");
    play.GetPlay().SelectTool(NoNo::kToolHammer, false);
    click(0, 0);
    EXPECT_EQ(shownLook(0, 0), NoNo::TileStillName(shown.GetField(0, 0)->GetState(), false, false));
    shown.ForEachField([](const auto& field) { field->SetDisplayMode(NoNo::kDisplaySolution); });
    EXPECT_EQ(NoNo::FieldLookFor(*shown.GetField(1, 0), false, 1).resource, "visibletrap.bmp");
    EXPECT_EQ(NoNo::FieldLookFor(*shown.GetField(0, 0), false, 1).resource,
              NoNo::TileStillName(shown.GetField(0, 0)->GetState(), false, false));
    // The finished picture with the sprung trap (top row, second) and the glued gem (top left).
    host->RunFramesFor(1500, false);
    SaveScreenshot(*host->GetScreenSurface(),
                   "s41_finished_trap_and_glue-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

TEST_F(GameScreenOnHostTest, TheGoldenDoorsCloseWhenTheTimeRunsOut)
{
    NoNo::S41_Regular& play = StartQuestLevel(
        {"#.#", ".#.", "#.#"},
        {.totalTime = 60, .player = [](NoNo::TProfileState& ada) { ada.levelsSolved = 3; }, .playMs = 2000});
    // Most of the minute passes at once; the picture races ahead with it.
    play.GetPlay().FastForwardTime(55, 1000);
    host->RunFramesFor(1500, false);
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    SaveScreenshot(*host->GetScreenSurface(), "s41_evening-" + size);
    host->RunFramesFor(12000, false);
    EXPECT_EQ(play.GetPlay().GetLevelEnd(), NoNo::TLevelEnd::TimeOut);
    SaveScreenshot(*host->GetScreenSurface(), "s41_timeout-" + size);
}

TEST_F(GameScreenOnHostTest, TheProfessorExplainsALineWithItsFrame)
{
    NoNo::S41_Regular& play = StartAndDigTheBottomRowsFirstGem(false);
    ASSERT_TRUE(play.ExplainLine(play.GetBoard().GetRowLines()[4], 4));
    host->RunFramesFor(1500, false);
    EXPECT_TRUE(play.IsProfessorUp());
    SaveScreenshot(*host->GetScreenSurface(),
                   "s41_explanation-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

// The professor guides the player through a line's fields; when the automatic marks finish them
// instead, he leaves and the whole board takes clicks again.
TEST_F(GameScreenOnHostTest, AGuidedLineFinishedByTheAutomaticMarksGivesTheBoardBack)
{
    NoNo::S41_Regular& play = StartAndDigTheBottomRowsFirstGem(true);
    NoNo::TBoard& shown = play.GetBoard();
    const auto line = shown.GetRowLines()[4];
    ASSERT_TRUE(play.ExplainLine(line, 4));
    host->RunFramesFor(1500, false);
    ASSERT_TRUE(play.IsProfessorUp());
    ASSERT_EQ(play.GetPlay().GetGuidedLine(), line);

    for (const auto& field : line->GetFields())
        if (field->GetMark() == NoNo::TFieldMark::Covered && (field->GetFlags() & NoNo::kFlagGuidedLine) != 0)
            field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
    host->RunFramesFor(1500, false);
    EXPECT_EQ(play.GetPlay().GetGuidedLine(), nullptr);
    EXPECT_FALSE(play.IsProfessorUp());

    // A field of another line takes the click.
    NoNo::TBoardField& other = *shown.GetField(0, 0);
    play.GetPlay().SelectTool(NoNo::kToolHand, true);
    const GFX::TMyPoint centre = LayoutOf(shown).GetFieldCentre(0, 0);
    play.GetPlay().OnMouseDown({centre.x, centre.y, true, false});
    play.GetPlay().OnMouseUp();
    EXPECT_EQ(other.GetMark(), NoNo::TFieldMark::Gem);
}

TEST_F(GameScreenOnHostTest, ACollapseStageChangesToALargerBoard)
{
    const auto progress = playscreentest::PlayerAda(m_home.Path());
    auto main = StartArcadeRun({"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."});
    auto& collapse = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
    NoNo::TCollapsePlay& play = collapse.GetCollapsePlay();
    NoNo::TBoard& shown = collapse.GetBoard();
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    // Every open field the right way, until the stage's goal is full (lines collapse meanwhile).
    for (int32_t clicks = 0; clicks < 2000 && !play.IsStageGoalFull(); ++clicks) {
        play.SetGameOver(false);
        ASSERT_TRUE(playtest::PlayFirstOpenField(shown, play));
        if (clicks == 20) {
            host->RunFramesFor(600, false);
            SaveScreenshot(*host->GetScreenSurface(), "s44_collapse-" + size);
        }
    }
    // The stage change is pictured while its words stand fully over the incoming board.
    int32_t framesWithWords = 0;
    bool pictured = false;
    GFX::TTrackableListener stageWatch;
    host->ConnectFrameListener(&stageWatch, [&] {
        GFX::TBlitter* words = host->GetBlitManager()->FindByTag(NoNo::S44_Collapse::kStageTextsTag);
        if (words == nullptr || pictured || ++framesWithWords < 60)
            return;
        pictured = true;
        SaveScreenshot(*host->GetScreenSurface(), "s44_stagechange-" + size);
    });
    ASSERT_TRUE(collapse.CheckStageEnd());
    testsupport::RunFramesWhile(*host, [&collapse] { return collapse.IsStageChanging(); });
    EXPECT_TRUE(pictured) << "the stage's words never stood on the screen";
    EXPECT_EQ(shown.GetWidth(), 7);
    host->RunFramesFor(1000, false);
    SaveScreenshot(*host->GetScreenSurface(), "s44_nextstage-" + size);
}

namespace {

class CollapseOnHostTest : public GameScreenOnHostTest
{
protected:
    // The run lets go of its board's pictures while the screen that holds them still stands.
    void TearDown() override
    {
        main.reset();
        GameScreenOnHostTest::TearDown();
        progress.reset();
    }

    // A collapse run of the mode on a small picture, started from its file as the arcade starts it.
    NoNo::S44_Collapse& StartRun(int32_t gameMode, const std::vector<std::string>& picture, int32_t goal,
                                 int32_t levelsSolved = 14)
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        progress->GetCurrentProfile()->levelsSolved = levelsSolved;
        main = testsupport::MakeArcadeRun(m_home.Path() + "run.lv", picture,
                                          {gameMode, 300, [goal](auto& settings) { settings.Goal = goal; }});
        // The run's banner comes and goes while the run is entered: whatever watches it must be there first.
        host->ConnectFrameListener(&m_watch, [this] {
            for (const std::string& text : TextsUnder("stagebanner"))
                banner.insert(text);
        });
        host->GetStateManager().Start(main);
        ApplySwitch();
        return dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
    }

    // The texts of the element's direct children.
    std::set<std::string> TextsUnder(const char* tag) const
    {
        std::set<std::string> texts;
        if (auto* composite = dynamic_cast<GFX::TCompositeBlitter*>(host->GetBlitManager()->FindByTag(tag)))
            for (std::size_t i = 0; i < composite->GetChildCount(); ++i)
                if (auto* text = dynamic_cast<GFX::TFontBlitter*>(composite->GetChild(i)))
                    texts.insert(text->GetText());
        return texts;
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    std::set<std::string> banner;
    GFX::TTrackableListener m_watch;
};

} // namespace

TEST_F(CollapseOnHostTest, TheBonusRunOpensWithItsBannerAndTheMenuCommandBringsTheBonusMenu)
{
    NoNo::S44_Collapse& run = StartRun(7, {"#.#", ".##", "#.."}, 3);
    bool pressed = false;
    GFX::TTrackableListener watch;
    host->ConnectFrameListener(&watch, [&] {
        // The menu button is pressed as a button is: inside a frame.
        if (!pressed && GFX::TMyTime::Ratio(GFX::TMyTime::Now(), GFX::TMyTime::FromMilliseconds(1)) > 4000) {
            pressed = true;
            run.OnCommand(GFX::TUserInteractionEvent{}, "menu");
        }
    });
    host->RunFramesFor(3500, false);
    EXPECT_EQ(banner.count("Bonus Stage"), 1u) << "the bonus run names itself over the board";
    ASSERT_TRUE(pressed);
    // The board sweeps away on the frames before the menu comes.
    testsupport::RunFramesWhile(*host, [&run] { return run.IsMenuOpening(); });
    ApplySwitch();
    host->RunFramesFor(500, false);
    EXPECT_NE(dynamic_cast<NoNo::S78_BonusLevelMenu*>(main->GetSubStateManager().GetCurrentState().get()), nullptr);
    EXPECT_TRUE(run.IsBoardAwayForMenu());
    SaveScreenshot(*host->GetScreenSurface(), "s78_bonusmenu-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

// The bonus run's banner names the temple before the player's; a temple index without that temple
// costs the banner the name only, not its words or the run.
TEST_F(CollapseOnHostTest, TheBonusBannerNamesTheTempleBeforeThePlayersOrStandsWithoutIt)
{
    const testsupport::TempFolder data;
    std::ofstream(data.Path() + "levels.xml")
        << "<r><t><temple templename_en='Gate'/><temple templename_en='Hall'/></t><l><level filename='a'/></l></r>";
    const NoNo::TTempleIndex temples(data.Path());
    struct Case
    {
        int32_t levelsSolved;
        const char* temple;
    };
    // The second temple's levels, then the fourth's: the index knows no third temple.
    const Case cases[] = {{14, "Gate"}, {3 * 14, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelsSolved);
        banner.clear();
        StartRun(7, {"#.#", ".##", "#.."}, 3, c.levelsSolved);
        host->RunFramesFor(3500, false);
        EXPECT_EQ(banner, (std::set<std::string>{c.temple, "Bonus Stage"}));
        m_watch.DisconnectAll(false);
        host->GetStateManager().Stop();
        main.reset();
    }
}

// The collapse menu's way in runs on the frames: the press returns at once with the clock standing and
// the board held, the gems count out and the board sweeps away with its hints, and only then the menu
// comes. A second press or a pause on the way changes nothing.
TEST_F(CollapseOnHostTest, TheCollapseMenuComesOnTheFramesOnceTheBoardHasSweptAway)
{
    NoNo::S44_Collapse& run = StartRun(3, {"#.#", ".##", "#.."}, 0);
    host->RunFramesFor(3000, false);
    NoNo::TCollapsePlay& play = run.GetCollapsePlay();
    NoNo::TBoard& board = run.GetBoard();
    ASSERT_FALSE(play.IsClockPaused());
    ASSERT_NE(run.GetGemCounter(), nullptr);
    int32_t frames = 0;
    GFX::TTrackableListener counter;
    host->ConnectFrameListener(&counter, [&frames] { ++frames; });
    const GFX::TMyTime pressed = GFX::TMyTime::Now();
    run.OnCommand(GFX::TUserInteractionEvent{}, "menu");
    EXPECT_EQ(frames, 0) << "the press runs no frames of its own";
    EXPECT_TRUE(run.IsMenuOpening());
    EXPECT_TRUE(play.IsClockPaused());
    EXPECT_TRUE(play.IsGameOver()) << "the board takes no input on the menu's way";
    EXPECT_FALSE(run.IsBoardAwayForMenu());
    run.OnCommand(GFX::TUserInteractionEvent{}, "menu");
    run.Pause();
    EXPECT_FALSE(host->GetStateManager().HasPendingSwitch()) << "no pause box, and no menu yet";

    bool sweptBeforeMenu = false;
    testsupport::RunFramesWhile(*host, [&] {
        sweptBeforeMenu = NoNo::TBoardView(board).HasRunningFieldAnimations() || sweptBeforeMenu;
        return run.IsMenuOpening();
    });
    counter.DisconnectAll(false);
    EXPECT_GT(frames, 0);
    EXPECT_GE(GFX::TMyTime::Ratio(GFX::TMyTime::Now() - pressed, GFX::TMyTime::FromMilliseconds(1)),
              double(NoNo::TGameMenuPresenter::kGemsFlyUpMs))
        << "the gems counted out first";
    EXPECT_TRUE(sweptBeforeMenu) << "the board swept away on the frames";
    EXPECT_TRUE(run.IsBoardAwayForMenu());
    EXPECT_TRUE(play.IsClockPaused());
    board.ForEachLine([](const std::shared_ptr<NoNo::TBoardRow>& line, int32_t) {
        const GFX::TBlitter* hint = NoNo::Sprite(*line->GetHint()).GetBlitter();
        EXPECT_TRUE(hint == nullptr || !hint->IsShown()) << "every hint has gone";
    });
    ApplySwitch();
    host->RunFramesFor(500, false);
    auto* menu = main->GetSubStateManager().GetCurrentState().get();
    EXPECT_NE(dynamic_cast<NoNo::S77_CollapseMenu*>(menu), nullptr) << "the collapse menu, and only it";
    EXPECT_EQ(dynamic_cast<NoNo::S78_BonusLevelMenu*>(menu), nullptr);
}

TEST_F(CollapseOnHostTest, AStageChangeShowsItsWordsAndTheNextBoardWithEveryTileDrawn)
{
    NoNo::S44_Collapse& run = StartRun(3, {"#.#", ".##", "#.."}, 0);
    host->RunFramesFor(1500, false);
    NoNo::TCollapsePlay& play = run.GetCollapsePlay();
    NoNo::TBoard& shown = run.GetBoard();
    for (int32_t clicks = 0; clicks < 500 && !play.IsStageGoalFull(); ++clicks) {
        bool clicked = false;
        shown.ForEachField([&](const auto& field) {
            if (clicked || field->GetMark() != NoNo::TFieldMark::Covered)
                return;
            play.SetGameOver(false);
            play.SelectTool(field->IsGem() ? NoNo::kToolHand : NoNo::kToolHammer, true);
            const GFX::TMyPoint centre = FieldCentre(*field);
            play.OnMouseDown({centre.x, centre.y, true, false});
            play.OnMouseUp();
            clicked = true;
        });
        ASSERT_TRUE(clicked);
        // A collapse plays out on the frames before the board takes the next click.
        if (!play.IsStageGoalFull())
            testsupport::RunFramesWhile(*host, [&shown] { return NoNo::TBoardView(shown).IsPlaying(); });
    }
    std::set<std::string> seen;
    GFX::TTrackableListener watch;
    host->ConnectFrameListener(&watch, [&] {
        for (const char* tag : {NoNo::S44_Collapse::kStageTextsTag, NoNo::S44_Collapse::kNextStageTag})
            if (GFX::TBlitter* words = host->GetBlitManager()->FindByTag(tag); words != nullptr && words->IsShown())
                for (const std::string& text : TextsUnder(tag))
                    seen.insert(std::string(tag) + ":" + text);
    });
    ASSERT_TRUE(run.CheckStageEnd());
    testsupport::RunFramesWhile(*host, [&run] { return run.IsStageChanging(); });
    // 3 x 3 fields: 5 x 13 seconds more, counted down to nothing as the clock takes them.
    for (const char* words : {"stagechange:Stage 1 Completed", "stagechange:Extented Time:", "stagechange:65",
                              "stagechange:0", "nextstage:Stage 2"})
        EXPECT_EQ(seen.count(words), 1u) << words << " in " << ::testing::PrintToString(seen);
    host->RunFramesFor(500, false);
    EXPECT_EQ(host->GetBlitManager()->FindByTag(NoNo::S44_Collapse::kStageTextsTag), nullptr);
    EXPECT_EQ(shown.GetWidth(), 4);
    // Every tile of the next board stands covered on the screen.
    shown.ForEachField([](const auto& field) {
        EXPECT_NE(Sprite(*field).GetBlitter(), nullptr);
        EXPECT_EQ(field->GetDisplayMode(), NoNo::kDisplayPlay);
    });
    EXPECT_FALSE(play.IsGameOver());
}

TEST_F(GameScreenOnHostTest, ATutorialStepAnswersAMistakeWithItsExplanation)
{
    const auto progress = playscreentest::PlayerAda(m_home.Path());
    auto main = std::make_shared<NoNo::S14_RealTutorial>(0, modetest::MakeBoard(modetest::LevelPicture("tutorial3")));
    StartOnHost(main, 2500);
    auto& tutorial = dynamic_cast<NoNo::S13_Tutorial_2_Interactive&>(*main->GetPlaySubState());
    NoNo::TBoard& shown = tutorial.GetBoard();
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    SaveScreenshot(*host->GetScreenSurface(), "s13_tutorial_page-" + size);
    // The tutorial's pages come in over the frames; each move is made on a page that stands.
    const auto settle = [&] {
        for (int32_t frames = 0; frames < 200 && tutorial.IsShowing(); ++frames)
            host->RunFramesFor(20, false);
    };
    const auto click = [&](int32_t x, int32_t y, int32_t tool) {
        settle();
        tutorial.GetPlay().SelectTool(tool, true);
        const GFX::TMyPoint centre = LayoutOf(shown).GetFieldCentre(x, y);
        tutorial.GetPlay().OnMouseDown({centre.x, centre.y, true, false});
        tutorial.GetPlay().OnMouseUp();
        host->RunFramesFor(150, false);
    };
    tutorial.GetMachine().OnNext();
    host->RunFramesFor(600, false);
    settle();
    tutorial.GetMachine().OnNext();
    host->RunFramesFor(600, false);
    ASSERT_EQ(tutorial.GetMachine().GetStep(), 5);
    for (int32_t x = 0; x < 5; ++x)
        click(x, 4, NoNo::kToolHand);
    for (int32_t y = 1; y < 4; ++y)
        click(3, y, NoNo::kToolHand);
    settle();
    tutorial.GetPlay().SelectTool(NoNo::kToolHammer, true);
    tutorial.OnTimer(GFX::TMyTime::Now(), NoNo::S13_Tutorial_2_Interactive::kStepTimer);
    for (int32_t y = 0; y < 4; ++y)
        click(4, y, NoNo::kToolHammer);
    settle();
    ASSERT_EQ(tutorial.GetMachine().GetStep(), 10);
    // The last gem smashed with the hammer: the explanation opens and points at the hand.
    click(2, 1, NoNo::kToolHammer);
    host->RunFramesFor(1200, false);
    EXPECT_FALSE(tutorial.GetMistakeText().empty());
    SaveScreenshot(*host->GetScreenSurface(), "s13_tutorial_mistake-" + size);
}

// The game-over banner on a small and on a large board: clear of every hint, never higher than its limit.
namespace {

std::vector<std::string> LargePicture()
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < 20; ++y) {
        std::string row;
        for (int32_t x = 0; x < 25; ++x)
            row += (x * 7 + y * 3 + x * y) % 5 < 2 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace

void GameScreenOnHostTest::ExpectBannerClearOfHints(const std::vector<std::string>& picture, const std::string& name)
{
    const auto progress = playscreentest::PlayerAda(m_home.Path());
    progress->GetCurrentProfile()->currentLevel = 3;
    const std::string file = m_home.Path() + name + ".lv";
    ASSERT_TRUE(testsupport::WriteLevelFile(file, picture));
    auto main = testsupport::MakeLevelFromFile(file);
    StartOnHost(main);
    auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    play.ShowGameOver(GFX::TranslateText("Zu viele verfluchte\nFelder ausgel\xF6st!"));
    host->RunFramesFor(1500, false);
    GFX::TBlitter* banner = play.GetBlitter("gameoverblitter", true, true);
    ASSERT_NE(banner, nullptr);
    const GFX::TMyRect drawn = banner->GetCurrentRect();
    NoNo::TBoard& shown = play.GetBoard();
    int32_t hintsTop = host->GetScreenSurface()->GetHeight();
    for (auto* lines : {&shown.GetColumnLines(), &shown.GetRowLines()})
        for (const auto& line : *lines) {
            const GFX::TMyRect hint = Sprite(*line->GetHint()).GetRect();
            hintsTop = std::min(hintsTop, hint.origin.y);
            EXPECT_FALSE(GFX::RectsOverlap(drawn, hint))
                << "a hint under the banner at " << hint.origin.x << "," << hint.origin.y;
        }
    // No higher than its limit, unless that leaves no room but above the hints.
    if (banner->GetMotorPosition().y < int32_t(275 * host->GetSurfaceFactory()->GetScaleFactor())) {
        EXPECT_LE(drawn.origin.y + drawn.height, hintsTop);
    }
    EXPECT_GE(drawn.origin.y, 0);
    SaveScreenshot(*host->GetScreenSurface(),
                   "s41_gameover_" + name + "-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

TEST_F(GameScreenOnHostTest, TheGameOverBannerLeavesTheHintsOfASmallBoardFree)
{
    ExpectBannerClearOfHints({"#.#", ".#.", "#.#"}, "small");
}

TEST_F(GameScreenOnHostTest, TheGameOverBannerLeavesTheHintsOfALargeBoardFree)
{
    ExpectBannerClearOfHints(LargePicture(), "large");
}

// A level solved without a mistake by a player whose total passes the next rank: the tally lands the
// perfect-game seal, fills the temple meter and the professor asks for the rank picture.
TEST_F(GameScreenOnHostTest, APerfectLevelEndsWithTheSealAndTheProfessorsWord)
{
    const auto progress = playscreentest::PlayerAda(m_home.Path());
    NoNo::TProfileState& player = *progress->GetCurrentProfile();
    player.currentLevel = 5;
    player.levelsSolved = 5;
    player.rank = 1;
    player.totalScore = 6950;
    const NoNo::TRankIndex ranks(kDataFolder);
    ASSERT_GT(ranks.GetRankCount(), 2);
    auto level = SaveQuestLevel({"#.#.#", ".###.", "#####", ".#.#.", "#...#"}, 5);
    level->solution = "Lantern";

    auto main = testsupport::MakeQuestLevel(level);
    StartOnHost(main);
    auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    NoNo::TBoard& shown = play.GetBoard();
    // The owl shows one field; its light is caught mid-burst.
    play.GetPlay().SelectTool(NoNo::kToolOwl, false);
    const GFX::TMyPoint owl = LayoutOf(shown).GetFieldCentre(2, 2);
    play.GetPlay().OnMouseDown({owl.x, owl.y, true, false});
    play.GetPlay().OnMouseUp();
    host->RunFramesFor(250, false);
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    SaveScreenshot(*host->GetScreenSurface(), "s41_owlburst-" + size);
    play.DismissProfessor(true);

    // The picture's title over the board, as the solved level shows it, caught under its sweep.
    GFX::TBlitter* caption = NoNo::TRegularPlayProbe::ShowLevelSolution(play);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetTag(), "LevelSolutionblitter");
    host->RunFramesFor(300, false);
    SaveScreenshot(*host->GetScreenSurface(), "s41_solution-" + size);
    caption->MarkObsolete();

    shown.ForEachField(
        [](const auto& field) { field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty); });
    // The title stands 2.5 s before the tally counts.
    host->RunFramesFor(17000, false);
    EXPECT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done);
    EXPECT_TRUE(play.IsProfessorUp());
    EXPECT_EQ(player.helpCounts.at(8), 1) << "the picture is asked for once";
    // His bubble leaves every row of the tally and its total readable.
    auto* professor = dynamic_cast<GFX::TCompositeBlitter*>(play.GetBlitter("FullyAppeared", true, true));
    ASSERT_NE(professor, nullptr);
    int32_t bubblesShown = 0;
    for (const char* tag : {"profspeechbubble0", "profspeechbubble1", "profspeechbubble2"}) {
        GFX::TBlitter* bubble = professor->FindByTag(tag);
        if (bubble == nullptr || !bubble->IsShown())
            continue;
        ++bubblesShown;
        for (const char* row :
             {"tilessolvedlabel", "tilessolvedlcd", "timeleftlabel", "timeleftlcd", "glueleftlabel", "glueleftlcd",
              "perfectgamelabel", "perfectgamelcd", "finalscorelabel", "finalscorelcd", "highscore", "additionabort"})
            if (GFX::TBlitter* element = play.GetBlitter(row, true, true)) {
                EXPECT_FALSE(GFX::RectsOverlap(bubble->GetCurrentRect(), element->GetCurrentRect()))
                    << tag << " over " << row;
            }
    }
    EXPECT_EQ(bubblesShown, 1);
    SaveScreenshot(*host->GetScreenSurface(), "s62_perfect_remark-" + size);
}
