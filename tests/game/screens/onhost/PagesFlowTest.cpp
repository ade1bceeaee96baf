// The pages between the levels on the real game host with the generated data: a scripted run across
// a temple's end (level solved, rank-up, story, bonus level, the temple's comic, the temple map in its
// celebration mode) and through the finale (comic, treasure map, end screen, credits, main menu),
// the rank screen's promotions and arrow keys, and the high-score table placing an entry.

#include <gtest/gtest.h>

// Before anything that might pull in FreeImage's Windows-type names.
#include <wx/init.h>

#include <SDL/SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/State.h"
#include "engine/foundation/StringUtils.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/GameProgress.h"
#include "game/model/RankIndex.h"
#include "game/screens/CreditsText.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/FlowScreens.h"
#include "game/screens/GameStateLauncher.h"
#include "game/screens/NoNoStateFactory.h"
#include "game/screens/RankRules.h"
#include "game/screens/S200_Credits.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S4_AddNewPlayer.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "game/screens/S80_StoryAndHelpScreens.h"
#include "game/screens/S90_Ranking.h"
#include "game/screens/S95_EndScreen.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc", "resources-processed.krc",
                                        "resources-frontend.krc", "resources-pages.krc"};
// Loaded at its own size, as the game does: the cursors and the help pages' levels.
const char* const kNumerics = "numerics.krc";

// Stands in for the program's launcher: records what the pages ask for and hands back the engine's
// test screen in place of a level or a tutorial.
class TRecordingLauncher : public NoNo::IGameStateLauncher
{
public:
    TRecordingLauncher() { GFX::TService<NoNo::IGameStateLauncher>::Register(*this); }
    ~TRecordingLauncher() override { GFX::TService<NoNo::IGameStateLauncher>::Withdraw(*this); }

    std::shared_ptr<TAbstractState> CreateQuestLevel(std::shared_ptr<NoNo::TLevel>) override { return Made("quest"); }
    std::shared_ptr<TAbstractState> CreateLevelFromFile(const std::string& path, bool arcade) override
    {
        return Made("file " + std::filesystem::path(path).filename().string() + (arcade ? " arcade" : ""));
    }
    std::shared_ptr<TAbstractState> CreateTutorial() override { return Made("tutorial"); }
    std::shared_ptr<TAbstractState> CreateRealTutorial(int flag) override
    {
        return Made("real tutorial " + std::to_string(flag));
    }
    std::shared_ptr<TAbstractState> CreateByKey(const std::string& key) override { return Made("key " + key); }

    std::vector<std::string> calls;

private:
    std::shared_ptr<TAbstractState> Made(const std::string& call)
    {
        calls.push_back(call);
        return std::make_shared<NoNo::TEngineTestScreen>();
    }
};

