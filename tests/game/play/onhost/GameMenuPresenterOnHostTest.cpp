// The game menu presenter of the real game screen, driven on its own: the pause and the game menu
// come over the board with the clock standing, each of the menu's results leads where it says with
// the level kept to take up again where it says so, and the tally's buttons leave the solved level.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/GameProgress.h"
#include "game/model/RowHint.h"
#include "game/play/states/GameMenuPresenter.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GemCounter.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S60_Break.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S75_MainGameMenu.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/HoldingScreen.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/LeftClickEvents.h"

namespace {

const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};
constexpr int32_t kLevel = 3;

// The game control as far as the menu reaches it: the quits asked for, counted.
class TQuitCounter final : public GFX::IGameControl
{
public:
    void StartFirstScreens() override {}
    void RequestQuit() override { ++quits; }
    void SetMouseCursorByName(const std::string&) override {}
    std::string GetPlayerName() const override { return "Ada"; }
    int32_t quits = 0;
};

class GameMenuPresenterOnHostTest : public playscreentest::TGameHostTest
{
protected:
    void SetUp() override
    {
        TGameHostTest::SetUp();
        if (!m_started || HasFatalFailure())
            return;
        GFX::TService<GFX::IGameControl>::Register(control);
        progress = playscreentest::PlayerAda(m_home.Path());
        m_keptMakers = NoNo::FlowScreenMakers();
        // The screens after a level are not this host's: each stands in as the main menu, named.
        NoNo::FlowScreenMakers().templeSelection = [this](uint32_t) { return StandIn("temple"); };
        NoNo::FlowScreenMakers().pages = [this](const std::string&) { return StandIn("pages"); };
        NoNo::FlowScreenMakers().ranking = [this] { return StandIn("ranking"); };
        NoNo::FlowScreenMakers().credits = [this] { return StandIn("credits"); };
    }

    void TearDown() override
    {
        if (m_started) {
            NoNo::FlowScreenMakers() = m_keptMakers;
            GFX::TService<GFX::IGameControl>::Withdraw(control);
        }
        main.reset();
        TGameHostTest::TearDown();
        progress.reset();
    }

    std::shared_ptr<TAbstractState> StandIn(const std::string& name)
    {
        flowScreen = name;
        return std::make_shared<NoNo::S3_MainMenu>();
    }

    NoNo::TProfileState& Player() { return *progress->GetCurrentProfile(); }

    // The quest level entered in place of whatever is on the screen, past its opening, with a gem found.
    NoNo::S41_Regular& StartLevel()
    {
        Player().currentLevel = kLevel;
        Player().levelsSolved = kLevel;
        Player().suspendedLevel = -1;
        Player().helpCounts.assign(16, 1);
        // Far from the next rank: the rank screen does not come first after the level.
        Player().nextRankScore = 1 << 30;
        std::filesystem::remove(progress->GetSuspendedGamePath());
        flowScreen.clear();
        main = testsupport::MakeQuestLevel(SaveQuestLevel(kPicture, kLevel, 300));
        EnterOnHost(main);
        auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
        if (play.IsProfessorUp())
            play.DismissProfessor(true);
        const GFX::TMyPoint gem = LayoutOf(play.GetBoard()).GetFieldCentre(0, 0);
        play.GetPlay().OnMouseDown({gem.x, gem.y, true, false});
        play.GetPlay().OnMouseUp();
        host->RunFramesFor(1000, false);
        return play;
    }

    // What lies over the board now (the level's own screen when nothing does).
    std::shared_ptr<TAbstractState> OverTheBoard() { return main->GetSubStateManager().GetCurrentState(); }

    int32_t SecondsLeft(NoNo::S41_Regular& play) { return play.GetPlay().GetProgress().secondsLeft; }

