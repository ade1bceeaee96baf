// A growing-board run on the real game host (dummy video driver): grown by solved boards, left
// through the game menu or by quitting the program, and taken up again on its grown board.
// Screenshots with MARROWDALE_SCREENSHOT_DIR (tools/screenshots.sh runs each test in a process of
// its own).
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "engine/foundation/Translation.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/menus/ModalMenuStateBase.h"
#include "engine/render/BlitManager.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/BoardField.h"
#include "game/model/GameProgress.h"
#include "game/play/states/GrowingBoardState.h"
#include "game/play/states/S40_GameMain.h"
#include "tests/engine/menus/ScreenPictures.h"
#include "tests/game/play/onhost/GameHostTest.h"
#include "tests/game/play/rules/PlayTestSupport.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"

namespace {

using menutest::SaveScreenshot;

const std::vector<std::string> kPicture = {"#.#..#", ".##.#.", "#..##.", "##.#..", ".#..##", "#.#.#."};
constexpr int32_t kLevel = 3;

// The game control as far as quitting goes: a quit request quits the host, which first stores the
// running game, as the program's own control does.
class TQuittingControl : public GFX::IGameControl
{
public:
    explicit TQuittingControl(GFX::TGameBase& host) : m_host(host) {}
    void StartFirstScreens() override {}
    void RequestQuit() override { m_host.Quit(); }
    void SetMouseCursorByName(const std::string&) override {}
    std::string GetPlayerName() const override { return "Ada"; }

private:
    GFX::TGameBase& m_host;
};

// How the player leaves the run.
enum class TLeave
{
    ToMainMenu,       // the game menu's way back to the main menu
    QuitByMenu,       // the game menu's quit
    QuitWindow,       // the window closed
    QuitWindowInMenu, // the window closed while the game menu lies over the board
};

// What a board shows the player: per field what it holds and the mark it carries.
std::vector<std::string> PictureOf(const NoNo::TBoard& board)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            const NoNo::TBoardField& field = *board.GetField(x, y);
            row += field.IsGem() ? '#' : '.';
            row += char('1' + NoNo::FieldMarkNumber(field.GetMark()));
        }
        rows.push_back(row);
    }
    return rows;
}

class GrowingRunSuspendOnHostTest : public playscreentest::TGameHostTest
{
protected:
    GrowingRunSuspendOnHostTest() { m_keepCallersCache = true; }

    void SetUp() override
    {
        TGameHostTest::SetUp();
        if (!m_started || HasFatalFailure())
            return;
        ConnectControl();
        m_progress = playscreentest::PlayerAda(m_home.Path());
        Profile().currentLevel = kLevel;
        Profile().levelsSolved = kLevel;
    }
    void TearDown() override
    {
        if (m_control)
            GFX::TService<GFX::IGameControl>::Withdraw(*m_control);
        TGameHostTest::TearDown();
    }
    void ConnectControl()
    {
        m_control = std::make_unique<TQuittingControl>(*host);
        GFX::TService<GFX::IGameControl>::Register(*m_control);
        host->SetSuspendedGameSaver([this] { GFX::SaveSuspendedGameOfCurrentState(*host); });
    }
    // The program ends and starts again: a new host with the same player files.
    void Restart()
    {
        GFX::TService<GFX::IGameControl>::Withdraw(*m_control);
        host.reset();
        GFX::CollectDeferredStates();
        host = std::make_unique<GFX::TSDLGameBase>("Software\\velmoor\\playscreentest");
        host->EnableDrawing();
        GFX::ResetScreenDepth();
        host->ConnectFrameListener(&m_clockListener, [] { menutest::AdvanceFakeTicks(10); });
        const float scale = host->GetSurfaceFactory()->GetScaleFactor();
        for (const char* script : playscreentest::kResourceScripts)
            ASSERT_FLOAT_EQ(host->BuildResources(script, false, scale, nullptr, false), scale) << script;
        ConnectControl();
    }

    NoNo::TProfileState& Profile() { return *m_progress->GetCurrentProfile(); }

    void WriteLevel(int32_t gameMode)
    {
        m_level = testsupport::WriteQuestLevel(m_home.Path() + "growing.lv", kLevel, kPicture,
                                               testsupport::GrowingLevel(gameMode));
    }
    // The quest level as the player starts it, in place of whatever screen is shown.
    std::shared_ptr<NoNo::S40_GameMain> Enter()
    {
        auto main = testsupport::MakeQuestLevel(m_level);
        EnterOnHost(main);
        return main;
    }
    static NoNo::TGrowingBoardState& Run(NoNo::S40_GameMain& main)
    {
        return dynamic_cast<NoNo::TGrowingBoardState&>(*main.GetPlaySubState());
    }

    // Finds a field the right way: the hand for a gem, the hammer for a cursed field.
    void Find(NoNo::TGrowingBoardState& state, int32_t x, int32_t y)
    {
        playtest::PlayField(state.GetGrowingPlay(), state.GetBoard(), x, y);
    }
    void SolveBoard(NoNo::TGrowingBoardState& state)
    {
        playtest::ForEachOpenField(state.GetBoard(), [&](int32_t x, int32_t y) { Find(state, x, y); });
    }