// While it lives, the fake clock also moves on with real time: a screen that waits for input while
// it runs frames waits on SDL's ticks, which the frames alone move only between the waits.
class TRealTimeTicker
{
public:
    TRealTimeTicker()
        : m_thread([this] {
              while (!m_stop) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  menutest::AdvanceFakeTicks(1);
              }
          })
    {
    }
    ~TRealTimeTicker()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class PagesFlowTest : public menutest::THostOnFakeClockTest
{
protected:
    PagesFlowTest() : THostOnFakeClockTest("pagesflow-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\pagesflowtest",
                  std::vector<const char*>(std::begin(kResourceScripts), std::end(kResourceScripts)));
        ASSERT_FLOAT_EQ(host->BuildResources(kNumerics, false, 1.0f, nullptr, false), 1.0f);
        ranks = std::make_unique<NoNo::TRankIndex>(kDataFolder);
        progress = std::make_unique<NoNo::TGameProgress>(
            nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
        progress->ResetHighScores();
        progress->AddProfile("Ottilie");
        NoNo::FlowScreenMakers().templeSelection = [this](uint32_t mode) {
            templeModes.push_back(mode);
            return std::make_shared<NoNo::TEngineTestScreen>();
        };
    }

    void TearDown() override
    {
        NoNo::FlowScreenMakers().templeSelection = nullptr;
        host.reset();
        GFX::CollectDeferredStates();
        progress.reset();
        ranks.reset();
        SDL_Quit();
        m_toolkit.reset();
    }

    NoNo::TProfileState& Profile() { return *progress->GetCurrentProfile(); }

    // Makes the state current, from the state that is current now (or as the first one).
    template <class T> std::shared_ptr<T> Enter(const std::shared_ptr<T>& state)
    {
        if (Manager().GetCurrentState() == nullptr)
            Manager().Start(state);
        else
            Manager().GetCurrentState()->ChangeState(state);
        ApplySwitch();
        EXPECT_EQ(Manager().GetCurrentState(), state);
        EXPECT_TRUE(boxes.Shown().empty());
        return state;
    }

    // Sends the command to the current menu and lets the state switch it asked for take effect.
    std::shared_ptr<TAbstractState> Command(const std::string& command)
    {
        auto* menu = dynamic_cast<GFX::TMenuStateBase*>(Manager().GetCurrentState().get());
        EXPECT_NE(menu, nullptr);
        if (menu != nullptr)
            menu->OnCommand(GFX::TUserInteractionEvent{}, command);
        ApplySwitch();
        EXPECT_TRUE(boxes.Shown().empty());
        return Manager().GetCurrentState();
    }

    // Runs the main loop's frames until the current state asks for a switch, at most the limit on the
    // frame clock, and lets the switch take effect; the milliseconds the frames took.
    uint32_t SwitchOnFrames(uint32_t limitMs = 5000)
    {
        const uint32_t start = menutest::GetFakeTicks();
        while (!Manager().HasPendingSwitch() && menutest::GetFakeTicks() - start < limitMs)
            host->DoFrame(false, true, false);
        const uint32_t taken = menutest::GetFakeTicks() - start;
        ApplySwitch();
        return taken;
    }

    // A click on the middle of the blitter through the host's event pump.
    void ClickOn(GFX::TBlitter& blitter)
    {
        SDL_Event press = testsupport::LeftPressAtMiddle(blitter.GetCurrentRect());
        ASSERT_EQ(SDL_PushEvent(&press), 0);
        host->ProcessEvents();
        ApplySwitch();
    }

    template <class T> T* CurrentAs() { return dynamic_cast<T*>(Manager().GetCurrentState().get()); }

    std::string PageName()
    {
        auto* page = CurrentAs<NoNo::S80_StoryAndHelpScreens>();
        return page != nullptr ? page->GetPage() : std::string("(no page)");
    }

    std::unique_ptr<NoNo::TRankIndex> ranks;
    std::unique_ptr<NoNo::TGameProgress> progress;
    TRecordingLauncher launcher;
    std::vector<uint32_t> templeModes;
};

// The last level of the first temple is solved with enough points for a promotion: the rank-up
// screen, then the temples' story and the bonus level; after the bonus level the temple's comic and
// the temple map celebrating the freed temple.
TEST_F(PagesFlowTest, AScriptedRunAcrossTheFirstTemplesEnd)
{
    NoNo::TProfileState& profile = Profile();
    profile.levelsSolved = 14;
    profile.currentLevel = 14;
    profile.totalScore = 6000;
    const int32_t rankBefore = profile.rank;
    ASSERT_EQ(profile.nextRankScore, ranks->GetRank(0)->requiredPoints);

    // The level screen's decision when the level is left.
    const NoNo::TNextScreen afterLevel = NoNo::DecideLeaveToNextScreen(profile, false, [] {
        ADD_FAILURE() << "the rank-up screen comes first";
        return NoNo::TNextScreen{};
    });
    ASSERT_EQ(afterLevel.kind, NoNo::TNextScreenKind::Ranking);
    auto ranking = Enter(std::dynamic_pointer_cast<NoNo::S90_Ranking>(NoNo::MakeFlowState(afterLevel)));
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->IsPromotion());
    EXPECT_EQ(profile.rank, rankBefore + 1);
    EXPECT_EQ(uint32_t(profile.nextRankScore), NoNo::NextRankScore(6000));
    EXPECT_FALSE(ranking->GetBlitter("newranktitle")->IsObsolete());
    EXPECT_EQ(ranking->GetFontBlitter("ranktitle")->GetText(), ToUpper(ranks->GetRank(profile.rank)->title));

    Command("next");
    EXPECT_EQ(PageName(), "s165_story");
    EXPECT_EQ(profile.templeReached, 1); // the temple's end is marked
    Command("next");
    EXPECT_EQ(PageName(), "s87_bonuslevel");
    Command("next");
    EXPECT_EQ(launcher.calls, std::vector<std::string>{"file bonuslevel0.lv arcade"});

    // The bonus level is over: the first temple's comic, then the temple map in its celebration mode.
    const NoNo::TNextScreen afterBonus = NoNo::DecideLeaveToNextScreen(profile, false, [] {
        ADD_FAILURE() << "the comic comes first";
        return NoNo::TNextScreen{};
    });
    Enter(NoNo::MakeFlowState(afterBonus));
    EXPECT_EQ(PageName(), "s160_comic_a");
    auto* comic = CurrentAs<NoNo::S80_StoryAndHelpScreens>();
    Command("next");
    // The bubble goes first, and the next page comes once a frame has shown the comic without it;
    // a second press meanwhile goes nowhere.
    ASSERT_EQ(CurrentAs<NoNo::S80_StoryAndHelpScreens>(), comic);
    EXPECT_FALSE(comic->GetBlitter("speechbubble")->IsVisible());
    comic->OnCommand(GFX::TUserInteractionEvent{}, "next");
    EXPECT_FALSE(Manager().HasPendingSwitch());
    EXPECT_LE(SwitchOnFrames(), 20u);
    EXPECT_EQ(PageName(), "s160_comic_b");
    Command("next");
    EXPECT_EQ(templeModes, std::vector<uint32_t>{2});
    EXPECT_NE(CurrentAs<NoNo::TEngineTestScreen>(), nullptr);
}

