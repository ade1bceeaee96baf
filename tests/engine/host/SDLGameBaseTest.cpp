/*
 * Runs a real game host on scripted SDL events and checks the services, input and state switches
 * it drives. The fixture gives its tests their own folders, toolkit, SDL video and host, and takes
 * them down in an order that keeps everything the host still needs alive. Tests push key events
 * into SDL's queue, then step through event handling, the pending state switch and the frame,
 * either together or one at a time to look in between. What the states did is read from a shared
 * list of hook names, what the host did from its log file.
 */
#include "engine/host/SDLGameBase.h"

#include <SDL/SDL.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <wx/init.h>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/StateManager.h"

using GFX::TSDLGameBase;

namespace {
// Filled in call order by the scripted states. It is a global because a state's destructor adds an
// entry too, often after the test body has let go of the state.
std::vector<std::string> g_hooks;

// The state is its own listener, so DisconnectAll ends the connections made under `this`. The key
// lambda holds a raw `this`; no connection may outlive the object, hence the call on exit and
// again in the destructor.
class ScriptedState : public TAbstractState, public GFX::TTrackableListener
{
public:
    explicit ScriptedState(std::string name) : m_name(std::move(name)) {}
    ~ScriptedState() override
    {
        DisconnectAll(false);
        g_hooks.push_back(m_name + ".destroyed");
    }

    // On a key press: "n" asks for the next state, "b" goes back.
    std::shared_ptr<TAbstractState> next;

protected:
    void OnEnter() override
    {
        g_hooks.push_back(m_name + ".OnEnter");
        TSDLGameBase::GetSingleton()->ConnectKeyListener(
            this,
            [this](GFX::TKeyEvent& event) {
                // With `next` empty the key does nothing. ChangeState only files a request, so
                // this state stays current until the host applies it.
                if (event.keyCode == 'n' && next)
                    ChangeState(next);
                // The cast requires a history manager as the owner. The pop leaves this state
                // while its own lambda is still running, which is why its destruction has to wait
                // for a later frame.
                if (event.keyCode == 'b')
                    static_cast<THistoryStateManager*>(GetManager())->PopState();
            },
            GFX::KeyPressed);
    }
    void OnExit(const std::shared_ptr<TAbstractState>&) override
    {
        // A state that was left may still be alive, as A is while B runs. Without this it would go
        // on answering keys meant for the current state.
        DisconnectAll(false);
        g_hooks.push_back(m_name + ".OnExit");
    }

private:
    std::string m_name;
};

class SDLGameBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_root = fs::temp_directory_path() /
                 ("md-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that broke off may have left its folder behind, and its old log lines would be
        // found by LogText.
        fs::remove_all(m_root);
        // The variables must be set before the host is built, since its log and settings go to the
        // folders they name.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            fs::create_directories(m_root / variable);
            ::setenv(variable, (m_root / variable).c_str(), 1);
        }
        // The game runs inside its toolkit application; the catalogs need one.
        m_toolkit = std::make_unique<wxInitializer>();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // Cleared here and not in TearDown, because states destroyed during TearDown still add
        // their entries.
        g_hooks.clear();
        m_host = std::make_unique<TSDLGameBase>("Software\\velmoor\\hosttest");
        m_host->EnableDrawing();
    }

    void TearDown() override
    {
        // The host goes first, while SDL, the toolkit and the folders still exist: it writes log
        // lines and saves settings as it shuts down. States whose destruction was put off are
        // collected next. Tests that already reset the host lose nothing, as a second reset does
        // nothing.
        m_host.reset();
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
        std::filesystem::remove_all(m_root);
    }

    // Gives an empty string if the log cannot be opened, so a search for a line then fails in
    // Position instead of here.
    std::string LogText() const
    {
        std::ifstream in(m_root / "XDG_DATA_HOME" / "marrowdale" / "mainlog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // One pass of the main loop.
    void RunPass()
    {
        // The order matters: a switch requested while events are handled is applied before the
        // frame, so that frame already runs in the new state. A switch requested by the frame
        // itself waits for the next pass.
        m_host->ProcessEvents();
        m_host->ApplyPendingStateSwitch(m_host->GetStateManager());
        m_host->DoFrame(false, true, false);
    }

    // Only queues the event; nothing reacts until ProcessEvents runs. The character is given by
    // hand because no keyboard translation takes place for a pushed event. Zero in `unicode`
    // stands for a key without a character.
    void PressKey(SDLKey key, uint16_t unicode)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = unicode;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }

    std::filesystem::path m_root;
    std::unique_ptr<wxInitializer> m_toolkit;
    std::unique_ptr<TSDLGameBase> m_host;
};

