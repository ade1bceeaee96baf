// The game's own screen script with the pictures and fonts the build generates: every screen builds
// at each of the three screen scales with its tags, nothing of it lies off the screen, and on the
// real game host a message box over the engine test screen reports its button.
//
// With MARROWDALE_SCREENSHOT_DIR set, the tests also save what the screen shows as PNG files there
// (tools/screenshots.sh), to look at the screens.

#include <gtest/gtest.h>

// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <FreeImage.h>
#include <SDL/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/SoundPlayer.h"
#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ProgressBar.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "game/model/GameProgress.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/S2_Options.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/S4_AddNewPlayer.h"
#include "game/screens/TJungleScreenBase.h"
#include "tests/menus/FakeFrameClock.h"
#include "tests/render/BlitterTestHelpers.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
// The editor's scripts are in the list because the tests build the level editor's screens too.
// Both fixtures load the scripts in this order and check that each comes back at the scale asked
// for.
const char* const kResourceScripts[] = {"resources-loadingwindow.krc", "fonts.krc",          "resources-processed.krc",
                                        "development-only.krc",        "resources-frontend.krc", "leveleditor.krc",
                                        "editorfonts.krc"};
// Applied to 1024 by 768 they give 1024x768, 800x600 and 640x480. The factors are exact in binary,
// so cutting the products to whole numbers in TScaledSurfaceFactory loses no pixel.
const float kScales[] = {1.0f, 0.78125f, 0.625f};

const std::string kLongMessage = "The temple gate will close behind you. Your progress on this level is kept, "
                                 "and you can come back to it from the temple map at any time.";

// The tags are those that must be found in the built screen, not a full list of its contents. An
// empty list, as for the splash screen, asks only that the screen builds and stays on the surface.
struct ScreenCase
{
    const char* id;
    std::vector<std::string> tags;
};

// Must name exactly the screens of the script. The first test compares the two sets of ids, so a
// screen added to the script or taken out of it needs the same change here.
const ScreenCase kScreens[] = {
    {"s0_test",
     {"heading", "lcdtester", "g1", "g2", "g3", "testbutton", "testcheck", "testslider", "testprogress", "testedit",
      "testlist", "testtip"}},
    {"500_messsageboxokcancel", {"backgroundblur", "title", "message", "mr_ok", "mr_cancel", "boxpanel"}},
    {"501_messsageboxok", {"backgroundblur", "title", "message", "mr_ok", "boxpanel"}},
    {"502_messsageboxyesno", {"backgroundblur", "title", "message", "mr_yes", "mr_no", "boxpanel"}},
    {"503_messsageboxchoice", {"backgroundblur", "title", "message", "mr_choice1", "mr_choice2", "boxpanel"}},
    {"s499_paramtweaker", {"slider", "paraminfo"}},
    {"s0_loadingscreen", {"logo-tq", "publisherlogo", "logo-en", "logo-de", "loadingprogressbar"}},
    {"s3_mainmenu",
     {"mainmenu", "logo-tq", "logo-en", "logo-de", "versionsnummer", "greeting", "chooseplayer", "prof", "professordib",
      "profbubble", "professormessage0", "animatedsky", "quest", "tutorial", "arcade", "profile", "options", "credits",
      "quit"}},
    {"s4_addnewplayer", {"namefield", "fehlermeldung", "backgroundblur", "mr_ok"}},
    {"s6_playerselection", {"accounts", "mr_ok", "add", "delete", "backgroundblur"}},
    {"s2_options", {"fullscreen", "music", "sfx", "rightmousebutton", "mr_ok", "backgroundblur"}},
    {"s110_shutdownscreen", {"shutdown-vantorel1", "shutdown-vantorel2"}},
    {"s400_splashscreen", {}},
    {"s32_leveleditor",
     {"solve", "tolerance", "puzzleid", "puzzlename", "rowsinpected", "assumptionsmade", "new", "load", "save", "play",
      "next_puzzle", "prev_puzzle", "reload", "brush_0", "add_row_top", "delete_row_right"}},
    {"s33_leveleditor_createnewscreen", {"widthedit", "heightedit", "mr_ok", "mr_cancel", "backgroundblur"}},
};