// The 210th level done and the quest's end marked: the finale comic shows the score, then the map
// and the statue's thanks; the end screen starts the next cycle and its second press opens the
// credits, which return to the main menu on any command.
TEST_F(PagesFlowTest, TheFinaleLeadsThroughTheEndAndTheCreditsBackToTheMainMenu)
{
    NoNo::TProfileState& profile = Profile();
    profile.levelsSolved = 210;
    profile.currentLevel = 209;
    profile.templeReached = 15;
    profile.totalScore = 123456;
    profile.rank = NoNo::kHighestRankIndex;

    const NoNo::TNextScreen afterLevel =
        NoNo::DecideLeaveToNextScreen(profile, false, [] { return NoNo::TNextScreen{}; });
    Enter(NoNo::MakeFlowState(afterLevel));
    ASSERT_EQ(PageName(), "s170_comic");
    auto* finale = CurrentAs<NoNo::S80_StoryAndHelpScreens>();
    EXPECT_EQ(finale->GetFontBlitter("scoretext")->GetText().find("Total Score:"), 0u);
    EXPECT_NE(finale->GetFontBlitter("scoretext")->GetText().find("123456"), std::string::npos);

    Command("next");
    ASSERT_EQ(CurrentAs<NoNo::S80_StoryAndHelpScreens>(), finale);
    EXPECT_EQ(finale->GetPresses(), 1);
    EXPECT_TRUE(finale->GetBlitter("treasuremap")->IsVisible());
    std::string thanks = finale->GetFontBlitter("statuetext")->GetText();
    std::replace(thanks.begin(), thanks.end(), '\n', ' ');
    EXPECT_EQ(thanks.find("Ottilie, I thank so much"), 0u) << thanks;

    Command("next");
    auto* end = CurrentAs<NoNo::S95_EndScreen>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(profile.cycle, 1);
    EXPECT_EQ(profile.currentLevel, 0);
    EXPECT_EQ(profile.levelsSolved, 0);
    const std::string firstText = end->GetFontBlitter("text")->GetText();
    host->DoFrame(true, false, false);
    GFX::TBlitter* button = end->GetBlitter("continue");
    ClickOn(*button);
    ASSERT_EQ(CurrentAs<NoNo::S95_EndScreen>(), end);
    EXPECT_NE(end->GetFontBlitter("text")->GetText(), firstText);
    EXPECT_EQ(button->GetTag(), "close");

    ClickOn(*button);
    auto* credits = CurrentAs<NoNo::S200_Credits>();
    ASSERT_NE(credits, nullptr);
    ASSERT_NE(credits->GetCreditsText(), nullptr);
    EXPECT_NE(credits->GetCreditsText()->GetText().find("Tarnquill"), std::string::npos);
    EXPECT_NE(credits->FindTimer(0), nullptr);
    host->RunFramesFor(500, false);
    // The text has started to rise from below the screen.
    EXPECT_LT(credits->GetCreditsText()->GetPosition().y, host->GetScreenSurface()->GetHeight());

    Command("anything");
    EXPECT_FALSE(credits->GetScreen()->IsVisible()) << "the credits go at once";
    EXPECT_GE(SwitchOnFrames(), uint32_t(NoNo::S200_Credits::kQuietMilliseconds));
    EXPECT_NE(CurrentAs<NoNo::S3_MainMenu>(), nullptr);
}