    // After a menu asked for where it may not come: the level plays on with its clock running, and
    // outside those frames the same key opens the menu.
    void ExpectNoMenuCameAndEscapeOpensItNow(NoNo::S41_Regular& play)
    {
        host->RunFramesFor(1000, false);
        EXPECT_EQ(OverTheBoard().get(), &play) << "no menu came";
        EXPECT_FALSE(play.GetPlay().IsGameOver());
        EXPECT_FALSE(play.GetPlay().IsClockPaused());
        const int32_t before = SecondsLeft(play);
        host->RunFramesFor(2000, false);
        EXPECT_LT(SecondsLeft(play), before) << "the clock runs on";
        Press(SDLK_ESCAPE);
        for (int32_t ms = 0; ms < 6000 && OverTheBoard().get() == &play; ms += 10) {
            host->RunFramesFor(10, false);
            ApplySwitch();
        }
        EXPECT_NE(OverTheBoard().get(), &play) << "the menu came";
    }

    void ClickAt(const GFX::TMyRect& rect)
    {
        for (SDL_Event& event :
             testsupport::LeftClickEvents(rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2))
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    // The menu asked for as the main loop's handlers ask for it (a key, the menu button), then shown.
    void OpenInTheMainLoop(NoNo::TGameMenuPresenter& presenter)
    {
        bool asked = false;
        GFX::TTrackableListener handler;
        host->ConnectFrameListener(&handler, [&] {
            if (!std::exchange(asked, true))
                presenter.Open();
        });
        host->RunFramesFor(20, false);
        handler.DisconnectAll(false);
        // The board goes under first.
        host->RunFramesFor(3000, false);
    }

    // The hints on the screen, of rows and columns together.
    static int32_t HintsShown(NoNo::TBoard& board)
    {
        int32_t shown = 0;
        board.ForEachLine([&shown](const std::shared_ptr<NoNo::TBoardRow>& line, int32_t) {
            shown += NoNo::Sprite(*line->GetHint()).GetBlitter() != nullptr ? 1 : 0;
        });
        return shown;
    }

    // The texts under the element that begin with the prefix (the level's banner reads "Stage …").
    static int32_t TextsStartingWith(const GFX::TCompositeBlitter& composite, const std::string& prefix)
    {
        int32_t found = 0;
        for (std::size_t i = 0; i < composite.GetChildCount(); ++i) {
            const GFX::TBlitter* child = composite.GetChild(i);
            if (const auto* text = dynamic_cast<const GFX::TFontBlitter*>(child))
                found += text->GetText().rfind(prefix, 0) == 0 ? 1 : 0;
            if (const auto* inner = dynamic_cast<const GFX::TCompositeBlitter*>(child))
                found += TextsStartingWith(*inner, prefix);
        }
        return found;
    }

    // The game menu as the level's own key opens it, then the frames until it lies over the board;
    // `eachFrame` sees every frame on the way. The frames the opening call ran itself.
    int32_t OpenTheLevelsMenu(NoNo::S41_Regular& play, const std::function<void()>& eachFrame)
    {
        bool asked = false;
        int32_t frames = 0;
        int32_t framesInside = -1;
        GFX::TTrackableListener handler;
        host->ConnectFrameListener(&handler, [&] {
            ++frames;
            if (std::exchange(asked, true))
                return;
            const int32_t before = frames;
            play.OpenGameMenu();
            framesInside = frames - before;
        });
        for (int32_t ms = 0; ms < 6000 && OverTheBoard().get() == &play; ms += 10) {
            host->RunFramesFor(10, false);
            if (OverTheBoard().get() == &play)
                eachFrame();
        }
        handler.DisconnectAll(false);
        return framesInside;
    }

    bool LevelKept() const
    {
        return progress->GetCurrentProfile()->suspendedLevel == kLevel &&
               std::filesystem::exists(progress->GetSuspendedGamePath());
    }

    TQuitCounter control;
    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    NoNo::TFlowScreenMakers m_keptMakers;
    // The screen after the level the flow asked for, if any.
    std::string flowScreen;
};

TEST_F(GameMenuPresenterOnHostTest, ThePauseStopsTheClockUntilAKeyAndTheLevelPlaysOn)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TGameMenuPresenter menu(play);
    menu.Pause();
    host->RunFramesFor(500, false);
    ASSERT_NE(std::dynamic_pointer_cast<NoNo::S60_Break>(OverTheBoard()), nullptr) << "the pause lies over the board";
    const int32_t paused = SecondsLeft(play);
    host->RunFramesFor(5000, false);
    EXPECT_EQ(SecondsLeft(play), paused) << "the clock stands while the pause is up";

