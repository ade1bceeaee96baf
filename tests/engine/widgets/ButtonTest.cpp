/*
 * Drives the push button, the text-and-icon button and the check box with simulated pointer input
 * and checks what reaches their listeners. The fixture puts one full-size blitter behind the
 * widgets, so a mouse-down is either kept by the widget or counted in downsBehind. Down returns
 * true when a widget ended the event and false when it travelled on. Callbacks write into counters
 * and tag lists that live as long as the fixture, while Showing and QueuedSounds reveal the
 * current picture and the sounds requested so far. Tests call Tick after building or moving
 * widgets, before they send input that depends on the new layout.
 */
#include "engine/widgets/IconButtonBlitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/CheckBoxBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "tests/engine/widgets/WidgetTestFonts.h"

namespace {

using namespace GFX;
using blittertest::StandAt;
using widgetfonts::kFont;

class ButtonTest : public widgetfonts::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Each state picture has the same 40 by 20 size, so switching states leaves the area under
        // the pointer unchanged. Showing tells pictures apart by these names.
        for (const char* name : {"normal", "disabled", "onenter", "onexit", "onmousedown"})
            AddImage(name, 40, 20);
        AddImage("box", 10, 10);
        AddImage("tick", 10, 10);
        // Everything behind the widgets: it counts the mouse-downs that reach it.
        below = new blittertest::TSolidBlitter(root.get(), 100, TMyPoint(0, 0), TMyPoint(kWidth, kHeight), 0xFF000000);
        // The handler leaves the event as it is, so Down still returns false when just this
        // blitter was hit. Tests can therefore check the return value and downsBehind together.
        below->ConnectInteraction(
            below, MouseDown, [this](TUserInteractionEvent&) { ++downsBehind; }, 10);
    }

    // A button at (20, 20) covering (20, 20, 40, 20).
    TIconButtonBlitter* MakeButton(const std::string& tag = "play")
    {
        auto* button = new TIconButtonBlitter(root.get(), 0, StandAt(20, 20), Image("normal"), THotspot::TopLeft);
        button->SetTag(tag);
        button->SetClickSound("click.ogg");
        button->SetMouseEnterSound("hover.ogg");
        // The three callbacks capture the fixture and write to its members. Their connections go
        // into clicks, which holds them until the fixture ends, because MakeButton's own locals
        // are gone once it returns.
        clicks.push_back(button->ConnectClicked(
            nullptr, [this](const TUserInteractionEvent&, const TMyAnsiString& tag) { clickedTags.push_back(tag); }));
        clicks.push_back(button->GetEnterSignal().Connect(
            nullptr, [this](const TUserInteractionEvent&, const TMyAnsiString&) { ++enters; }));
        clicks.push_back(button->GetExitSignal().Connect(
            nullptr, [this](const TUserInteractionEvent&, const TMyAnsiString&) { ++exits; }));
        Tick();
        return button;
    }

    blittertest::TSolidBlitter* below = nullptr;
    int downsBehind = 0;
    // One entry per reported click, in order. A test that expects a click count compares the size,
    // so a loop of cases has to clear the list or expect it to stay empty throughout.
    std::vector<std::string> clickedTags;
    int enters = 0;
    int exits = 0;
    // Holds the enter and exit connections as well as the click connections, for each button a
    // test makes.
    std::vector<std::shared_ptr<TConnection>> clicks;
};

TEST_F(ButtonTest, ClickReportsTheTagOnceAndEndsTheEvent)
{
    TIconButtonBlitter* button = MakeButton("play");
    EXPECT_STREQ(button->GetClassName(), "TIconButtonBlitter");

    EXPECT_TRUE(Down(30, 25));
    EXPECT_EQ(clickedTags, std::vector<std::string>{"play"});
    // One sound for the click alone: Down sends no pointer move, so the hover sound is not
    // requested and the state stays Normal.
    EXPECT_EQ(QueuedSounds(), 1u);
    EXPECT_EQ(downsBehind, 0);
    EXPECT_EQ(button->GetButtonState(), ButtonState::Normal);

    // Beside the button the event goes on to what lies behind.
    EXPECT_FALSE(Down(100, 25));
    EXPECT_EQ(clickedTags.size(), 1u);
    EXPECT_EQ(downsBehind, 1);
}