// The credits leave by themselves once the text's time is over.
TEST_F(PagesFlowTest, TheCreditsReturnToTheMainMenuByThemselves)
{
    auto credits = Enter(std::make_shared<NoNo::S200_Credits>());
    ASSERT_NE(credits->GetCreditsText(), nullptr);
    const std::string text = NoNo::InsertPlayerName(NoNo::LoadCreditsText(kDataFolder, GetLanguageCode()), "Ottilie");
    const NoNo::TCreditsTiming timing = NoNo::CreditsTimingFor(text.size());
    ASSERT_NE(credits->FindTimer(0), nullptr);
    EXPECT_EQ(credits->FindTimer(0)->GetPeriod().ToMilliseconds(), timing.stayMilliseconds);
    credits->OnTimer(GFX::TMyTime::Now(), 0);
    // A quiet moment, then the main menu; a click meanwhile changes nothing.
    host->RunFramesFor(NoNo::S200_Credits::kQuietMilliseconds / 2, false);
    credits->OnCommand(GFX::TUserInteractionEvent{}, "anything");
    EXPECT_FALSE(Manager().HasPendingSwitch());
    const uint32_t rest = SwitchOnFrames();
    EXPECT_GE(rest, uint32_t(NoNo::S200_Credits::kQuietMilliseconds / 2) - 10);
    EXPECT_LE(rest, uint32_t(NoNo::S200_Credits::kQuietMilliseconds / 2) + 20);
    EXPECT_NE(CurrentAs<NoNo::S3_MainMenu>(), nullptr);
}

// The main menu moves only its sky and smoke, which the main loop may draw at a slower pace while
// the player leaves it alone; the next screen moves at the full pace again.
TEST_F(PagesFlowTest, OnlyTheMainMenuAsksForTheAmbiencePace)
{
    Enter(std::make_shared<NoNo::S3_MainMenu>());
    EXPECT_TRUE(host->IsAmbiencePace());
    Enter(std::make_shared<NoNo::S200_Credits>());
    EXPECT_FALSE(host->IsAmbiencePace());
    Enter(std::make_shared<NoNo::S3_MainMenu>());
    EXPECT_TRUE(host->IsAmbiencePace());
}

TEST_F(PagesFlowTest, TheFirstStartsPlayerBoxKeepsTheMainMenusAmbiencePace)
{
    struct Case
    {
        const char* name;
        bool fromPlayerSelection;
        bool ambiencePace;
    };
    const Case cases[] = {{"over the main menu at a first start", false, true},
                          {"from the player selection", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(std::make_shared<NoNo::S3_MainMenu>());
        Enter(std::make_shared<NoNo::S4_AddNewPlayer>(c.fromPlayerSelection));
        EXPECT_EQ(host->IsAmbiencePace(), c.ambiencePace);
    }
}

// The credits have no button: a click anywhere or Escape skips them at once.
TEST_F(PagesFlowTest, TheCreditsAreSkippedByAClickAnywhereOrEscape)
{
    struct Case
    {
        const char* name;
        SDL_Event event;
    };
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 20;
    click.button.y = 20;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.state = SDL_PRESSED;
    escape.key.keysym.sym = SDLK_ESCAPE;
    const Case cases[] = {{"click", click}, {"escape", escape}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(std::make_shared<NoNo::S200_Credits>());
        host->RunFramesFor(100, false);
        SDL_Event event = c.event;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
        EXPECT_GE(SwitchOnFrames(), uint32_t(NoNo::S200_Credits::kQuietMilliseconds));
        EXPECT_NE(CurrentAs<NoNo::S3_MainMenu>(), nullptr);
    }
}

TEST_F(PagesFlowTest, TheRankScreenPromotesOnceAndStepsThroughTheRanksWithTheArrows)
{
    NoNo::TProfileState& profile = Profile();
    profile.rank = 28;
    profile.totalScore = 2000000;
    profile.nextRankScore = 1000;
    auto ranking = Enter(std::make_shared<NoNo::S90_Ranking>());
    EXPECT_TRUE(ranking->IsPromotion());
    EXPECT_EQ(profile.rank, 29);
    // The highest rank: no next threshold is shown.
    EXPECT_FALSE(ranking->GetBlitter("nextrankscore")->IsVisible());
    EXPECT_FALSE(ranking->GetBlitter("nextrankannounce")->IsVisible());

    GFX::TKeyEvent left(0, NoNo::S90_Ranking::kKeyLeft);
    ranking->OnKeyDown(left);
    ApplySwitch();
    auto* lower = CurrentAs<NoNo::S90_Ranking>();
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, ranking.get());
    // The keys leave the score and the threshold alone, and the threshold is now above the score.
    EXPECT_EQ(profile.rank, 28);
    EXPECT_FALSE(lower->IsPromotion());
    EXPECT_TRUE(lower->GetBlitter("nextrankscore")->IsVisible());

    profile.totalScore = 0;
    profile.rank = 0;
    auto first = Enter(std::make_shared<NoNo::S90_Ranking>());
    EXPECT_FALSE(first->IsPromotion());
    EXPECT_TRUE(first->GetBlitter("nextrankscore")->IsVisible());
    first->OnKeyDown(left);
    ApplySwitch();
    EXPECT_EQ(Manager().GetCurrentState(), first) << "no rank below the first";
}