    Press('a');
    host->RunFramesFor(1000, false);
    EXPECT_EQ(OverTheBoard().get(), &play) << "the level is back";
    EXPECT_FALSE(play.GetPlay().IsClockPaused());
    host->RunFramesFor(3000, false);
    EXPECT_LT(SecondsLeft(play), paused) << "and its clock runs again";
}

TEST_F(GameMenuPresenterOnHostTest, EachResultOfTheGameMenuLeadsWhereItSaysKeepingTheLevelWhereItSaysSo)
{
    enum class TLeadsTo
    {
        Level,
        MainMenu,
        AfterLevel,
        ArcadeTable,
        Quit,
    };
    struct Case
    {
        const char* result;
        TLeadsTo leadsTo;
        bool kept;
    };
    const Case cases[] = {
        {"mr_continue", TLeadsTo::Level, false},
        {"mr_abort", TLeadsTo::AfterLevel, false},
        {"mr_quit_mainmenu", TLeadsTo::MainMenu, true},
        {"mr_quit", TLeadsTo::Quit, true},
        {"mr_abort_collapse", TLeadsTo::ArcadeTable, false},
        {"mr_quit_collapse", TLeadsTo::Quit, false},
        {"mr_quit_mainmenu_collapse", TLeadsTo::MainMenu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        NoNo::S41_Regular& play = StartLevel();
        control.quits = 0;
        NoNo::TGameMenuPresenter presenter(play);
        OpenInTheMainLoop(presenter);
        auto menu = std::dynamic_pointer_cast<NoNo::S75_MainGameMenu>(OverTheBoard());
        ASSERT_NE(menu, nullptr) << "the game menu lies over the board";
        const int32_t before = SecondsLeft(play);
        host->RunFramesFor(3000, false);
        EXPECT_EQ(SecondsLeft(play), before) << "the clock stands while the menu is up";
        EXPECT_TRUE(play.GetPlay().IsGameOver()) << "the board takes no clicks under the menu";

        // The player's click where the menu has the button; the arcade's results come from its own menu.
        if (GFX::TBlitter* button = menu->GetBlitter(c.result, false, true))
            ClickAt(button->GetCurrentRect());
        else
            menu->EndModal(c.result);
        ApplySwitch();
        host->RunFramesFor(1000, false);

        const std::shared_ptr<TAbstractState> shown = host->GetStateManager().GetCurrentState();
        switch (c.leadsTo) {
        case TLeadsTo::Level:
            EXPECT_EQ(shown, main);
            EXPECT_EQ(OverTheBoard().get(), &play) << "the menu has gone";
            EXPECT_FALSE(play.GetPlay().IsGameOver());
            EXPECT_FALSE(play.GetPlay().IsClockPaused());
            host->RunFramesFor(2000, false);
            EXPECT_LT(SecondsLeft(play), before) << "the clock runs again";
            break;
        case TLeadsTo::MainMenu:
            EXPECT_NE(std::dynamic_pointer_cast<NoNo::S3_MainMenu>(shown), nullptr);
            EXPECT_EQ(flowScreen, "") << "straight to the main menu";
            break;
        case TLeadsTo::AfterLevel:
            EXPECT_EQ(flowScreen, "temple") << "on as after the level, to the temple";
            break;
        case TLeadsTo::ArcadeTable:
            EXPECT_NE(std::dynamic_pointer_cast<NoNo::S71_ArcadeHighscores>(shown), nullptr);
            break;
        case TLeadsTo::Quit:
            EXPECT_EQ(control.quits, 1);
            break;
        }
        EXPECT_EQ(control.quits, c.leadsTo == TLeadsTo::Quit ? 1 : 0);
        EXPECT_EQ(LevelKept(), c.kept);
        main.reset();
    }
}

// The menu comes over a covered board: the gems on the counter fly off, the board sweeps away and its
// hints go line by line, all on the frames that follow the key (none run inside it), the clock standing.
TEST_F(GameMenuPresenterOnHostTest, TheMenuComesOnceTheBoardIsCoveredAndItsHintsHaveGoneLineByLine)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TBoard& board = play.GetBoard();
    ASSERT_NE(play.GetGemCounter(), nullptr);
    ASSERT_EQ(play.GetGemCounter()->GetCount(), 1u) << "the gem found lies on the counter";
    const int32_t allHints = HintsShown(board);
    ASSERT_EQ(allHints, 10);
    const int32_t seconds = SecondsLeft(play);

    std::set<int32_t> hintCounts;
    int32_t lastCount = allHints;
    bool rising = false;
    bool clockRan = false;
    bool input = false;
    const std::string size = std::to_string(host->GetScreenSurface()->GetWidth());
    const int32_t framesInside = OpenTheLevelsMenu(play, [&] {
        const int32_t count = HintsShown(board);
        if (count <= allHints / 2 && lastCount > allHints / 2)
            menutest::SaveScreenshot(*host->GetScreenSurface(), "s75_gamemenu_opening-" + size);
        rising |= count > lastCount;
        lastCount = count;
        hintCounts.insert(count);
        clockRan |= SecondsLeft(play) != seconds || !play.GetPlay().IsClockPaused();
        input |= !play.GetPlay().IsGameOver();
    });
    EXPECT_EQ(framesInside, 0) << "the way in runs on the frames after the key, not in frames of its own";
    ASSERT_NE(std::dynamic_pointer_cast<NoNo::S75_MainGameMenu>(OverTheBoard()), nullptr) << "the menu came";
    EXPECT_FALSE(clockRan) << "the clock stands from the key on";
    EXPECT_FALSE(input) << "the board takes no clicks on the way";
    EXPECT_FALSE(rising);
    EXPECT_GE(hintCounts.size(), 4u) << "the hints go line by line";
    EXPECT_EQ(HintsShown(board), 0) << "no hint is left under the menu";
    const int32_t cover = board.GetLastChangeAnimation();
    EXPECT_GE(cover, NoNo::TGameMenuPresenter::kFirstCoverAnimation);
    EXPECT_LT(cover, NoNo::TGameMenuPresenter::kFirstCoverAnimation + NoNo::TGameMenuPresenter::kCoverAnimationKinds);
    EXPECT_FALSE(NoNo::TBoardView(board).HasRunningFieldAnimations()) << "the board is covered before the menu";
    EXPECT_EQ(play.GetGemCounter()->GetCount(), 0u) << "the counter's gems flew off";
    EXPECT_EQ(SecondsLeft(play), seconds);
    menutest::SaveScreenshot(*host->GetScreenSurface(), "s75_gamemenu_open-" + size);
}

