#include "engine/host/WxGameBase.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "engine/foundation/BlowFish.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/Settings.h"
#include "engine/foundation/Signal.h"
#include "engine/host/FramePacer.h"
#include "engine/host/WxGameFrame.h"
#include "engine/render/BlitSurface.h"
#include "tests/support/TempFolder.h"

// Last, and without the macros that clash with other headers' names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status
#undef True
#undef False

using GFX::TWindowPlacement;
using GFX::TWxGameBase;
using GFX::TWxGameFrame;

namespace {

// ---- Without a display: key translation and the choice of the window's place ----

TEST(WxKeyTranslation, ToolkitKeysBecomeEngineCodes)
{
    struct Case
    {
        int32_t toolkitCode;
        int32_t keyKind;
        bool shift;
        int32_t expected;
    };
    const Case cases[] = {
        {'A', GFX::KeyPressed, false, 'a'},
        {'A', GFX::KeyReleased, false, 'a'},
        {'A', GFX::KeyPressed, true, 'A'},
        {'A', GFX::CharacterTyped, false, 'A'},
        {'a', GFX::CharacterTyped, false, 'a'},
        {'5', GFX::KeyPressed, false, '5'},
        {228, GFX::CharacterTyped, false, 228},
        {127, GFX::KeyPressed, false, 127},
        {WXK_BACK, GFX::KeyPressed, false, 8},
        {WXK_TAB, GFX::KeyPressed, false, 9},
        {WXK_RETURN, GFX::KeyPressed, false, 13},
        {WXK_ESCAPE, GFX::KeyPressed, false, 27},
        {WXK_SPACE, GFX::KeyPressed, false, 32},
        {WXK_SHIFT, GFX::KeyPressed, true, 300},
        {WXK_ALT, GFX::KeyPressed, false, 301},
        {WXK_CONTROL, GFX::KeyReleased, false, 302},
        {WXK_F1, GFX::KeyPressed, false, 303},
        {WXK_F12, GFX::KeyPressed, false, 314},
        {WXK_LEFT, GFX::KeyPressed, false, 315},
        {WXK_UP, GFX::KeyPressed, false, 316},
        {WXK_RIGHT, GFX::KeyPressed, false, 317},
        {WXK_DOWN, GFX::KeyPressed, false, 318},
        // No code: other control characters, other special keys, beyond Latin-1.
        {1, GFX::CharacterTyped, false, -1},
        {WXK_PAUSE, GFX::KeyPressed, false, -1},
        {WXK_HOME, GFX::KeyPressed, false, -1},
        {WXK_F13, GFX::KeyPressed, false, -1},
        {WXK_NUMPAD5, GFX::KeyPressed, false, -1},
        {0x20AC, GFX::CharacterTyped, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::TranslateWxKeyCode(c.toolkitCode, c.keyKind, c.shift), c.expected)
            << "code " << c.toolkitCode << " kind " << c.keyKind << " shift " << c.shift;
}

TEST(WxKeyTranslation, AHeldKeyPressesOnceAndTypesManyTimes)
{
    GFX::TWxKeyTables tables;
    EXPECT_TRUE(GFX::UpdateKeyTables(tables, GFX::KeyPressed, 'a'));
    for (int repeat = 0; repeat < 3; ++repeat) {
        EXPECT_FALSE(GFX::UpdateKeyTables(tables, GFX::KeyPressed, 'a'));
        EXPECT_TRUE(GFX::UpdateKeyTables(tables, GFX::CharacterTyped, 'A'));
    }
    EXPECT_TRUE(tables.held['a']);
    EXPECT_TRUE(tables.typed['A']);
    EXPECT_TRUE(GFX::UpdateKeyTables(tables, GFX::KeyReleased, 'a'));
    EXPECT_FALSE(tables.held['a']);
    EXPECT_FALSE(tables.typed['A']);
    EXPECT_TRUE(GFX::UpdateKeyTables(tables, GFX::KeyPressed, 'a'));
}

TEST(WxWindowPlacement, APlaceOffEveryScreenOrABadSizeFallsBack)
{
    const std::vector<GFX::TMyRect> screens = {{0, 0, 1280, 1024}, {1280, 0, 800, 600}};
    const TWindowPlacement fallback{128, 112, 1024, 800};
    struct Case
    {
        const char* what;
        TWindowPlacement stored;
        TWindowPlacement expected;
    };
    const Case cases[] = {
        {"on the first screen", {10, 20, 700, 500}, {10, 20, 700, 500}},
        {"on the second screen", {1500, 100, 400, 300}, {1500, 100, 400, 300}},
        {"mostly off, a corner still on", {1280 - 64, 1024 - 32, 700, 500}, {1280 - 64, 1024 - 32, 700, 500}},
        {"left of every screen", {-5000, 20, 700, 500}, {128, 112, 700, 500}},
        {"below the second screen", {1500, 700, 400, 300}, {128, 112, 400, 300}},
        {"a sliver too thin to grab", {1280 - 10, 1024 - 10, 700, 500}, {128, 112, 700, 500}},
        {"near the limits of int32", {2147483600, 2147483600, 700, 500}, {128, 112, 700, 500}},
        {"zero width", {10, 20, 0, 500}, {10, 20, 1024, 800}},
        {"negative height", {10, 20, 700, -3}, {10, 20, 1024, 800}},
        {"bad size and off screen", {-9000, -9000, -1, 0}, fallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::ChooseWindowPlacement(c.stored, fallback, screens), c.expected) << c.what;
    EXPECT_EQ(GFX::ChooseWindowPlacement({10, 20, 700, 500}, fallback, {}), (TWindowPlacement{128, 112, 700, 500}))
        << "no screens known";
}

// ---- On a display ----

class GuiTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

class FakeGameControl : public GFX::IGameControl
{
public:
    explicit FakeGameControl(std::vector<std::string>& calls) : m_calls(calls) {}
    ~FakeGameControl() override { m_calls.push_back("deleted"); }
    void StartFirstScreens() override { m_calls.push_back("StartFirstScreens"); }
    void RequestQuit() override { m_calls.push_back("RequestQuit"); }
    void SetMouseCursorByName(const std::string&) override {}
    std::string GetPlayerName() const override { return "Tester"; }

private:
    std::vector<std::string>& m_calls;
};

// The colour of one pixel of the display as the X server holds it, 0xRRGGBB.
uint32_t ReadScreenPixel(int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0xFFFFFFFFu;
    uint32_t colour = 0xFFFFFFFFu;
    if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap)) {
        XColor value{};
        value.pixel = XGetPixel(image, 0, 0);
        XQueryColor(display, DefaultColormap(display, DefaultScreen(display)), &value);
        colour = (uint32_t(value.red >> 8) << 16) | (uint32_t(value.green >> 8) << 8) | uint32_t(value.blue >> 8);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

// What a listener saw of one input event.
struct Seen
{
    int32_t kind;
    int32_t code;
    int x;
    int y;
    bool shift;
    bool left;
    bool right;
    int nesting;
    friend bool operator==(const Seen&, const Seen&) = default;
};

class WxGameBaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return;
        wxApp::SetInstance(new GuiTestApp);
        static char name[] = "host_tests";
        static char* arguments[] = {name, nullptr};
        int count = 1;
        s_toolkitReady = wxEntryStart(count, arguments);
        if (s_toolkitReady)
            wxTheApp->CallOnInit();
    }

    static void TearDownTestSuite()
    {
        if (s_toolkitReady) {
            wxTheApp->OnExit();
            wxEntryCleanup();
        }
        s_toolkitReady = false;
    }

    void SetUp() override
    {
        // These tests open a window; without a display they must fail, never pass by skipping.
        ASSERT_TRUE(s_toolkitReady) << "The window host tests need an X display: run them under xvfb-run, as "
                                       "run-tests.sh does.";
        m_loop = std::make_unique<wxGUIEventLoop>();
        m_activeLoop = std::make_unique<wxEventLoopActivator>(m_loop.get());
    }

    void TearDown() override
    {
        if (!m_loop)
            return;
        StopHost();
        m_activeLoop.reset();
        m_loop.reset();
        GFX::CollectDeferredStates();
    }

    void StartHost()
    {
        m_host = std::make_unique<TWxGameBase>(kKeyPath);
        m_host->EnableDrawing();
        m_frame = m_host->GetWindow();
    }

    // Ends the host as the game ends it (settings saved), then closes its frame.
    void StopHost()
    {
        m_host.reset();
        if (m_frame)
            m_frame->Destroy();
        Pump([this] { return !m_frame; }, 2000);
    }

    // Runs the toolkit's events and idle handlers until the condition holds.
    bool Pump(const std::function<bool()>& done, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (m_loop->Pending())
                m_loop->Dispatch();
            m_loop->ProcessIdle();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string Setting(const char* name) { return m_host->GetSettings().Get(name); }

    // The window settings as the settings file holds them while no host runs.
    static std::map<std::string, std::string> StoredWindowSettings()
    {
        const TMSVCGlobalBlowFish cipher;
        TMyRegistrySettings settings(kKeyPath);
        std::map<std::string, std::string> values;
        for (const char* name : TWxGameBase::kWindowSettings) {
            settings.Register(name, "not stored");
            values[name] = settings.Get(name);
        }
        return values;
    }

    static constexpr const char* kKeyPath = "Software\\velmoor\\wxhosttest";

    void Send(wxEvent& event)
    {
        event.SetEventObject(m_frame->GetCanvas());
        m_frame->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }

    static inline bool s_toolkitReady = false;
    testsupport::TempFolder m_folder{"wxhost"};
    testsupport::ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.Path() + "config"};
    testsupport::ScopedEnvironment m_data{"XDG_DATA_HOME", m_folder.Path() + "data"};
    testsupport::ScopedEnvironment m_cache{"XDG_CACHE_HOME", m_folder.Path() + "cache"};
    std::unique_ptr<wxGUIEventLoop> m_loop;
    std::unique_ptr<wxEventLoopActivator> m_activeLoop;
    std::unique_ptr<TWxGameBase> m_host;
    wxWeakRef<TWxGameFrame> m_frame;
};

TEST_F(WxGameBaseTest, OpensAWindowThatShowsTheWholeScreenSurface)
{
    StartHost();
    ASSERT_TRUE(m_frame);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_TRUE(m_frame->IsRunning());
    const GFX::TBlitSurface* screen = m_host->GetScreenSurface();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(m_frame->GetClientSize(), wxSize(screen->GetWidth(), screen->GetHeight()));
    ASSERT_NE(m_host->GetBlitManager(), nullptr);
    for (const char* name : TWxGameBase::kWindowSettings)
        EXPECT_NO_THROW(Setting(name)) << name;
}

TEST_F(WxGameBaseTest, PaintsTheScreenSurfaceIntoTheWindow)
{
    StartHost();
    GFX::TBlitSurface* screen = m_host->GetScreenSurface();
    // Turquoise over the whole surface, a gold block at (40, 30).
    for (int32_t y = 0; y < screen->GetHeight(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(screen->GetBits() + std::ptrdiff_t(y) * screen->GetPitch());
        for (int32_t x = 0; x < screen->GetWidth(); ++x)
            row[x] = (x >= 40 && x < 80 && y >= 30 && y < 60) ? 0x00FFCC00u : 0x0000CCCCu;
    }
    // Top left, where the other tests' windows (centred, or placed further in) do not cover it.
    m_frame->SetPosition({0, 0});
    ASSERT_TRUE(Pump([&] { return m_frame->GetScreenPosition() == wxPoint(0, 0); }, 3000));
    screen->Present(0, 0);
    const wxPoint origin = m_frame->GetCanvas()->GetScreenPosition();
    EXPECT_TRUE(Pump([&] { return ReadScreenPixel(origin.x + 5, origin.y + 5) == 0x00CCCCu; }, 5000))
        << std::hex << ReadScreenPixel(origin.x + 5, origin.y + 5);
    EXPECT_EQ(ReadScreenPixel(origin.x + 50, origin.y + 40), 0xFFCC00u);
}

TEST_F(WxGameBaseTest, WindowEventsReachTheEngineAsInputEvents)
{
    StartHost();
    std::vector<Seen> mouse;
    std::vector<Seen> keys;
    GFX::TTrackableListener listener;
    for (int kind = 0; kind < GFX::kMouseEventKinds; ++kind)
        m_host->ConnectMouseListener(
            &listener,
            [&](GFX::TAbstractMouseEvent& e) {
                mouse.push_back(
                    {e.kind, 0, e.position.x, e.position.y, e.shift, e.left, e.right, m_host->GetNesting().Get()});
            },
            kind);
    for (int kind = 0; kind < GFX::kKeyEventKinds; ++kind)
        m_host->ConnectKeyListener(
            &listener,
            [&](GFX::TKeyEvent& e) {
                // The toolkit gives key events the pointer's position, which a test cannot pin down.
                keys.push_back({e.keyKind, e.keyCode, 0, 0, e.shift, e.left, e.right, m_host->GetNesting().Get()});
            },
            kind);

    struct MouseCase
    {
        wxEventType type;
        bool leftHeld;
        bool shift;
        Seen expected;
    };
    const MouseCase mouseCases[] = {
        {wxEVT_LEFT_DOWN, true, false, {GFX::MouseDown, 0, 12, 34, false, true, false, 1}},
        {wxEVT_MOTION, true, true, {GFX::MouseMove, 0, 12, 34, true, true, false, 1}},
        // A release names the button released, though the toolkit no longer reports it held.
        {wxEVT_LEFT_UP, false, false, {GFX::MouseUp, 0, 12, 34, false, true, false, 1}},
        {wxEVT_RIGHT_DOWN, false, false, {GFX::MouseDown, 0, 12, 34, false, false, true, 1}},
        {wxEVT_RIGHT_UP, false, false, {GFX::MouseUp, 0, 12, 34, false, false, true, 1}},
        {wxEVT_MOUSEWHEEL, false, false, {GFX::MouseWheel, 0, 12, 34, false, false, false, 1}},
        // Leaving the window carries no buttons and no modifiers.
        {wxEVT_LEAVE_WINDOW, true, true, {GFX::MouseLeaveWindow, 0, 12, 34, false, false, false, 1}},
    };
    for (const MouseCase& c : mouseCases) {
        wxMouseEvent event(c.type);
        event.SetPosition({12, 34});
        event.SetLeftDown(c.leftHeld);
        event.SetShiftDown(c.shift);
        Send(event);
        ASSERT_FALSE(mouse.empty());
        EXPECT_EQ(mouse.back(), c.expected) << "event type " << c.type;
    }
    EXPECT_EQ(mouse.size(), std::size(mouseCases));
    EXPECT_EQ(m_host->GetInput().GetMousePosition(), (GFX::TMyPointTemplate<int>{12, 34}));

    // "A" held without shift: one press, a character per repeat, one release.
    const struct
    {
        wxEventType type;
        int code;
    } keySequence[] = {{wxEVT_KEY_DOWN, 'A'}, {wxEVT_CHAR, 'a'},   {wxEVT_KEY_DOWN, 'A'},
                       {wxEVT_CHAR, 'a'},     {wxEVT_KEY_UP, 'A'}, {wxEVT_KEY_DOWN, WXK_F13}};
    for (const auto& step : keySequence) {
        wxKeyEvent event(step.type);
        event.m_keyCode = step.code;
        Send(event);
    }
    const std::vector<Seen> expectedKeys = {{GFX::KeyPressed, 'a', 0, 0, false, false, false, 1},
                                            {GFX::CharacterTyped, 'a', 0, 0, false, false, false, 1},
                                            {GFX::CharacterTyped, 'a', 0, 0, false, false, false, 1},
                                            {GFX::KeyReleased, 'a', 0, 0, false, false, false, 1}};
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(m_host->GetNesting().Get(), 0);

    // Losing the keyboard deactivates the game and forgets held keys, whose release goes elsewhere.
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = 'B';
    Send(press);
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    Send(lost);
    EXPECT_FALSE(m_host->IsActive());
    EXPECT_FALSE(m_host->GetKeyTables().held['b']);
    wxFocusEvent gained(wxEVT_SET_FOCUS);
    Send(gained);
    EXPECT_TRUE(m_host->IsActive());
    keys.clear();
    Send(press);
    EXPECT_EQ(keys.size(), 1u) << "the first press after coming back counts";

    // The command of a menu or accelerator ends the game.
    wxCommandEvent command(wxEVT_MENU, 4711);
    m_frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_TRUE(m_host->IsQuitRequested());
    listener.DisconnectAll(false);
}

TEST_F(WxGameBaseTest, AClickOnTheDisplayReachesTheEngine)
{
    StartHost();
    m_frame->SetPosition({0, 0});
    ASSERT_TRUE(Pump([&] { return m_frame->GetScreenPosition() == wxPoint(0, 0); }, 10000));
    std::vector<Seen> seen;
    GFX::TTrackableListener listener;
    for (const int kind : {GFX::MouseDown, GFX::MouseUp})
        m_host->ConnectMouseListener(
            &listener,
            [&](GFX::TAbstractMouseEvent& e) {
                seen.push_back({e.kind, 0, e.position.x, e.position.y, e.shift, e.left, e.right, 1});
            },
            kind);
    wxUIActionSimulator pointer;
    const wxPoint target = m_frame->GetCanvas()->ClientToScreen(wxPoint(30, 40));
    pointer.MouseMove(target);
    // On a busy machine the X server takes its time: click only once the pointer is really there.
    ASSERT_TRUE(Pump([&] { return wxGetMousePosition() == target; }, 10000));
    Pump([] { return false; }, 100);
    pointer.MouseClick();
    const std::vector<Seen> expected = {{GFX::MouseDown, 0, 30, 40, false, true, false, 1},
                                        {GFX::MouseUp, 0, 30, 40, false, true, false, 1}};
    EXPECT_TRUE(Pump([&] { return seen.size() >= 2; }, 10000));
    EXPECT_EQ(seen, expected);
    listener.DisconnectAll(false);
}

TEST_F(WxGameBaseTest, TheLastLetterOfTheHiddenWordTypesNothing)
{
    StartHost();
    std::string typed;
    GFX::TTrackableListener listener;
    m_host->ConnectKeyListener(
        &listener, [&](GFX::TKeyEvent& e) { typed += char(e.keyCode); }, GFX::CharacterTyped);
    m_host->SetHiddenWord("plumtreegold", "appear2.ogg");
    for (const char letter : std::string("plumtreegold")) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = letter - 'a' + 'A';
        Send(down);
        // The toolkit makes a character event only from a key press that was passed on.
        if (down.GetSkipped()) {
            wxKeyEvent character(wxEVT_CHAR);
            character.m_keyCode = letter;
            Send(character);
        }
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = letter - 'a' + 'A';
        Send(up);
    }
    EXPECT_TRUE(m_host->GetInput().GetHiddenWord().WasFound());
    EXPECT_EQ(typed, "plumtreegol");
    listener.DisconnectAll(false);
}

TEST_F(WxGameBaseTest, TheWindowPlaceSurvivesTwoStarts)
{
    StartHost();
    m_frame->SetSize(100, 80, 700, 500);
    EXPECT_TRUE(Pump(
        [&] {
            return Setting("WindowX") == "100" && Setting("WindowY") == "80" && Setting("WindowWidth") == "700" &&
                   Setting("WindowHeight") == "500";
        },
        3000))
        << Setting("WindowX") << "," << Setting("WindowY") << " " << Setting("WindowWidth") << "x"
        << Setting("WindowHeight");
    // The test display has no window manager to maximise with; this stands in for the maximise handler.
    m_host->GetSettings().Set("Maximized", "1");
    StopHost();
    const std::map<std::string, std::string> expected = {
        {"WindowX", "100"}, {"WindowY", "80"}, {"WindowWidth", "700"}, {"WindowHeight", "500"}, {"Maximized", "1"}};
    EXPECT_EQ(StoredWindowSettings(), expected);

    StartHost();
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(100, 80));
    EXPECT_EQ(m_frame->GetSize(), wxSize(700, 500));
    StopHost();
    // Without a window manager the window cannot really be maximised, so the second start remembers
    // that it is not.
    EXPECT_EQ(StoredWindowSettings().at("WindowX"), "100");
}

