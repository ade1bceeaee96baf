/*
 * Each test hands a state to the host's state manager, applies the pending switch and then
 * inspects the results: the screen that was built, the callbacks that arrived, the running timers
 * or the error raised. Input is injected through widgets or SDL events, and TRecordingMenu stores
 * what its handlers receive, so expectations compare whole lists, order included. Time is fake and
 * moves on with frames, which makes timer and transition results exact. The screens, tags and
 * images come from the script and resources in the fixture, so a change there changes what these
 * tests should expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/MessageBox.h"
#include "engine/menus/ComplexMenuState.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "tests/engine/menus/MenuTestFixture.h"

namespace {

using namespace menutest;
using GFX::TBlitter;
using GFX::TCompositeBlitter;

class MenuStateTest : public MenuTestFixture
{
};

// Stands in for the game behind the service lookup. The cursor names are the one thing it stores;
// the other members just satisfy the interface.
class TRecordingGameControl : public GFX::IGameControl
{
public:
    void StartFirstScreens() override {}
    void RequestQuit() override {}
    void SetMouseCursorByName(const std::string& name) override { cursors.push_back(name); }
    std::string GetPlayerName() const override { return "Ana"; }

    std::vector<std::string> cursors;
};

TEST_F(MenuStateTest, EnteringBuildsTheScreenAndConnectsWidgetsAndKeys)
{
    TRecordingGameControl control;
    GFX::TService<GFX::IGameControl>::Register(control);
    auto menu = std::make_shared<TRecordingMenu>();
    StartWith(menu);
    // Withdrawn before the first ASSERT, since a failing ASSERT returns from the test and would
    // leave the service pointing at a dead local.
    GFX::TService<GFX::IGameControl>::Withdraw(control);
    // The cursor the screen names is applied when the screen is built.
    EXPECT_EQ(control.cursors, std::vector<std::string>{"hand"});
    TCompositeBlitter* screen = menu->GetScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetParent(), host->GetBlitManager());
    EXPECT_EQ(screen->GetDepth(), GFX::kInitialScreenDepth);
    EXPECT_EQ(menu->entries, 1);
    // The first screen with children plays the default transition (mode 3: out, then in).
    EXPECT_EQ(transition->modes, (std::vector<int32_t>{2, 1}));
    // The two passes ran with modes 2 and 1, so this checks that the transition's own mode is put
    // back afterwards.
    EXPECT_EQ(transition->GetMode(), 3);
    EXPECT_TRUE(menu->IsTransitionShown());

    ClickOn(*menu->GetBlitter("play"));
    EXPECT_EQ(menu->commands, std::vector<std::string>{"play"});
    // Widgets inside nested composites are connected too.
    menu->GetCheckBoxBlitter("sound")->SetChecked(true);
    // The value must arrive unchanged, and after the check box entry, because both handlers append
    // to the same list.
    menu->GetSliderBlitter("volume")->SetValue(250, true);
    EXPECT_EQ(menu->widgets, (std::vector<std::string>{"sound on", "volume 250"}));
    PressF1();
    EXPECT_EQ(menu->keys, std::vector<int32_t>{GFX::KeyCode::F1});
}

TEST_F(MenuStateTest, AMenuLeftForAnotherMenuRemovesItsScreenAtOnce)
{
    auto first = std::make_shared<TRecordingMenu>();
    auto second = std::make_shared<TRecordingMenu>("s2_other");
    StartWith(first);
    // Kept because GetScreen() gives null after the switch, while the old screen itself still has
    // to be asked whether it is obsolete.
    TCompositeBlitter* firstScreen = first->GetScreen();

    const uint32_t before = GetFakeTicks();
    first->ChangeState(second);
    ApplySwitch();
    // No fade: the switch ran one frame tick (the new screen's), not 300 ms of them.
    EXPECT_LE(GetFakeTicks() - before, kFrameStepMs);
    EXPECT_EQ(first->GetScreen(), nullptr);
    EXPECT_TRUE(firstScreen->IsObsolete());
    ASSERT_NE(second->GetScreen(), nullptr);
    EXPECT_EQ(second->GetScreen()->GetDepth(), GFX::kInitialScreenDepth);

    // The state that was left hears nothing more.
    PressF1();
    EXPECT_TRUE(first->keys.empty());
    EXPECT_EQ(second->keys, std::vector<int32_t>{GFX::KeyCode::F1});
}

TEST_F(MenuStateTest, TypedLookupsCheckTheWidgetClass)
{
    auto menu = std::make_shared<TRecordingMenu>();
    StartWith(menu);
    EXPECT_NE(menu->GetFontBlitter("caption"), nullptr);
    EXPECT_NE(menu->GetIconButtonBlitter("play"), nullptr);
    // With the last argument true a missing tag quietly gives null. The same tag without it is the
    // first case below, which throws.
    EXPECT_EQ(menu->GetBlitter("nothing", false, true), nullptr);
    EXPECT_NE(menu->GetCompositeBlitter("options"), nullptr);

    // One failing lookup: the name labels a test failure, and the tag is what both error texts
    // must contain.
    struct Case
    {
        const char* name;
        std::function<void()> lookup;
        const char* tag;
    };
    // Four of the five tags do exist but belong to another widget class. A wrong class must be
    // reported exactly like a missing tag.
    const Case cases[] = {
        {"missing tag", [&] { menu->GetBlitter("nothing"); }, "nothing"},
        {"label taken as an LCD", [&] { menu->GetLCDBlitter("caption"); }, "caption"},
        {"button taken as a slider", [&] { menu->GetSliderBlitter("play"); }, "play"},
        {"image taken as a font", [&] { menu->GetFontBlitter("backdrop"); }, "backdrop"},
        {"composite taken as a check box", [&] { menu->GetCheckBoxBlitter("options"); }, "options"},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so it is emptied to let each one expect exactly one
        // box.
        boxes.Clear();
        try {
            c.lookup();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TFatalException& error) {
            // The exception and the message box word the error differently: for "play" the
            // exception says "tag play", the box says "tag 'play'".
            EXPECT_EQ(error.GetMessage(),
                      std::string("could not find blitter with tag ") + c.tag + " in screen s1_menu")
                << c.name;
        }
        // An ASSERT rather than an EXPECT, because the following lines index the first box.
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes.Shown()[0].text,
                  std::string("could not find blitter with tag '") + c.tag + "' in screen s1_menu")
            << c.name;
        EXPECT_EQ(boxes.Shown()[0].caption, "") << c.name;
    }
}

TEST_F(MenuStateTest, WithoutAScreenLookupsGiveNothing)
{
    // Never given to the manager, so no screen is built. Lookups then return null without an
    // exception or a box, even though missing tags are not explicitly allowed here.
    TRecordingMenu menu;
    EXPECT_EQ(menu.GetBlitter("caption"), nullptr);
    EXPECT_EQ(menu.GetLCDBlitter("caption"), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

// Handles its timers by noting the id of each tick. TRecordingMenu leaves OnTimer() alone, and
// there a tick is fatal.
class TTimedMenu : public TRecordingMenu
{
public:
    void OnTimer(const GFX::TMyTime& /*time*/, int timerId) override { ticks.push_back(timerId); }
    std::vector<int> ticks;
};

