/*
 * Supplies the environment in which menu states run, and the recorders that show what reached
 * them. SetUp() builds it in dependency order: folders, toolkit and SDL, host, resources, script,
 * factory, and finally the clock listener and transition. A test then calls StartWith(), feeds
 * input through the click and key helpers, and runs frames on the host, each frame tick moving the
 * clock. TearDown() destroys the host while SDL and the toolkit are still running. Screen depth
 * and the default transition are global, so they are set afresh for every test.
 */
#pragma once

// A real SDL game host on the dummy video driver, with its own XDG folders, a fake frame clock
// that moves on 10 ms per frame tick, a few images and a font in the host's resource manager,
// and a screen factory on a screen script the test writes: a plain menu, another menu, the four
// message boxes and the engine's test screen.

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <wx/init.h>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringUtils.h"
#include "engine/host/AbstractTransition.h"
#include "engine/host/PlayTransition.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/menus/SimpleMenuState.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/FontCharRes.h"
#include "engine/resources/FontResource.h"
#include "engine/resources/ResManager.h"
#include "engine/screenscript/ScreenFactory.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/LeftClickEvents.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/SettledPixelRoutines.h"
#include "tests/support/TempFolder.h"

namespace menutest {

// Tests derive tick counts and time limits from this step, so changing it changes their expected
// results.
constexpr uint32_t kFrameStepMs = 10;

// A menu that records what reaches its handlers.
class TRecordingMenu : public GFX::TSimpleMenuState
{
public:
    explicit TRecordingMenu(std::string screenName = "s1_menu") : TSimpleMenuState(std::move(screenName)) {}

    // Counts the call first, so even a build that throws is counted, then lets the base class do
    // the real work.
    void BuildScreen() override
    {
        ++builds;
        TSimpleMenuState::BuildScreen();
    }
    void OnEntered() override { ++entries; }
    void OnKeyDown(GFX::TKeyEvent& event) override { keys.push_back(event.keyCode); }
    void OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag) override
    {
        commands.push_back(tag);
    }
    void OnCheckBoxToggled(bool state, const TMyAnsiString& tag) override
    {
        // Check boxes and sliders share one list, for example "sound on" then "volume 250", so the
        // order between the two kinds can be checked too.
        widgets.push_back(tag + (state ? " on" : " off"));
    }
    void OnSliderChanged(const TMyAnsiString& tag, int value) override
    {
        widgets.push_back(tag + " " + std::to_string(value));
    }

    int builds = 0;
    int entries = 0;
    std::vector<int32_t> keys;
    std::vector<std::string> commands;
    std::vector<std::string> widgets;
};

// Records the mode of every pass instead of fading; it never waits on the clock.
class TRecordingTransition : public GFX::TAbstractTransition
{
public:
    TRecordingTransition(GFX::TBlitSurface* surface, int32_t mode) : TAbstractTransition(surface, mode, 800) {}
    // Reads the mode at the moment of the pass. A transition set to 3 is run twice, and the list
    // then holds 2 and 1.
    void Run() override { modes.push_back(GetMode()); }

    std::vector<int32_t> modes;
};

