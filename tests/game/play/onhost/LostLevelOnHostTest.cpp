// A level lost on the real game screen ends: by glue or by time, in the regular and the growing
// modes, it counts the failure, writes its line to the player's log and leaves for the temple
// screen, which asks the player to try again (or for the tutorial, when the rules offer it again).
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/StateManager.h"
#include "engine/foundation/Translation.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardView.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/GameRun.h"
#include "game/model/ProgressHost.h"
#include "game/model/RankIndex.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/S5_TempleSelection.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/onhost/HoldingScreen.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/RecordingGameControl.h"
#include "tests/support/ScopedHooks.h"

namespace {

using menutest::SaveScreenshot;
using playscreentest::kDataFolder;

constexpr int32_t kLevel = 5;
// Seven gems: enough for the four portions of glue and the smash that finds none left.
const std::vector<std::string> kPicture = {"#.#..", ".#.#.", "#...#", "..#..", "....."};

// The states above the screens, recorded instead of built.
class TRecordingLauncher final : public testsupport::ScopedRegistration<NoNo::IGameStateLauncher>
{
public:
    std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<NoNo::TLevel>) override { return Make("level"); }
    std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string&, bool) override { return nullptr; }
    std::shared_ptr<TAbstractState> CreateTutorial() override { return nullptr; }
    std::shared_ptr<TAbstractState> CreateRealTutorial(int flag) override
    {
        return Make("tutorial " + std::to_string(flag));
    }
    std::shared_ptr<TAbstractState> CreateByKey(const std::string&) override { return nullptr; }

    std::shared_ptr<TAbstractState> Make(const std::string& what)
    {
        asked.push_back(what);
        made = std::make_shared<NoNo::TEngineTestScreen>();
        return made;
    }

    std::vector<std::string> asked;
    std::shared_ptr<TAbstractState> made;
};

class LostLevelOnHostTest : public playscreentest::TGameHostTest
{
protected:
    void SetUp() override
    {
        TGameHostTest::SetUp();
        if (!m_started || HasFatalFailure())
            return;
        // The temple screen the lost level leads to, with its statue.
        const float scale = host->GetSurfaceFactory()->GetScaleFactor();
        ASSERT_FLOAT_EQ(host->BuildResources("resources-temple.krc", false, scale, nullptr, false), scale);
        m_temples = std::make_unique<NoNo::TTempleIndex>(kDataFolder);
        m_ranks = std::make_unique<NoNo::TRankIndex>(kDataFolder);
        GFX::TService<GFX::IGameControl>::Register(m_control);
        m_progress = playscreentest::PlayerAda(m_home.Path());
        NoNo::StartNewGameRun();
    }

    void TearDown() override
    {
        if (m_started) {
            m_shots.DisconnectAll(false);
            host->GetStateManager().ClearStates();
            GFX::CollectDeferredStates();
            GFX::TService<GFX::IGameControl>::Withdraw(m_control);
            m_progress.reset();
            m_ranks.reset();
            m_temples.reset();
        }
        TGameHostTest::TearDown();
    }

    NoNo::TProfileState& Profile() { return *m_progress->GetCurrentProfile(); }

    // A player in the first temple before the level, with failures behind.
    void SetPlayer(int32_t failedLevels, int32_t levelIndex = kLevel)
    {
        Profile().currentLevel = levelIndex;
        Profile().levelsSolved = levelIndex;
        Profile().templeReached = 0;
        Profile().failedLevels = failedLevels;
        Profile().failedRegularLevels = failedLevels;
        Profile().lastFailedLevel = -1;
        Profile().tutorialReOffers = 0;
        Profile().suspendedLevel = -1;
        m_control.logLines.clear();
        m_launcher.asked.clear();
    }

    // The level of the picture as the player's current level on a screen that holds the input in its
    // next second, entered and settled.
    playscreentest::THoldingScreen& StartHolding(int32_t totalTime)
    {
        host->GetStateManager().Stop();
        GFX::CollectDeferredStates();
        auto board = boardtest::MakeBoard(kPicture);
        board->GetSettings().TotalTime = totalTime;
        auto screen = std::make_shared<playscreentest::THoldingScreen>(nullptr, std::move(board), false);
        m_main = testsupport::MakeAroundScreen(screen);
        StartOnHost(m_main);
        return *screen;
    }