TEST_F(WxGameBaseTest, APlaceOffEveryScreenOpensTheWindowWhereItCanBeSeen)
{
    StartHost();
    const wxPoint defaultPosition = m_frame->GetPosition();
    const wxSize defaultSize = m_frame->GetSize();
    // A start on a screen that has since gone away, and a size nobody can use; saved as the host ends.
    for (const auto& [name, value] :
         {std::pair{"WindowX", "-30000"}, {"WindowY", "20"}, {"WindowWidth", "0"}, {"WindowHeight", "-40"}})
        m_host->GetSettings().Set(name, value);
    StopHost();

    StartHost();
    EXPECT_EQ(m_frame->GetPosition(), defaultPosition);
    EXPECT_EQ(m_frame->GetSize(), defaultSize);
    m_host->GetSettings().Set("WindowX", "left");
    StopHost();

    StartHost();
    EXPECT_EQ(m_frame->GetPosition().x, defaultPosition.x) << "a value that is no number";
}

TEST_F(WxGameBaseTest, IdleEventsStartTheGameRunFramesAndCloseAfterTheQuit)
{
    StartHost();
    std::vector<std::string> calls;
    m_frame->SetGameControl(std::make_unique<FakeGameControl>(calls));
    int frames = 0;
    GFX::TTrackableListener listener;
    m_host->ConnectFrameListener(&listener, [&] { ++frames; });

    // A screen at rest runs a few frames a second; a busy machine gets them later still.
    EXPECT_TRUE(Pump([&] { return frames >= 3; }, 10000));
    EXPECT_EQ(calls, std::vector<std::string>{"StartFirstScreens"});
    EXPECT_TRUE(m_frame->HaveFirstScreensStarted());

    // An event pump inside a handler returns and runs no frame of its own.
    const int before = frames;
    m_host->ProcessEvents();
    EXPECT_EQ(frames, before);
    EXPECT_TRUE(m_host->RunFramesFor(30, true));

    // Closing asks the game to quit first; the window stays until the next idle event.
    EXPECT_FALSE(m_frame->Close());
    EXPECT_TRUE(m_host->IsQuitRequested());
    EXPECT_TRUE(m_frame);
    EXPECT_TRUE(Pump([&] { return !m_frame; }, 3000));
    EXPECT_EQ(calls, (std::vector<std::string>{"StartFirstScreens", "deleted"}));
    EXPECT_EQ(m_host->GetWindow(), nullptr);
    listener.DisconnectAll(false);
}

