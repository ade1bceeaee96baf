#pragma once

// The real game host (dummy video driver) on a fake frame clock with the generated data set and the
// game screen's resource scripts built: what the tests that play on the game screen start from. Every
// test runs and checks in the suite; the pictures it takes are saved only when tools/screenshots.sh
// asks for them (MARROWDALE_SCREENSHOT_DIR).
#include <wx/init.h>
// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <FreeImage.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/screenscript/ScreenFactory.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/GameRun.h"
#include "game/model/TempleIndex.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "tests/game/model/BoardPictures.h"
#include "tests/game/play/onhost/PlayOnHostSupport.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/FramesWhile.h"
#include "tests/support/GameMainStarts.h"
#include "tests/support/SettledPixelRoutines.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace playscreentest {

inline const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
// Frames enough for the professor to stand once he rises, and to let go of the board once he leaves.
inline constexpr int32_t kProfessorRisenMs = NoNo::TProfessorPresenter::kRiseMs + 100;
inline constexpr int32_t kProfessorGoneMs = NoNo::TProfessorPresenter::kLeavingMs + 100;
// One who holds the board's focus rises once the board has focused, and leaves once it has let go.
inline constexpr int32_t kBoardFocusMs = 500;

class TGameHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasScreen(NoNo::S41_Regular::kScreenName)) << "the screen script has no game screen";
        m_started = true;
        // Each test plays a run of its own: a board scale an earlier test left would choose its fonts.
        NoNo::StartNewGameRun();
        // The caller's cache (tools/screenshots.sh keeps one) spares painting the art again. In the suite
        // every test keeps a cache of its own: the suite's cache folder is shared by tests running at once.
        const char* shots = std::getenv("MARROWDALE_SCREENSHOT_DIR");
        const bool callersCache =
            m_keepCallersCache && shots != nullptr && *shots != '\0' && std::getenv("XDG_CACHE_HOME") != nullptr;
        const bool ownCache = !callersCache;
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            if (callersCache && std::string(variable) == "XDG_CACHE_HOME")
                continue;
            const std::string path = m_home.Path() + variable;
            std::filesystem::create_directories(path);
            m_environment.push_back(std::make_unique<testsupport::ScopedEnvironment>(variable, path));
        }
        if (ownCache) {
            std::vector<std::string> only;
            if (m_boardPicturesFromScratch)
                only.assign(std::begin(kResourceScripts), std::end(kResourceScripts));
            m_sharedCache =
                std::make_unique<testsupport::TSharedGraphicsCache>(m_home.Path() + "XDG_CACHE_HOME", "", only);
        }
        menutest::SetFakeTicks(1000);
        m_toolkit = std::make_unique<wxInitializer>();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        testsupport::SettlePixelRoutines("Software\\velmoor\\playscreentest");
        host = std::make_unique<GFX::TSDLGameBase>("Software\\velmoor\\playscreentest");
        host->EnableDrawing();
        GFX::ResetScreenDepth();
        host->ConnectFrameListener(&m_clockListener, [] { menutest::AdvanceFakeTicks(10); });
        // Waits that pump events sleep on the tick count itself: it also moves on with the real time.
        m_ticking = std::thread([this] {
            while (!m_stopTicking) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                menutest::AdvanceFakeTicks(5);
            }
        });
        const float scale = host->GetSurfaceFactory()->GetScaleFactor();
        for (const char* script : kResourceScripts)
            ASSERT_FLOAT_EQ(host->BuildResources(script, false, scale, nullptr, false), scale) << script;
    }

    void TearDown() override
    {
        if (!m_started)
            return;
        StopTicking();
        host.reset();
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
        m_sharedCache.reset();
    }

    static bool HasScreen(const char* id)
    {
        std::ifstream script(kDataFolder + GFX::TScreenFactory::kScriptName);
        const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
        return text.find("id=\"" + std::string(id) + "\"") != std::string::npos;
    }

    void ApplySwitch() { host->ApplyPendingStateSwitch(host->GetStateManager()); }

    // From here the clock moves with the frames alone: what a test counts in time stays the same on a
    // slow machine.
    void StopTicking()
    {
        m_stopTicking = true;
        if (m_ticking.joinable())
            m_ticking.join();
    }

    // Frames (with the player's input when asked) until what follows the mishap under way (a sprung
    // trap, a mended gem) has run; false when it has not within the limit.
    bool RunFramesUntilMishapOver(NoNo::S41_Regular& play, bool pumpEvents = false, int32_t limitMs = 6000)
    {
        // Kept by the call too: it may run after a test that gave up on it.
        auto over = std::make_shared<bool>(false);
        play.GetPlay().GetView().AfterMishap([over] { *over = true; });
        for (int32_t waited = 0; !*over && waited < limitMs; waited += 50)
            host->RunFramesFor(50, pumpEvents);
        return *over;
    }

    // A key pressed on the host, as SDL delivers it.
    void Press(int32_t key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = static_cast<SDLKey>(key);
        event.key.keysym.unicode = key < 128 ? uint16_t(key) : 0;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    // The state started on the host and played for `ms` (a level's opening takes 3 s), counted from when
    // the board has come in.
    void StartOnHost(const std::shared_ptr<TAbstractState>& state, int32_t ms = 3000)
    {
        host->GetStateManager().Start(state);
        ApplySwitch();
        RunBoardOpening(state);
        host->RunFramesFor(ms, false);
    }

    // The frames while the board of the state's level still comes in (and uncovers again what was found);
    // then the scripts a fresh board left for later are built, so that what a test takes out or times
    // afterwards stays as it leaves it (a slow machine would still be building them on its frames). The
    // tests of the entry itself run their own opening.
    void RunBoardOpening(const std::shared_ptr<TAbstractState>& state)
    {
        auto* main = dynamic_cast<NoNo::S40_GameMain*>(state.get());
        auto* play = main != nullptr ? dynamic_cast<NoNo::S41_Regular*>(main->GetPlaySubState().get()) : nullptr;
        if (play == nullptr)
            return;
        testsupport::RunFramesWhile(*host, [play] { return NoNo::TBoardView(play->GetBoard()).IsPlaying(); });
        NoNo::FinishDeferredScripts(play->GetBoard());
    }

    // The state in place of whatever screen is shown (started, when none is), run as StartOnHost does.
    void EnterOnHost(const std::shared_ptr<TAbstractState>& state, int32_t ms = 3000)
    {
        if (host->GetStateManager().GetCurrentState())
            host->GetStateManager().ChangeState(state);
        else
            host->GetStateManager().Start(state);
        ApplySwitch();
        host->RunFramesFor(ms, false);
    }

    // The picture saved in the test's home as the quest level of the index, with its total time.
    std::shared_ptr<NoNo::TLevel> SaveQuestLevel(const std::vector<std::string>& picture, int32_t index,
                                                 int32_t totalTime = 300)
    {
        return testsupport::WriteQuestLevel(m_home.Path() + "level.lv", index, picture,
                                            {NoNo::gmS41_Regular, totalTime});
    }

    // An arcade run of the picture (a collapse run unless the writing says otherwise) from its file in the
    // test's home, as the arcade starts it, run as StartOnHost does.
    std::shared_ptr<NoNo::S40_GameMain>
    StartArcadeRun(const std::vector<std::string>& picture,
                   const testsupport::TLevelWriting& writing = testsupport::CollapseLevel())
    {
        auto main = testsupport::MakeArcadeRun(m_home.Path() + "arcade.lv", picture, writing);
        StartOnHost(main);
        return main;
    }

    testsupport::TempFolder m_home{"playscreen-home"};
    std::vector<std::unique_ptr<testsupport::ScopedEnvironment>> m_environment;
    testsupport::ScopedEnvironment m_dataFolder{"MARROWDALE_DATA_DIR", kDataFolder};
    std::unique_ptr<wxInitializer> m_toolkit;
    // After the host: it goes only when the host has written its cache.
    std::unique_ptr<testsupport::TSharedGraphicsCache> m_sharedCache;
    std::unique_ptr<GFX::TSDLGameBase> host;
    GFX::TTrackableListener m_clockListener;
    bool m_started = false;
    bool m_keepCallersCache = false;
    // Tests that count what a board builds start with the screens' pictures alone, none of the board's:
    // those are shared at whatever scale a test before left them, which would be a scale met before.
    bool m_boardPicturesFromScratch = false;
    std::atomic<bool> m_stopTicking{false};
    std::thread m_ticking;
};