// The front end's dialogs are boxes over the screen below: centred like the message boxes.
bool IsBox(const std::string& id)
{
    // Searching backwards from position 0 tests only the start of the id, so "50" matches 500_ to
    // 503_ but not s499_paramtweaker. The other dialogs share no prefix of their own and are named
    // one by one.
    return id.rfind("50", 0) == 0 || id == "s4_addnewplayer" || id == "s6_playerselection" || id == "s2_options" ||
           id == "s33_leveleditor_createnewscreen";
}

// The ids of every screen the script holds.
std::set<std::string> ScriptScreenIds()
{
    // If the script cannot be loaded the set comes back empty, and the comparison with the table
    // then fails. Screens without an id are passed over, and a repeated id counts once.
    std::set<std::string> ids;
    TiXmlDocument document;
    if (!document.LoadFile(kDataFolder + GFX::TScreenFactory::kScriptName))
        return ids;
    for (const TiXmlElement* screen = document.RootElement()->FirstChildElement("screen"); screen != nullptr;
         screen = screen->NextSiblingElement("screen"))
        if (const char* id = screen->Attribute("id"))
            ids.insert(id);
    return ids;
}

bool Contains(const GFX::TMyRect& outer, const GFX::TMyRect& inner)
{
    // Shared edges count as inside. In an outer rectangle from 0 to 640, an inner one at x 600
    // passes with width 40 and fails with width 41.
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.width <= outer.origin.x + outer.width &&
           inner.origin.y + inner.height <= outer.origin.y + outer.height;
}

// Writes the surface's draw buffer as a PNG into the screenshot folder, when one is set.
void SaveScreenshot(GFX::TBlitSurface& surface, const std::string& name)
{
    // An unset or empty variable ends the function before anything is written, so ordinary runs
    // leave no pictures behind.
    const char* folder = std::getenv("MARROWDALE_SCREENSHOT_DIR");
    if (folder == nullptr || *folder == '\0')
        return;
    std::filesystem::create_directories(folder);
    // Copies the 32-bit pixels into a FreeImage bitmap, with the pitch as the length of a row.
    // TRUE says that the first row is the top one; without it the picture would come out upside
    // down.
    FIBITMAP* raw =
        FreeImage_ConvertFromRawBits(surface.GetBits(), surface.GetWidth(), surface.GetHeight(), surface.GetPitch(), 32,
                                     FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, TRUE);
    ASSERT_NE(raw, nullptr);
    // The screen's fourth byte is no alpha; the picture is stored opaque.
    FIBITMAP* opaque = FreeImage_ConvertTo24Bits(raw);
    // Freed before the check on opaque, because a failed ASSERT returns from this function and
    // would leave the bitmap behind.
    FreeImage_Unload(raw);
    ASSERT_NE(opaque, nullptr);
    const std::string path = std::string(folder) + "/" + name + ".png";
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, opaque, path.c_str(), 0)) << path;
    FreeImage_Unload(opaque);
}

// The game's surface factory at one of its scales.
class TScaledSurfaceFactory : public GFX::TZandrelBlitSurfaceFactory
{
public:
    explicit TScaledSurfaceFactory(float scale) { SetScreenMode(int32_t(1024 * scale), int32_t(768 * scale), scale); }
};

// The generated resource scripts and the screen script on a plain blitter tree of one scale.
class GameScreensAtScaleTest : public ::testing::Test
{
protected:
    void TearDown() override { Release(); }

