/*
 * Follows a tooltip through its life: the pointer rests on it, popup and text fade in together and
 * a sound is queued, then the pointer leaves and both fade out after a delay. The fixture builds
 * one tooltip area under root and keeps a pointer to the popup inside it; tests move the pointer,
 * let time pass in small ticks and read the alpha, the hover state and the queued sounds. Frames
 * and sounds run on separate clocks, and the sound clock moves only when a test sets it.
 */
#include "engine/widgets/ToolTipAreaBlitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/ToolTipDIBBlitter.h"
#include "tests/engine/widgets/WidgetTestFonts.h"

namespace {

using namespace GFX;
using blittertest::StandAt;
using widgetfonts::kFont;

class ToolTipTest : public widgetfonts::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        new blittertest::TSolidBlitter(root.get(), 1000, TMyPoint(0, 0), TMyPoint(kWidth, kHeight), 0xFF000000);
        AddImage("popup", 60, 20);
        AddImage("popupdisabled", 60, 20);
        // The popup covers (40, 40, 60, 20).
        area = new TToolTipAreaBlitter(root.get(), 0, StandAt(40, 40), Image("popup"), THotspot::TopLeft, kFont, "Hint",
                                       0);
        // The tag is set on the area, and the popup carries it too: clicks on the popup are
        // reported under it.
        area->SetTag("hint");
        popup = &area->GetPopup();
        // Gives each showing of the popup a sample to queue, so the number of queued sounds tells
        // how often it was shown.
        popup->SetPopupSound("pop.ogg");
        connections.push_back(popup->GetClickSignal().Connect(
            nullptr, [this](const TUserInteractionEvent&, const TMyAnsiString& tag) { clicks.push_back(tag); }));
        Tick();
    }

    // Popup and text are separate blitters with their own alpha, so the tests compare the two to
    // see that they fade in step.
    float PopupAlpha() const { return popup->GetAlpha(); }
    float TextAlpha() const { return area->GetTextBlitter().GetAlpha(); }

    // Ticks of 10 ms until the popup starts fading in (or the time is up); the time it started, or -1.
    int32_t TickUntilFadeIn(int32_t limitMilliseconds)
    {
        for (int32_t passed = 0; passed < limitMilliseconds; passed += 10) {
            Tick(10);
            // A fade-in that starts now; faders that played out stay attached to the image.
            const TTimeIntervalFactorizer* fader = popup->GetAlphaFader();
            // The start time has to equal the current time: a fade that began earlier also leaves
            // a play-once fader on the image, and would otherwise be taken for a new one.
            if (fader != nullptr && fader->GetRepeatMode() == RepeatMode::PlayOnce &&
                fader->GetStart().ToMilliseconds() == Now())
                return Now();
        }
        return -1;
    }

    // Rests on the popup until it shows fully.
    void ShowPopup()
    {
        Move(50, 50);
        // A failed ASSERT leaves this helper but not the test that called it. The limit of 400 ms
        // is well above the 260 ms the wait takes.
        ASSERT_GE(TickUntilFadeIn(400), 0);
        TickFor(200);
        ASSERT_EQ(PopupAlpha(), 1.0f);
    }

    void Leave() { Move(150, 120); }

    // Both are plain pointers that own nothing: the area hangs under root, and the popup is
    // reached through the area and is valid as long as the area is.
    TToolTipAreaBlitter* area = nullptr;
    TToolTipDIBBlitter* popup = nullptr;
    std::vector<std::string> clicks;
    std::vector<std::shared_ptr<TConnection>> connections;
};