// While the professor explains a line (the board held for him), the menu still comes: he leaves first.
TEST_F(GameMenuPresenterOnHostTest, TheMenuComesWhileTheProfessorExplainsAndHeLeavesFirst)
{
    NoNo::S41_Regular& play = StartLevel();
    play.ShowProfessor("Ada, look at the first row.", true, true, nullptr, false);
    // As an explanation holds the board for him.
    play.GetPlay().SetGameOver(true);
    ASSERT_TRUE(play.IsProfessorUp());
    OpenTheLevelsMenu(play, [] {});
    EXPECT_NE(std::dynamic_pointer_cast<NoNo::S75_MainGameMenu>(OverTheBoard()), nullptr) << "the menu came";
    EXPECT_FALSE(play.IsProfessorUp()) << "the professor has gone";
}

// Closing the menu (Escape) or ending the pause goes straight back to the board: nothing of the level's
// opening again (no banner, no wait), the board coming back the way the menu covered it, the clock
// where it stood and running, clicks taken at once.
TEST_F(GameMenuPresenterOnHostTest, ClosingTheMenuOrThePauseReturnsStraightToTheBoardWithTheClockWhereItStood)
{
    struct Case
    {
        const char* name;
        bool menu;
        int32_t key;
    };
    const Case cases[] = {{"the game menu, closed by Escape", true, SDLK_ESCAPE},
                          {"the pause, ended by a key", false, 'a'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoNo::S41_Regular& play = StartLevel();
        NoNo::TBoard& board = play.GetBoard();
        if (c.menu) {
            OpenTheLevelsMenu(play, [] {});
        } else {
            play.Pause();
            host->RunFramesFor(500, false);
        }
        ASSERT_NE(OverTheBoard().get(), &play);
        const int32_t cover = board.GetLastChangeAnimation();
        const int32_t seconds = SecondsLeft(play);

        int32_t frames = 0;
        GFX::TTrackableListener counter;
        host->ConnectFrameListener(&counter, [&frames] { ++frames; });
        Press(c.key);
        ApplySwitch();
        counter.DisconnectAll(false);

        ASSERT_EQ(OverTheBoard().get(), &play) << "the level is back";
        EXPECT_LE(frames, GFX::TMenuStateBase::kModalFadeMilliseconds / 10 + 5) << "only the box's own fade ran";
        EXPECT_EQ(TextsStartingWith(*play.GetScreen(), "Stage"), 0) << "no banner of the level's opening";
        // The clock runs again from the moment the box closes: a second may end during the box's fade.
        EXPECT_LE(SecondsLeft(play), seconds) << "the clock is where it stood";
        EXPECT_GE(SecondsLeft(play), seconds - 1) << "the clock is where it stood";
        EXPECT_FALSE(play.GetPlay().IsClockPaused());
        EXPECT_FALSE(play.GetPlay().IsGameOver()) << "clicks are taken at once";
        if (c.menu) {
            EXPECT_EQ(board.GetLastChangeAnimation(), cover - NoNo::TGameMenuPresenter::kFirstCoverAnimation)
                << "the board comes back the way it went";
            EXPECT_TRUE(NoNo::TBoardView(board).HasRunningFieldAnimations()) << "and comes in on the frames";
        } else {
            EXPECT_EQ(board.GetLastChangeAnimation(), cover) << "the board stands as it stood";
            EXPECT_EQ(HintsShown(board), 10);
        }
        const std::string picture = std::string(c.menu ? "s75_gamemenu_closed-" : "s60_break_ended-") +
                                    std::to_string(host->GetScreenSurface()->GetWidth());
        host->RunFramesFor(200, false);
        menutest::SaveScreenshot(*host->GetScreenSurface(), picture);
        const GFX::TMyPoint gem = LayoutOf(board).GetFieldCentre(2, 0);
        play.GetPlay().OnMouseDown({gem.x, gem.y, true, false});
        play.GetPlay().OnMouseUp();
        EXPECT_NE(board.GetField(2, 0)->GetMark(), NoNo::TFieldMark::Covered) << "the first click counts";
        host->RunFramesFor(2500, false);
        EXPECT_EQ(HintsShown(board), 10) << "every hint is back";
        EXPECT_EQ(play.GetGemCounter()->GetCount(), 2u) << "the gems found are on the counter again";
        EXPECT_LT(SecondsLeft(play), seconds) << "and the clock runs";
        menutest::SaveScreenshot(*host->GetScreenSurface(), picture + "-later");
        main.reset();
    }
}

TEST_F(GameMenuPresenterOnHostTest, TheMenuStaysAwayWhileAnotherHandlerRunsItsFrames)
{
    Player().currentLevel = kLevel;
    Player().levelsSolved = kLevel;
    Player().helpCounts.assign(16, 1);
    std::shared_ptr<NoNo::TBoard> board = boardtest::MakeBoard(kPicture);
    board->GetSettings().TotalTime = 300;
    auto screen = std::make_shared<playscreentest::THoldingScreen>(nullptr, std::move(board), false);
    main = testsupport::MakeAroundScreen(screen);
    EnterOnHost(main);
    NoNo::S41_Regular& play = *screen;
    if (play.IsProfessorUp())
        play.DismissProfessor(true);
    host->RunFramesFor(500, false);
    ASSERT_FALSE(play.GetPlay().IsGameOver());
    // The clock's next second runs frames of its own; Escape and the menu button come in them.
    bool asked = false;
    screen->hold = [&] {
        GFX::TTrackableListener watch;
        host->ConnectFrameListener(&watch, [&] {
            if (std::exchange(asked, true))
                return;
            ASSERT_TRUE(play.IsHandlerRunning());
            Press(SDLK_ESCAPE);
            play.OnCommand(GFX::TUserInteractionEvent{}, "menu");
        });
        host->RunFramesFor(500, false);
    };
    host->RunFramesFor(1500, false);
    ASSERT_TRUE(asked);
    ExpectNoMenuCameAndEscapeOpensItNow(play);
}

TEST_F(GameMenuPresenterOnHostTest, TheMenuStaysAwayWhileATrapGoesOff)
{
    NoNo::S41_Regular& play = StartLevel();
    NoNo::TGameMenuPresenter presenter(play);
    // A click on the trap: the trap goes off on the frames, and the menu is asked for meanwhile.
    const GFX::TMyPoint trap = LayoutOf(play.GetBoard()).GetFieldCentre(1, 0);
    ClickAt({trap.x, trap.y, 1, 1});
    // Kept by the callback too, should the trap outlast the test.
    auto over = std::make_shared<bool>(false);
    play.GetPlay().GetView().AfterMishap([over] { *over = true; });
    bool asked = false;
    GFX::TTrackableListener watch;
    host->ConnectFrameListener(&watch, [&] {
        if (!asked && !*over) {
            asked = true;
            presenter.Open();
        }
    });
    for (int32_t waited = 0; !*over && waited < 5000; waited += 50)
        host->RunFramesFor(50, false);
    watch.DisconnectAll(false);
    ASSERT_TRUE(asked);
    ASSERT_TRUE(*over);
    ASSERT_TRUE(play.GetBoard().GetField(1, 0)->IsTrapRevealed());
    ExpectNoMenuCameAndEscapeOpensItNow(play);
}

TEST_F(GameMenuPresenterOnHostTest, TheTallysButtonsLeaveTheSolvedLevelForTheMainMenuOrTheRankScreen)
{
    struct Case
    {
        const char* command;
        const char* flowScreen;
    };
    const Case cases[] = {{"backtomainmenu", ""}, {"showrank", "ranking"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        NoNo::S41_Regular& play = StartLevel();
        play.GetBoard().ForEachField([](const auto& field) {
            field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
        });
        for (int32_t i = 0; i < 40 && NoNo::TRegularPlayProbe::TallyPhase(play) != NoNo::TLevelTallyPhase::Done; ++i)
            host->RunFramesFor(500, false);
        ASSERT_EQ(NoNo::TRegularPlayProbe::TallyPhase(play), NoNo::TLevelTallyPhase::Done) << "the tally has counted";
        NoNo::TGameMenuPresenter presenter(play);
        presenter.LeaveAfterTally(c.command);
        ApplySwitch();
        host->RunFramesFor(500, false);
        const std::shared_ptr<TAbstractState> shown = host->GetStateManager().GetCurrentState();
        EXPECT_NE(shown, main) << "the level has gone";
        EXPECT_NE(std::dynamic_pointer_cast<NoNo::S3_MainMenu>(shown), nullptr);
        EXPECT_EQ(flowScreen, c.flowScreen);
        EXPECT_EQ(Player().levelsSolved, kLevel + 1) << "the solved level counts";
        EXPECT_FALSE(LevelKept()) << "nothing is left to take up again";
        main.reset();
    }
}

} // namespace