TEST_F(ButtonTest, IgnoredClicksLetTheEventGoOn)
{
    struct Case
    {
        const char* name;
        void (*prepare)(TIconButtonBlitter&);
    };
    // Three different reasons for a button to let a click pass. In each case the click must leave
    // no tag and no sound, and must reach the blitter behind exactly once.
    const Case cases[] = {
        {"disabled", [](TIconButtonBlitter& b) { b.ShowDisabledState(); }},
        {"hidden", [](TIconButtonBlitter& b) { b.Hide(0); }},
        {"transparent", [](TIconButtonBlitter& b) { b.SetAlpha(0.0f); }},
    };
    for (const Case& c : cases) {
        TIconButtonBlitter* button = MakeButton(c.name);
        c.prepare(*button);
        Tick();
        downsBehind = 0;
        EXPECT_FALSE(Down(30, 25)) << c.name;
        EXPECT_TRUE(clickedTags.empty()) << c.name;
        EXPECT_EQ(QueuedSounds(), 0u) << c.name;
        EXPECT_EQ(downsBehind, 1) << c.name;
        // The next case puts its button at the same place, so the previous one is retired and a
        // Tick run first. Otherwise a click at (30, 25) could meet both.
        button->MarkObsolete();
        Tick();
    }
}

TEST_F(ButtonTest, DisabledButtonIgnoresThePointerUntilEnabledAgain)
{
    TIconButtonBlitter* button = MakeButton();
    button->SetStateImage(ButtonState::Disabled, Image("disabled"));
    button->ShowDisabledState();
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(Showing(*button), "disabled");
    Move(30, 25);
    EXPECT_EQ(button->GetButtonState(), ButtonState::Disabled);
    EXPECT_EQ(enters, 0);

    button->ShowNormalState();
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(Showing(*button), "normal");
    // Enabling the button under a resting pointer brings back the normal picture. Entered comes
    // with the next move, even one of a single pixel inside the button.
    Move(31, 25);
    EXPECT_EQ(button->GetButtonState(), ButtonState::Entered);
}

TEST_F(ButtonTest, HoverSwitchesTheStateAnimations)
{
    TIconButtonBlitter* button = MakeButton();
    button->SetStateImage(ButtonState::Entered, Image("onenter"));
    button->SetStateImage(ButtonState::Exited, Image("onexit"));

    struct Step
    {
        int32_t x, y;
        int32_t state;
        const char* image;
        int enters, exits;
        // A running total since the start of the test, like enters and exits. Leaving the button
        // adds no sound, so this column grows in step with enters: 1 after the first visit, 2
        // after the second.
        std::size_t sounds;
    };
    // The order matters, since each row starts from the state the previous one left. The first row
    // stays Normal although the pointer is outside, because Exited is reached from Entered and not
    // merely by being elsewhere.
    const Step steps[] = {
        {100, 100, ButtonState::Normal, "normal", 0, 0, 0}, // elsewhere: nothing
        {30, 25, ButtonState::Entered, "onenter", 1, 0, 1}, // onto the button: enter sound once
        {50, 35, ButtonState::Entered, "onenter", 1, 0, 1}, // on within the button: nothing new
        {100, 100, ButtonState::Exited, "onexit", 1, 1, 1}, // off it
        {120, 100, ButtonState::Exited, "onexit", 1, 1, 1}, // further off: nothing new
        {21, 21, ButtonState::Entered, "onenter", 2, 1, 2}, // back on
    };
    for (const Step& step : steps) {
        Move(step.x, step.y);
        // Checked before the Tick, so the move itself has to switch the state, the picture and the
        // counters, without waiting for the next frame.
        EXPECT_EQ(button->GetButtonState(), step.state) << step.x << ", " << step.y;
        EXPECT_EQ(Showing(*button), step.image) << step.x << ", " << step.y;
        EXPECT_EQ(enters, step.enters) << step.x << ", " << step.y;
        EXPECT_EQ(exits, step.exits) << step.x << ", " << step.y;
        EXPECT_EQ(QueuedSounds(), step.sounds) << step.x << ", " << step.y;
        Tick();
    }
}

