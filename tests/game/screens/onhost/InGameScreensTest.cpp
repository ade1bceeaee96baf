// The screens laid over a running level, on the real game host with the generated data: the game
// menus report the button pressed as their result, set the volumes and the player's right-button
// option; the pause ends on any key or click with an empty result. And the gem counter with real
// gems: they drop in one after another and fly off the top when counted out.

#include <gtest/gtest.h>

// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <SDL/SDL.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/menus/SimpleMenuState.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/DIBBlitSurface.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "game/model/GameProgress.h"
#include "game/screens/EngineTestScreen.h"
#include "game/screens/GemCounter.h"
#include "game/screens/InGameMenuWidgets.h"
#include "game/screens/S60_Break.h"
#include "game/screens/S75_MainGameMenu.h"
#include "game/screens/S77_CollapseMenu.h"
#include "game/screens/S78_BonusLevelMenu.h"
#include "tests/engine/render/BlitterTestHelpers.h"
#include "tests/support/FakeFrameClock.h"
#include "tests/support/HostOnFakeClockTest.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace {

// The macro has to expand to a string literal, since the slash is joined to it at compile time.
// The gem tests further down load their pictures from here.
const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";
const char* const kScripts[] = {"fonts.krc", "resources-processed.krc", "resources-frontend.krc", "game-screen.krc"};

// Each test starts on the test screen as the bottom state, opens a box over it with Open, feeds
// SDL events through the host and compares what arrived in results. ApplySwitch comes before a
// check of the current state, because a box that has reported its result is not yet replaced at
// that point.
class InGameScreensTest : public menutest::THostOnFakeClockTest
{
protected:
    InGameScreensTest() : THostOnFakeClockTest("ingamescreens-home") {}

    void SetUp() override
    {
        StartHost("Software\\velmoor\\ingamescreenstest",
                  std::vector<const char*>(std::begin(kScripts), std::end(kScripts)));
        // The level below the boxes.
        below = std::make_shared<NoNo::TEngineTestScreen>();
        Manager().Start(below);
        ApplySwitch();
    }

    // A level has no field that takes what is typed; the test screen's name field, once clicked,
    // would keep the keys.
    void StopTheFieldBelow()
    {
        // The cast gives null when the tagged blitter is not an edit field, and then nothing is
        // done.
        if (auto* field = dynamic_cast<GFX::TEditBlitter*>(below->GetScreen()->FindByTag("testedit")))
            field->EndEditing();
    }

    void TearDown() override
    {
        // The fixture's own reference to the level goes first, so that it cannot keep the state
        // alive past the host. States put off for later are collected while SDL is still up, and
        // the toolkit goes last.
        below.reset();
        host.reset();
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
    }

    // Opens the box over the level and records what it reports.
    void Open(const std::shared_ptr<GFX::TModalSimpleMenuState>& box)
    {
        // Connected before the state change, so that no result can come before the listener is
        // there. The second argument is left as it came. Results are appended, so a test that
        // opens several boxes clears the list itself.
        box->ConnectResultListener(below.get(),
                                   [this](const TMyAnsiString& result, bool&) { results.push_back(result); });
        below->ChangeState(box);
        ApplySwitch();
        // A fatal assertion in a helper returns from the helper alone; the calling test runs on
        // after it.
        ASSERT_EQ(Manager().GetCurrentState(), box);
        ASSERT_NE(box->GetScreen(), nullptr);
        EXPECT_TRUE(boxes.Shown().empty());
    }

    // Queues one event and has the host handle it at once, so a caller can check the outcome on
    // the next line. Events that must meet in one pass cannot go through here.
    void Push(SDL_Event event)
    {
        ASSERT_EQ(SDL_PushEvent(&event), 0);
        host->ProcessEvents();
    }

    // Sends the press without a release, so what the tests check has to happen on button down. The
    // event's coordinates are unsigned 16-bit: -1 would become 65535.
    void ClickAt(int32_t x, int32_t y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = Uint16(x);
        event.button.y = Uint16(y);
        Push(event);
    }

    // Aims at the middle of the rectangle the blitter has at this moment, rounded down: 41 wide
    // from x = 100 gives 120. The callers run a frame on the opened menu first.
    void ClickOn(GFX::TBlitter& blitter)
    {
        const GFX::TMyRect rect = blitter.GetCurrentRect();
        ClickAt(rect.origin.x + rect.width / 2, rect.origin.y + rect.height / 2);
    }

