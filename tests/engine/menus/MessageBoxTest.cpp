/*
 * Drives modal boxes over a menu and checks how they fade, report the clicked command and hand
 * control back. The fixture connects a result listener before it switches to the box, and the
 * tests then act through simulated clicks, keys and a fake clock. Opening a box and a click that
 * closes it both return after their fades have run, so the checks can follow directly. The last
 * tests turn to the key commands of a test screen and to how a text field in editing takes typed
 * characters away from the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StateManager.h"
#include "engine/menus/S0_Test.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/menus/S503_ChoiceBox.h"
#include "engine/menus/ScreenDepth.h"
#include "engine/render/TransparentObject.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "tests/engine/menus/MenuTestFixture.h"

namespace {

using namespace menutest;
using GFX::S500_MessageBox;
using GFX::TBlitter;
using GFX::TCompositeBlitter;

// Each test starts with a recording menu as the current state and an empty list of transition
// modes.
class MessageBoxTest : public MenuTestFixture
{
protected:
    void SetUp() override
    {
        MenuTestFixture::SetUp();
        menu = std::make_shared<TRecordingMenu>();
        StartWith(menu);
        // Starting the menu may already have run a transition; cleared here, the list holds just
        // what the test itself causes.
        transition->modes.clear();
    }

    void TearDown() override
    {
        // The handlers capture locals of the test body by reference, and those are gone by now.
        // They must be disconnected before the base class tears down, or a late frame tick would
        // call into dead variables.
        m_sampler.DisconnectAll(false);
        MenuTestFixture::TearDown();
    }

    // Opens the box over the menu, as a click of the menu would, and records its results.
    void Open(const std::shared_ptr<GFX::TModalSimpleMenuState>& box, bool keepOpen = false)
    {
        // The listener leaves the close flag alone unless keepOpen is set, so a box closes after
        // its result by default.
        box->ConnectResultListener(menu.get(), [this, keepOpen](const std::string& command, bool& close) {
            results.push_back(command);
            if (keepOpen)
                close = false;
        });
        menu->ChangeState(box);
        ApplySwitch();
    }

    // Calls the handler after every frame tick, with the fake clock at the tick's frame time.
    void SampleFrames(std::function<void()> handler) { host->ConnectFrameListener(&m_sampler, std::move(handler)); }

    // A lookup that found nothing counts as not shown, so an absent blitter and a hidden one give
    // the same answer.
    static bool IsShownBlitter(TBlitter* blitter) { return blitter != nullptr && blitter->IsShown(); }

    std::shared_ptr<TRecordingMenu> menu;
    // Commands in the order they were reported, from all boxes a test opens.
    std::vector<std::string> results;

private:
    // Frame handlers are connected through this one object, which lets TearDown cut them all at
    // once.
    GFX::TTrackableListener m_sampler;
};

struct AlphaSample
{
    // Fake clock time in milliseconds, not real time.
    uint32_t time;
    float alpha;
};

TEST_F(MessageBoxTest, ABoxOverAMenuFadesInReportsItsResultFadesOutAndTheMenuComesBack)
{
    // Kept to tell later whether the menu still has this very screen or got a new one.
    TCompositeBlitter* const menuScreen = menu->GetScreen();
    auto box = std::make_shared<S500_MessageBox>("Title", "Message", S500_MessageBox::kOk, true);
    std::vector<AlphaSample> samples;
    SampleFrames([&] {
        // The handler sees the test's own variable, which is reset near the end while ticks still
        // come, hence the null check. Samples are taken only while the title can be found, so the
        // list begins and ends with the box's screen.
        if (TBlitter* title = box ? box->GetBlitter("title", false, true) : nullptr)
            samples.push_back({GetFakeTicks(), title->GetAlpha()});
    });

    const uint32_t opened = GetFakeTicks();
    Open(box);
    ASSERT_EQ(Manager().GetCurrentState(), box);
    ASSERT_NE(box->GetScreen(), nullptr);
    // The box faded in from transparent over 300 ms of frame time.
    ASSERT_GE(samples.size(), 10u);
    EXPECT_LT(samples.front().alpha, 0.2f);
    EXPECT_EQ(samples.back().alpha, 1.0f);
    // The curve may be of any shape but must not dip: each sample is compared with the one before
    // it.
    for (std::size_t i = 1; i < samples.size(); ++i)
        EXPECT_GE(samples[i].alpha, samples[i - 1].alpha) << i;
    // The first and last samples fall on frame ticks, not exactly on the ends of the fade, so the
    // measured span may be up to two frame steps short of 300 ms.
    EXPECT_GE(samples.back().time - samples.front().time, 300u - 2 * kFrameStepMs);
    EXPECT_LE(GetFakeTicks() - opened, 300u + 3 * kFrameStepMs);
    // It lies one layer in front of the menu, its 200 × 100 centred on the screen, and plays no
    // transition of its own.
    EXPECT_EQ(box->GetScreen()->GetDepth(), GFX::kInitialScreenDepth - 1);
    EXPECT_EQ(GFX::GetScreenDepth(), GFX::kInitialScreenDepth - 1);
    const GFX::TBlitSurface& surface = *host->GetScreenSurface();
    // Half the box's size is taken off the middle of the surface: on an 800 × 600 surface the
    // corner would be at (300, 250).
    EXPECT_EQ(box->GetScreen()->GetPosition(),
              GFX::TMyPoint(surface.GetWidth() / 2 - 100, surface.GetHeight() / 2 - 50));
    EXPECT_TRUE(transition->modes.empty());
    EXPECT_EQ(box->GetFontBlitter("title")->GetText(), "Title");
    EXPECT_EQ(box->GetFontBlitter("message")->GetText(), "Message");

    // The menu stays on display one layer back, and hears nothing while the box is up.
    EXPECT_EQ(menu->GetScreen(), menuScreen);
    // Smaller depths lie in front. With the box at one less than the initial depth and the menu at
    // one more, the two screens end up two depths apart.
    EXPECT_EQ(menuScreen->GetDepth(), GFX::kInitialScreenDepth + 1);
    EXPECT_TRUE(menuScreen->IsShown());
    PressF1();
    menu->GetCheckBoxBlitter("sound")->SetChecked(true);
    EXPECT_TRUE(menu->keys.empty());
    EXPECT_TRUE(menu->widgets.empty());

    // Drops the fade-in samples, so that the front and back of the list now describe the fade-out
    // alone.
    samples.clear();
    ClickOn(*box->GetBlitter("mr_ok"));
    EXPECT_EQ(results, std::vector<std::string>{"mr_ok"});
    // The box faded out over 300 ms and is gone.
    ASSERT_GE(samples.size(), 10u);
    EXPECT_GT(samples.front().alpha, 0.8f);
    // The last sample comes from the last tick that still found the title, which can be shortly
    // before the alpha reaches zero; hence a bound and not an exact value.
    EXPECT_LT(samples.back().alpha, 0.2f);
    EXPECT_GE(samples.back().time - samples.front().time, 300u - 2 * kFrameStepMs);
    EXPECT_EQ(box->GetScreen(), nullptr);
    // The menu was entered again: its kept screen was replaced by a new one, under the default
    // transition in mode 0, whose own mode is back afterwards.
    EXPECT_EQ(Manager().GetCurrentState(), menu);
    // One build from SetUp and one from the return to the menu.
    EXPECT_EQ(menu->builds, 2);
    EXPECT_EQ(menu->entries, 2);
    // The old screen is marked obsolete but not yet deleted, which is why the raw pointer can
    // still be read here.
    EXPECT_TRUE(menuScreen->IsObsolete());
    ASSERT_NE(menu->GetScreen(), nullptr);
    EXPECT_NE(menu->GetScreen(), menuScreen);
    EXPECT_EQ(menu->GetScreen()->GetDepth(), GFX::kInitialScreenDepth);
    EXPECT_EQ(GFX::GetScreenDepth(), GFX::kInitialScreenDepth);
    EXPECT_EQ(transition->modes, std::vector<int32_t>{0});
    EXPECT_EQ(transition->GetMode(), 3);
    PressF1();
    ClickOn(*menu->GetBlitter("play"));
    // F1 was pressed twice in this test but appears once: the press made while the box was up was
    // dropped, not kept for later.
    EXPECT_EQ(menu->keys, std::vector<int32_t>{GFX::KeyCode::F1});
    EXPECT_EQ(menu->commands, std::vector<std::string>{"play"});

    // The box lives until the next frame tick that collects.
    const std::weak_ptr<S500_MessageBox> closed = box;
    // With the test's own reference gone, the weak pointer shows whether something else still
    // holds the box.
    box.reset();
    EXPECT_FALSE(closed.expired());
    RunPass();
    EXPECT_TRUE(closed.expired());
}

TEST_F(MessageBoxTest, AListenerThatClearsTheFlagKeepsTheBoxOpen)
{
    auto box = std::make_shared<S500_MessageBox>("Title", "Message", S500_MessageBox::kOkCancel, true);
    Open(box, true);
    const uint32_t before = GetFakeTicks();
    ClickOn(*box->GetBlitter("mr_cancel"));
    EXPECT_EQ(results, std::vector<std::string>{"mr_cancel"});
    EXPECT_EQ(Manager().GetCurrentState(), box);
    ASSERT_NE(box->GetScreen(), nullptr);
    EXPECT_FALSE(box->GetScreen()->IsObsolete());
    EXPECT_EQ(box->GetBlitter("title")->GetAlpha(), 1.0f);
    // A fade-out would have used up frame time, so an unchanged clock proves that none was
    // started.
    EXPECT_EQ(GetFakeTicks(), before);
    EXPECT_EQ(menu->builds, 1);
    // The box still takes clicks.
    ClickOn(*box->GetBlitter("mr_ok"));
    // The same listener refuses this close as well, so both commands are recorded in order.
    EXPECT_EQ(results, (std::vector<std::string>{"mr_cancel", "mr_ok"}));
}

TEST_F(MessageBoxTest, TheBlurredBackdropShowsOnlyWhenAskedForAndTheMachineIsNotSlow)
{
    struct Case
    {
        bool blur;
        int64_t megahertz;
        bool shown;
    };
    // 900 still gets the blur and 400 does not, so the limit lies somewhere between; these rows do
    // not pin it down further.
    const Case cases[] = {
        {true, 2000, true}, {true, 900, true}, {true, 400, false}, {false, 2000, false}, {false, 400, false}};
    for (const Case& c : cases) {
        UsePerformanceLevel(c.megahertz);
        auto box = std::make_shared<S500_MessageBox>("T", "M", S500_MessageBox::kYesNo, c.blur);
        Open(box);
        ASSERT_EQ(Manager().GetCurrentState(), box);
        EXPECT_EQ(IsShownBlitter(box->GetBlitter("backgroundblur", false, true)), c.shown)
            << c.blur << " " << c.megahertz;
        // Ending the box from code reports a result just as a click does. The menu must be current
        // again before the next row opens its box over it.
        box->EndModal("mr_no");
        ASSERT_EQ(Manager().GetCurrentState(), menu);
    }
    // One result for each row: no box closed silently or reported twice.
    EXPECT_EQ(results.size(), std::size(cases));
}

TEST_F(MessageBoxTest, AClickDuringTheFadeInIsDropped)
{
    auto box = std::make_shared<S500_MessageBox>("Title", "Message", S500_MessageBox::kOk, false);
    bool queued = false;
    SampleFrames([&] {
        TBlitter* ok = box->GetBlitter("mr_ok", false, true);
        // Queues one click at the first tick that finds the button, which is while Open is still
        // running the fade.
        if (!queued && ok != nullptr) {
            QueueClickOn(*ok);
            queued = true;
        }
    });
    Open(box);
    // Without this check the test would pass for the wrong reason if the button was never found
    // and no click was queued.
    ASSERT_TRUE(queued);
    // Handles whatever is still waiting, so a click that was merely postponed would show up in the
    // results here.
    host->ProcessEvents();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Manager().GetCurrentState(), box);

    // The same click once the box is up ends it.
    ClickOn(*box->GetBlitter("mr_ok"));
    EXPECT_EQ(results, std::vector<std::string>{"mr_ok"});
    EXPECT_EQ(Manager().GetCurrentState(), menu);
}

TEST_F(MessageBoxTest, EachTypeHasItsScreen)
{
    struct Case
    {
        int32_t type;
        const char* screen;
    };
    // 3 and -1 lie just outside the known types on either side and give an empty name instead of
    // an error.
    const Case cases[] = {
        {0, "502_messsageboxyesno"}, {1, "500_messsageboxokcancel"}, {2, "501_messsageboxok"}, {3, ""}, {-1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(S500_MessageBox::GetScreenName(c.type), c.screen) << c.type;
        // The name asked of a box must agree with the static lookup by type.
        EXPECT_EQ(S500_MessageBox("t", "m", c.type, false).GetScreenName(), c.screen) << c.type;
    }
}

TEST_F(MessageBoxTest, TheChoiceBoxLabelsItsButtonsAndReportsTheChoice)
{
    auto box = std::make_shared<GFX::S503_ChoiceBox>("Pick", "Which way?", "Left", "Right", true);
    Open(box);
    EXPECT_EQ(box->GetScreenName(), "503_messsageboxchoice");
    EXPECT_EQ(box->GetTextAndIconButtonBlitter("mr_choice1")->GetText(), "Left");
    EXPECT_EQ(box->GetTextAndIconButtonBlitter("mr_choice2")->GetText(), "Right");
    EXPECT_EQ(box->GetFontBlitter("title")->GetText(), "Pick");
    EXPECT_EQ(box->GetFontBlitter("message")->GetText(), "Which way?");
    ClickOn(*box->GetBlitter("mr_choice2"));
    // The result is the button's name, not its label, so callers can change the labels freely.
    EXPECT_EQ(results, std::vector<std::string>{"mr_choice2"});
    EXPECT_EQ(Manager().GetCurrentState(), menu);
}

TEST_F(MessageBoxTest, ClosingNeedsAHistoryManager)
{
    auto unentered = std::make_shared<S500_MessageBox>("T", "M", S500_MessageBox::kOk, false);
    TSimpleStateManager simple;
    auto onSimple = std::make_shared<S500_MessageBox>("T", "M", S500_MessageBox::kOk, false);
    simple.Start(onSimple);
    // Makes sure this box really was entered, so that its failure below comes from the manager and
    // not from a missing screen.
    ASSERT_NE(onSimple->GetScreen(), nullptr);

    struct Case
    {
        const char* name;
        std::shared_ptr<S500_MessageBox> box;
    };
    const Case cases[] = {{"never entered", unentered}, {"on a manager without history", onSimple}};
    for (const Case& c : cases) {
        // Reaching the line after EndModal means nothing was thrown, which is the failure here.
        try {
            c.box->EndModal("mr_ok");
            ADD_FAILURE() << c.name << ": closed";
        } catch (const TFatalException& error) {
            // Both rows expect the same text: a box without any manager is reported like one whose
            // manager has no history.
            EXPECT_EQ(error.GetMessage(),
                      "modal state 501_messsageboxok cannot close: its state manager keeps no history to go back to")
                << c.name;
        }
        // The default transition's mode is restored all the same.
        EXPECT_EQ(transition->GetMode(), 3) << c.name;
    }
}

TEST_F(MessageBoxTest, TheTestScreenDrivesItsDisplayAndFadesItsBlitters)
{
    auto test = std::make_shared<GFX::S0_Test>();
    menu->ChangeState(test);
    ApplySwitch();
    GFX::TLCDBlitter* lcd = test->GetLCDBlitter("lcdtester");
    ASSERT_NE(lcd, nullptr);
    // Casting to a reference throws if the blitter has another type, so a wrong screen fails here
    // and not in the checks below.
    auto& g1 = dynamic_cast<GFX::TTransparentObject&>(*test->GetBlitter("g1"));
    auto& g2 = dynamic_cast<GFX::TTransparentObject&>(*test->GetBlitter("g2"));

    struct Case
    {
        char character;
        int32_t value;
        const char* text;
        bool fades;
    };
    // The rows build on each other, so their order counts. The display starts at 5: 'q' adds 1 for
    // 6, 'a' takes it off again, 'w' adds 123 for 128 and 's' returns to 5. 'x' and 'o' leave the
    // number as 'e' made it.
    const Case cases[] = {
        {'q', 6, "6", false},
        {'a', 5, "5", false},
        {'w', 128, "128", false},
        {'s', 5, "5", false},
        {'e', 12345678, "12345678", false},
        {'x', 12345678, "12345678", false},
        {'o', 12345678, "12345678", true},
        {'d', 0, "0", true},
    };
    for (const Case& c : cases) {
        // Both gems go back to full alpha before each key, so that every row starts alike.
        test->GetBlitter("g1")->SetAlpha(1.0f);
        test->GetBlitter("g2")->SetAlpha(1.0f);
        TypeCharacter(c.character);
        EXPECT_EQ(lcd->GetValue(), c.value) << c.character;
        EXPECT_EQ(lcd->GetText(), c.text) << c.character;
        EXPECT_EQ(g1.HasAlphaFader(), c.fades) << c.character;
        EXPECT_EQ(g2.HasAlphaFader(), c.fades) << c.character;
        if (c.fades) {
            const auto* fader = dynamic_cast<const GFX::TEaseInOutTIF*>(g1.GetAlphaFader());
            ASSERT_NE(fader, nullptr) << c.character;
            EXPECT_EQ(fader->GetKind(), 1);
            EXPECT_EQ(fader->GetRepeatMode(), 0);
            EXPECT_EQ(fader->GetRepeatCount(), 10);
            // Taken as a difference, the length does not depend on when the key was typed.
            EXPECT_EQ((fader->GetEnd() - fader->GetStart()).ToMilliseconds(), 150);
        }
    }

    // At the ends of the range the display holds instead of overflowing.
    lcd->SetValue(2147483600);
    // 'w' adds 123, but only 47 are left from 2147483600 up to 2147483647, so a plain sum would
    // overflow.
    TypeCharacter('w');
    EXPECT_EQ(lcd->GetValue(), 2147483647);
}

TEST_F(MessageBoxTest, WhileAFieldHoldsTheKeyboardTypedKeysAreTextForItAlone)
{
    auto test = std::make_shared<GFX::S0_Test>();
    menu->ChangeState(test);
    ApplySwitch();
    GFX::TLCDBlitter* lcd = test->GetLCDBlitter("lcdtester");
    ASSERT_NE(lcd, nullptr);
    auto* field = new GFX::TEditBlitter(
        test->GetScreen(), 50, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, 0)),
        std::make_unique<GFX::TDummyBlitAnimator>("frame", GFX::TMyTime::Now()),
        std::make_unique<GFX::TDummyBlitAnimator>("img", GFX::TMyTime::Now()), "font", GFX::TMyPoint(2, 2));
    field->BeginEditing();
    // 'q' counts up and 'd' fades the gems on this screen; typed into the field they are only text.
    for (const char c : std::string("qdo"))
        TypeCharacter(c);
    // Still the starting value: a 'q' that reached the screen would have made it 6, and a 'd'
    // would have made it 0.
    EXPECT_EQ(lcd->GetValue(), 5);
    EXPECT_FALSE(dynamic_cast<GFX::TTransparentObject&>(*test->GetBlitter("g1")).HasAlphaFader());
    // All three characters arrived in the field, so they were not simply lost.
    EXPECT_EQ(field->GetText().size(), 3u);

    // Once the field lets go, the same keys are the screen's commands again.
    field->EndEditing();
    TypeCharacter('q');
    EXPECT_EQ(lcd->GetValue(), 6);
    // The last 'q' went to the screen alone; the field keeps its text but takes no more.
    EXPECT_EQ(field->GetText().size(), 3u);
}

TEST_F(MessageBoxTest, KeysThatAreNoTextReachTheScreenWhileAFieldEdits)
{
    auto* field = new GFX::TEditBlitter(
        menu->GetScreen(), 50, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, 0)),
        std::make_unique<GFX::TDummyBlitAnimator>("img", GFX::TMyTime::Now()),
        std::make_unique<GFX::TDummyBlitAnimator>("img", GFX::TMyTime::Now()), "font", GFX::TMyPoint(2, 2));
    field->BeginEditing();
    // A character is text for the field and must leave no trace in the menu's keys, while F1
    // produces no text and passes through. The single entry expected below proves both.
    TypeCharacter('x');
    PressF1();
    EXPECT_EQ(menu->keys, std::vector<int32_t>{GFX::KeyCode::F1});
}

} // namespace