// The idle handler runs a frame only when one is due: a screen where nothing moves gets a few frames
// a second, not one for every idle event.
TEST_F(WxGameBaseTest, AnIdleStaticScreenRunsFewFrames)
{
    StartHost();
    int frames = 0;
    GFX::TTrackableListener listener;
    m_host->ConnectFrameListener(&listener, [&] { ++frames; });
    // The first frames draw the window; after that the screen rests between frames.
    ASSERT_TRUE(Pump([&] { return frames >= 2; }, 10000));
    const int before = frames;
    int idleRounds = 0;
    const auto start = std::chrono::steady_clock::now();
    Pump([&] { return ++idleRounds < 0; }, 1000);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(idleRounds, 2);
    EXPECT_LE(frames - before, 2 + int(seconds * 1000.0 / double(GFX::TFramePacer::kRestingLimitMs)))
        << "in " << idleRounds << " idle rounds";
    listener.DisconnectAll(false);
}

} // namespace

TEST_F(WxGameBaseTest, AFocusOutWhileTheFrameIsDestroyedReachesNoneOfItsHandlers)
{
    // The toolkit destroys the canvas (and whatever lies on it) after the frame's own part is gone.
    // A window on the canvas that passes the canvas a focus-out as it goes stands for the toolkit's
    // own last focus-out there; under the sanitizers a handler reached then is a finding.
    class FocusOutOnDestruction : public wxWindow
    {
    public:
        FocusOutOnDestruction(wxWindow* canvas, int& sent) : wxWindow(canvas, wxID_ANY), m_canvas(canvas), m_sent(sent)
        {
        }
        ~FocusOutOnDestruction() override
        {
            wxFocusEvent event(wxEVT_KILL_FOCUS, m_canvas->GetId());
            event.SetEventObject(m_canvas);
            m_canvas->GetEventHandler()->ProcessEvent(event);
            ++m_sent;
        }

    private:
        wxWindow* m_canvas;
        int& m_sent;
    };
    int sent = 0;
    auto* frame = new TWxGameFrame("focus", wxDefaultPosition, wxSize(64, 48));
    new FocusOutOnDestruction(frame->GetCanvas(), sent);
    frame->Show();
    delete frame;
    EXPECT_EQ(sent, 1);
}