TEST_F(MenuStateTest, TimersTickTheStateUntilItIsLeft)
{
    auto menu = std::make_shared<TTimedMenu>();
    StartWith(menu);
    menu->AddTimer(7, GFX::TMyTime::FromMilliseconds(25), false);
    EXPECT_NE(menu->FindTimer(7), nullptr);
    EXPECT_EQ(menu->FindTimer(8), nullptr);
    // Six frames move the clock by 60 ms. A 25 ms timer fits in twice, while a third tick would
    // need 75 ms.
    for (int frame = 0; frame < 6; ++frame)
        host->DoFrame(false, false, false);
    EXPECT_EQ(menu->ticks, (std::vector<int>{7, 7}));

    menu->ChangeState(std::make_shared<TRecordingMenu>("s2_other"));
    ApplySwitch();
    // Ticks from before or during the switch do not count. The next 60 ms would bring two more if
    // the timer had survived.
    menu->ticks.clear();
    for (int frame = 0; frame < 6; ++frame)
        host->DoFrame(false, false, false);
    EXPECT_TRUE(menu->ticks.empty());
}

TEST_F(MenuStateTest, ATimerWithoutAHandlerIsFatal)
{
    auto menu = std::make_shared<TRecordingMenu>();
    StartWith(menu);
    // Shorter than one 10 ms frame step, so the single frame below is enough to make it due.
    menu->AddTimer(1, GFX::TMyTime::FromMilliseconds(5), false);
    try {
        host->DoFrame(false, false, false);
        ADD_FAILURE() << "the timer ticked nobody";
    } catch (const TFatalException& error) {
        EXPECT_EQ(error.GetMessage(), "Implement Timer Event Handler!");
    }
}