TEST_F(ButtonTest, StatesWithoutImagesShowTheNormalOneAndNewImagesShowAtOnce)
{
    TIconButtonBlitter* button = MakeButton();
    button->SetButtonState(ButtonState::Entered);
    EXPECT_EQ(Showing(*button), "normal");
    button->SetStateImage(ButtonState::Entered, Image("onenter"));
    EXPECT_EQ(Showing(*button), "onenter");

    // The mouse-down state is kept when set, but a new image for it waits for the next selection.
    button->SetButtonState(ButtonState::MouseDown);
    button->SetStateImage(ButtonState::MouseDown, Image("onmousedown"));
    EXPECT_EQ(Showing(*button), "normal");
    button->SetButtonState(ButtonState::MouseDown);
    EXPECT_EQ(Showing(*button), "onmousedown");
    EXPECT_TRUE(button->IsEnabled());

    // States outside the five and null images change nothing that could break.
    button->SetStateImage(7, Image("onenter"));
    button->SetStateImage(ButtonState::Normal, nullptr);
    button->SetButtonState(7);
    // The picture before these calls was "onmousedown". Seeing "normal" now shows two things: an
    // unknown state falls back to the normal picture, and the null image did not displace that
    // picture.
    EXPECT_EQ(Showing(*button), "normal");
}

TEST_F(ButtonTest, HitRectangleLimitsTheButton)
{
    TIconButtonBlitter* button = MakeButton("small");
    button->SetHitRect(TMyRect(30, 22, 10, 10));
    struct Case
    {
        int32_t x, y;
        bool clicked;
    };
    // All five points lie on the icon, which covers x 20 to 59 and y 20 to 39. The hit rectangle
    // covers x 30 to 39 and y 22 to 31, so (30, 22) and (39, 31) are its extreme corners, and (40,
    // 25) is the first column past its right edge.
    const Case cases[] = {{21, 21, false}, {30, 22, true}, {39, 31, true}, {40, 25, false}, {55, 38, false}};
    for (const Case& c : cases) {
        clickedTags.clear();
        EXPECT_EQ(Down(c.x, c.y), c.clicked) << c.x << ", " << c.y;
        EXPECT_EQ(clickedTags.size(), c.clicked ? 1u : 0u) << c.x << ", " << c.y;
        Tick();
    }
}

// A button carried by a figure that moves takes the figure's rectangle as its hit rectangle: it follows
// the figure, and the controls report of the verbose log reads it where the figure is now.
TEST_F(ButtonTest, AMovingHitRectangleFollowsTheButtonAndWhatCarriesIt)
{
    auto* figure = new TCompositeBlitter(root.get(), 0, StandAt(0, 0));
    auto* button = new TIconButtonBlitter(figure, 0, StandAt(20, 20), Image("normal"), THotspot::TopLeft);
    clicks.push_back(button->ConnectClicked(
        nullptr, [this](const TUserInteractionEvent&, const TMyAnsiString& tag) { clickedTags.push_back(tag); }));
    button->SetTag("figure");
    Tick();
    // Given while the figure stands at (0, 0), which makes that position the reference. Moving the
    // figure by (100, 50) then shifts the rectangle from (10, 10) to (110, 60) and keeps its size.
    button->SetMovingHitRect(TMyRect(10, 10, 60, 40));
    EXPECT_EQ(button->GetHitRect(), TMyRect(10, 10, 60, 40));

    figure->SetPosition(TMyPoint(100, 50));
    Tick();
    EXPECT_EQ(button->GetHitRect(), TMyRect(110, 60, 60, 40));
    EXPECT_FALSE(Down(30, 25)) << "where the figure stood";
    EXPECT_TRUE(Down(130, 75));
    EXPECT_EQ(clickedTags, std::vector<std::string>{"figure"});
    Tick();

    // A hit rectangle given as fixed stays where it was given.
    button->SetHitRect(TMyRect(10, 10, 60, 40));
    // The figure goes back by (-100, -50). A rectangle that still followed it would now start at
    // (-90, -40), so the unchanged value proves that SetHitRect ended the following.
    figure->SetPosition(TMyPoint(0, 0));
    Tick();
    EXPECT_EQ(button->GetHitRect(), TMyRect(10, 10, 60, 40));
}

