// On the real game host: the level-complete tally of a solved level and the change to the next
// collapse stage run frame by frame in the main loop, as do the solved level's finish before its
// tally, a lost level's ending and a collapse run's end tallies. At every frame of either sequence the player
// may close the window, press Escape or leave for the main menu; each case starts afresh, acts at
// its frame and lets the host go on (or end); nothing fails and the profile stays whole.
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/play/states/S44_Collapse.h"
#include "game/play/tally/EndTallies.h"
#include "game/play/tally/LevelTallySequence.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/S3_MainMenu.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/PlayOnHostSupport.h"
#include "tests/game/play/onhost/RegularPlayProbe.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/HostOnFakeClockTest.h"

namespace {

const std::vector<std::string> kPicture = {"#.#.#", ".###.", "#####", ".#.#.", "#...#"};
const std::vector<std::string> kRunPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};
constexpr int32_t kLevel = 41;
// A frame moves the clock on by this much once the sequence runs: each takes a few dozen frames.
constexpr uint32_t kTallyFrameMs = 300;
constexpr uint32_t kStageFrameMs = 150;
// Before it, the level's start and the clicks pass at the usual pace.
constexpr uint32_t kFrameMs = 60;
constexpr int32_t kFrameLimit = 1000;

enum class TAction
{
    CloseWindow,
    Escape,
    MainMenu,
};

const char* Name(TAction action)
{
    switch (action) {
    case TAction::CloseWindow:
        return "closing the window";
    case TAction::Escape:
        return "Escape";
    case TAction::MainMenu:
        return "the main menu";
    }
    return "";
}

class SequenceInterruptOnHostTest : public menutest::THostOnFakeClockTest
{
protected:
    SequenceInterruptOnHostTest() : THostOnFakeClockTest("sequenceinterrupt-home") {}

    void SetUp() override
    {
        progress = playscreentest::PlayerAda(m_home.Path());
        ASSERT_TRUE(progress->SaveProfiles());
        // A lost level leads to the temple map, whose pictures this host does not load: the main
        // menu stands in for it.
        NoNo::FlowScreenMakers().templeSelection = [](uint32_t) { return std::make_shared<NoNo::S3_MainMenu>(); };
        Open();
    }

    void TearDown() override
    {
        NoNo::FlowScreenMakers().templeSelection = nullptr;
        main.reset();
        if (host)
            StopHost();
        progress.reset();
    }

    void Open()
    {
        m_environment.clear();
        StartHost("Software\\velmoor\\sequenceinterrupttest",
                  std::vector<const char*>(std::begin(playscreentest::kResourceScripts),
                                           std::end(playscreentest::kResourceScripts)),
                  [this] { return m_frameMs; });
    }

    // One pass of the main loop, without its wait: input, the pending switch, a frame.
    void Pass()
    {
        host->ProcessEvents();
        ApplySwitch();
        host->DoFrame(false, true, false);
    }
    void Passes(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            Pass();
    }

    // The level-play state the case starts on, entered in place of whatever screen came before.
    void Enter(std::shared_ptr<NoNo::S40_GameMain> next)
    {
        main = std::move(next);
        if (Manager().GetCurrentState())
            Manager().ChangeState(main);
        else
            Manager().Start(main);
        ApplySwitch();
        Passes(20);
    }

    NoNo::TProfileState& Player() { return *progress->GetCurrentProfile(); }

    // A quest level solved on the board; returns once its tally has begun.
    NoNo::S41_Regular& StartTally()
    {
        NoNo::S41_Regular& play = StartLevel();
        play.GetBoard().ForEachField([](const auto& field) {
            field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
        });
        for (int32_t i = 0; i < kFrameLimit && !NoNo::TRegularPlayProbe::IsTallyRunning(play); ++i)
            Pass();
        EXPECT_TRUE(NoNo::TRegularPlayProbe::IsTallyRunning(play)) << "the solved level never reached its tally";
        m_frameMs = kTallyFrameMs;
        return play;
    }