TEST_F(ToolTipTest, InvisibleUntilThePointerRestsLongEnough)
{
    EXPECT_STREQ(area->GetClassName(), "TToolTipAreaBlitter");
    EXPECT_STREQ(popup->GetClassName(), "TToolTipDIBBlitter");
    EXPECT_EQ(popup->GetTag(), "hint");
    EXPECT_EQ(PopupAlpha(), 0.0f);
    EXPECT_EQ(TextAlpha(), 0.0f);

    struct Case
    {
        int32_t rest;
        bool shows;
    };
    // One rest below the wait of 250 ms and one above it. The first case ends by leaving, so the
    // second one starts with a fresh entry.
    const Case cases[] = {{200, false}, {300, true}};
    for (const Case& c : cases) {
        sound->ClearScheduledSamples();
        Move(50, 50);
        const int32_t entered = Now();
        EXPECT_EQ(popup->GetHoverState(), ButtonState::Entered);
        const int32_t fadeStart = TickUntilFadeIn(c.rest);
        EXPECT_EQ(fadeStart >= 0, c.shows) << c.rest;
        if (c.shows) {
            // The first frame more than 250 ms after entering.
            EXPECT_EQ(fadeStart, entered + 260);
            // Two steps of 90 ms: the first falls inside the fade, and by 180 ms it is complete.
            Tick(90);
            EXPECT_GT(PopupAlpha(), 0.0f);
            EXPECT_LT(PopupAlpha(), 1.0f);
            EXPECT_EQ(TextAlpha(), PopupAlpha());
            Tick(90);
            EXPECT_EQ(PopupAlpha(), 1.0f);
            EXPECT_EQ(TextAlpha(), 1.0f);
            // The popup sound waits 150 ms from the start of the fade-in, when the sound clock stood at its start.
            ASSERT_EQ(QueuedSounds(), 1u);
            sound->OpenDevice();
            // Set by hand, one tick before the sound is due: the worker must leave it queued. At
            // 150 it is taken from the queue.
            soundTicks = kSoundClockStart + 149;
            sound->RunWorkerCycle();
            EXPECT_EQ(QueuedSounds(), 1u);
            soundTicks = kSoundClockStart + 150;
            sound->RunWorkerCycle();
            EXPECT_EQ(QueuedSounds(), 0u);
            soundTicks = kSoundClockStart;
        } else {
            EXPECT_EQ(QueuedSounds(), 0u);
            // Leaving before anything showed hides the area at once, without a fade.
            Leave();
            EXPECT_EQ(popup->GetHoverState(), ButtonState::Exited);
            EXPECT_TRUE(popup->IsAlphaFixed());
            Tick();
            EXPECT_EQ(PopupAlpha(), 0.0f);
            EXPECT_EQ(TextAlpha(), 0.0f);
        }
    }
}

TEST_F(ToolTipTest, StaysVisibleAfterLeavingThenFadesOut)
{
    ShowPopup();
    Leave();
    EXPECT_EQ(popup->GetHoverState(), ButtonState::Exited);
    // The popup stays full for 1500 ms after the pointer left. It is partly faded at 1590 ms and
    // gone at 1675 ms.
    Tick(1500);
    EXPECT_EQ(PopupAlpha(), 1.0f);
    Tick(90);
    EXPECT_GT(PopupAlpha(), 0.0f);
    EXPECT_LT(PopupAlpha(), 1.0f);
    EXPECT_EQ(TextAlpha(), PopupAlpha());
    Tick(85);
    EXPECT_EQ(PopupAlpha(), 0.0f);
    EXPECT_EQ(TextAlpha(), 0.0f);
}

TEST_F(ToolTipTest, MovingWithinTheAreaNeitherRestartsTheWaitNorShowsItTwice)
{
    Move(50, 50);
    const int32_t entered = Now();
    TickFor(200);
    Move(70, 55);
    EXPECT_EQ(popup->GetHoverStart().ToMilliseconds(), entered);
    // 200 ms have already passed, so 60 more reach the 260 counted from the first entry. Had the
    // move to (70, 55) restarted the wait, no fade would begin within these 100 ms and the result
    // would be -1.
    EXPECT_EQ(TickUntilFadeIn(100), entered + 260);
    for (int32_t step = 0; step < 20; ++step) {
        Move(50 + step, 50);
        Tick(50);
    }
    EXPECT_EQ(PopupAlpha(), 1.0f);
    EXPECT_EQ(QueuedSounds(), 1u);
}

TEST_F(ToolTipTest, ShowsAgainOnTheNextVisit)
{
    ShowPopup();
    Leave();
    // Longer than the 1500 ms of delay and the 175 ms of fading together, so the popup is fully
    // gone before the next visit.
    TickFor(1700);
    EXPECT_EQ(PopupAlpha(), 0.0f);

    // The fade-out that has played out stays attached to the image, but must not count as busy.
    Move(50, 50);
    EXPECT_GE(TickUntilFadeIn(300), 0);
    TickFor(200);
    EXPECT_EQ(PopupAlpha(), 1.0f);
    // The sound worker does not run in this test, so the samples of both visits are still in the
    // queue.
    EXPECT_EQ(QueuedSounds(), 2u);
}

TEST_F(ToolTipTest, ComingBackBeforeTheFadeOutKeepsThePopup)
{
    ShowPopup();
    Leave();
    // The pointer returns well inside the delay of 1500 ms. The loop below then runs past the
    // moment when the fade-out would have come, in steps of 50 ms so that a brief dip is caught
    // too.
    TickFor(500);
    Move(50, 50);
    for (int32_t passed = 0; passed < 2000; passed += 50) {
        Tick(50);
        ASSERT_EQ(PopupAlpha(), 1.0f) << passed;
    }
    EXPECT_EQ(QueuedSounds(), 1u);
}