    void Push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }
    void ClickOn(GFX::TBlitter& blitter)
    {
        const GFX::TMyRect rect = blitter.GetCurrentRect();
        for (const auto type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event click{};
            click.type = type;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            click.button.x = Uint16(rect.origin.x + rect.width / 2);
            click.button.y = Uint16(rect.origin.y + rect.height / 2);
            Push(click);
        }
    }
    // The game screen's menu button opens the game menu (the growing modes have no key for it).
    GFX::TModalMenuStateBase* OpenGameMenu(NoNo::S40_GameMain& main)
    {
        GFX::TBlitter* button =
            dynamic_cast<NoNo::S41_Regular&>(*main.GetPlaySubState()).GetBlitter("menu", false, true);
        EXPECT_NE(button, nullptr);
        if (button == nullptr)
            return nullptr;
        // The board goes under first. A board still on its way in refuses the menu, as it does the
        // player's click: on a busy machine its pictures may take longer, so the player clicks again.
        GFX::TModalMenuStateBase* menu = nullptr;
        for (int32_t click = 0; click < 4 && menu == nullptr; ++click) {
            ClickOn(*button);
            ApplySwitch();
            for (int32_t waited = 0; waited < 3000 && menu == nullptr; waited += 100) {
                host->RunFramesFor(100, false);
                menu = dynamic_cast<GFX::TModalMenuStateBase*>(main.GetSubStateManager().GetCurrentState().get());
            }
        }
        EXPECT_NE(menu, nullptr) << "the game menu lies over the board";
        // The menu's own fade in.
        host->RunFramesFor(500, false);
        return menu;
    }
    // The game menu's button, clicked as the player clicks it.
    void LeaveByGameMenu(NoNo::S40_GameMain& main, const char* button)
    {
        GFX::TModalMenuStateBase* menu = OpenGameMenu(main);
        ASSERT_NE(menu, nullptr);
        SaveScreenshot(*host->GetScreenSurface(), "growing_leaving-" + Size());
        GFX::TBlitter* choice = menu->GetBlitter(button, false, true);
        ASSERT_NE(choice, nullptr) << button;
        ClickOn(*choice);
        ApplySwitch();
        host->RunFramesFor(500, false);
    }

    std::string Size() const { return std::to_string(host->GetScreenSurface()->GetWidth()); }
    bool SuspendedFileExists() const { return std::filesystem::exists(m_progress->GetSuspendedGamePath()); }

    std::unique_ptr<TQuittingControl> m_control;
    std::unique_ptr<NoNo::TGameProgress> m_progress;
    std::shared_ptr<NoNo::TLevel> m_level;
};

} // namespace

TEST_F(GrowingRunSuspendOnHostTest, AGrownRunLeftByMenuOrQuitComesBackOnItsGrownBoard)
{
    struct Case
    {
        int32_t gameMode;
        TLeave leave;
    };
    const Case cases[] = {
        {2, TLeave::ToMainMenu}, {6, TLeave::QuitByMenu}, {2, TLeave::QuitWindow}, {6, TLeave::QuitWindowInMenu}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.gameMode) + ", leave " + std::to_string(int(c.leave)));
        Profile().suspendedLevel = -1;
        WriteLevel(c.gameMode);
        auto main = Enter();
        NoNo::TGrowingBoardState& run = Run(*main);
        for (int32_t board = 0; board < 2; ++board) {
            SolveBoard(run);
            host->RunFramesFor(6000, false);
        }
        ASSERT_EQ(run.GetBoard().GetWidth(), 8);
        for (int32_t y = 0; y < 3; ++y)
            Find(run, 0, y);
        host->RunFramesFor(1500, false);
        // The next board made ahead while the player rests is not stored with the run.
        testsupport::RunFramesWhile(
            *host, [&run] { return !run.IsNextBoardPrepared(); }, false, testsupport::kBuiltAheadLimitMs);
        ASSERT_TRUE(run.IsNextBoardPrepared());
        const std::vector<std::string> left = PictureOf(run.GetBoard());
        const NoNo::TCurrentLevelProgress progressLeft = run.GetPlay().GetProgress();
        ASSERT_GT(progressLeft.score, 0);
        ASSERT_LT(progressLeft.secondsLeft, 300);

        switch (c.leave) {
        case TLeave::ToMainMenu:
            LeaveByGameMenu(*main, "mr_quit_mainmenu");
            EXPECT_NE(host->GetStateManager().GetCurrentState(), main) << "on to the main menu";
            break;
        case TLeave::QuitByMenu:
            LeaveByGameMenu(*main, "mr_quit");
            break;
        case TLeave::QuitWindow:
        case TLeave::QuitWindowInMenu: {
            if (c.leave == TLeave::QuitWindowInMenu)
                OpenGameMenu(*main);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
            break;
        }
        }
        EXPECT_TRUE(host->IsQuitRequested() || c.leave == TLeave::ToMainMenu);
        EXPECT_EQ(Profile().suspendedLevel, kLevel);
        EXPECT_EQ(Profile().levelProgress, progressLeft);
        ASSERT_TRUE(SuspendedFileExists());

        // From the main menu the player goes on in the same game; after a quit the game starts
        // again. Either way the level comes back as it was left.
        if (c.leave != TLeave::ToMainMenu) {
            main.reset();
            Restart();
        }
        auto resumed = Enter();
        NoNo::TGrowingBoardState& again = Run(*resumed);
        EXPECT_TRUE(resumed->WasResumed());
        EXPECT_EQ(PictureOf(again.GetBoard()), left);
        EXPECT_EQ(again.GetPlay().GetProgress().score, progressLeft.score);
        EXPECT_EQ(again.GetPlay().GetProgress().glueLeft, progressLeft.glueLeft);
        // The clock runs on from where it stood (three seconds of entry have passed since).
        EXPECT_LE(again.GetPlay().GetProgress().secondsLeft, progressLeft.secondsLeft);
        EXPECT_GE(again.GetPlay().GetProgress().secondsLeft, progressLeft.secondsLeft - 4);
        auto* dimensions = dynamic_cast<GFX::TFontBlitter*>(again.GetBlitter("leveldimensions", false, true));
        ASSERT_NE(dimensions, nullptr);
        EXPECT_EQ(dimensions->GetText(), "Dim: 8x8");
        EXPECT_FALSE(SuspendedFileExists());
        SaveScreenshot(*host->GetScreenSurface(), (c.gameMode == 2 ? "s43_resumed-" : "s47_resumed-") + Size());
        // Played on, the resumed run grows further (the host's frames keep real time, which a busy
        // machine stretches).
        SolveBoard(again);
        for (int32_t waited = 0; again.GetBoard().GetWidth() != 9 && waited < 20000; waited += 500)
            host->RunFramesFor(500, false);
        EXPECT_EQ(again.GetBoard().GetWidth(), 9);
    }
}