    // The level of the picture in the game mode as the player's current level, entered and settled.
    NoNo::S41_Regular& Start(int32_t gameMode, int32_t totalTime = 300)
    {
        host->GetStateManager().Stop();
        GFX::CollectDeferredStates();
        m_main = testsupport::MakeQuestLevel(testsupport::WriteQuestLevel(
            m_home.Path() + "lost.lv", Profile().currentLevel, kPicture, {gameMode, totalTime}));
        StartOnHost(m_main);
        return dynamic_cast<NoNo::S41_Regular&>(*m_main->GetPlaySubState());
    }

    // The hammer on one gem after the other until the glue is used up and the level is over.
    void SmashGemsUntilLost(NoNo::S41_Regular& screen)
    {
        for (int32_t smashed = 0; smashed < 8 && screen.GetPlay().GetLevelEnd() == NoNo::TLevelEnd::Running;
             ++smashed) {
            NoNo::TBoard& board = screen.GetBoard();
            std::shared_ptr<NoNo::TBoardField> gem;
            board.ForEachField([&](const std::shared_ptr<NoNo::TBoardField>& field) {
                if (!gem && field->IsGem() && field->GetMark() == NoNo::TFieldMark::Covered)
                    gem = field;
            });
            ASSERT_NE(gem, nullptr);
            if (screen.IsProfessorUp()) {
                screen.DismissProfessor(true);
                // The board lets go of his focus on the frames before it takes the hammer.
                testsupport::RunFramesWhile(*host, [&board] { return NoNo::TBoardView(board).IsPlaying(); });
            }
            screen.GetPlay().SetGameOver(false);
            screen.GetPlay().SelectTool(NoNo::kToolHammer, true);
            const GFX::TMyPoint centre = FieldCentre(*gem);
            screen.GetPlay().OnMouseDown({centre.x, centre.y, true, false});
            screen.GetPlay().OnMouseUp();
            // The glue flies to the gem while the board holds still.
            if (screen.GetPlay().GetLevelEnd() == NoNo::TLevelEnd::Running) {
                ASSERT_TRUE(RunFramesUntilMishapOver(screen));
                // The professor who explains it stands before he is closed.
                host->RunFramesFor(playscreentest::kBoardFocusMs + playscreentest::kProfessorRisenMs, false);
            }
        }
        ASSERT_EQ(screen.GetPlay().GetLevelEnd(), NoNo::TLevelEnd::GlueUsedUp);
    }

    // Lets the clock run out: fast forward to `secondsLeft` seconds before the end (-1: a penalty
    // takes more than what is left).
    void RunOutOfTime(NoNo::S41_Regular& screen, int32_t secondsLeft)
    {
        NoNo::TLevelPlay& play = screen.GetPlay();
        const int32_t left = play.GetProgress().secondsLeft;
        // The display's count of one second is given back, so one more is taken.
        play.FastForwardTime(secondsLeft < 0 ? left + 10 : left - secondsLeft + 1, 1000);
    }

    // Takes a picture once the condition has held for the time, while frames run; true once taken.
    void PictureWhen(const std::string& name, int32_t heldMs, std::function<bool()> condition)
    {
        m_shots.DisconnectAll(false);
        m_shotTaken = false;
        m_conditionSince.reset();
        host->ConnectFrameListener(&m_shots, [this, name, heldMs, condition] {
            if (m_shotTaken)
                return;
            if (!condition()) {
                m_conditionSince.reset();
                return;
            }
            const GFX::TMyTime now = GFX::TMyTime::Now();
            if (!m_conditionSince)
                m_conditionSince = now;
            if (now < GFX::TMyTime::PlusMilliseconds(*m_conditionSince, heldMs))
                return;
            m_shotTaken = true;
            SaveScreenshot(*host->GetScreenSurface(),
                           name + "-" + std::to_string(host->GetScreenSurface()->GetWidth()));
        });
    }