    // A quest level on the screen, not yet touched.
    NoNo::S41_Regular& StartLevel()
    {
        Player().currentLevel = kLevel;
        Player().levelsSolved = kLevel;
        Player().suspendedLevel = -1;
        m_frameMs = kFrameMs;
        Enter(testsupport::MakeQuestLevel(testsupport::WriteQuestLevel(m_home.Path() + "level.lv", kLevel, kPicture)));
        return dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
    }

    // Frames until the sequence has begun.
    void PassUntil(const std::function<bool()>& begun, const char* what)
    {
        for (int32_t i = 0; i < kFrameLimit && !begun(); ++i)
            Pass();
        EXPECT_TRUE(begun()) << what << " never began";
    }

    // A quest level solved on the board; returns once its finish (the sweep, the title, the
    // finishing animation, before the tally) has begun.
    NoNo::S41_Regular& StartFinish()
    {
        NoNo::S41_Regular& play = StartLevel();
        play.GetBoard().ForEachField([](const auto& field) {
            field->SetMark(field->IsGem() ? NoNo::TFieldMark::Gem : NoNo::TFieldMark::Empty);
        });
        PassUntil([&] { return NoNo::TRegularPlayProbe::IsFinishing(play); }, "the solved level's finish");
        m_frameMs = kStageFrameMs;
        return play;
    }

    // A quest level whose time runs out; returns once its ending (the doors, the solution, the
    // board falling away) has begun.
    NoNo::S41_Regular& StartLostEnding()
    {
        NoNo::S41_Regular& play = StartLevel();
        const int32_t left = play.GetPlay().GetProgress().secondsLeft;
        play.GetPlay().FastForwardTime(left, 1000);
        PassUntil([&] { return NoNo::TRegularPlayProbe::IsEndingLostLevel(play); }, "the lost level's ending");
        m_frameMs = kStageFrameMs;
        return play;
    }

    // An arcade run in its third stage whose time runs out; returns once its end tallies have begun.
    NoNo::S44_Collapse& StartEndTallies()
    {
        m_frameMs = kFrameMs;
        Enter(testsupport::MakeArcadeRun(m_home.Path() + "run.lv", kRunPicture));
        auto& run = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
        run.GetCollapsePlay().RaiseStage();
        run.GetCollapsePlay().RaiseStage();
        run.GetCollapsePlay().GetProgress().score = 1200;
        run.GetCollapsePlay().OnTimeUp();
        PassUntil([&] { return run.GetEndTallies() != nullptr && run.GetEndTallies()->IsRunning(); },
                  "the run's end tallies");
        m_frameMs = kTallyFrameMs;
        return run;
    }

    // An arcade run whose first stage's goal is full; returns once the change to stage 2 has begun.
    NoNo::S44_Collapse& StartStageChange()
    {
        m_frameMs = kFrameMs;
        Enter(testsupport::MakeArcadeRun(m_home.Path() + "run.lv", kRunPicture));
        auto& run = dynamic_cast<NoNo::S44_Collapse&>(*main->GetPlaySubState());
        NoNo::TCollapsePlay& play = run.GetCollapsePlay();
        NoNo::TBoard& shown = run.GetBoard();
        // Every open field the right way until the goal is full (lines collapse meanwhile); the
        // collapse timer then starts the change.
        for (int32_t clicks = 0; clicks < 2000 && !play.IsStageGoalFull(); ++clicks) {
            play.SetGameOver(false);
            if (!playtest::PlayFirstOpenField(shown, play))
                break;
        }
        EXPECT_TRUE(play.IsStageGoalFull());
        for (int32_t i = 0; i < kFrameLimit && !run.IsStageChanging(); ++i)
            Pass();
        EXPECT_TRUE(run.IsStageChanging()) << "the full goal never started the stage change";
        m_frameMs = kStageFrameMs;
        return run;
    }