// "next" on the rank-up screen leads on as the level behind it would have led on when left for the board.
TEST_F(PagesFlowTest, TheRankScreenLeadsOnAsTheLevelBehindItWould)
{
    const struct Case
    {
        const char* name;
        int32_t solved;
        int32_t marker;
        int32_t totalScore;
        int32_t rank;
        std::string page;   // the page that follows, if one does
        int32_t templeMode; // the temple screen's mode, if it follows; else -1
        bool rankingAgain;
    } cases[] = {
        {"the quest's end", 210, 15, 0, 3, "s170_comic", -1, false},
        {"the quest's end comes before a promotion", 210, 15, 5000, 3, "s170_comic", -1, false},
        {"another promotion", 20, 1, 5000, 3, "", -1, true},
        {"no promotion beyond the last rank", 28, 2, 5000, 29, "", 2, false},
        {"the first temple's comic", 14, 1, 0, 3, "s160_comic_a", -1, false},
        {"a marked temple's end", 28, 2, 0, 3, "", 2, false},
        {"before the first level", 0, 0, 0, 3, "", 0, false},
        {"a temple's end not marked yet", 28, 1, 0, 3, "s87_bonuslevel", -1, false},
    };
    NoNo::TProfileState& profile = Profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.totalScore = 0;
        profile.nextRankScore = 1000;
        auto ranking = Enter(std::make_shared<NoNo::S90_Ranking>());
        ASSERT_FALSE(ranking->IsPromotion());
        profile.levelsSolved = c.solved;
        profile.currentLevel = c.solved;
        profile.templeReached = c.marker;
        profile.totalScore = c.totalScore;
        profile.rank = c.rank;
        templeModes.clear();
        Command("next");
        EXPECT_EQ(PageName(), c.page.empty() ? "(no page)" : c.page);
        const std::vector<uint32_t> expectedModes =
            c.templeMode >= 0 ? std::vector<uint32_t>{uint32_t(c.templeMode)} : std::vector<uint32_t>{};
        EXPECT_EQ(templeModes, expectedModes);
        auto* next = CurrentAs<NoNo::S90_Ranking>();
        EXPECT_EQ(next != nullptr && next != ranking.get(), c.rankingAgain);
    }
}

TEST_F(PagesFlowTest, TheHighScoreTablePlacesAGoodEntryAndNamesAPoorOne)
{
    const TRealTimeTicker ticker;
    auto poor = Enter(std::make_shared<NoNo::S71_ArcadeHighscores>(NoNo::THighScore("Ottilie", 5000, 3)));
    EXPECT_EQ(poor->GetPlace(), 0);
    EXPECT_EQ(poor->GetFontBlitter("ownscore")->GetText(), "Your Score:  5000");
    EXPECT_FALSE(poor->GetBlitter("ownscoremarker")->IsVisible());
    EXPECT_EQ(poor->GetFontBlitter("name0")->GetText(), progress->GetHighScore(0).name);

    auto good = Enter(std::make_shared<NoNo::S71_ArcadeHighscores>(NoNo::THighScore("Ottilie", 600000, 12)));
    // The frames lead the entry into its row.
    host->RunFramesFor(2000, true);
    EXPECT_EQ(good->GetPlace(), 1);
    EXPECT_EQ(progress->GetHighScore(0), NoNo::THighScore("Ottilie", 600000, 12));
    EXPECT_TRUE(good->GetBlitter("ownscoremarker")->IsVisible());
    EXPECT_FALSE(good->GetBlitter("ownscore")->IsVisible());
    EXPECT_EQ(good->GetFontBlitter("name9")->GetText(), "Ottilie");
    EXPECT_EQ(good->GetFontBlitter("score9")->GetText(), "600000");

    Command("mr_newgame");
    EXPECT_EQ(launcher.calls, std::vector<std::string>{"file arcade.lv arcade"});
    Enter(std::make_shared<NoNo::S71_ArcadeHighscores>());
    Command("mr_mainmenu");
    EXPECT_NE(CurrentAs<NoNo::S3_MainMenu>(), nullptr);
}