TEST_F(ButtonTest, TextAndIconButtonReportsItsOwnTag)
{
    auto* button = new TTextAndIconButtonBlitter(root.get(), 0, StandAt(50, 40), Image("normal"), kFont, "Go");
    button->SetTag("start");
    std::vector<std::string> tags;
    const auto connection = button->ConnectClick(
        nullptr, [&tags](const TUserInteractionEvent&, const TMyAnsiString& tag) { tags.push_back(tag); });
    Tick();
    EXPECT_STREQ(button->GetClassName(), "TTextAndIconButtonBlitter");
    // The tag set on the outer widget has to arrive at the inner icon button too.
    EXPECT_EQ(button->GetIconButton().GetTag(), "start");

    // The caption is centred on the icon (50, 40, 40, 20), two glyphs 9 wide; the ink sits 2 below the pen.
    EXPECT_EQ(button->GetCaption().GetCurrentRect(), TMyRect(66, 48, 9, 8));
    EXPECT_TRUE(Down(55, 45));
    EXPECT_EQ(tags, std::vector<std::string>{"start"});

    button->SetText("Stop");
    EXPECT_EQ(button->GetText(), "Stop");
    button->AttachStandingMotorAtOffset(0, 30);
    Tick();
    // The longer caption is centred afresh: four glyphs are 19 wide, and 70 - 19 / 2 gives 61 in
    // whole numbers, just as 70 - 9 / 2 gave 66 for "Go". The offset of 30 takes the top from 48
    // to 78.
    EXPECT_EQ(button->GetCaption().GetCurrentRect(), TMyRect(61, 78, 19, 8));
}

TEST_F(ButtonTest, CheckBoxTogglesOnEveryClickOnBoxOrLabel)
{
    auto* box =
        new TCheckBoxBlitter(root.get(), 0, StandAt(20, 100), Image("box"), Image("tick"), kFont, "Music", 4, 0);
    box->SetTag("music");
    box->SetClickSound("click.ogg");
    std::vector<std::pair<bool, std::string>> toggles;
    const auto connection = box->ConnectToggled(
        nullptr, [&toggles](bool checked, const TMyAnsiString& tag) { toggles.emplace_back(checked, tag); });
    Tick();
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(Showing(box->GetBox()), "box");
    // The label's left middle stands 4 pixels right of the box's right middle (30, 105).
    EXPECT_EQ(box->GetLabel().GetCurrentRect(), TMyRect(34, 103, 24, 8));

    struct Click
    {
        int32_t x, y;
        bool checked;
        const char* image;
    };
    // The first two clicks hit the box, the third lies right of it at x 40 and hits the label. The
    // state carries over from row to row, so the expected values alternate.
    const Click clicks[] = {{25, 105, true, "tick"}, {25, 105, false, "box"}, {40, 104, true, "tick"}};
    for (const Click& click : clicks) {
        downsBehind = 0;
        // The check box does not keep the event to itself.
        EXPECT_FALSE(Down(click.x, click.y));
        EXPECT_EQ(downsBehind, 1);
        EXPECT_EQ(box->IsChecked(), click.checked);
        EXPECT_EQ(Showing(box->GetBox()), click.image);
        Tick();
    }
    const std::vector<std::pair<bool, std::string>> expected = {{true, "music"}, {false, "music"}, {true, "music"}};
    EXPECT_EQ(toggles, expected);
    // One sound per click, counted before SetChecked is called below.
    EXPECT_EQ(QueuedSounds(), 3u);

    // The third click left the box checked and reported true. A last entry of false therefore
    // comes from this call, which shows that setting the state in code notifies listeners as a
    // click does.
    box->SetChecked(false);
    EXPECT_EQ(toggles.back(), std::make_pair(false, std::string("music")));
    EXPECT_EQ(Showing(box->GetBox()), "box");
}

} // namespace