// A missing line is reported but does not end the test. The npos it returns is the largest size_t,
// so in a check for rising positions the lines after a missing one are reported as well.
size_t Position(const std::string& text, const std::string& line)
{
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return at;
}
} // namespace

TEST_F(SDLGameBaseTest, StartsAndStopsItsServicesInOrder)
{
    // Destroying the host writes the shut-down lines, so the log is read only afterwards.
    m_host.reset();
    const std::string log = LogText();
    const char* const order[] = {"Logfile",
                                 "Language Class Initialized. Locale ID: ",
                                 "Localization file: NO LOCALIZATION",
                                 "ResManager Initialized",
                                 "Resource Builder Initialized",
                                 "Sound System Initialized",
                                 "BlitSurfaceFactory Initialized",
                                 "Shutting down",
                                 "Sound System Shut Down",
                                 "Settings Saved"};
    size_t previous = 0;
    for (const char* line : order) {
        const size_t at = Position(log, line);
        EXPECT_GE(at, previous) << line;
        previous = at;
    }
}

TEST_F(SDLGameBaseTest, ScriptedKeysChangePushAndPopStatesBetweenFrames)
{
    auto a = std::make_shared<ScriptedState>("A");
    auto b = std::make_shared<ScriptedState>("B");
    a->next = b;
    m_host->GetStateManager().Start(a);
    RunPass();
    EXPECT_EQ(g_hooks, std::vector<std::string>{"A.OnEnter"});

    // The switch is only stored while the event is handled, and applied before the frame.
    PressKey(SDLK_n, 'n');
    // The steps of RunPass are taken singly here, to see the current state between handling the
    // key and applying the switch.
    m_host->ProcessEvents();
    EXPECT_EQ(m_host->GetStateManager().GetCurrentState(), a);
    m_host->ApplyPendingStateSwitch(m_host->GetStateManager());
    EXPECT_EQ(m_host->GetStateManager().GetCurrentState(), b);
    m_host->DoFrame(false, true, false);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"A.OnEnter", "A.OnExit", "B.OnEnter"}));

    // Back: B is left at once and destroyed by the next frame tick that collects.
    const ScriptedState* leaving = b.get();
    // Both references held by the test must go, or B would stay alive and its destructor entry
    // would never appear.
    a->next.reset();
    b.reset();
    PressKey(SDLK_b, 'b');
    m_host->ProcessEvents();
    EXPECT_EQ(m_host->GetStateManager().GetCurrentState(), a);
    EXPECT_EQ(g_hooks.back(), "A.OnEnter");
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "B.destroyed"), 0);
    // No switch has to be applied first: the pop already took effect while the key was handled.
    m_host->DoFrame(false, true, false);
    EXPECT_EQ(g_hooks.back(), "B.destroyed");
    (void)leaving;
}

TEST_F(SDLGameBaseTest, AFrameHandlerSwitchTakesEffectBetweenFrames)
{
    auto a = std::make_shared<ScriptedState>("A");
    auto b = std::make_shared<ScriptedState>("B");
    m_host->GetStateManager().Start(a);
    RunPass();
    GFX::TTrackableListener listener;
    bool requested = false;
    m_host->ConnectFrameListener(&listener, [&] {
        // The handler runs again in the next pass, when `a` may already have been left; the flag
        // limits it to one request.
        if (!requested) {
            requested = true;
            a->ChangeState(b);
        }
    });
    m_host->DoFrame(false, true, false);
    EXPECT_TRUE(requested);
    EXPECT_EQ(m_host->GetStateManager().GetCurrentState(), a);
    RunPass();
    EXPECT_EQ(m_host->GetStateManager().GetCurrentState(), b);
    // The handler captures locals by reference, so it must be disconnected before they go out of
    // scope while the host lives on.
    listener.DisconnectAll(false);
}

