// The end of a collapse run and of a bonus level on the real game host (dummy video driver): the
// tally overlay counts the level score, the stage multiplier or the time bonus and the final score on
// the game screen, a click hurries it and the next leaves, for the arcade's high-score table or the
// quest. With MARROWDALE_SCREENSHOT_DIR set it also saves the finished tallies as pictures.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/foundation/TrackableListener.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/RankIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S44_Collapse.h"
#include "game/play/states/S48_BonusCollapse.h"
#include "game/play/tally/EndTallies.h"
#include "game/play/tally/EndTallyOverlay.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/PlayOnHostSupport.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/LeftClickEvents.h"

namespace NoNo {

// A row of the table as a failure names it.
void PrintTo(const THighScore& row, std::ostream* out)
{
    *out << '"' << std::string(row.name) << "\" " << row.score << " stage " << row.stage;
}

} // namespace NoNo

namespace {

using menutest::SaveScreenshot;

const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};

class ArcadeTalliesOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    ArcadeTalliesOnHostTest() : THostOnFakeClockTest("arcadetallies-home") {}

    void SetUp() override
    {
        // The pictures are taken for tools/screenshots.sh alone: without it no host is made for them.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (const char* shots = std::getenv("MARROWDALE_SCREENSHOT_DIR");
            test.rfind("PictureOf", 0) == 0 && (shots == nullptr || *shots == '\0'))
            GTEST_SKIP() << "only with MARROWDALE_SCREENSHOT_DIR";
        // A frame moves the clock by more than a frame period: the host never sleeps, and the run's
        // time is the frames' time alone.
        StartHost("Software\\velmoor\\arcadetalliestest",
                  std::vector<const char*>(std::begin(playscreentest::kResourceScripts),
                                           std::end(playscreentest::kResourceScripts)),
                  [] { return uint32_t(20); });
        progress = playscreentest::PlayerAda(m_home.Path());
        progress->ResetHighScores();
        host->ConnectFrameListener(&m_frames, [this] {
            if (onFrame)
                onFrame();
        });
    }

    void TearDown() override
    {
        if (!host)
            return;
        onFrame = nullptr;
        main.reset();
        StopHost();
        progress.reset();
    }

    NoNo::S44_Collapse& Start(int32_t gameMode, int32_t goal)
    {
        main = testsupport::MakeArcadeRun(m_home.Path() + "run.lv", kPicture,
                                          {gameMode, 300, [goal](auto& settings) { settings.Goal = goal; }});
        Manager().Start(main);
        ApplySwitch();
        host->RunFramesFor(2500, false);
        return dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
    }

    static GFX::TBlitter& Element(NoNo::S44_Collapse& state, const std::string& tag)
    {
        return state.GetEndTallyOverlay()->Element(tag);
    }
    static int32_t Lcd(NoNo::S44_Collapse& state, const std::string& tag)
    {
        return dynamic_cast<GFX::TLCDBlitter&>(Element(state, tag)).GetValue();
    }
    static std::string Text(NoNo::S44_Collapse& state, const std::string& tag)
    {
        return dynamic_cast<GFX::TFontBlitter&>(Element(state, tag)).GetText();
    }

    // A click as the main loop hands it over, on the middle of the element.
    void ClickOn(GFX::TBlitter& element)
    {
        SDL_Event press = testsupport::LeftPressAtMiddle(element.GetCurrentRect());
        ASSERT_EQ(SDL_PushEvent(&press), 0);
    }

    // Digs out gems with the hand until the stage's goal is full; a collapse moves the fields, so the
    // board is searched anew for each gem.
    void FillGoal(NoNo::S44_Collapse& state)
    {
        NoNo::TCollapsePlay& play = state.GetCollapsePlay();
        NoNo::TBoard& board = state.GetBoard();
        for (int32_t clicks = 0; clicks < 100 && !play.IsStageGoalFull(); ++clicks) {
            bool clicked = false;
            for (int32_t y = 0; y < board.GetHeight() && !clicked; ++y)
                for (int32_t x = 0; x < board.GetWidth() && !clicked; ++x) {
                    NoNo::TBoardField& field = *board.GetField(x, y);
                    if (!field.IsGem() || field.GetMark() != NoNo::TFieldMark::Covered)
                        continue;
                    play.SetGameOver(false);
                    playtest::PlayField(play, board, x, y);
                    clicked = true;
                }
            ASSERT_TRUE(clicked);
        }
        ASSERT_TRUE(play.IsStageGoalFull());
    }

    // The run's end or the stage's, started from outside the frame loop, seen through on the frames;
    // they take the player's clicks, as the tallies' buttons need.
    void SeeThrough(NoNo::S44_Collapse& state)
    {
        testsupport::RunFramesWhile(
            *host,
            [&state] {
                return state.IsStageChanging() ||
                       (state.GetEndTallies() != nullptr && state.GetEndTallies()->IsRunning());
            },
            true);
    }

    // The state the run left for, once the switch is made.
    std::shared_ptr<TAbstractState> Left()
    {
        EXPECT_TRUE(Manager().HasPendingSwitch());
        ApplySwitch();
        return Manager().GetCurrentState();
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    std::function<void()> onFrame;
    GFX::TTrackableListener m_frames;
};

} // namespace