    static void PushKey(SDLKey key)
    {
        for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.sym = key;
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        }
    }

    // Acts on the level-play state as the player would at this moment, then lets the host go on or
    // end; the next case finds a working host either way.
    void Act(TAction action, NoNo::S41_Regular& play, const char* menuResult)
    {
        switch (action) {
        case TAction::CloseWindow: {
            SDL_Event event{};
            event.type = SDL_QUIT;
            ASSERT_EQ(SDL_PushEvent(&event), 0);
            Pass();
            EXPECT_TRUE(host->IsQuitRequested());
            // The main loop ends here, and the host's end takes the states down first, while the
            // blitter tree still stands (the test that ends the host itself shows the rest). The next
            // case starts its level on the same host.
            main.reset();
            Manager().ReleasePendingAndPrevious();
            Manager().Stop();
            GFX::CollectDeferredStates();
            Passes(2);
            return;
        }
        case TAction::Escape:
            PushKey(SDLK_ESCAPE);
            Passes(10);
            break;
        case TAction::MainMenu: {
            bool resume = true;
            play.OnGameMenuResult(menuResult, resume);
            EXPECT_FALSE(resume);
            Passes(2);
            EXPECT_NE(Manager().GetCurrentState(), main) << "the level is still on the screen";
            break;
        }
        }
        main.reset();
        Passes(5);
    }

    void ExpectProfileWhole()
    {
        ASSERT_TRUE(progress->SaveProfiles());
        ASSERT_TRUE(progress->LoadProfiles());
        ASSERT_NE(progress->GetCurrentProfile(), nullptr);
        EXPECT_EQ(progress->GetPlayerName(), "Ada");
    }

    // How many frames the sequence takes from its start when nobody interrupts it.
    int32_t FramesUntil(const std::function<bool()>& over)
    {
        int32_t frames = 0;
        while (frames < kFrameLimit && !over()) {
            Pass();
            ++frames;
        }
        EXPECT_LT(frames, kFrameLimit) << "the sequence never ended";
        return frames;
    }

    std::unique_ptr<NoNo::TGameProgress> progress;
    std::shared_ptr<NoNo::S40_GameMain> main;
    uint32_t m_frameMs = kFrameMs;
};

const TAction kActions[] = {TAction::CloseWindow, TAction::Escape, TAction::MainMenu};

// The frames at which a sequence of the given length is interrupted: its first frames, its last, and
// evenly spread ones between. Each case plays a level to its end first, so every frame of both
// sequences takes about ten minutes; MARROWDALE_EVERY_FRAME=1 asks for them all.
std::vector<int32_t> FramesToTry(int32_t frames)
{
    const char* every = std::getenv("MARROWDALE_EVERY_FRAME");
    const int32_t stride = every != nullptr && std::string(every) == "1" ? 1 : std::max(1, frames / 3);
    std::vector<int32_t> chosen{0, 1};
    for (int32_t frame = 2; frame < frames; frame += stride)
        chosen.push_back(frame);
    chosen.push_back(frames);
    return chosen;
}

TEST_F(SequenceInterruptOnHostTest, TheTallyOfASolvedLevelCanBeLeftAtEveryFrame)
{
    NoNo::S41_Regular* play = &StartTally();
    const int32_t frames = FramesUntil([&] { return !NoNo::TRegularPlayProbe::IsTallyRunning(*play); });
    EXPECT_EQ(NoNo::TRegularPlayProbe::TallyPhase(*play), NoNo::TLevelTallyPhase::Done);
    EXPECT_GT(frames, 10);
    for (int32_t frame : FramesToTry(frames))
        for (TAction action : kActions) {
            SCOPED_TRACE(testing::Message() << Name(action) << " at frame " << frame << " of " << frames);
            play = &StartTally();
            Passes(frame);
            Act(action, *play, "mr_quit_mainmenu");
            ExpectProfileWhole();
            EXPECT_EQ(Player().levelsSolved, kLevel + 1) << "the solved level counts however the tally ends";
        }
}

