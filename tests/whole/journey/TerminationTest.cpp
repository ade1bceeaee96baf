// SIGTERM, as the system sends it at log-out or shut-down, ends the real game program in order on every kind
// of screen: the menus, the temple map, a level (while it runs frames of its own, with the professor talking,
// in play), the level editor, the game's own boxes, and the toolkit's dialogs that run a loop of their own.
// The game says farewell, saves the profiles (a running game as suspended) and ends with 0 within a few
// seconds.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/BlowFish.h"
#include "game/boardview/BoardLayout.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/ProfileStore.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/whole/journey/GameUnderTest.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using journey::TGameUnderTest;
using journey::TJourneyFailure;
using Clock = std::chrono::steady_clock;

const std::string kPlayer = "Tester";
constexpr auto kFirstScreenLimit = 90s;
constexpr auto kScreenLimit = 20s;
// From the signal to the end of the main loop: the farewell picture (1.5 s) and the profiles saved, with room
// for a machine busy with the whole suite. A player's system waits a few seconds before it kills a program
// that does not end. AddressSanitizer slows every frame of the farewell several times over: on a machine busy
// with the sanitized suite the 8 s were once not enough, so that build allows three times as long.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kInOrderLimit = 24s;
#else
constexpr auto kInOrderLimit = 8s;
#endif
// The rest of the end: the engine's services taken down and, in the sanitized build, the leak check.
constexpr auto kExitLimit = 60s;

struct TTerminationCase
{
    const char* screen;
    // The developer's start screen, or empty for the main menu.
    std::string startScreen;
    // A player exists before the start.
    bool player;
    // Brings the started game to the screen.
    std::function<void(TGameUnderTest&)> reach;
    // A level is running there, which is saved as suspended.
    bool suspends = false;
};

// Waits for a window of the toolkit over the game: a dialog with its own loop.
void WaitForDialog(TGameUnderTest& game)
{
    const auto deadline = Clock::now() + kScreenLimit;
    while (game.ForeignWindows().empty()) {
        if (Clock::now() >= deadline || !game.IsRunning())
            throw TJourneyFailure("a dialog of the toolkit over the game (screen: " + game.CurrentScreen() + ")");
        std::this_thread::sleep_for(50ms);
    }
    // Let its loop take over.
    std::this_thread::sleep_for(300ms);
}

void OpenEditor(TGameUnderTest& game)
{
    game.WaitForState("S32_LevelEditor", kFirstScreenLimit);
    game.WaitForControl("options", kScreenLimit);
}

void OpenLevel(TGameUnderTest& game)
{
    game.WaitForLine("Board layout: ", kFirstScreenLimit);
}

// The first level with its greeting dismissed and a gem of its solution uncovered: a game to keep.
void PlayLevel(TGameUnderTest& game)
{
    const std::string started = game.WaitForLine("Level started: ", kFirstScreenLimit);
    NoNo::TBoard solution;
    solution.LoadLevelText(started.substr(started.find("Level started: ") + 15), false);
    const std::string layout = game.WaitForLine("Board layout: ", kFirstScreenLimit);
    const journey::TBoardPlacement placement =
        journey::ReadBoardPlacement(layout.substr(layout.find("Board layout: ") + 14));
    game.ClickControl("professorbutton", kScreenLimit);
    game.WaitForControlGone("professorbutton", kScreenLimit);
    const NoNo::TBoardLayout fields(placement.columns, placement.rows, placement.cell, placement.gap, placement.gaps,
                                    GFX::TMyPoint(placement.x, placement.y));
    for (int y = 0; y < solution.GetHeight(); ++y)
        for (int x = 0; x < solution.GetWidth(); ++x)
            if (NoNo::TBoardField::IsGemState(solution.GetField(x, y)->GetState())) {
                const GFX::TMyPoint centre = fields.GetFieldCentre(x, y);
                game.ClickAt(centre.x, centre.y);
                game.WaitForLine("Field marked: ", kScreenLimit);
                return;
            }
    throw TJourneyFailure("a gem in the level's solution");
}

class TerminationTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_game.reset();
        m_pictures.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    void Run(const std::vector<TTerminationCase>& cases)
    {
        for (const TTerminationCase& each : cases) {
            SCOPED_TRACE(each.screen);
            try {
                RunCase(each);
            } catch (const std::exception& failure) {
                ADD_FAILURE() << failure.what();
            }
            m_game.reset();
            m_pictures.reset();
        }
    }

    void RunCase(const TTerminationCase& each)
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string folder = each.screen;
        std::replace(folder.begin(), folder.end(), ' ', '-');
        m_root = fs::temp_directory_path() / ("md-sigterm-" + name + "-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
        m_game = std::make_unique<TGameUnderTest>(m_root, MARROWDALE_PROGRAM);
        m_game->SetOutputFolder(fs::path(MARROWDALE_TEST_BINARY_DIR) / "journey-output" / (name + "-" + folder));
        m_pictures = std::make_unique<testsupport::TSharedGraphicsCache>((m_root / "cache").string(), "journey-en");
        if (each.player)
            WritePlayer();
        std::vector<std::string> arguments = {"--screen-size", "1024x768"};
        if (!each.startScreen.empty())
            arguments.insert(arguments.end(), {"--start-screen", each.startScreen});
        m_game->Start(arguments);
        each.reach(*m_game);

        const fs::path profiles = m_game->SaveFolder() / "profilesv2";
        const auto before = fs::exists(profiles) ? fs::last_write_time(profiles) : fs::file_time_type::min();
        const std::size_t logBefore = m_game->Log().size();
        const auto signalled = Clock::now();
        m_game->Signal(SIGTERM);
        while (m_game->Log().find("Shutting down", logBefore) == std::string::npos) {
            if (Clock::now() - signalled > kInOrderLimit) {
                const std::string picture = m_game->Screenshot("not-ended");
                FAIL() << "the game did not end its main loop within " << kInOrderLimit.count()
                       << " s of SIGTERM (screen: " << m_game->CurrentScreen() << "; screenshot " << picture << ")";
            }
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(m_game->WaitForExit(kExitLimit), 0);
        const std::string log = m_game->Log().substr(logBefore);
        EXPECT_NE(log.find("Quit requested"), std::string::npos) << log;

        ASSERT_TRUE(fs::exists(profiles));
        EXPECT_GT(fs::last_write_time(profiles), before) << "the profiles saved at the end";
        const std::string saveFolder = (m_game->SaveFolder() / "").string();
        const auto loaded = NoNo::TProfileStore(saveFolder, saveFolder + "common/").ReadUserFiles();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->record.profiles.count(kPlayer), each.player ? 1u : 0u);
        if (each.suspends) {
            EXPECT_TRUE(fs::exists(m_game->SaveFolder() / (kPlayer + "_suspended"))) << "the running level saved";
        }
    }

    void WritePlayer()
    {
        NoNo::TProgressRecord record;
        record.profiles[kPlayer] = NoNo::TProfileState();
        record.currentProfileName = kPlayer;
        const std::string saveFolder = (m_game->SaveFolder() / "").string();
        ASSERT_TRUE(NoNo::TProfileStore(saveFolder, saveFolder + "common/").Save(record));
    }

    fs::path m_root;
    std::unique_ptr<TGameUnderTest> m_game;
    std::unique_ptr<testsupport::TSharedGraphicsCache> m_pictures;
    TMSVCGlobalBlowFish m_cipher;
};

} // namespace

TEST_F(TerminationTest, EndsInOrderOnTheScreensOfPlay)
{
    Run({
        {"new-player box", "", false,
         [](TGameUnderTest& game) { game.WaitForControl("namefield", kFirstScreenLimit); }},
        {"main menu", "", true, [](TGameUnderTest& game) { game.WaitForControl("quest", kFirstScreenLimit); }},
        {"temple map", "s5_templeselection", true,
         [](TGameUnderTest& game) {
             game.WaitForState("S5_TempleSelection", kFirstScreenLimit);
             game.WaitForControl("play", kScreenLimit);
         }},
        {"level opening", "s41_regular", true,
         [](TGameUnderTest& game) { game.WaitForLine("Level started: ", kFirstScreenLimit); }},
        {"professor bubble", "s41_regular", true,
         [](TGameUnderTest& game) {
             OpenLevel(game);
             game.WaitForControl("professorbutton", kScreenLimit);
         }},
        {"level in play", "s41_regular", true, PlayLevel, true},
    });
}

TEST_F(TerminationTest, EndsInOrderInTheEditorAndItsDialogs)
{
    Run({
        {"editor", "s32_leveleditor", false, OpenEditor},
        {"editor's new-board box", "s32_leveleditor", false,
         [](TGameUnderTest& game) {
             OpenEditor(game);
             game.ClickControl("new", kScreenLimit);
             game.WaitForControl("widthedit", kScreenLimit);
         }},
        {"game-settings dialog", "s32_leveleditor", false,
         [](TGameUnderTest& game) {
             OpenEditor(game);
             // The settings are the edited level's: a level first.
             game.ClickControl("next_puzzle", kScreenLimit);
             std::this_thread::sleep_for(1s);
             game.ClickControl("options", kScreenLimit);
             WaitForDialog(game);
         }},
        {"file dialog", "s32_leveleditor", false,
         [](TGameUnderTest& game) {
             OpenEditor(game);
             game.ClickControl("load", kScreenLimit);
             WaitForDialog(game);
         }},
        {"toolkit message box", "s32_leveleditor", false,
         [](TGameUnderTest& game) {
             OpenEditor(game);
             game.ClickControl("new", kScreenLimit);
             game.ClickControl("widthedit", kScreenLimit);
             for (int i = 0; i < 4; ++i)
                 game.Tap("BackSpace");
             game.Type("99");
             game.ClickControl("mr_ok", kScreenLimit);
             game.WaitForLine("MessageBox [", kScreenLimit);
             std::this_thread::sleep_for(1s);
         }},
    });
}