// The developer's key for the table brings an entry that takes first place, its placing shown.
TEST_F(PagesFlowTest, TheFactorysHighScoreTableShowsItsEntryTakingFirstPlace)
{
    const TRealTimeTicker ticker;
    NoNo::TNoNoStateFactory factory;
    auto table = std::dynamic_pointer_cast<NoNo::S71_ArcadeHighscores>(factory.CreateState("s71_highscores"));
    ASSERT_NE(table, nullptr);
    Enter(table);
    EXPECT_EQ(table->GetPlace(), 1);
    EXPECT_TRUE(table->GetBlitter("ownscoremarker")->IsVisible());
    host->RunFramesFor(2000, true);
    EXPECT_EQ(progress->GetHighScore(0), NoNo::THighScore("Halvard", 300000000, 5));
    EXPECT_EQ(table->GetFontBlitter("name9")->GetText(), "Halvard");
    EXPECT_EQ(table->GetFontBlitter("score9")->GetText(), "300000000");
    EXPECT_EQ(table->GetFontBlitter("stage9")->GetText(), "5");
}

// The player leaves while the new entry is still on its way into its row: the rest of its entry
// never comes, and nothing waits on the table that has gone.
TEST_F(PagesFlowTest, LeavingTheHighScoreTableDuringTheEntryEndsIt)
{
    const TRealTimeTicker ticker;
    auto table = Enter(std::make_shared<NoNo::S71_ArcadeHighscores>(NoNo::THighScore("Ottilie", 600000, 12)));
    EXPECT_EQ(table->GetPlace(), 1);
    Command("mr_mainmenu");
    EXPECT_NE(CurrentAs<NoNo::S3_MainMenu>(), nullptr);
    // The table's elements go with its screen; the entry's steps must not reach for them.
    host->RunFramesFor(2000, true);
    EXPECT_NE(CurrentAs<NoNo::S3_MainMenu>(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace

// The developer's ways into the quest from the main menu: the story from its start, with the menu
// kept under it, or a profile moved on to a later level with the tutorials and the intro behind it.
TEST_F(PagesFlowTest, TheMainMenusPlayCommandsStartTheStoryOrALaterLevel)
{
    auto menu = Enter(std::make_shared<NoNo::S3_MainMenu>());
    Command("play_easy");
    EXPECT_EQ(PageName(), "s150_comic_a");
    EXPECT_FALSE(menu->GetScreen() == nullptr || menu->GetScreen()->IsObsolete()) << "the menu stays under the story";

    struct Case
    {
        const char* command;
        int32_t level;
    };
    const Case cases[] = {{"play_medium", 28}, {"play_hard", 49}};
    for (const Case& c : cases) {
        Enter(std::make_shared<NoNo::S3_MainMenu>());
        Profile() = NoNo::TProfileState();
        const int32_t templeBefore = Profile().templeReached;
        const std::shared_ptr<TAbstractState> next = Command(c.command);
        EXPECT_EQ(Profile().currentLevel, c.level) << c.command;
        EXPECT_EQ(Profile().firstTutorialDone, 1) << c.command;
        EXPECT_EQ(Profile().secondTutorialPartDone, 1) << c.command;
        EXPECT_EQ(Profile().introSeen, 1) << c.command;
        EXPECT_EQ(Profile().templeReached, templeBefore + 1) << c.command;
        EXPECT_EQ(CurrentAs<NoNo::S3_MainMenu>(), nullptr) << c.command << ": the menu is left for good";
    }
}