class MenuTestFixture : public ::testing::Test
{
protected:
    // A failed ASSERT in here skips the test body but TearDown() still runs, so that function has
    // to cope with members that are still null.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // Set before the toolkit and the host start, so that neither picks up the user's real
        // folders. Existing values are overwritten.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const std::string path = m_home.Path() + variable;
            fs::create_directories(path);
            ::setenv(variable, path.c_str(), 1);
        }
        // The same start value for each test keeps times independent of the tests that ran before.
        SetFakeTicks(1000);
        m_toolkit = std::make_unique<wxInitializer>();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The key is the same one the host receives on the next line; keep the two in step.
        testsupport::SettlePixelRoutines("Software\\velmoor\\menutest");
        host = std::make_unique<GFX::TSDLGameBase>("Software\\velmoor\\menutest");
        host->EnableDrawing();
        // A depth left over from an earlier test would break every comparison with
        // kInitialScreenDepth.
        GFX::ResetScreenDepth();
        AddResources();
        // The script has to be on disk before the factory is created on its folder.
        WriteScript();
        factory = std::make_unique<GFX::TScreenFactory>(m_scripts.Path());
        boxes.Clear();
        // The clock moves on with every frame tick, so waits and fades end after a known number of
        // frames.
        host->ConnectFrameListener(&m_clockListener, [] { AdvanceFakeTicks(kFrameStepMs); });
        // Needs the host's screen surface, so it cannot be created before the host. Mode 3 asks
        // for both passes, out and in.
        transition = std::make_shared<TRecordingTransition>(host->GetScreenSurface(), 3);
        GFX::SetDefaultTransition(transition);
    }

    void TearDown() override
    {
        // The host goes first, while SDL, the toolkit and the clock listener it was connected to
        // still exist.
        host.reset();
        // Clears the global setting so that the next test does not start with this test's
        // transition.
        GFX::SetDefaultTransition(nullptr);
        transition.reset();
        factory.reset();
        // Done before SDL and the toolkit shut down, so states released here can still rely on
        // them.
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
    }

    GFX::TMenuStateManager& Manager() { return host->GetStateManager(); }

    // Starts the manager with the state and applies the switch as the main loop does.
    void StartWith(const std::shared_ptr<TAbstractState>& state)
    {
        Manager().Start(state);
        ApplySwitch();
    }

    // Tests call this after ChangeState(), which leaves the switch pending: the old screen is
    // removed and the new one built in here.
    void ApplySwitch() { host->ApplyPendingStateSwitch(Manager()); }

    // One pass of the main loop.
    void RunPass()
    {
        // Events come first and the switch second, so a click that changes the state already has
        // its new screen drawn in this same pass.
        host->ProcessEvents();
        ApplySwitch();
        host->DoFrame(false, true, false);
    }

    // Queues a left click at the centre of the blitter; the next event pump delivers it.
    static void QueueClickOn(GFX::TBlitter& blitter)
    {
        // Uses the blitter's current rectangle, so its screen must already be built. SDL copies
        // the event into its queue, so the local may go out of scope.
        SDL_Event press = testsupport::LeftPressAtMiddle(blitter.GetCurrentRect());
        ASSERT_EQ(SDL_PushEvent(&press), 0);
    }

    // Queues one press and pumps at once, so handlers have run when this returns. A failed ASSERT
    // in the helper ends the helper alone, not the calling test.
    void ClickOn(GFX::TBlitter& blitter)
    {
        QueueClickOn(blitter);
        host->ProcessEvents();
    }

    // Fills both the key symbol and the Unicode value from the character: 'a' gives 97 in each.
    // Intended for ASCII, because a negative char would turn into a large Unicode value.
    void TypeCharacter(char character)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = static_cast<SDLKey>(character);
        event.key.keysym.unicode = static_cast<Uint16>(character);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    // A key press that reaches the key-down listeners ("F1").
    void PressF1()
    {
        // Zeroed, so the Unicode value stays 0 and the press carries no character, unlike the one
        // from TypeCharacter().
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F1;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    // Replaces the measured clock speed by a fixed one. The reader must be installed before the
    // level is determined, and it captures the number by value because it outlives this call.
    // TearDown() does not undo the setting.
    static void UsePerformanceLevel(int64_t megahertz)
    {
        GFX::VectorCFuncsFactory& routines = *GFX::VectorCFuncsFactory::GetSingleton();
        routines.SetMegahertzReader([megahertz] { return megahertz; });
        routines.DeterminePerformanceLevel();
    }

    // The screen of a message box: a blur, a frame, the texts and the buttons, 200 × 100 in all.
    static std::string BoxScreen(const std::string& id, const std::vector<std::string>& buttons,
                                 bool captionButtons = false)
    {
        // The id and tags go into the markup unescaped, so they must not contain quotes or angle
        // brackets.
        std::string screen = "<screen id=\"" + id + "\">";
        int32_t x = 10;
        for (const std::string& tag : buttons) {
            if (captionButtons)
                screen += "<button tag=\"" + tag + "\" fontres=\"font\" text=\"?\" xpos=\"" + std::to_string(x) +
                          "\" ypos=\"70\"><staticblitanimator name=\"normal\" dibres=\"img\"/></button>";
            else
                screen += "<iconbutton tag=\"" + tag + "\" xpos=\"" + std::to_string(x) +
                          "\" ypos=\"70\"><staticblitanimator name=\"normal\" dibres=\"img\"/></iconbutton>";
            // Buttons sit at x = 10, 70, 130. With the 20 pixel wide image a fourth would span 190
            // to 210 and stick out of the 200 pixel box.
            x += 60;
        }
        // The blur is given the same 200 × 100 size as the "frame" image from AddResources();
        // change them together.
        screen += "<label tag=\"title\" fontres=\"font\" text=\"t\" xpos=\"10\" ypos=\"10\"/>"
                  "<label tag=\"message\" fontres=\"font\" text=\"m\" xpos=\"10\" ypos=\"30\"/>"
                  "<bitmap tag=\"boxframe\"><staticblitanimator dibres=\"frame\"/></bitmap>"
                  "<blurfilter tag=\"backgroundblur\" width=\"200\" height=\"100\" radius=\"2\"/>"
                  "</screen>";
        return screen;
    }

    testsupport::TRecordedMessageBoxes boxes;
    std::unique_ptr<GFX::TSDLGameBase> host;
    std::unique_ptr<GFX::TScreenFactory> factory;
    std::shared_ptr<TRecordingTransition> transition;

private:
    void WriteScript()
    {
        // Each dibres and fontres must name something registered in AddResources(), and the tests
        // look widgets up by these tags. "sound" and "volume" sit inside "options" on purpose, to
        // exercise nested composites. s1_menu names a cursor, which the first menu test expects to
        // see applied.
        const std::string script =
            "<screens>"
            "<screen id=\"s1_menu\" cursor=\"hand\">"
            "<label tag=\"caption\" fontres=\"font\" text=\"Menu\" xpos=\"10\" ypos=\"10\"/>"
            "<iconbutton tag=\"play\" xpos=\"100\" ypos=\"100\"><staticblitanimator name=\"normal\" dibres=\"img\"/>"
            "</iconbutton>"
            "<compositeblitter tag=\"options\" xpos=\"300\" ypos=\"300\">"
            "<checkbox tag=\"sound\" fontres=\"font\" text=\"Sound\" xtextoffset=\"4\" ytextoffset=\"0\">"
            "<staticblitanimator name=\"checked\" dibres=\"img\"/>"
            "<staticblitanimator name=\"notchecked\" dibres=\"img\"/></checkbox>"
            "<slider tag=\"volume\" ypos=\"40\" borderdistance=\"2\">"
            "<staticblitanimator name=\"background\" dibres=\"track\"/>"
            "<staticblitanimator name=\"passivehandle\" dibres=\"img\"/>"
            "<staticblitanimator name=\"activehandle\" dibres=\"img\"/></slider>"
            "</compositeblitter>"
            "<bitmap tag=\"backdrop\"><staticblitanimator dibres=\"back\"/></bitmap>"
            "</screen>"
            "<screen id=\"s2_other\">"
            "<label tag=\"caption\" fontres=\"font\" text=\"Other\" xpos=\"10\" ypos=\"10\"/>"
            "<bitmap tag=\"backdrop\"><staticblitanimator dibres=\"back\"/></bitmap>"
            "</screen>" +
            BoxScreen("500_messsageboxokcancel", {"mr_ok", "mr_cancel"}) + BoxScreen("501_messsageboxok", {"mr_ok"}) +
            BoxScreen("502_messsageboxyesno", {"mr_yes", "mr_no"}) +
            BoxScreen("503_messsageboxchoice", {"mr_choice1", "mr_choice2"}, true) +
            "<screen id=\"s0_test\">"
            "<lcd tag=\"lcdtester\" fontres=\"font\" displaymode=\"necessaryonly\" digits=\"1\" value=\"5\"/>"
            "<bitmap tag=\"g1\" xpos=\"50\"><staticblitanimator dibres=\"img\"/></bitmap>"
            "<bitmap tag=\"g2\" xpos=\"80\"><staticblitanimator dibres=\"img\"/></bitmap>"
            "</screen>"
            "</screens>";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the factory can read it.
        std::ofstream(m_scripts.Path() + GFX::TScreenFactory::kScriptName, std::ios::binary) << script;
    }

    // Runs after the host exists, because the images and the font go into its resource manager.
    void AddResources()
    {
        AddImage("img", 20, 10, 0xFFC08040);
        AddImage("frame", 200, 100, 0xFF406030);
        AddImage("track", 100, 10, 0xFF808080);
        AddImage("back", 640, 480, 0xFF203020);
        AddFont("font");
    }

    static void AddImage(const std::string& name, int32_t width, int32_t height, uint32_t colour)
    {
        auto image = std::make_unique<GFX::TColorDIBRes>();
        image->SetImageSize(width, height, 32);
        for (int32_t y = 0; y < height; ++y) {
            // Rows are addressed through the pitch, which may be larger than width × 4 bytes.
            // Widening y first keeps the offset from overflowing 32 bits.
            auto* row = reinterpret_cast<uint32_t*>(image->GetDIB() + std::ptrdiff_t(y) * image->GetPitch());
            for (int32_t x = 0; x < width; ++x)
                row[x] = colour;
        }
        // Ownership passes to the manager here, so the pixels have to be filled in beforehand.
        GFX::TResManager::GetSingleton()->InsertResource(name, std::move(image), true);
    }

    // Every printable ASCII character is a 4 × 8 block advancing 5.
    static void AddFont(const std::string& name)
    {
        GFX::TResManager& manager = *GFX::TResManager::GetSingleton();
        auto owned = std::make_unique<GFX::TFontResource>(50, 10, 20, false);
        // Taken before the pointer is moved away. The manager owns the font from then on, and the
        // loop fills it through this reference.
        GFX::TFontResource& font = *owned;
        manager.InsertResource(name, std::move(owned), false);
        for (int32_t character = 32; character < 127; ++character) {
            // Shifts the signed character range -128 to 127 onto 0 to 255. 'A' is 65 and becomes
            // 193, so its glyph is registered as "font#193".
            const int32_t index = static_cast<int32_t>(static_cast<signed char>(character)) + 128;
            const std::string glyphName = name + "#" + std::to_string(index);
            auto glyph = std::make_unique<GFX::TFontCharRes>(glyphName, nullptr, 5, 0, 0);
            glyph->SetImageSize(4, 8, 32);
            GFX::TFontCharRes& registered = *glyph;
            manager.InsertResource(glyphName, std::move(glyph), false);
            // The font is handed a reference while the manager owns the glyph, so the glyph is
            // registered first.
            font.AddCharacter(index, registered, false);
        }
    }

    // Both folders are created with the fixture, so their paths are ready in SetUp(), and they are
    // removed only after TearDown() has destroyed the host.
    testsupport::TempFolder m_home{"menus-home"};
    testsupport::TempFolder m_scripts{"menus-script"};
    // Held by pointer so that it can start after the folder variables are set and be dropped last
    // in TearDown().
    std::unique_ptr<wxInitializer> m_toolkit;
    GFX::TTrackableListener m_clockListener;
};

} // namespace menutest
