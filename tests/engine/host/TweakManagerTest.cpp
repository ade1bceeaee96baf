// Tweak values on the real game host (dummy video driver) with the game's generated data: the
// first request loads the panels' pictures and shows a panel, the slider sets the value, panels
// stack and come back after a screen change, and a request made while a panel's pictures load
// builds no second panel in the middle of the first.

#include <gtest/gtest.h>

// Before FreeImage, whose Windows-type names confuse the toolkit's platform checks.
#include <wx/init.h>

#include <SDL/SDL.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/State.h"
#include "engine/host/SDLGameBase.h"
#include "engine/host/TweakClient.h"
#include "engine/host/TweakManager.h"
#include "engine/render/BlitManager.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"

namespace {

using GFX::TTweakManager;

const std::string kDataFolder = MARROWDALE_GAME_DATA_DIR "/";

class TweakManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const std::string path = m_home.Path() + variable;
            std::filesystem::create_directories(path);
            m_environment.push_back(std::make_unique<testsupport::ScopedEnvironment>(variable, path));
        }
        // The pictures earlier tests of this program built; what this one builds is shared when it ends.
        m_pictures = std::make_unique<testsupport::TSharedGraphicsCache>(m_home.Path() + "XDG_CACHE_HOME");
        m_toolkit = std::make_unique<wxInitializer>();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        host = std::make_unique<GFX::TSDLGameBase>("Software\\velmoor\\tweaktest");
        host->EnableDrawing();
        boxes.Clear();
        const float scale = host->GetSurfaceFactory()->GetScaleFactor();
        ASSERT_FLOAT_EQ(host->BuildResources("fonts.krc", false, scale, nullptr, false), scale);
        manager = TTweakManager::GetSingleton();
        ASSERT_NE(manager, nullptr);
        // SDL's tick count runs from the first start of SDL in the process, so a test that starts
        // late (after other tests, or on a busy machine) must not let the frame clock step back.
        m_ticks = SDL_GetTicks() + 5000;
        NextFrame();
    }

    void TearDown() override
    {
        host.reset();
        GFX::CollectDeferredStates();
        SDL_Quit();
        m_toolkit.reset();
        m_pictures.reset();
    }

    // The frame clock moves on, as it does between two frame ticks.
    void NextFrame()
    {
        m_ticks += 20;
        GFX::SetFrameClockFromTicks(m_ticks);
        host->GetBlitManager()->AdvanceTo(GFX::TMyTime::Now(), false);
    }

    GFX::TBlitManager& Root() { return *host->GetBlitManager(); }

    GFX::TCompositeBlitter* Container()
    {
        return dynamic_cast<GFX::TCompositeBlitter*>(Root().FindByTag(TTweakManager::kCompositeTag));
    }

    GFX::TCompositeBlitter* Panel(const std::string& name)
    {
        return dynamic_cast<GFX::TCompositeBlitter*>(Root().FindByTag("tweakclient-" + name));
    }

    GFX::TSliderBlitter& Slider(const std::string& name)
    {
        GFX::TCompositeBlitter* panel = Panel(name);
        EXPECT_NE(panel, nullptr) << name;
        auto* slider = dynamic_cast<GFX::TSliderBlitter*>(panel->FindByTag("slider"));
        EXPECT_NE(slider, nullptr) << name;
        return *slider;
    }

    std::string Label(const std::string& name)
    {
        auto* label = dynamic_cast<GFX::TFontBlitter*>(Root().FindByTag(name + "label"));
        return label == nullptr ? "<no label>" : label->GetText();
    }

    int EffectDuration() { return manager->GetValue(800, "effectduration", 3200); }

    testsupport::TRecordedMessageBoxes boxes;
    std::unique_ptr<GFX::TSDLGameBase> host;
    TTweakManager* manager = nullptr;

private:
    testsupport::TempFolder m_home{"tweak-home"};
    std::vector<std::unique_ptr<testsupport::ScopedEnvironment>> m_environment;
    testsupport::ScopedEnvironment m_dataFolder{"MARROWDALE_DATA_DIR", kDataFolder};
    std::unique_ptr<testsupport::TSharedGraphicsCache> m_pictures;
    std::unique_ptr<wxInitializer> m_toolkit;
    uint32_t m_ticks = 5000;
};