TEST_F(SDLGameBaseTest, KeysAndTheHiddenWord)
{
    struct Seen
    {
        int32_t kind;
        int32_t code;
    };
    std::vector<Seen> seen;
    GFX::TTrackableListener listener;
    for (const int kind : {GFX::KeyPressed, GFX::CharacterTyped})
        m_host->ConnectKeyListener(
            &listener,
            [&](GFX::TKeyEvent& e) {
                seen.push_back({e.keyKind, e.keyCode});
            },
            kind);
    struct Case
    {
        SDLKey key;
        uint16_t unicode;
        size_t events;
    };
    // The last number is how many listeners hear the key: two for one with a character (pressed
    // and typed), one for F1, which has a code but no character, and none for Insert and Home.
    const Case cases[] = {{SDLK_a, 'a', 2}, {SDLK_F1, 0, 1}, {SDLK_INSERT, 0, 0}, {SDLK_HOME, 0, 0}, {SDLK_1, '1', 2}};
    for (const Case& c : cases) {
        seen.clear();
        PressKey(c.key, c.unicode);
        m_host->ProcessEvents();
        EXPECT_EQ(seen.size(), c.events) << c.key;
    }

    seen.clear();
    m_host->SetHiddenWord("plumtreegold", "appear2.ogg");
    // The cast works because SDL's symbols for lower-case letters equal their ASCII codes.
    for (const char letter : std::string("plumtreegold"))
        PressKey(static_cast<SDLKey>(letter), static_cast<uint16_t>(letter));
    m_host->ProcessEvents();
    EXPECT_TRUE(m_host->GetInput().GetHiddenWord().WasFound());
    // The last letter reaches nobody, neither as a key nor as a typed character.
    ASSERT_FALSE(seen.empty());
    // The word ends in "ld": the final 'd' completes it and is swallowed, so the last entry is the
    // typed 'l' before it.
    EXPECT_EQ(seen.back().code, 'l');
    EXPECT_EQ(seen.back().kind, GFX::CharacterTyped);
    listener.DisconnectAll(false);
}

TEST_F(SDLGameBaseTest, FocusLossReleasesEveryButtonAndStopsThePlayTime)
{
    std::vector<GFX::TAbstractMouseEvent> releases;
    GFX::TTrackableListener listener;
    m_host->ConnectMouseListener(
        &listener, [&](GFX::TAbstractMouseEvent& e) { releases.push_back(e); }, GFX::MouseUp);
    m_host->SetActive(false);
    GFX::TMouseUpEvent release;
    release.left = release.right = release.middle = true;
    m_host->ProcessUserInteraction(release);
    // Losing the focus and the release sent afterwards must together give one mouse-up, not two.
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].position.x, -1);

    // Play time counts only while the window is active: inactive frames take 200 ms each.
    const std::string before = m_host->GetSettings().Get("total_seconds_played_ever");
    // Twelve frames of 200 ms make 2.4 seconds, enough for a counter that kept running to show it.
    for (int i = 0; i < 12; ++i)
        m_host->DoFrame(false, true, false);
    EXPECT_EQ(m_host->GetSettings().Get("total_seconds_played_ever"), before);

    m_host->SetActive(true);
    const uint32_t start = SDL_GetTicks();
    // 2300 ms hold at least one full second wherever the counter stood at the start, so one more
    // is a certain minimum. The unsigned difference stays right even if the tick counter wraps.
    while (SDL_GetTicks() - start < 2300)
        m_host->DoFrame(false, true, false), SDL_Delay(5);
    EXPECT_GE(std::stoi(m_host->GetSettings().Get("total_seconds_played_ever")), std::stoi(before) + 1);
    listener.DisconnectAll(false);
}