// How a quest level starts: at its index in the quest, where Ada stands, with the time on its clock,
// Ada's profile as the test wants it besides, and the frames played once the board has come in.
struct TQuestLevelStart
{
    int32_t index = 3;
    int32_t totalTime = 300;
    std::function<void(NoNo::TProfileState& player)> player = {};
    int32_t playMs = 3000;
    // Where the screen's music goes; the game's sound player without one.
    NoNo::IGameMusicOutput* music = nullptr;
    // Where the clock's warning sounds; the game's sound player without one.
    NoNo::ITimeWarningSound* warningSound = nullptr;
};

// The player Ada playing a picture as a quest level on the game screen.
class TQuestLevelOnHostTest : public TGameHostTest
{
protected:
    // The level started as the player's current quest level, past its opening.
    NoNo::S41_Regular& StartQuestLevel(const std::vector<std::string>& picture, int32_t index = 3)
    {
        return StartQuestLevel(picture, TQuestLevelStart{index});
    }

    NoNo::S41_Regular& StartQuestLevel(const std::vector<std::string>& picture, const TQuestLevelStart& start)
    {
        m_progress = PlayerAda(m_home.Path());
        m_progress->GetCurrentProfile()->currentLevel = start.index;
        if (start.player)
            start.player(*m_progress->GetCurrentProfile());
        m_main = testsupport::MakeQuestLevel(SaveQuestLevel(picture, start.index, start.totalTime));
        auto& play = dynamic_cast<NoNo::S41_Regular&>(*m_main->GetPlaySubState());
        if (start.music != nullptr)
            play.SetMusic(*start.music);
        if (start.warningSound != nullptr)
            play.SetTimeWarningSound(*start.warningSound);
        StartOnHost(m_main, start.playMs);
        return play;
    }

    std::unique_ptr<NoNo::TGameProgress> m_progress;
    std::shared_ptr<NoNo::S40_GameMain> m_main;
};

} // namespace playscreentest