TEST_F(TweakManagerTest, NothingShowsUntilAValueIsAskedFor)
{
    EXPECT_EQ(manager->GetClientCount(), 0u);
    EXPECT_EQ(Container(), nullptr);
    EXPECT_FALSE(GFX::TResManager::GetSingleton()->HasResource(TTweakManager::kPanelResource));
}

TEST_F(TweakManagerTest, FirstRequestLoadsThePicturesAndShowsOnePanel)
{
    EXPECT_EQ(EffectDuration(), 800);

    EXPECT_TRUE(GFX::TResManager::GetSingleton()->HasResource(TTweakManager::kPanelResource));
    GFX::TCompositeBlitter* container = Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetParent(), &Root());
    ASSERT_EQ(container->GetChildCount(), 1u);
    EXPECT_EQ(container->GetChild(0)->GetTag(), "tweakclient-effectduration");
    EXPECT_EQ(Label("effectduration"), "effectduration 800");
    GFX::TSliderBlitter& slider = Slider("effectduration");
    EXPECT_EQ(slider.GetValue(), 500);
    NextFrame();
    const GFX::TMyRect track = slider.GetTrack();
    // The knob stands in the slider's coordinates.
    EXPECT_EQ(slider.GetKnob().GetPosition().x, track.origin.x + track.width / 2);
    // The panel stands in front of everything at the top left of the screen.
    EXPECT_EQ(Root().GetChild(0), container);
    EXPECT_EQ(container->GetPosition(), GFX::TMyPoint(0, 0));
    EXPECT_LE(container->GetCurrentRect().origin.y, 4);
    // Asking again changes nothing.
    NextFrame();
    EXPECT_EQ(EffectDuration(), 800);
    EXPECT_EQ(container->GetChildCount(), 1u);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TweakManagerTest, TheSliderSetsTheValueBetweenDefaultMinusAndPlusRange)
{
    struct Case
    {
        int defaultValue, range, sliderValue, expected;
    };
    const Case cases[] = {
        {800, 3200, 1000, 4000},
        {800, 3200, 0, -2400},
        {800, 3200, 500, 800},
        {800, 3200, 999, 3993},
        {800, 3200, 1, -2394},
        {0, 3, 1, -3},
        // Wide enough to overflow 32-bit arithmetic on the way.
        {0, 2000000000, 1000, 2000000000},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "value" + std::to_string(index++);
        SCOPED_TRACE(name);
        ASSERT_EQ(manager->GetValue(c.defaultValue, name, c.range), c.defaultValue);
        Slider(name).SetValue(c.sliderValue, true);
        NextFrame();
        EXPECT_EQ(manager->GetValue(c.defaultValue, name, c.range), c.expected);
        EXPECT_EQ(Label(name), name + " " + std::to_string(c.expected));
    }
}

TEST_F(TweakManagerTest, DraggingTheKnobChangesTheValue)
{
    EffectDuration();
    NextFrame();
    GFX::TSliderBlitter& slider = Slider("effectduration");
    const GFX::TMyRect knob = slider.GetKnob().GetCurrentRect();
    const GFX::TMyRect background = slider.GetBackground().GetCurrentRect();
    const auto push = [](Uint8 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = Uint16(x);
            event.motion.y = Uint16(y);
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = Uint16(x);
            event.button.y = Uint16(y);
        }
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    };
    const int y = knob.origin.y + knob.height / 2;
    push(SDL_MOUSEBUTTONDOWN, knob.origin.x + knob.width / 2, y);
    push(SDL_MOUSEMOTION, background.origin.x + background.width + 20, y);
    push(SDL_MOUSEBUTTONUP, background.origin.x + background.width + 20, y);
    host->ProcessEvents();

    EXPECT_GT(slider.GetValue(), 990);
    NextFrame();
    const int value = EffectDuration();
    EXPECT_GT(value, 3900);
    EXPECT_EQ(Label("effectduration"), "effectduration " + std::to_string(value));
}