    // A press without a release. The key code doubles as the typed character, which holds for the
    // ASCII keys used here, such as SDLK_p = 112 = 'p'.
    void PressKey(SDLKey key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = Uint16(key);
        Push(event);
    }

    std::shared_ptr<NoNo::TEngineTestScreen> below;
    // In order of arrival, so comparing the whole list also catches a result reported twice.
    std::vector<std::string> results;
};

// A case makes its menu through a function, so every round gets a fresh one rather than a menu
// that has already ended.
struct MenuCase
{
    const char* name;
    std::function<std::shared_ptr<GFX::TModalSimpleMenuState>()> make;
    // The result the menu must report; in the button test it is also the tag of the blitter to
    // click.
    const char* button;
};

TEST_F(InGameScreensTest, EachMenuButtonEndsTheMenuWithItsName)
{
    const auto regular = [] { return std::make_shared<NoNo::S75_MainGameMenu>(); };
    const auto collapse = [] { return std::make_shared<NoNo::S77_CollapseMenu>(); };
    const auto bonus = [] { return std::make_shared<NoNo::S78_BonusLevelMenu>(); };
    // The bonus menu's "mr_continue" is not clicked here; the Escape test below expects it as a
    // result.
    const MenuCase cases[] = {
        {"s75_maingamemenu", regular, "mr_continue"},
        {"s75_maingamemenu", regular, "mr_abort"},
        {"s75_maingamemenu", regular, "mr_quit_mainmenu"},
        {"s75_maingamemenu", regular, "mr_quit"},
        {"s77_collapsemenu", collapse, "mr_continue"},
        {"s77_collapsemenu", collapse, "mr_abort_collapse"},
        {"s77_collapsemenu", collapse, "mr_quit_mainmenu_collapse"},
        {"s77_collapsemenu", collapse, "mr_quit_collapse"},
        {"s78_bonuslevelmenu", bonus, "mr_abort_collapse"},
        {"s78_bonuslevelmenu", bonus, "mr_quit_collapse"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.button);
        results.clear();
        const std::shared_ptr<GFX::TModalSimpleMenuState> menu = c.make();
        EXPECT_EQ(menu->GetScreenName(), c.name);
        Open(menu);
        host->DoFrame(true, false, false);
        ClickOn(*menu->GetBlitter(c.button));
        // Checked before the switch: the result is delivered while the click is handled, and the
        // level becomes current again afterwards.
        EXPECT_EQ(results, std::vector<std::string>{c.button});
        ApplySwitch();
        EXPECT_EQ(Manager().GetCurrentState(), below);
    }
}