    // Runs frames until the level has asked for the next screen, and enters it.
    std::shared_ptr<TAbstractState> NextScreen(int32_t maxMs = 20000)
    {
        for (int32_t waited = 0; waited < maxMs && !host->GetStateManager().HasPendingSwitch(); waited += 500)
            host->RunFramesFor(500, false);
        ApplySwitch();
        return host->GetStateManager().GetCurrentState();
    }

    // The temple screen after a lost level: its mode and its after-failure box.
    struct TTempleAfterLoss
    {
        int32_t mode = -1;
        GFX::S503_ChoiceBox* box = nullptr;
    };
    TTempleAfterLoss TempleAfterLoss(const std::shared_ptr<TAbstractState>& next)
    {
        TTempleAfterLoss seen;
        auto* temple = dynamic_cast<NoNo::S5_TempleSelection*>(next.get());
        if (temple == nullptr)
            return seen;
        seen.mode = temple->GetEntryMode();
        ApplySwitch();
        seen.box = dynamic_cast<GFX::S503_ChoiceBox*>(host->GetStateManager().GetCurrentState().get());
        return seen;
    }

    std::unique_ptr<NoNo::TTempleIndex> m_temples;
    std::unique_ptr<NoNo::TRankIndex> m_ranks;
    std::unique_ptr<NoNo::TGameProgress> m_progress;
    testsupport::TRecordingGameControl m_control;
    TRecordingLauncher m_launcher;
    std::shared_ptr<NoNo::S40_GameMain> m_main;
    GFX::TTrackableListener m_shots;
    bool m_shotTaken = false;
    std::optional<GFX::TMyTime> m_conditionSince;
};

} // namespace

TEST_F(LostLevelOnHostTest, ALevelLostToTheGlueLeavesForTheTempleScreenWhichOffersToTryAgain)
{
    SetPlayer(0);
    NoNo::S41_Regular& screen = Start(0);
    PictureWhen("s41_glueusedup", 1500, [&] {
        return screen.GetScreen() != nullptr && screen.GetScreen()->FindByTag("gameoverblitter") != nullptr;
    });
    SmashGemsUntilLost(screen);
    const auto next = NextScreen();
    EXPECT_TRUE(m_shotTaken) << "the glue banner stood";

    EXPECT_EQ(Profile().failedLevels, 1);
    EXPECT_EQ(Profile().failedRegularLevels, 1);
    EXPECT_EQ(Profile().lastFailedLevel, kLevel);
    const auto lines = m_control.LinesStartingWith("GO:\t");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("GO:\t" + std::to_string(kLevel), 0), 0u) << lines[0];

    const TTempleAfterLoss temple = TempleAfterLoss(next);
    EXPECT_EQ(temple.mode, 4);
    ASSERT_NE(temple.box, nullptr) << "the after-failure box lies over the temple screen";
    EXPECT_EQ(temple.box->GetFirstChoice(), "Try Again");
    EXPECT_NE(temple.box->GetMessage().find("magic glue"), std::string::npos);
    host->RunFramesFor(1500, false);
    SaveScreenshot(*host->GetScreenSurface(), "s5_tryagain-" + std::to_string(host->GetScreenSurface()->GetWidth()));

    temple.box->EndModal("mr_choice1");
    ApplySwitch();
    EXPECT_EQ(m_launcher.asked, std::vector<std::string>{"level"});
}

// Every third failure on the first levels offers the tutorial again, while the offers stay below a
// third of the failures.
TEST_F(LostLevelOnHostTest, TheGlueTutorialIsOfferedWhereItsRuleSays)
{
    const struct
    {
        int32_t failedBefore;
        int32_t levelIndex;
        bool tutorial;
    } cases[] = {{2, kLevel, true}, {3, kLevel, false}, {2, 16, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.failedBefore) + " failures, level " + std::to_string(test.levelIndex));
        SetPlayer(test.failedBefore, test.levelIndex);
        NoNo::S41_Regular& screen = Start(0);
        SmashGemsUntilLost(screen);
        const auto next = NextScreen();
        if (test.tutorial) {
            EXPECT_EQ(m_launcher.asked, std::vector<std::string>{"tutorial 1"});
            EXPECT_EQ(next, m_launcher.made);
            EXPECT_EQ(Profile().tutorialReOffers, 1);
        } else {
            EXPECT_TRUE(m_launcher.asked.empty());
            EXPECT_EQ(TempleAfterLoss(next).mode, 4);
            EXPECT_EQ(Profile().tutorialReOffers, 0);
        }
    }
}