    void LoadAt(float scale)
    {
        Release();
        blittertest::InstallReferencePixelRoutines();
        GFX::SetReblitStrategy(nullptr);
        // Time starts at 1000 again for each scale, so animations stand at the same point in the
        // pictures of all three.
        m_now = 1000;
        blittertest::SetNow(m_now);
        surfaces = std::make_unique<TScaledSurfaceFactory>(scale);
        // The two arguments are 4 GiB and 2 GiB. They are shifted as uint64_t because both are too
        // large for a 32-bit int.
        manager = std::make_unique<GFX::TResManager>(uint64_t(4) << 30, uint64_t(2) << 30);
        container = std::make_unique<GFX::TResArchiveContainer>();
        builder = std::make_unique<GFX::TResourceBuilder>(kDataFolder);
        for (const char* script : kResourceScripts)
            ASSERT_FLOAT_EQ(builder->LoadResourceScript(script, false, scale), scale) << script;
        surface = std::make_unique<GFX::TMemoryBlitSurface>(surfaces->GetScreenWidth(), surfaces->GetScreenHeight());
        root = std::make_unique<GFX::TBlitManager>(surface.get());
        screens = std::make_unique<GFX::TScreenFactory>(kDataFolder);
        // Emptied at the end of loading, so a box found later was raised while a screen was being
        // built.
        GFX::ClearShownMessageBoxes();
    }

    void Release()
    {
        // Goes back through LoadAt's objects in reverse. Blitters waiting for deletion go right
        // after the tree, while the surface and the resources still exist. Resetting an empty
        // pointer does nothing, so the first call from LoadAt, with nothing built yet, simply
        // passes through.
        screens.reset();
        root.reset();
        GFX::TBlitter::DeleteObsoleteBlitters();
        surface.reset();
        builder.reset();
        container.reset();
        manager.reset();
        surfaces.reset();
    }

    // Blitters marked obsolete go first, so they are neither advanced nor drawn. Then the clock
    // moves 20 ms and the tree is advanced to that time and drawn. After LoadAt the fixture moves
    // its clock only here, so a picture depends on the number of frames and not on the speed of
    // the machine.
    void Frame()
    {
        GFX::TBlitter::DeleteObsoleteBlitters();
        m_now += 20;
        blittertest::SetNow(m_now);
        root->AdvanceTo(GFX::TMyTime::Now(), false);
        root->Reblit();
    }

    // Centres a box's screen on the surface, as a modal state does.
    void Centre(GFX::TCompositeBlitter& box)
    {
        // The rectangle is up to date only after an advance, and it may begin away from the box's
        // own position, so its origin is subtracted. On an 800 wide surface, a rectangle at x 10
        // with width 400 gives 400 - 200 - 10 = 190. The left edge then lands at 200, with 200
        // left over on the right.
        box.AdvanceTo(GFX::TMyTime::Now(), false);
        const GFX::TMyRect rect = box.GetCurrentRect();
        box.SetPosition(GFX::TMyPoint(surface->GetWidth() / 2 - rect.width / 2 - rect.origin.x,
                                      surface->GetHeight() / 2 - rect.height / 2 - rect.origin.y));
        // Brings the children's rectangles, which the tests read next, to the new position.
        box.AdvanceTo(GFX::TMyTime::Now(), false);
    }

    // Must stay declared above cacheEnvironment, whose initialiser uses its path: members are
    // initialised in the order of their declaration.
    testsupport::TempFolder folder{"gamescreens"};
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", folder.Path() + "cache"};
    std::unique_ptr<TScaledSurfaceFactory> surfaces;
    std::unique_ptr<GFX::TResManager> manager;
    std::unique_ptr<GFX::TResArchiveContainer> container;
    std::unique_ptr<GFX::TResourceBuilder> builder;
    std::unique_ptr<GFX::TMemoryBlitSurface> surface;
    std::unique_ptr<GFX::TBlitManager> root;
    std::unique_ptr<GFX::TScreenFactory> screens;

private:
    int32_t m_now = 1000;
};