// Escape, which opens the regular menu, also closes every game menu, as "Play on" does.
TEST_F(InGameScreensTest, EscapeClosesEachMenuAndPlaysOn)
{
    const MenuCase cases[] = {
        {"s75_maingamemenu", [] { return std::make_shared<NoNo::S75_MainGameMenu>(); }, "mr_continue"},
        {"s77_collapsemenu", [] { return std::make_shared<NoNo::S77_CollapseMenu>(); }, "mr_continue"},
        {"s78_bonuslevelmenu", [] { return std::make_shared<NoNo::S78_BonusLevelMenu>(); }, "mr_continue"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // The test keeps no reference of its own to the menu here, unlike the button test, which
        // still needs it to find the button.
        Open(c.make());
        host->DoFrame(true, false, false);
        PressKey(SDLK_ESCAPE);
        EXPECT_EQ(results, std::vector<std::string>{c.button});
        ApplySwitch();
        EXPECT_EQ(Manager().GetCurrentState(), below);
    }
}

TEST_F(InGameScreensTest, TheMenusShowAndSetTheVolumesAndThePlayersRightButton)
{
    // The menus are not handed this object, yet ticking the box below changes the option in its
    // current profile.
    NoNo::TGameProgress progress(nullptr, NoNo::TProfileStore(m_home.Path() + "save/", m_home.Path() + "common/"));
    progress.AddProfile("Ottilie");
    TSoundPlayer& sound = *host->GetSoundPlayer();
    sound.SetSfxVolume(37);
    sound.SetMusicVolume(100);

    auto menu = std::make_shared<NoNo::S75_MainGameMenu>();
    Open(menu);
    // The slider has ten steps for each step of volume: 37 stands at 370 and 100 at the right end,
    // 1000.
    EXPECT_EQ(menu->GetSliderBlitter("sfx")->GetValue(), 370);
    EXPECT_EQ(menu->GetSliderBlitter("music")->GetValue(), 1000);
    GFX::TCheckBoxBlitter* box = menu->GetCheckBoxBlitter("rightmousebutton");
    EXPECT_FALSE(box->IsChecked());
    host->DoFrame(true, false, false);
    ClickOn(box->GetBox());
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(progress.GetCurrentProfile()->rightMouseButtonOption, 1);

    // Slider value → stored volume.
    const std::pair<int, int> volumes[] = {{5, 0}, {9, 0}, {10, 1}, {455, 45}, {999, 99}, {1000, 100}};
    // The handler is called directly, without dragging. The last digit is dropped, not rounded:
    // 455 gives 45, and 999 still gives 99. The last pair leaves both volumes at 100, which the
    // check on the second menu's music slider relies on.
    for (const auto& [value, volume] : volumes) {
        menu->OnSliderChanged("sfx", value);
        EXPECT_EQ(sound.GetSfxVolume(), volume) << value;
        menu->OnSliderChanged("music", value);
        EXPECT_EQ(sound.GetMusicVolume(), volume) << value;
    }
    // Moving sliders and ticking the box must not end the menu.
    EXPECT_TRUE(results.empty());

    // A different kind of menu, made while the first is still open. That it shows the ticked box
    // and the full music volume proves that these are kept outside the menu they were set in.
    auto collapse = std::make_shared<NoNo::S78_BonusLevelMenu>();
    ClickOn(*menu->GetBlitter("mr_continue"));
    ApplySwitch();
    Open(collapse);
    EXPECT_TRUE(collapse->GetCheckBoxBlitter("rightmousebutton")->IsChecked());
    EXPECT_EQ(collapse->GetSliderBlitter("music")->GetValue(), 1000);
}

// Stored volumes outside 0 … 100 put the slider at its ends.
TEST(InGameMenuWidgetsTest, SlidersShowStoredVolumesWithinTheirRange)
{
    // Within the range this undoes the handler's division: volume 55 shows as 550, which is stored
    // as 55 again.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 10}, {55, 550}, {100, 1000}, {140, 1000}};
    for (const auto& [volume, position] : cases)
        EXPECT_EQ(NoNo::TInGameMenuWidgets::SliderValue(volume), position) << volume;
}

// Moves of the effect slider within 1700 ms of the last sample play none; after that one plays.
TEST(InGameMenuWidgetsTest, TheEffectSampleRestsBetweenMoves)
{
    // Left at its default, which must let the very first move play.
    GFX::TMyTime last;
    const struct
    {
        int32_t at;
        bool plays;
    } moves[] = {{5000, true}, {5100, false}, {6700, false}, {6701, true}, {8401, false}, {8402, true}};
    // The moves share the memory, so their order matters. A move that plays nothing must leave it
    // alone: 6700 is exactly 1700 after 5000 and stays silent, 6701 plays though silent moves came
    // between. From then on 6701 counts, so 8401 is silent and 8402 plays.
    for (const auto& move : moves)
        EXPECT_EQ(NoNo::TInGameMenuWidgets::TakePreview(GFX::TMyTime::FromMilliseconds(move.at), last), move.plays)
            << move.at;
    // The collapse menus share one memory, apart from the regular menu's.
    EXPECT_EQ(&NoNo::S78_BonusLevelMenu::LastPreview(), &NoNo::S77_CollapseMenu::LastPreview());
    // Addresses are compared rather than times, since two separate memories could hold equal
    // times.
    EXPECT_NE(&NoNo::S75_MainGameMenu::LastPreview(), &NoNo::S77_CollapseMenu::LastPreview());
}

TEST_F(InGameScreensTest, ThePauseEndsOnAnyKeyOrClickWithAnEmptyResult)
{
    // The actions are stored and run later, once the pause is open. The two clicks lie far apart,
    // as the place must not matter.
    const std::function<void()> enders[] = {
        [this] { PressKey(SDLK_p); },
        [this] { PressKey(SDLK_SPACE); },
        [this] { ClickAt(5, 5); },
        [this] { ClickAt(500, 380); },
    };
    for (const auto& end : enders) {
        // The index of the case, from its place in the array; this works because the loop variable
        // is a reference and not a copy.
        SCOPED_TRACE(&end - enders);
        StopTheFieldBelow();
        results.clear();
        auto pause = std::make_shared<NoNo::S60_Break>();
        Open(pause);
        host->DoFrame(true, false, false);
        end();
        // A list with one empty string, not an empty list: the pause must report exactly once.
        EXPECT_EQ(results, std::vector<std::string>{""});
        ApplySwitch();
        EXPECT_EQ(Manager().GetCurrentState(), below);
    }
}

// Fixes the screen mode on construction, before anything else is built on it. Size and scale match
// the 1024 × 768 memory surface and the scale of 1.0 that the gem script is loaded with.
class TDesignSizeSurfaces : public GFX::TZandrelBlitSurfaceFactory
{
public:
    TDesignSizeSurfaces() { SetScreenMode(1024, 768, 1.0f); }
};

// A key and a click that arrive in the same pass end the pause once, with one result.
TEST_F(InGameScreensTest, AKeyAndAClickTogetherEndThePauseOnce)
{
    auto pause = std::make_shared<NoNo::S60_Break>();
    Open(pause);
    host->DoFrame(true, false, false);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_SPACE;
    key.key.keysym.unicode = Uint16(SDLK_SPACE);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 100;
    click.button.y = 100;
    // Both events are queued before the single pass. Push would handle the key on its own, and the
    // click would not share its pass.
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    ASSERT_EQ(SDL_PushEvent(&click), 0);
    host->ProcessEvents();
    EXPECT_EQ(results, std::vector<std::string>{""});
    ApplySwitch();
    EXPECT_EQ(Manager().GetCurrentState(), below);
}

// The gems on a plain blitter tree with the generated gem pictures, on a clock the test sets.
class GemCounterOnScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        blittertest::InstallReferencePixelRoutines();
        GFX::SetReblitStrategy(nullptr);
        // The clock stands at 1000 before anything is built; the times in the tests count from
        // there.
        blittertest::SetNow(1000);
        surfaces = std::make_unique<TDesignSizeSurfaces>();
        manager = std::make_unique<GFX::TResManager>(uint64_t(1) << 30, uint64_t(1) << 29);
        container = std::make_unique<GFX::TResArchiveContainer>();
        builder = std::make_unique<GFX::TResourceBuilder>(kDataFolder);
        // If this fails, the test body is skipped but TearDown still runs, with surface and root
        // still null.
        ASSERT_FLOAT_EQ(builder->LoadResourceScript("gems.krc", false, 1.0f), 1.0f);
        surface = std::make_unique<GFX::TMemoryBlitSurface>(1024, 768);
        // The manager gets a bare pointer, so the surface has to outlive it.
        root = std::make_unique<GFX::TBlitManager>(surface.get());
    }

    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp. Blitters waiting for deletion are
        // deleted right after the tree, while the surface and the resources still exist.
        root.reset();
        GFX::TBlitter::DeleteObsoleteBlitters();
        surface.reset();
        builder.reset();
        container.reset();
        manager.reset();
        surfaces.reset();
    }

    // Takes a point in time, not a step, and brings the whole tree to it.
    void At(int32_t ms)
    {
        blittertest::SetNow(ms);
        root->AdvanceTo(GFX::TMyTime::Now(), false);
    }

    // Has to stay ahead of the next two members: they are initialised in the order declared, and
    // both use its path.
    testsupport::TempFolder folder{"gemcounter-screen"};
    testsupport::ScopedEnvironment cacheEnvironment{"XDG_CACHE_HOME", folder.Path() + "cache"};
    testsupport::TSharedGraphicsCache sharedCache{folder.Path() + "cache"};
    std::unique_ptr<TDesignSizeSurfaces> surfaces;
    std::unique_ptr<GFX::TResManager> manager;
    std::unique_ptr<GFX::TResArchiveContainer> container;
    std::unique_ptr<GFX::TResourceBuilder> builder;
    std::unique_ptr<GFX::TMemoryBlitSurface> surface;
    std::unique_ptr<GFX::TBlitManager> root;
};