TEST_F(LostLevelOnHostTest, ATimeOutShowsTheSolutionAndLeavesForTheTempleScreen)
{
    const struct
    {
        const char* name;
        int32_t secondsLeft;
        int32_t templeMode;
        const char* message;
    } cases[] = {{"time", 2, 3, "ran out of time"}, {"cursed tiles", -1, 5, "cursed tiles"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SetPlayer(0);
        NoNo::S41_Regular& screen = Start(0, 120);
        NoNo::TBoard& board = screen.GetBoard();
        PictureWhen(test.secondsLeft < 0 ? "s41_cursedtimeout" : "s41_timeout_solution", 1200,
                    [&] { return board.GetField(0, 1)->GetDisplayMode() == NoNo::kDisplaySolution; });
        RunOutOfTime(screen, test.secondsLeft);
        const auto next = NextScreen();
        EXPECT_EQ(screen.GetPlay().GetLevelEnd(), NoNo::TLevelEnd::TimeOut);
        EXPECT_TRUE(m_shotTaken) << "the solution stood on the board";
        EXPECT_EQ(m_control.LinesStartingWith("TO:\t").size(), 1u);
        EXPECT_EQ(Profile().failedLevels, 1);
        EXPECT_EQ(Profile().tutorialReOffers, 0);
        const TTempleAfterLoss temple = TempleAfterLoss(next);
        EXPECT_EQ(temple.mode, test.templeMode);
        ASSERT_NE(temple.box, nullptr);
        EXPECT_EQ(temple.box->GetFirstChoice(), "Try Again");
        EXPECT_NE(temple.box->GetMessage().find(test.message), std::string::npos) << temple.box->GetMessage();
    }
}

// The growing modes end a run as a lost level: counted (not as a regular level), logged, and on to
// the temple screen.
TEST_F(LostLevelOnHostTest, GrowingModesCountAFailureOnTimeOutAndGlueOut)
{
    const struct
    {
        int32_t gameMode;
        bool glue;
        const char* logPrefix;
        int32_t templeMode;
    } cases[] = {{2, false, "TO:\t", 3}, {2, true, "GO:\t", 4}, {6, false, "TO:\t", 3}, {6, true, "GO:\t", 4}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.gameMode) + (test.glue ? " glue" : " time"));
        SetPlayer(0);
        NoNo::S41_Regular& screen = Start(test.gameMode, 120);
        // Both modes play a generated board, which may hold fewer gems than the glue lasts for: there,
        // one gem more than portions is left. A breaking board drops the pieces its smashed gems cut
        // off, other gems among them, and may run out of gems before its glue: there, the last
        // portion is left.
        int32_t& glueLeft = screen.GetPlay().GetProgress().glueLeft;
        if (test.glue)
            glueLeft = std::min(glueLeft, std::max(0, screen.GetBoard().CountGems() - 1));
        if (test.glue && test.gameMode == 6)
            glueLeft = std::min(glueLeft, 1);
        if (test.glue)
            SmashGemsUntilLost(screen);
        else
            RunOutOfTime(screen, 2);
        const auto next = NextScreen();
        EXPECT_EQ(Profile().failedLevels, 1);
        EXPECT_EQ(Profile().failedRegularLevels, 0);
        EXPECT_EQ(Profile().lastFailedLevel, kLevel);
        EXPECT_EQ(m_control.LinesStartingWith(test.logPrefix).size(), 1u);
        EXPECT_EQ(TempleAfterLoss(next).mode, test.templeMode);
    }
}