TEST_F(GameScreensAtScaleTest, EveryScreenBuildsWithItsTagsAndStaysOnTheScreen)
{
    std::set<std::string> covered;
    for (const ScreenCase& screen : kScreens)
        covered.insert(screen.id);
    EXPECT_EQ(ScriptScreenIds(), covered);

    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        const GFX::TMyRect screenRect(0, 0, surface->GetWidth(), surface->GetHeight());
        int32_t depth = 20000;
        for (const ScreenCase& screen : kScreens) {
            SCOPED_TRACE(screen.id);
            GFX::TCompositeBlitter* built = screens->CreateScreen(screen.id, *root, depth--);
            ASSERT_NE(built, nullptr);
            // The streamed part is evaluated only when the expectation fails, and then the list
            // has a first entry to print.
            EXPECT_TRUE(GFX::GetShownMessageBoxes().empty()) << GFX::GetShownMessageBoxes().front().text;
            for (const std::string& tag : screen.tags)
                EXPECT_NE(built->FindByTag(tag), nullptr) << tag;
            // The message boxes ("500_…" to "503_…") are centred and hold a message.
            const bool box = IsBox(screen.id);
            if (box)
                Centre(*built);
            else
                built->AdvanceTo(GFX::TMyTime::Now(), false);
            // Every item of the test screen, and the tablet of a box with its texts and buttons,
            // lies wholly on the smallest screen too.
            for (std::size_t i = 0; i < built->GetChildCount(); ++i) {
                GFX::TBlitter& child = *built->GetChild(i);
                // In a box the blurred backdrop and the children tagged -1 are exempt from the
                // check. On the other screens no child is.
                if (box && (child.GetTag() == "-1" || child.GetTag() == "backgroundblur"))
                    continue;
                EXPECT_TRUE(Contains(screenRect, child.GetCurrentRect())) << child.GetTag();
            }
            // The front end's and the editor's dialogs count as boxes too, but the table lists no
            // message for them, so the tag is looked up before it is used.
            if (box && built->FindByTag("message") != nullptr) {
                // A long message wraps inside the tablet's recess.
                auto* message = dynamic_cast<GFX::TFontBlitter*>(built->FindByTag("message"));
                ASSERT_NE(message, nullptr);
                message->SetText(kLongMessage);
                // The new text changes the message's rectangle, and this advance brings it up to
                // date before it is compared with the tablet.
                built->AdvanceTo(GFX::TMyTime::Now(), false);
                EXPECT_TRUE(Contains(built->FindByTag("boxpanel")->GetCurrentRect(), message->GetCurrentRect()));
            }
            built->GetParent()->RemoveChild(built);
            GFX::TBlitter::DeleteObsoleteBlitters();
        }
    }
}