// A complex state whose one sub-state shows the other menu.
class TComplexMenu : public GFX::TComplexMenuState
{
public:
    TComplexMenu() : TComplexMenuState("s1_menu")
    {
        // The sub-state is set in the constructor, before the manager sees the outer state, so
        // that entering the outer state builds both screens.
        sub = std::make_shared<TRecordingMenu>("s2_other");
        SetInitialSubState(sub);
    }
    std::shared_ptr<TRecordingMenu> sub;
};

TEST_F(MenuStateTest, AComplexStateBuildsItsSubStatesOneLayerInFront)
{
    auto complex = std::make_shared<TComplexMenu>();
    StartWith(complex);
    ASSERT_NE(complex->GetScreen(), nullptr);
    ASSERT_NE(complex->sub->GetScreen(), nullptr);
    EXPECT_EQ(complex->GetScreen()->GetDepth(), GFX::kInitialScreenDepth);
    // A smaller depth lies further in front.
    EXPECT_EQ(complex->sub->GetScreen()->GetDepth(), GFX::kInitialScreenDepth - 1);
    EXPECT_EQ(complex->GetMenuStateManager(), &Manager());
    // The outer state alone is attached to the manager, which is why the switch below is requested
    // on it and not on the sub-state.
    EXPECT_EQ(complex->sub->GetMenuStateManager(), nullptr);
    // Another screen's blitters are found only in the whole tree.
    EXPECT_EQ(complex->sub->GetBlitter("play", false, true), nullptr);
    EXPECT_NE(complex->sub->GetIconButtonBlitter("play", true), nullptr);

    complex->ChangeState(std::make_shared<TRecordingMenu>("s2_other"));
    ApplySwitch();
    // The depth is global and was lowered for the sub-state. If leaving did not restore it, later
    // screens would be built a layer too far forward.
    EXPECT_EQ(GFX::GetScreenDepth(), GFX::kInitialScreenDepth);
    EXPECT_EQ(complex->GetScreen(), nullptr);
    EXPECT_EQ(complex->sub->GetScreen(), nullptr);
}

TEST_F(MenuStateTest, TheCurrentScreenBelongsToAMenuState)
{
    auto menu = std::make_shared<TRecordingMenu>();
    StartWith(menu);
    EXPECT_EQ(GFX::GetCurrentScreen(*host), menu->GetScreen());

    // A bare state is current now and has no menu screen to offer, so asking for one is an error
    // rather than null.
    auto plain = std::make_shared<TAbstractState>();
    menu->ChangeState(plain);
    ApplySwitch();
    EXPECT_THROW(GFX::GetCurrentScreen(*host), TFatalException);
}

} // namespace