// The professor's leaving runs frames of their own, which bring further seconds: the ending still
// waits for the banner.
TEST_F(LostLevelOnHostTest, WhileTheProfessorSpeaksATimeOutShowsItsBannerBeforeTheSolution)
{
    SetPlayer(0, 0);
    NoNo::S41_Regular& screen = Start(0, 120);
    ASSERT_TRUE(screen.IsProfessorUp()) << "the first level opens with his word";
    NoNo::TBoard& board = screen.GetBoard();
    std::optional<bool> bannerAtSolution;
    host->ConnectFrameListener(&m_shots, [&] {
        if (bannerAtSolution || screen.GetScreen() == nullptr ||
            board.GetField(0, 1)->GetDisplayMode() != NoNo::kDisplaySolution)
            return;
        bannerAtSolution = screen.GetScreen()->FindByTag("gameoverblitter") != nullptr;
    });
    RunOutOfTime(screen, 2);
    const auto next = NextScreen();
    EXPECT_EQ(bannerAtSolution, std::optional<bool>(true));
    EXPECT_EQ(TempleAfterLoss(next).mode, 3);
}

// The clock runs out while frames run inside another handler (the professor's bubble up, a sweep of
// the board waited for), when no time-out may start: it stops at 0, and the level is lost to the
// time once the handler is done, with its banner, its solution and the temple's time-out box.
TEST_F(LostLevelOnHostTest, AClockThatRunsOutWhileInputIsHeldEndsInATimeOut)
{
    SetPlayer(0);
    playscreentest::THoldingScreen& screen = StartHolding(120);
    NoNo::TLevelPlay& play = screen.GetPlay();
    NoNo::TBoard& board = screen.GetBoard();
    screen.ShowProfessor("Ada, look at the first row.", false, false, nullptr, true);
    ASSERT_TRUE(screen.IsProfessorUp());
    // As the developer key that sets the clock does.
    play.GetProgress().secondsLeft = 2;

    int32_t lowest = play.GetProgress().secondsLeft;
    std::optional<NoNo::TLevelEnd> endAfterHold;
    bool held = false, solutionShown = false;
    std::string banner;
    host->ConnectFrameListener(&m_shots, [&] {
        lowest = std::min(lowest, play.GetProgress().secondsLeft);
        if (GFX::TBlitter* shown =
                screen.GetScreen() != nullptr ? screen.GetScreen()->FindByTag("gameoverblitter") : nullptr)
            banner = dynamic_cast<GFX::TFontBlitter&>(*shown).GetText();
        solutionShown |= board.GetField(0, 1)->GetDisplayMode() == NoNo::kDisplaySolution;
    });
    // The handler: a sweep over the board, waited for, and frames on past the clock's end.
    screen.hold = [&] {
        held = screen.IsHandlerRunning();
        NoNo::TBoardView(board).ChangeFieldStatesAnimated(0, GFX::TMyTime::Now(), -1);
        NoNo::TBoardView(board).PlayFieldAnimationsEnd();
        host->RunFramesFor(4000, false);
        endAfterHold = play.GetLevelEnd();
    };
    const auto next = NextScreen();

    EXPECT_TRUE(held) << "the hold ran inside the screen's own handler";
    EXPECT_EQ(endAfterHold, std::optional<NoNo::TLevelEnd>(NoNo::TLevelEnd::Running))
        << "no time-out starts while the input is held";
    EXPECT_EQ(lowest, 0) << "the clock stops at 0";
    EXPECT_EQ(play.GetLevelEnd(), NoNo::TLevelEnd::TimeOut);
    EXPECT_EQ(banner, GFX::TranslateText("Zeit abgelaufen!"));
    EXPECT_TRUE(solutionShown) << "the solution stood on the board";
    EXPECT_EQ(m_control.LinesStartingWith("TO:\t").size(), 1u);
    const TTempleAfterLoss temple = TempleAfterLoss(next);
    EXPECT_EQ(temple.mode, 3);
    ASSERT_NE(temple.box, nullptr);
    EXPECT_NE(temple.box->GetMessage().find("ran out of time"), std::string::npos) << temple.box->GetMessage();
}