// Left through the game menu, a level leaves nothing of its screen behind the next one: neither its
// board's tiles nor its panel.
TEST_F(GrowingRunSuspendOnHostTest, ALevelLeftThroughTheGameMenuTakesItsScreenAlong)
{
    for (const int32_t gameMode : {0, 2}) {
        SCOPED_TRACE(gameMode);
        Profile().suspendedLevel = -1;
        WriteLevel(gameMode);
        auto main = Enter();
        auto& play = dynamic_cast<NoNo::S41_Regular&>(*main->GetPlaySubState());
        ASSERT_NE(host->GetBlitManager()->FindByTag("leveldimensions"), nullptr);
        ASSERT_NE(host->GetBlitManager()->FindByTag("bf"), nullptr);
        LeaveByGameMenu(*main, "mr_quit_mainmenu");
        EXPECT_NE(host->GetStateManager().GetCurrentState(), main) << "on to the main menu";
        EXPECT_EQ(play.GetScreen(), nullptr);
        EXPECT_EQ(host->GetBlitManager()->FindByTag("leveldimensions"), nullptr);
        EXPECT_EQ(host->GetBlitManager()->FindByTag("bf"), nullptr);
    }
}

// A suspended run whose file cannot be read gives a fresh generated board, and the professor tells the
// player why; the profile keeps everything else.
TEST_F(GrowingRunSuspendOnHostTest, AnUnreadableSuspendedRunStartsFreshAndTheProfessorSaysSo)
{
    WriteLevel(2);
    std::ofstream(m_progress->GetSuspendedGamePath(), std::ios::binary) << "not a stored level";
    Profile().suspendedLevel = kLevel;
    Profile().totalScore = 4321;
    auto main = Enter();
    NoNo::TGrowingBoardState& run = Run(*main);
    EXPECT_FALSE(main->WasResumed());
    EXPECT_EQ(run.GetBoard().GetWidth(), 6);
    EXPECT_FALSE(run.GetBoard().HasMarkedFields());
    EXPECT_EQ(Profile().suspendedLevel, -1);
    EXPECT_EQ(Profile().totalScore, 4321);
    EXPECT_EQ(Profile().currentLevel, kLevel);
    ASSERT_TRUE(run.IsProfessorUp());
    const std::string notice =
        GFX::TranslateText("Dein gespeichertes Spiel konnte nicht gelesen werden. Wir fangen dieses Spiel neu an.");
    // The bubble wraps the text into lines after its spaces.
    bool shown = false;
    for (int i = 0; i < 3; ++i)
        if (auto* text =
                dynamic_cast<GFX::TFontBlitter*>(run.GetBlitter("professormessage" + std::to_string(i), false, true))) {
            std::string unwrapped = text->GetText();
            std::erase(unwrapped, '\n');
            shown = shown || unwrapped == notice;
        }
    EXPECT_TRUE(shown) << notice;
    SaveScreenshot(*host->GetScreenSurface(), "s43_unreadable-" + Size());
}