// A screen laid over another gets a smaller depth: the message box one less than the test screen,
// the choice box two less.
TEST_F(GameScreensAtScaleTest, TheTestScreenAndABoxOverItAreDrawnAtEveryScale)
{
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        GFX::TCompositeBlitter* test = screens->CreateScreen("s0_test", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(test, nullptr);
        NoNo::TEngineTestScreen::FillScreen(*test);
        auto* list = dynamic_cast<GFX::TListBoxBlitter*>(test->FindByTag("testlist"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetRows(), NoNo::TEngineTestScreen::GetListRows());
        // The rows fit the list's frame.
        list->AdvanceTo(GFX::TMyTime::Now(), false);
        EXPECT_TRUE(Contains(list->GetBackground().GetCurrentRect(), list->GetTextBlitter().GetCurrentRect()));
        Frame();
        Frame();
        // Gives for example 800x600, so the pictures of the three scales do not overwrite one
        // another.
        const std::string suffix = std::to_string(surface->GetWidth()) + "x" + std::to_string(surface->GetHeight());
        SaveScreenshot(*surface, "s0_test-" + suffix);

        GFX::TCompositeBlitter* box =
            screens->CreateScreen("500_messsageboxokcancel", *root, GFX::kInitialScreenDepth - 1, true);
        ASSERT_NE(box, nullptr);
        dynamic_cast<GFX::TFontBlitter&>(*box->FindByTag("title")).SetText("Leave the temple?");
        dynamic_cast<GFX::TFontBlitter&>(*box->FindByTag("message")).SetText(kLongMessage);
        Centre(*box);
        Frame();
        Frame();
        SaveScreenshot(*surface, "messagebox-" + suffix);

        GFX::TCompositeBlitter* choice =
            screens->CreateScreen("503_messsageboxchoice", *root, GFX::kInitialScreenDepth - 2, true);
        ASSERT_NE(choice, nullptr);
        // The message box leaves the tree before the next frame, so the choice box is drawn over
        // the test screen alone.
        box->GetParent()->RemoveChild(box);
        dynamic_cast<GFX::TFontBlitter&>(*choice->FindByTag("message"))
            .SetText("Which way do you take through the ruins?");
        Centre(*choice);
        Frame();
        Frame();
        SaveScreenshot(*surface, "choicebox-" + suffix);
    }
}

// The front end's screens as a player sees them, at every scale: the loading window, the main menu
// over the jungle with its clouds, the three dialogs over it and the farewell picture.
TEST_F(GameScreensAtScaleTest, TheFrontEndScreensAreDrawnAtEveryScale)
{
    // The cast to a reference throws std::bad_cast if the tag belongs to another kind of blitter,
    // which fails the test instead of quietly leaving the text as it was.
    const auto setText = [](GFX::TCompositeBlitter& screen, const char* tag, const std::string& text) {
        dynamic_cast<GFX::TFontBlitter&>(*screen.FindByTag(tag)).SetText(text);
    };
    for (const float scale : kScales) {
        SCOPED_TRACE(scale);
        LoadAt(scale);
        const std::string suffix = std::to_string(surface->GetWidth()) + "x" + std::to_string(surface->GetHeight());

        GFX::TCompositeBlitter* loading = screens->CreateScreen("s0_loadingscreen", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(loading, nullptr);
        // Of the language logos only logo-en stays for the picture. The marks take effect in
        // Frame, which deletes marked blitters before it draws.
        for (const char* tag : {"logo-tq", "publisherlogo", "logo-de"})
            loading->FindByTag(tag)->MarkObsolete();
        auto* bar = dynamic_cast<GFX::TProgressBar*>(loading->FindByTag("loadingprogressbar"));
        ASSERT_NE(bar, nullptr);
        // 700 of 1183 fills the bar to about 59 percent.
        bar->SetMaximum(1183);
        bar->SetValue(700);
        Frame();
        Frame();
        SaveScreenshot(*surface, "s0_loadingscreen-" + suffix);
        loading->GetParent()->RemoveChild(loading);

        GFX::TCompositeBlitter* menu = screens->CreateScreen("s3_mainmenu", *root, GFX::kInitialScreenDepth);
        ASSERT_NE(menu, nullptr);
        for (const char* tag : {"logo-tq", "logo-de"})
            menu->FindByTag(tag)->MarkObsolete();
        setText(*menu, "versionsnummer", "Version 1.402");
        setText(*menu, "greeting", "Welcome to Marrowdale, Ottilie!");
        setText(*menu, "chooseplayer", "Click here if you are not Ottilie");
        setText(*menu, "professormessage0", "Glad to have you back on our expedition, Ottilie!");
        menu->FindByTag("profbubble")->Show(0);
        // The clouds where they stand a few seconds into their drift.
        auto* sky = dynamic_cast<GFX::TCompositeBlitter*>(menu->FindByTag("animatedsky"));
        ASSERT_NE(sky, nullptr);
        for (const NoNo::TJungleScreenBase::TCloudLayer& layer : NoNo::TJungleScreenBase::kCloudLayers) {
            // Layers that start on the left begin one whole screen width outside it. The added
            // fifth is the way already drifted: at a width of 1024 they stand at -1024 + 204 =
            // -820 and the others at 204.
            const int32_t x = (layer.startsLeft ? -surface->GetWidth() : 0) + surface->GetWidth() / 5;
            // The cloud is given the sky as its parent when it is made, so no pointer to it is
            // kept here. designY is meant for scale 1 and is multiplied to fit the surface. The
            // standing motor holds the cloud at its point, so the frames drawn below do not move
            // it.
            new GFX::TDIBBlitter(
                sky, layer.depth,
                std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(x, int32_t(float(layer.designY) * scale))),
                std::make_unique<GFX::TDummyBlitAnimator>(layer.image), GFX::THotspot::TopLeft);
        }
        Frame();
        Frame();
        SaveScreenshot(*surface, "s3_mainmenu-" + suffix);

        int32_t depth = GFX::kInitialScreenDepth - 1;
        for (const char* id : {"s4_addnewplayer", "s6_playerselection", "s2_options"}) {
            GFX::TCompositeBlitter* dialog = screens->CreateScreen(id, *root, depth--, true);
            ASSERT_NE(dialog, nullptr) << id;
            // Not each of the three dialogs has this tag. Where the lookup yields null, the cast
            // keeps it null and the block is skipped; the error line below works the same way.
            if (auto* list = dynamic_cast<GFX::TListBoxBlitter*>(dialog->FindByTag("accounts"))) {
                for (const char* name : {"Bartholomew", "Ottilie", "Quentin"})
                    list->AddRow(name);
                list->RebuildText();
                list->SelectRow(1);
            }
            if (auto* error = dynamic_cast<GFX::TFontBlitter*>(dialog->FindByTag("fehlermeldung")))
                error->SetText("That player profile already exists");
            Centre(*dialog);
            Frame();
            Frame();
            SaveScreenshot(*surface, std::string(id) + "-" + suffix);
            dialog->GetParent()->RemoveChild(dialog);
        }
        menu->GetParent()->RemoveChild(menu);

        // The screen holds both farewell pictures. It is built anew for each pass, so the picture
        // shown in the pass before does not remain on it.
        for (const char* picture : {"shutdown-vantorel1", "shutdown-vantorel2"}) {
            GFX::TCompositeBlitter* farewell =
                screens->CreateScreen("s110_shutdownscreen", *root, GFX::kInitialScreenDepth);
            ASSERT_NE(farewell, nullptr);
            farewell->FindByTag(picture)->Show(0);
            Frame();
            Frame();
            SaveScreenshot(*surface, std::string("s110_") + picture + "-" + suffix);
            farewell->GetParent()->RemoveChild(farewell);
        }
        GFX::TBlitter::DeleteObsoleteBlitters();
    }
}

// The real game host on the dummy video driver with the game's data folder and a frame clock that
// moves on 10 ms per frame tick.
class GameScreensOnHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the user's folders into the test's own home before the host is built. The guards
        // are kept in a member vector because they must last for the whole test; a local one would
        // end with its pass through the loop.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const std::string path = m_home.Path() + variable;
            std::filesystem::create_directories(path);
            m_environment.push_back(std::make_unique<testsupport::ScopedEnvironment>(variable, path));
        }
        // The fake clock is global and would otherwise go on from wherever an earlier test left
        // it.
        menutest::SetFakeTicks(1000);
        m_toolkit = std::make_unique<wxInitializer>();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        host = std::make_unique<GFX::TSDLGameBase>("Software\\velmoor\\gamescreenstest");
        host->EnableDrawing();
        GFX::ResetScreenDepth();
        GFX::ClearShownMessageBoxes();
        // SDL_GetTicks answers with the fake time, so within a test the clock moves only here, 10
        // ms for each frame tick. Code that waits for time to pass gets nowhere until frames are
        // run.
        host->ConnectFrameListener(&m_clockListener, [] { menutest::AdvanceFakeTicks(10); });
        const float scale = host->GetSurfaceFactory()->GetScaleFactor();
        for (const char* script : kResourceScripts)
            ASSERT_FLOAT_EQ(host->BuildResources(script, false, scale, nullptr, false), scale) << script;
    }

    void TearDown() override
    {
        // The host goes while SDL and the toolkit are still up, and states that were deferred
        // until then are collected before SDL_Quit.
        host.reset();
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
    }

    GFX::TMenuStateManager& Manager() { return host->GetStateManager(); }
    // Carries out one pending switch. When a screen opens another on entry, as the main menu does
    // on a first start, the test has to call it twice.
    void ApplySwitch() { host->ApplyPendingStateSwitch(Manager()); }

    // Sends a button press, without a release, at the middle of the blitter: a rectangle at 100,
    // 50 that is 80 wide and 30 high is hit at 140, 65. The event is processed before the function
    // returns, so a test can check the outcome right after it.
    void ClickOn(GFX::TBlitter& blitter)
    {
        const GFX::TMyRect rect = blitter.GetCurrentRect();
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = Uint16(rect.origin.x + rect.width / 2);
        event.button.y = Uint16(rect.origin.y + rect.height / 2);
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    // Feeds one key at a time and runs a frame after each. The way through unsigned char keeps
    // bytes above 127 from being sign-extended where char is signed: 0xFC becomes 0x00FC and not
    // 0xFFFC.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = c == '\r' ? SDLK_RETURN : SDLKey(c);
            event.key.keysym.unicode = Uint16(static_cast<unsigned char>(c));
            ASSERT_EQ(SDL_PushEvent(&event), 0);
            host->ProcessEvents();
            host->DoFrame(false, false, false);
        }
    }

    // Declared before the environment guards and so destroyed after them: the variables are let go
    // before the folder they point into.
    testsupport::TempFolder m_home{"gamescreens-home"};
    std::vector<std::unique_ptr<testsupport::ScopedEnvironment>> m_environment;
    testsupport::ScopedEnvironment m_dataFolder{"MARROWDALE_DATA_DIR", kDataFolder};
    std::unique_ptr<wxInitializer> m_toolkit;
    std::unique_ptr<GFX::TSDLGameBase> host;
    GFX::TTrackableListener m_clockListener;
};