// Function keys count up from 303, so F12 is 303 + 11 = 314, and the arrows follow as left, up,
// right, down. SDLK_a with 'A' shows that the character decides the letter's case, not the key
// symbol. Keys without a code give -1, the semicolon among them although it has a character.
TEST(SdlKeyMapping, Table)
{
    struct Case
    {
        SDLKey key;
        uint16_t unicode;
        int32_t code;
    };
    const Case cases[] = {
        {SDLK_BACKSPACE, 8, 8}, {SDLK_TAB, 9, 9},           {SDLK_RETURN, 13, 13}, {SDLK_ESCAPE, 27, 27},
        {SDLK_SPACE, ' ', 32},  {SDLK_DELETE, 127, 127},    {SDLK_F1, 0, 303},     {SDLK_F12, 0, 314},
        {SDLK_LEFT, 0, 315},    {SDLK_UP, 0, 316},          {SDLK_RIGHT, 0, 317},  {SDLK_DOWN, 0, 318},
        {SDLK_PAUSE, 0, 320},   {SDLK_a, 'A', 'A'},         {SDLK_z, 'z', 'z'},    {SDLK_QUOTE, '\'', 39},
        {SDLK_MINUS, '-', 45},  {SDLK_WORLD_68, 0xE4, 228}, {SDLK_F13, 0, -1},     {SDLK_INSERT, 0, -1},
        {SDLK_KP8, 0, -1},      {SDLK_SEMICOLON, ';', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GFX::MapSdlKey(c.key, c.unicode), c.code) << c.key;
}

TEST_F(SDLGameBaseTest, StatesLeftAtShutDownFindNoHalfDestroyedHost)
{
    // The state manager goes with the base part of the host; by then the host is no longer one.
    class ShutDownProbe : public TAbstractState
    {
    public:
        explicit ShutDownProbe(const TSDLGameBase** seen) : m_seen(seen) {}

    protected:
        void OnEnter() override {}
        void OnExit(const std::shared_ptr<TAbstractState>&) override { *m_seen = TSDLGameBase::GetSingleton(); }

    private:
        const TSDLGameBase** m_seen;
    };
    // Starts as a non-null pointer, so the null at the end proves both that OnExit ran and that
    // the singleton was gone by then.
    const TSDLGameBase* seen = m_host.get();
    m_host->GetStateManager().Start(std::make_shared<ShutDownProbe>(&seen));
    RunPass();
    m_host.reset();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(SDLGameBaseTest, AFailedSettingsSaveIsLoggedAsSuchNotAsSaved)
{
    m_host.reset();
    // A configuration folder that cannot be made: a file stands where its parent would be.
    const std::filesystem::path blocked = m_root / "blocked";
    std::ofstream(blocked) << "x";
    ::setenv("XDG_CONFIG_HOME", (blocked / "config").c_str(), 1);
    m_host = std::make_unique<TSDLGameBase>("Software\\velmoor\\hosttest");
    m_host->GetSettings().Set("total_seconds_played_ever", "12");
    m_host.reset();
    const std::string log = LogText();
    // The log also holds the first host's shut-down, which did save its settings. Cutting at the
    // last "Shutting down" leaves the second run alone.
    const std::string lastRun = log.substr(log.rfind("Shutting down"));
    EXPECT_NE(lastRun.find("Settings could not be saved"), std::string::npos) << lastRun;
    EXPECT_EQ(lastRun.find("Settings Saved"), std::string::npos) << lastRun;
}

TEST_F(SDLGameBaseTest, OfSeveralSwitchesRequestedInOnePassTheLastWinsAndTheOthersAreReleased)
{
    auto a = std::make_shared<ScriptedState>("A");
    m_host->GetStateManager().Start(a);
    RunPass();
    // Weak pointers watch the two states without keeping them alive.
    std::weak_ptr<ScriptedState> b;
    std::weak_ptr<ScriptedState> c;
    {
        auto bState = std::make_shared<ScriptedState>("B");
        auto cState = std::make_shared<ScriptedState>("C");
        b = bState;
        c = cState;
        a->ChangeState(bState);
        a->ChangeState(cState);
        a->ChangeState(std::make_shared<ScriptedState>("D"));
    }
    // The dropped requests are let go at once; nothing of them ever ran.
    EXPECT_TRUE(b.expired());
    EXPECT_TRUE(c.expired());
    RunPass();
    // The five are A.OnEnter, the two destructions, A.OnExit and D.OnEnter. The destructions are
    // only counted, as their order depends on how the locals above leave their scope.
    ASSERT_EQ(g_hooks.size(), 5u);
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "B.destroyed"), 1);
    EXPECT_EQ(std::count(g_hooks.begin(), g_hooks.end(), "C.destroyed"), 1);
    EXPECT_EQ(std::vector<std::string>(g_hooks.end() - 2, g_hooks.end()),
              (std::vector<std::string>{"A.OnExit", "D.OnEnter"}));
}

// A second copy of the game knocks through the toolkit. The knock is answered while the loading screen
// waits, while pictures are built and while a modal box fades too, not only once the main loop runs again.
TEST_F(SDLGameBaseTest, TheToolkitIsServedInEveryLoopThatDrawsFramesButNeverWithinItself)
{
    int calls = 0;
    int deepest = 0;
    int depth = 0;
    m_host->SetIdleHook([&] {
        ++calls;
        // Had the frames requested below served the hook again, depth would reach 2 here and
        // `deepest` would keep it.
        deepest = std::max(deepest, ++depth);
        // A toolkit event that itself waits for frames must not be served again from inside.
        m_host->RunFramesFor(1, false);
        --depth;
    });
    struct Case
    {
        const char* loop;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"frames without the input pump", [&] { m_host->RunFramesFor(40, false); }},
        {"frames with the input pump", [&] { m_host->RunFramesFor(40, true); }},
        {"a frame while pictures are built", [&] { m_host->PumpEventsWithoutDispatch(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        // Reset for each loop so that each must serve the toolkit itself, while `deepest` gathers
        // over all three.
        calls = 0;
        c.run();
        EXPECT_GE(calls, 1);
    }
    EXPECT_EQ(deepest, 1);
    // The hook refers to locals of this test, and the host lives on until TearDown.
    m_host->SetIdleHook(nullptr);
}