TEST_F(ToolTipTest, DisabledTooltipIgnoresPointerAndClicks)
{
    popup->SetHoverState(ButtonState::Disabled);
    EXPECT_FALSE(popup->IsEnabled());
    Move(50, 50);
    EXPECT_EQ(popup->GetHoverState(), ButtonState::Disabled);
    TickFor(400);
    EXPECT_EQ(PopupAlpha(), 0.0f);
    EXPECT_EQ(QueuedSounds(), 0u);
    // False means that no widget took the click. Once the popup is enabled again, the same press
    // returns true and reports the tag.
    EXPECT_FALSE(Down(50, 50));
    EXPECT_TRUE(clicks.empty());

    // 4 changes nothing at all; the normal state enables it again.
    popup->SetHoverState(ButtonState::MouseDown);
    EXPECT_EQ(popup->GetHoverState(), ButtonState::Disabled);
    popup->ShowNormalState();
    EXPECT_TRUE(popup->IsEnabled());
    // The pointer already rests on the popup, but a move has to arrive before the enabled popup
    // counts as entered.
    Move(51, 50);
    EXPECT_EQ(popup->GetHoverState(), ButtonState::Entered);
    popup->SetHoverState(ButtonState::MouseDown);
    EXPECT_EQ(popup->GetHoverState(), ButtonState::Entered);

    EXPECT_TRUE(Down(50, 50));
    EXPECT_EQ(clicks, std::vector<std::string>{"hint"});
}

TEST_F(ToolTipTest, DisablingAShownTooltipFadesItOut)
{
    ShowPopup();
    popup->SetNormalImage(Image("popupdisabled"));
    popup->SetHoverState(ButtonState::Disabled);
    EXPECT_EQ(Showing(*popup), "popupdisabled");
    // Disabling works like leaving: the popup stays full for 1500 ms and then fades within 175 ms,
    // although the pointer has not moved.
    Tick(1500);
    EXPECT_EQ(PopupAlpha(), 1.0f);
    Tick(175);
    EXPECT_EQ(PopupAlpha(), 0.0f);
}

TEST_F(ToolTipTest, HoverRectangleAndTextPlacement)
{
    // The rectangle is in screen coordinates and replaces the popup's own area for hovering. So
    // (50, 50), on the image, does nothing, while (12, 12), well away from it, enters.
    popup->SetHoverRect(TMyRect(10, 10, 5, 5));
    Move(50, 50);
    EXPECT_EQ(popup->GetHoverState(), ButtonState::Normal);
    Move(12, 12);
    EXPECT_EQ(popup->GetHoverState(), ButtonState::Entered);

    // The hover area decides only when the popup shows: the image is drawn, and hit, where it stands.
    EXPECT_EQ(popup->GetHoverArea(), TMyRect(10, 10, 5, 5));
    EXPECT_EQ(popup->GetHitRect(), popup->GetCurrentRect());

    // The text is centred on the popup (70, 50), in the area's coordinates.
    EXPECT_EQ(area->GetTextBlitter().GetPosition(), TMyPoint(30, 10));
    area->SetTextOffset(5, -3);
    Tick();
    // The offset is added to the centred place: 30 + 5 = 35 and 10 - 3 = 7.
    EXPECT_EQ(area->GetTextBlitter().GetPosition(), TMyPoint(35, 7));
}

TEST_F(ToolTipTest, PopupWithoutAreaFadesItself)
{
    // Without a parent no tree owns the popup, so the test holds it itself. It also advances it
    // and hands it the move event directly, as no root does so.
    auto alone = std::make_unique<TToolTipDIBBlitter>(nullptr, StandAt(0, 0), Image("popup"), THotspot::TopLeft);
    alone->SetAlpha(0.0f);
    alone->AdvanceTo(TMyTime::Now(), false);
    TMouseMoveEvent move;
    move.position = TMyPointTemplate<int>(5, 5);
    alone->DispatchInteraction(move);
    EXPECT_EQ(alone->GetHoverState(), ButtonState::Entered);
    TickFor(300);
    EXPECT_FALSE(alone->IsAlphaFixed());
    alone->SetHoverState(ButtonState::Exited);
    EXPECT_EQ(alone->GetHoverState(), ButtonState::Exited);
}

} // namespace