TEST_F(TweakManagerTest, ASecondNameAddsAPanelBelowTheFirst)
{
    EffectDuration();
    EXPECT_EQ(manager->GetValue(12, "ropelength", 4), 12);
    NextFrame();

    GFX::TCompositeBlitter* first = Panel("effectduration");
    GFX::TCompositeBlitter* second = Panel("ropelength");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Container()->GetChildCount(), 2u);
    EXPECT_EQ(second->GetPosition().x, first->GetPosition().x);
    EXPECT_EQ(second->GetPosition().y, first->GetCurrentRect().height);
    EXPECT_GT(second->GetPosition().y, 0);
    EXPECT_EQ(Label("ropelength"), "ropelength 12");
    EXPECT_EQ(Label("effectduration"), "effectduration 800");
}

TEST_F(TweakManagerTest, AfterAScreenChangeTheNextFrameRebuildsThePanelAndKeepsTheValue)
{
    EffectDuration();
    Slider("effectduration").SetValue(1000, true);
    EXPECT_EQ(EffectDuration(), 4000);

    // A new screen clears the tree; the frame tick takes the removed blitters out and deletes them.
    Root().RemoveAllChildren();
    Root().AdvanceTo(GFX::TMyTime::Now(), false);
    GFX::TBlitter::DeleteObsoleteBlitters();
    ASSERT_EQ(Container(), nullptr);
    // The panel is looked for once per frame only.
    EXPECT_EQ(EffectDuration(), 4000);
    EXPECT_EQ(Panel("effectduration"), nullptr);

    NextFrame();
    EXPECT_EQ(EffectDuration(), 4000);
    ASSERT_NE(Panel("effectduration"), nullptr);
    EXPECT_EQ(Container()->GetChildCount(), 1u);
    GFX::TSliderBlitter& slider = Slider("effectduration");
    EXPECT_EQ(slider.GetValue(), 500);
    EXPECT_EQ(Label("effectduration"), "effectduration 4000");

    // The new slider drives the value.
    slider.SetValue(0, true);
    NextFrame();
    EXPECT_EQ(EffectDuration(), -2400);
    EXPECT_EQ(Label("effectduration"), "effectduration -2400");
}

TEST_F(TweakManagerTest, ARequestWhileThePicturesLoadBuildsNoPanelUntilTheNextFrame)
{
    std::vector<std::string> loads;
    int nestedValue = 0;
    manager->SetResourceLoader([&](const std::string& script, float scale) {
        loads.push_back(script);
        // A frame that loading runs asks for another value.
        EXPECT_TRUE(TTweakManager::TTweakClient::IsBuildingPanel());
        nestedValue = manager->GetValue(5, "nested", 1);
        return host->BuildResources(script, false, scale, nullptr, true);
    });

    EXPECT_EQ(EffectDuration(), 800);
    EXPECT_EQ(loads, std::vector<std::string>{"development-only.krc"});
    EXPECT_EQ(nestedValue, 5);
    EXPECT_FALSE(TTweakManager::TTweakClient::IsBuildingPanel());
    EXPECT_EQ(manager->GetClientCount(), 2u);
    EXPECT_NE(Panel("effectduration"), nullptr);
    EXPECT_EQ(Panel("nested"), nullptr);
    EXPECT_EQ(Container()->GetChildCount(), 1u);

    NextFrame();
    EXPECT_EQ(manager->GetValue(5, "nested", 1), 5);
    EXPECT_NE(Panel("nested"), nullptr);
    EXPECT_EQ(Container()->GetChildCount(), 2u);
    // The pictures were there by then: nothing loads twice.
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(TweakManagerTest, APanelThatCannotBeBuiltIsReportedOnceAndTheValueStillAnswers)
{
    // The pictures never arrive: the screen names a resource that does not exist.
    manager->SetResourceLoader([](const std::string&, float) { return 0.0f; });

    EXPECT_EQ(EffectDuration(), 800);
    EXPECT_TRUE(manager->ArePanelsUnavailable());
    EXPECT_EQ(Panel("effectduration"), nullptr);
    const size_t shown = boxes.Shown().size();
    EXPECT_EQ(shown, 1u);

    for (int frame = 0; frame < 3; ++frame) {
        NextFrame();
        EXPECT_EQ(EffectDuration(), 800);
        EXPECT_EQ(manager->GetValue(3, "other", 1), 3);
    }
    EXPECT_EQ(boxes.Shown().size(), shown);
}

} // namespace