TEST_F(GameScreensOnHostTest, AMessageBoxOverTheTestScreenReportsItsButton)
{
    auto test = std::make_shared<NoNo::TEngineTestScreen>();
    Manager().Start(test);
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), test);
    ASSERT_NE(test->GetScreen(), nullptr);
    EXPECT_TRUE(GFX::GetShownMessageBoxes().empty());
    EXPECT_NE(test->GetLCDBlitter("lcdtester"), nullptr);
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s0_test");

    auto box =
        std::make_shared<GFX::S500_MessageBox>("Leave the temple?", kLongMessage, GFX::S500_MessageBox::kOk, true);
    std::vector<std::string> results;
    box->ConnectResultListener(test.get(), [&](const std::string& command, bool&) { results.push_back(command); });
    test->ChangeState(box);
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), box);
    ASSERT_NE(box->GetScreen(), nullptr);
    // The message is wrapped to the tablet's width.
    EXPECT_NE(box->GetFontBlitter("message")->GetText().find("temple gate will close"), std::string::npos);
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-messagebox");

    ClickOn(*box->GetBlitter("mr_ok"));
    EXPECT_EQ(results, std::vector<std::string>{"mr_ok"});
    // The click alone closes the box: the same test screen is current again without an
    // ApplySwitch.
    EXPECT_EQ(Manager().GetCurrentState(), test);
    EXPECT_TRUE(GFX::GetShownMessageBoxes().empty());
}