TEST_F(SequenceInterruptOnHostTest, TheChangeOfACollapseStageCanBeLeftAtEveryFrame)
{
    NoNo::S44_Collapse* run = &StartStageChange();
    const int32_t frames = FramesUntil([&] { return !run->IsStageChanging(); });
    EXPECT_EQ(run->GetCollapsePlay().GetStage(), 2);
    EXPECT_GT(frames, 10);
    for (int32_t frame : FramesToTry(frames))
        for (TAction action : kActions) {
            SCOPED_TRACE(testing::Message() << Name(action) << " at frame " << frame << " of " << frames);
            run = &StartStageChange();
            Passes(frame);
            Act(action, *run, "mr_quit_mainmenu_collapse");
            ExpectProfileWhole();
        }
}

// The level's finish before its tally, a lost level's ending and a collapse run's end tallies, left
// at sampled frames as above.
TEST_F(SequenceInterruptOnHostTest, TheEndingsOfALevelAndOfARunCanBeLeftAtEveryFrame)
{
    struct Case
    {
        const char* name;
        std::function<NoNo::S41_Regular&()> start;
        std::function<bool(NoNo::S41_Regular&)> running;
        const char* menuResult;
    };
    const Case cases[] = {
        {"the solved level's finish", [this]() -> NoNo::S41_Regular& { return StartFinish(); },
         [](NoNo::S41_Regular& play) { return NoNo::TRegularPlayProbe::IsFinishing(play); }, "mr_quit_mainmenu"},
        {"the lost level's ending", [this]() -> NoNo::S41_Regular& { return StartLostEnding(); },
         [](NoNo::S41_Regular& play) { return NoNo::TRegularPlayProbe::IsEndingLostLevel(play); }, "mr_quit_mainmenu"},
        {"the run's end tallies", [this]() -> NoNo::S41_Regular& { return StartEndTallies(); },
         [](NoNo::S41_Regular& play) {
             const NoNo::TEndTallies* tallies = dynamic_cast<NoNo::S44_Collapse&>(play).GetEndTallies();
             return tallies != nullptr && tallies->IsRunning();
         },
         "mr_quit_mainmenu_collapse"},
    };
    for (const Case& c : cases) {
        NoNo::S41_Regular* play = &c.start();
        const int32_t frames = FramesUntil([&] { return !c.running(*play); });
        EXPECT_GT(frames, 5) << c.name << " runs over frames";
        for (int32_t frame : FramesToTry(frames))
            for (TAction action : kActions) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ": " << Name(action) << " at frame " << frame << " of " << frames);
                play = &c.start();
                Passes(frame);
                Act(action, *play, c.menuResult);
                ExpectProfileWhole();
                if (action == TAction::CloseWindow) {
                    // The program would end here. The left screen still stands in the host's tree
                    // with its glitter running, and the next case's board rebuilds the pictures at
                    // another scale: it gets a host of its own.
                    StopHost();
                    Open();
                }
            }
    }
}

TEST_F(SequenceInterruptOnHostTest, ClosingTheWindowPartWayThroughEitherSequenceEndsTheHostCleanly)
{
    const std::function<bool()> sequences[] = {
        [this] {
            NoNo::S41_Regular& play = StartTally();
            return NoNo::TRegularPlayProbe::IsTallyRunning(play);
        },
        [this] {
            NoNo::S44_Collapse& run = StartStageChange();
            return run.IsStageChanging();
        },
    };
    for (const auto& start : sequences) {
        ASSERT_TRUE(start());
        Passes(10);
        SDL_Event event{};
        event.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        Pass();
        ASSERT_TRUE(host->IsQuitRequested());
        // As the program ends: the host goes, and takes the level with its sequence under way along.
        main.reset();
        StopHost();
        ExpectProfileWhole();
        Open();
    }
}

} // namespace