TEST_F(ArcadeTalliesOnHostTest, ALostArcadeRunCountsItsStagesAndLeavesForTheHighScores)
{
    NoNo::S44_Collapse& state = Start(3, 0);
    NoNo::TCollapsePlay& play = state.GetCollapsePlay();
    play.RaiseStage();
    play.RaiseStage();
    play.GetProgress().score = 12000;
    play.OnTimeUp();
    ASSERT_TRUE(state.CheckRunEnd());
    SeeThrough(state);

    // The tallies have run through; the overlay stays with every row counted.
    ASSERT_NE(state.GetEndTallies(), nullptr);
    EXPECT_EQ(state.GetEndTallies()->GetPhase(), NoNo::TEndTallies::kFinished);
    EXPECT_EQ(Text(state, "levelcompletelabel"), "Time's Up!");
    EXPECT_EQ(Lcd(state, "tilessolvedlcd"), 12000);
    EXPECT_EQ(Text(state, "timeleftlabel"), "Stage Bonus:");
    EXPECT_EQ(Lcd(state, "timeleftlcd"), 3);
    EXPECT_EQ(Text(state, "timeleftlcd"), "x3");
    EXPECT_EQ(Lcd(state, "finalscorelcd"), 36000);
    EXPECT_EQ(state.GetFinalScore(), 36000);
    EXPECT_FALSE(Manager().HasPendingSwitch());

    // The menu button, relabelled once the tallies finished, leads out too, and by way of the
    // high-score table: the run's place is never lost on the way to the menu.
    GFX::TBlitter* menu = state.GetBlitter("backtomainmenu", false, true);
    ASSERT_NE(menu, nullptr);
    ClickOn(*menu);
    host->RunFramesFor(100, true);
    auto highScores = std::dynamic_pointer_cast<NoNo::S71_ArcadeHighscores>(Left());
    ASSERT_NE(highScores, nullptr);
    EXPECT_EQ(highScores->GetEntry().name, "Ada");
    EXPECT_EQ(highScores->GetEntry().score, 36000);
    EXPECT_EQ(highScores->GetEntry().stage, 3);
    ASSERT_GE(highScores->GetPlace(), 1);
    EXPECT_EQ(progress->GetHighScore(uint32_t(highScores->GetPlace() - 1)), highScores->GetEntry());
}