// A first start: no player yet, so the main menu asks for a name at once; the name is typed, Return
// creates the profile and the menu greets the new player.
TEST_F(GameScreensOnHostTest, TheFirstPlayerIsCreatedByTypedKeys)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    // The mark of a first visit belongs to the class, so an earlier test in the same program could
    // have used it up.
    NoNo::S3_MainMenu::ResetFirstMenuVisitForTests();
    auto menu = std::make_shared<NoNo::S3_MainMenu>();
    Manager().Start(menu);
    // The first switch enters the menu, which finds no player and asks for the name dialog; the
    // second makes that dialog current.
    ApplySwitch();
    ApplySwitch();
    auto* dialog = dynamic_cast<NoNo::S4_AddNewPlayer*>(Manager().GetCurrentState().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsFromPlayerSelection());
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s4_addnewplayer");

    // Return on an empty name, then on a name that reaches out of the folder (the field takes no such
    // characters from the keyboard; pasted or set, they are still refused): the dialog stays.
    Type("\r");
    EXPECT_EQ(dialog->GetFontBlitter("fehlermeldung")->GetText(), "You must enter your name.");
    dialog->GetTypedBlitter<GFX::TEditBlitter>("namefield")->SetText("../Ab");
    Type("\r");
    // An ASSERT because dialog is a raw pointer: had the state gone, the lines below would use a
    // destroyed object.
    ASSERT_EQ(Manager().GetCurrentState().get(), dialog);
    EXPECT_EQ(dialog->GetFontBlitter("fehlermeldung")->GetText(), "A name cannot contain / \\ or :");
    EXPECT_TRUE(progress.GetProfiles().empty());
    // Clears the refused name, which the letters typed next would otherwise join.
    dialog->GetTypedBlitter<GFX::TEditBlitter>("namefield")->SetText("");

    Type("ada\r");
    ASSERT_EQ(progress.GetProfiles().size(), 1u);
    EXPECT_EQ(progress.GetPlayerName(), "Ada");
    ApplySwitch();
    EXPECT_EQ(Manager().GetCurrentState(), menu);
    EXPECT_EQ(menu->GetFontBlitter("greeting")->GetText(), "Welcome to Marrowdale, Ada!");
    // The bubble wraps its text.
    std::string said = menu->GetFontBlitter("professormessage0")->GetText();
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_EQ(said, "Welcome to our expedition,  Ada!");
    host->RunFramesFor(2000, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s3_mainmenu");
}