TEST_F(GemCounterOnScreenTest, FilledGemsDropInHalfASecondApartAndLand)
{
    NoNo::TGemCounter counter({783, 540}, 222, 190);
    counter.Layout(12);
    counter.Fill(0, *root);
    EXPECT_EQ(counter.GetCount(), 0u);

    counter.Fill(4, *root);
    // Fatal, because the loop below indexes the first four gems and would otherwise read past the
    // end.
    ASSERT_EQ(counter.GetCount(), 4u);
    EXPECT_EQ(counter.GetFilledCount(), 4);
    // Gem i starts 500·i ms after the first and lands 800 ms after its start.
    for (int32_t i = 0; i < 4; ++i) {
        GFX::TBlitter& gem = *counter.GetGems()[std::size_t(i)];
        const GFX::TMyPoint slot = counter.GetSlots()[std::size_t(i)];
        // For gem 3 this is 2500, with the landing at 3300. The clock goes back between rounds,
        // from 1800 for gem 0 to 1500 for gem 1, so the check expects a gem's position to follow
        // from the time alone.
        At(1000 + 500 * i);
        EXPECT_EQ(gem.GetMotorPosition(), GFX::TMyPoint(slot.x, -100)) << i;
        At(1000 + 500 * i + 800);
        EXPECT_EQ(gem.GetMotorPosition(), slot) << i;
        // The colour is not fixed, so any of the six tags will do.
        EXPECT_TRUE(gem.GetTag() == "yellow" || gem.GetTag() == "red" || gem.GetTag() == "blue" ||
                    gem.GetTag() == "green" || gem.GetTag() == "pink" || gem.GetTag() == "tuerkis");
    }
    EXPECT_NE(counter.PickRandom(), nullptr);
}