TEST_F(ArcadeTalliesOnHostTest, AClickHurriesTheTalliesAndTheNextLeavesThem)
{
    NoNo::S44_Collapse& state = Start(3, 0);
    NoNo::TCollapsePlay& play = state.GetCollapsePlay();
    for (int32_t stage = 1; stage < 8; ++stage)
        play.RaiseStage();
    play.GetProgress().score = 500;
    play.OnTimeUp();
    // The first click as soon as the continue button shows, the second on the menu button once the
    // stages count.
    int32_t clicks = 0;
    onFrame = [&] {
        const NoNo::TEndTallies* tallies = state.GetEndTallies();
        if (tallies == nullptr)
            return;
        if (clicks == 0 && Element(state, "additionabort").GetAlpha() > 0.0f) {
            ClickOn(Element(state, "additionabort"));
            ++clicks;
        } else if (clicks == 1 && tallies->GetPhase() == NoNo::TEndTallies::kHurried &&
                   Lcd(state, "timeleftlcd") >= 2) {
            ClickOn(Element(state, "additionabort-menu"));
            ++clicks;
        }
    };
    const uint32_t start = menutest::GetFakeTicks();
    ASSERT_TRUE(state.CheckRunEnd());
    SeeThrough(state);
    onFrame = nullptr;

    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(state.GetEndTallies()->GetPhase(), NoNo::TEndTallies::kLeaving);
    EXPECT_LT(Lcd(state, "timeleftlcd"), 8) << "left before the last stage counted";
    // Hurried: 75 ms pauses and 40 ms stage steps instead of music periods and 240 ms.
    EXPECT_LT(menutest::GetFakeTicks() - start, 4000u);
    auto highScores = std::dynamic_pointer_cast<NoNo::S71_ArcadeHighscores>(Left());
    ASSERT_NE(highScores, nullptr);
    EXPECT_EQ(highScores->GetEntry().score, 4000);
    EXPECT_EQ(highScores->GetEntry().stage, 8);
}

TEST_F(ArcadeTalliesOnHostTest, AClearedBonusLevelCountsItsTimeBonusIntoTheTotal)
{
    progress->GetCurrentProfile()->totalScore = 5000;
    progress->GetCurrentProfile()->currentLevel = 13;
    progress->GetCurrentProfile()->levelsSolved = 13;
    const std::vector<NoNo::THighScore> highScores = progress->GetHighScores();
    NoNo::S44_Collapse& state = Start(7, 3);
    ASSERT_NE(dynamic_cast<NoNo::S48_BonusCollapse*>(&state), nullptr);
    NoNo::TCollapsePlay& play = state.GetCollapsePlay();
    FillGoal(state);
    play.GetProgress().secondsLeft = 45;
    play.GetProgress().score = 1333;
    ASSERT_TRUE(state.CheckStageEnd());
    SeeThrough(state);

    ASSERT_NE(state.GetEndTallies(), nullptr);
    EXPECT_EQ(state.GetEndTallies()->GetPhase(), NoNo::TEndTallies::kFinished);
    EXPECT_EQ(Text(state, "levelcompletelabel"), "Bonus Level Cleared!");
    EXPECT_EQ(Text(state, "timeleftlabel"), "Time Left Bonus");
    // 45 of 300 seconds: 1333 × 0.15 = 199.95, cut to 195.
    EXPECT_EQ(Lcd(state, "timeleftlcd"), 195);
    EXPECT_EQ(Lcd(state, "finalscorelcd"), 1528);
    EXPECT_EQ(progress->GetCurrentProfile()->totalScore, 6528);
    EXPECT_EQ(Text(state, "highscore").rfind("Total score: 6,528", 0), 0u) << Text(state, "highscore");
    // Saved before the tallies showed it.
    progress->GetCurrentProfile()->totalScore = 0;
    ASSERT_TRUE(progress->LoadProfiles());
    ASSERT_NE(progress->GetCurrentProfile(), nullptr);
    EXPECT_EQ(progress->GetCurrentProfile()->totalScore, 6528);

    // The quest goes on where it was, not into the arcade's table.
    ClickOn(Element(state, "additionabort"));
    host->RunFramesFor(100, true);
    EXPECT_EQ(std::dynamic_pointer_cast<NoNo::S71_ArcadeHighscores>(Left()), nullptr);
    EXPECT_EQ(progress->GetCurrentProfile()->levelsSolved, 13);
    EXPECT_EQ(progress->GetHighScores(), highScores);
}