// The options over the main menu: without a current player the right-button box is hidden; with
// one, the box shows the player's option and a click changes it; the effect slider sets the volume.
TEST_F(GameScreensOnHostTest, TheOptionsChangeThePlayersRightButtonAndTheVolumes)
{
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    auto first = std::make_shared<NoNo::S2_Options>();
    Manager().Start(first);
    ApplySwitch();
    ASSERT_NE(first->GetScreen(), nullptr);
    EXPECT_FALSE(first->GetCheckBoxBlitter("rightmousebutton")->IsVisible());
    host->DoFrame(true, false, false);
    SaveScreenshot(*host->GetScreenSurface(), "host-s2_options");

    progress.AddProfile("Ottilie");
    auto options = std::make_shared<NoNo::S2_Options>();
    first->ChangeState(options);
    ApplySwitch();
    ASSERT_EQ(Manager().GetCurrentState(), options);
    GFX::TCheckBoxBlitter* box = options->GetCheckBoxBlitter("rightmousebutton");
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(box->IsChecked());
    // ClickOn aims at the middle of what it is given, so it gets the box itself and not the whole
    // blitter.
    ClickOn(box->GetBox());
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(progress.GetCurrentProfile()->rightMouseButtonOption, 1);

    // Slider values run up to 1000 and volumes up to 100, so the value is divided by ten and cut:
    // 455 gives 45, and 1000 gives 100.
    options->OnSliderChanged("sfx", 455);
    EXPECT_EQ(host->GetSoundPlayer()->GetSfxVolume(), 45);
    options->OnSliderChanged("music", 1000);
    EXPECT_EQ(host->GetSoundPlayer()->GetMusicVolume(), 100);
}

} // namespace