TEST_F(GemCounterOnScreenTest, CountingOutSendsEveryGemOffTheTopAndKeepsTheCounterFull)
{
    NoNo::TGemCounter counter({783, 540}, 222, 190);
    counter.Layout(3);
    counter.Fill(3, *root);
    // The third gem lands at 1000 + 2·500 + 800 = 2800, so all of them rest in their slots by now.
    At(5000);
    // A copy, taken first because the count-out empties the counter's own list. The gems
    // themselves are still in the tree and can be asked for their positions.
    std::vector<GFX::TBlitter*> gems = counter.GetGems();
    counter.FlyUp(3000, false, false);
    EXPECT_EQ(counter.GetCount(), 0u);
    // Full goes by the number filled in, not by the gems still held, which is 0 here.
    EXPECT_TRUE(counter.IsFull());
    // The last gem leaves first; each flies 1000 ms, 1000 ms after the one before.
    At(6000);
    // Gem 2 flies from 5000 to 6000, gem 1 until 7000 and gem 0 until 8000, so at 6000 gem 0 has
    // not left its slot.
    EXPECT_EQ(gems[2]->GetMotorPosition().y, -40);
    EXPECT_GT(gems[0]->GetMotorPosition().y, 0);
    At(8000);
    for (GFX::TBlitter* gem : gems)
        EXPECT_EQ(gem->GetMotorPosition().y, -40);
}

// A screen built anew deletes its gems: the counter forgets them instead of touching them later.
TEST_F(GemCounterOnScreenTest, GemsThatTheirScreenDeletedAreForgotten)
{
    NoNo::TGemCounter counter({783, 540}, 222, 190);
    counter.Layout(6);
    // Not deleted by the test: the tree owns it, and once removed it goes with the obsolete
    // blitters.
    auto* jewels = new GFX::TCompositeBlitter(root.get(), 5, blittertest::StandAt(0, 0));
    counter.Fill(4, *jewels);
    ASSERT_EQ(counter.GetCount(), 4u);
    root->RemoveChild(jewels);
    At(1020);
    // The gems are destroyed here along with their parent; the calls after this would reach freed
    // memory if the counter still held them.
    GFX::TBlitter::DeleteObsoleteBlitters();
    EXPECT_EQ(counter.GetCount(), 0u);
    EXPECT_EQ(counter.PickRandom(), nullptr);
    counter.FlyUp(1100, false, false);
    counter.Clear();
    // Neither the loss of the gems nor Clear resets the filled count.
    EXPECT_EQ(counter.GetFilledCount(), 4);
}

} // namespace