// The player gives a run up in its menu: the high-score table shows the run's own score when it
// earns a place, and no score at all when it does not; never one the run did not make.
class AbortedRunOnHostTest : public ArcadeTalliesOnHostTest
{
protected:
    // Aborts a run of the score at the stage; the table that follows, once it has settled.
    std::shared_ptr<NoNo::S71_ArcadeHighscores> AbortRun(int32_t score, int32_t stagesRaised)
    {
        NoNo::S44_Collapse& state = Start(3, 0);
        NoNo::TCollapsePlay& play = state.GetCollapsePlay();
        for (int32_t i = 0; i < stagesRaised; ++i)
            play.RaiseStage();
        play.GetProgress().score = score;
        // The menu button is pressed as a button is: inside a frame.
        bool pressed = false;
        onFrame = [&] {
            if (!std::exchange(pressed, true))
                state.OnCommand(GFX::TUserInteractionEvent{}, "menu");
        };
        host->RunFramesFor(100, false);
        onFrame = nullptr;
        // The board sweeps away on the frames before the menu comes.
        testsupport::RunFramesWhile(*host, [&state] { return state.IsMenuOpening(); });
        ApplySwitch();
        host->RunFramesFor(300, false);
        auto* menu = dynamic_cast<GFX::TModalMenuStateBase*>(main->GetSubStateManager().GetCurrentState().get());
        EXPECT_NE(menu, nullptr) << "the collapse menu lies over the run";
        if (menu == nullptr)
            return nullptr;
        menu->EndModal("mr_abort_collapse");
        host->RunFramesFor(100, true);
        auto highScores = std::dynamic_pointer_cast<NoNo::S71_ArcadeHighscores>(Left());
        main.reset();
        host->RunFramesFor(2500, false);
        return highScores;
    }

    // Whether the table shows a line of the player's own score.
    static bool ShowsOwnScore(NoNo::S71_ArcadeHighscores& table)
    {
        GFX::TBlitter* line = table.GetBlitter("ownscore", false, true);
        return line != nullptr && line->IsShown();
    }
};

TEST_F(AbortedRunOnHostTest, AScoreThatEarnsAPlaceEntersTheTable)
{
    std::vector<NoNo::THighScore> expected = progress->GetHighScores();
    auto table = AbortRun(12000, 2);
    ASSERT_NE(table, nullptr);
    const NoNo::THighScore entry("Ada", 36000, 3);
    EXPECT_EQ(table->GetEntry(), entry);
    ASSERT_EQ(table->GetPlace(), 5);
    expected.insert(expected.begin() + 4, entry);
    expected.pop_back();
    EXPECT_EQ(progress->GetHighScores(), expected);
    EXPECT_FALSE(ShowsOwnScore(*table));
    SaveScreenshot(*host->GetScreenSurface(),
                   "s71_aborted_run-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

TEST_F(AbortedRunOnHostTest, AScoreThatEarnsNoPlaceLeavesTheTableWithoutAnEntry)
{
    const std::vector<NoNo::THighScore> before = progress->GetHighScores();
    auto table = AbortRun(1000, 0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetEntry(), NoNo::THighScore());
    EXPECT_EQ(table->GetPlace(), 0);
    EXPECT_EQ(progress->GetHighScores(), before);
    EXPECT_FALSE(ShowsOwnScore(*table));
}

// The pictures of the finished tallies (tools/screenshots.sh), one run a process.
TEST_F(ArcadeTalliesOnHostTest, PictureOfTheArcadeTallies)
{
    NoNo::S44_Collapse& state = Start(3, 0);
    NoNo::TCollapsePlay& play = state.GetCollapsePlay();
    play.RaiseStage();
    play.RaiseStage();
    play.AddScore(1245, nullptr);
    play.OnTimeUp();
    ASSERT_TRUE(state.CheckRunEnd());
    SeeThrough(state);
    host->RunFramesFor(1500, false);
    SaveScreenshot(*host->GetScreenSurface(),
                   "s62_arcadetallies-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}

TEST_F(ArcadeTalliesOnHostTest, PictureOfTheBonusTallies)
{
    // The rank titles of the game's own list.
    NoNo::TRankIndex ranks(MARROWDALE_GAME_DATA_DIR "/");
    progress->GetCurrentProfile()->totalScore = 48210;
    progress->GetCurrentProfile()->rank = 3;
    progress->GetCurrentProfile()->nextRankScore = 60000;
    NoNo::S44_Collapse& state = Start(7, 3);
    FillGoal(state);
    state.GetCollapsePlay().GetProgress().secondsLeft = 170;
    ASSERT_TRUE(state.CheckStageEnd());
    SeeThrough(state);
    // The glows of the temple progress have faded, the last sparks of the sweeps are going.
    host->RunFramesFor(1600, false);
    SaveScreenshot(*host->GetScreenSurface(),
                   "s62_bonustallies-" + std::to_string(host->GetScreenSurface()->GetWidth()));
}
