/*
 * Checks how blitters move, fade, expire, report dirty areas and receive input, using a tree of
 * solid blitters under a root manager. The tests drive a fake clock: Frame() runs a whole tick
 * with redraw, while SetNow() followed by AdvanceTo() advances one blitter without redrawing,
 * which lets a test look at state between two redraws. Changes such as SetPosition() are requests
 * that a later advance carries out, so the order of request, advance and check matters. Input is
 * sent from the root for the mouse and straight from the blitter for the keyboard.
 */
#include "engine/render/Blitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/InputEvents.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/DummyBlitter.h"
#include "tests/engine/render/BlitterTestHelpers.h"

using namespace blittertest;
using GFX::THotspot;
using GFX::TMyPoint;
using GFX::TMyRect;

namespace {

using BlitterTest = BlitterTreeFixture;

// Copies what the handler saw, because the source is set for the handler and reads null again on
// the sender's event after the dispatch.
struct TRecordedEvent
{
    int32_t kind;
    GFX::TBlitter* source;
};

} // namespace

TEST_F(BlitterTest, SecondAdvanceInOneFrameKeepsBothAreasForTheRedraw)
{
    TSolidBlitter* item = Solid(root.get(), 5, 10, 10, 20, 20, 0xFF0000);
    Frame();
    EXPECT_EQ(item->GetCurrentRect(), TMyRect(10, 10, 20, 20));

    SetNow(m_now + 20);
    item->SetPosition(TMyPoint(50, 50));
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_EQ(item->GetPreviousRect(), TMyRect(10, 10, 20, 20));
    EXPECT_EQ(item->GetCurrentRect(), TMyRect(50, 50, 20, 20));

    item->SetPosition(TMyPoint(90, 10));
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_EQ(item->GetCurrentRect(), TMyRect(90, 10, 20, 20));
    // No redraw came between the two advances, so the previous rect has to cover both the area
    // still on screen and the skipped one: (10, 10, 20, 20) united with (50, 50, 20, 20) reaches
    // from 10 to 70, giving (10, 10, 60, 60).
    EXPECT_EQ(item->GetPreviousRect(), TMyRect(10, 10, 60, 60));
}

TEST_F(BlitterTest, SetPositionTakesEffectAtTheNextAdvanceAndMakesTheBlitterStale)
{
    TSolidBlitter* item = Solid(root.get(), 5, 10, 10, 20, 20, 0xFF0000);
    Frame();
    item->SetPosition(TMyPoint(30, 40));
    // The request alone makes the blitter stale; the old position stays readable until the next
    // advance.
    EXPECT_TRUE(item->IsStale());
    EXPECT_EQ(item->GetPosition(), TMyPoint(10, 10));
    Frame();
    EXPECT_FALSE(item->IsStale());
    EXPECT_EQ(item->GetPosition(), TMyPoint(30, 40));
    EXPECT_EQ(item->GetPreviousPosition(), TMyPoint(10, 10));
    EXPECT_EQ(item->GetMotorPosition(), TMyPoint(30, 40));
}

TEST_F(BlitterTest, DisposeTimeMarksObsoleteOnlyStrictlyAfterIt)
{
    TSolidBlitter* item = Solid(root.get(), 5, 0, 0, 10, 10, 0xFF);
    // The time counts from the current clock of 1000, so at 1100 the blitter still lives and at
    // 1101 it is obsolete.
    item->DisposeAfter(100);
    SetNow(m_now + 100);
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_FALSE(item->IsObsolete());
    SetNow(m_now + 101);
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_TRUE(item->IsObsolete());
}

TEST_F(BlitterTest, DisposeWhenFinishedMarksObsoleteWhenTheMotorEnds)
{
    TSolidBlitter* item = Solid(root.get(), 5, 0, 0, 10, 10, 0xFF);
    auto motor = std::make_unique<GFX::TStandingMotor>(TMyPoint(5, 5), Ms(m_now), Ms(m_now + 100));
    // The motor must be named here before the next line moves it into the blitter and leaves the
    // local pointer null.
    item->DisposeWhenFinished(*motor);
    item->AddMotor(std::move(motor));
    Frame(50);
    EXPECT_FALSE(item->IsObsolete());
    // The clock goes to 1050 and then 1120, past the motor's end at 1100. The item can still be
    // read afterwards because Frame() deletes obsolete blitters at its start, before the advance
    // that marks this one.
    Frame(70);
    EXPECT_TRUE(item->IsObsolete());
}

TEST_F(BlitterTest, ShowAtOnceOnlyActsOnABlitterThatIsNotFullyShown)
{
    TSolidBlitter* item = Solid(root.get(), 5, 0, 0, 10, 10, 0xFF);
    Frame();
    ASSERT_EQ(item->GetAlpha(), 1.0f);
    // At alpha 1 there is nothing to change, so no redraw is requested.
    item->Show(0);
    EXPECT_FALSE(item->IsDirty());

    item->SetAlpha(0.5f);
    Frame();
    ASSERT_EQ(item->GetAlpha(), 0.5f);
    item->Show(0);
    EXPECT_TRUE(item->IsDirty());
    // Show(0) has dirtied the blitter by now, but alpha is read only after an advance, here 1 ms
    // later; by then the fader is gone too.
    SetNow(m_now + 1);
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_EQ(item->GetAlpha(), 1.0f);
    EXPECT_TRUE(item->IsAlphaFixed());
}

TEST_F(BlitterTest, HideClearsVisibleAtOnceAndShowFadesInAgain)
{
    TSolidBlitter* item = Solid(root.get(), 5, 0, 0, 10, 10, 0xFF);
    Frame();
    // The visible flag drops at once although the fade has 500 ms to run, so visibility can't be
    // used to tell whether the blitter has faded out.
    item->Hide(500);
    EXPECT_FALSE(item->IsVisible());
    EXPECT_FALSE(item->IsShown());
    EXPECT_TRUE(item->IsDirty());
    EXPECT_FALSE(item->IsAlphaFixed());

    item->Show(500);
    EXPECT_TRUE(item->IsVisible());
    struct Case
    {
        int32_t elapsed;
        float low;
        float high;
    };
    // Halfway through, alpha must lie between 0.6 and 0.8, so the fade is not linear, which would
    // give 0.5. The case at 800 checks that alpha stays at 1 after the end.
    const Case cases[] = {{0, 0.0f, 0.0f}, {250, 0.6f, 0.8f}, {500, 1.0f, 1.0f}, {800, 1.0f, 1.0f}};
    const int32_t start = m_now;
    for (const Case& c : cases) {
        SetNow(start + c.elapsed);
        item->AdvanceTo(GFX::TMyTime::Now(), false);
        EXPECT_GE(item->GetAlpha(), c.low) << c.elapsed;
        EXPECT_LE(item->GetAlpha(), c.high) << c.elapsed;
    }
}

TEST_F(BlitterTest, DelayedFadesRunFromDelayToDelayPlusDurationWithoutTouchingVisibility)
{
    TSolidBlitter* item = Solid(root.get(), 5, 0, 0, 10, 10, 0xFF);
    Frame();
    const int32_t start = m_now;
    // The arguments are duration, then delay: alpha is still 1 at 100 ms and reaches 0 at 100 +
    // 300 = 400 ms.
    item->FadeOutDelayed(300, 100);
    EXPECT_TRUE(item->IsVisible());
    SetNow(start + 100);
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_EQ(item->GetAlpha(), 1.0f);
    SetNow(start + 400);
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_EQ(item->GetAlpha(), 0.0f);
    EXPECT_TRUE(item->IsVisible());

    item->FadeInDelayed(300, 0);
    // The fade in was requested at 400 ms with no delay, so it is complete at 700 ms.
    SetNow(start + 700);
    item->AdvanceTo(GFX::TMyTime::Now(), false);
    EXPECT_EQ(item->GetAlpha(), 1.0f);
}

TEST_F(BlitterTest, FirstDirtyRectAfterARedrawIsKeptWholeLaterOnesAreClipped)
{
    TSolidBlitter* item = Solid(root.get(), 5, 10, 10, 20, 20, 0xFF);
    Frame();
    item->AddDirtyRect(TMyRect(0, 0, 5, 5));
    EXPECT_EQ(item->GetExtraDirtyRect(), TMyRect(0, 0, 5, 5));
    // The item covers 10 to 30 on both axes, so this rect is clipped to (25, 25, 5, 5) before it
    // is united with the first one, giving (0, 0, 30, 30). The first rect lies outside the item
    // and was kept as it was.
    item->AddDirtyRect(TMyRect(25, 25, 20, 20));
    EXPECT_EQ(item->GetExtraDirtyRect(), TMyRect(0, 0, 30, 30));
    item->ClearDirty();
    EXPECT_TRUE(GFX::IsRectEmpty(item->GetExtraDirtyRect()));
}

TEST(HotspotTest, OffsetsAnchorTheSizeAtEachHotspot)
{
    struct Case
    {
        THotspot hotspot;
        TMyPoint offset;
    };
    // Odd sizes show the rounding: half of 41 by 21 is 20.5 by 10.5, which becomes -20 and -10,
    // while the far edges use the full -41 and -21.
    const Case cases[] = {
        {THotspot::TopLeft, {0, 0}},          {THotspot::LeftMiddle, {0, -10}},    {THotspot::BottomLeft, {0, -21}},
        {THotspot::BottomMiddle, {-20, -21}}, {THotspot::BottomRight, {-41, -21}}, {THotspot::RightMiddle, {-41, -10}},
        {THotspot::TopRight, {-41, 0}},       {THotspot::TopMiddle, {-20, 0}},     {THotspot::Centre, {-20, -10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GFX::HotspotOffset(TMyPoint(41, 21), c.hotspot), c.offset) << int(c.hotspot);
    // Halves round toward zero.
    EXPECT_EQ(GFX::HotspotOffset(TMyPoint(-3, -3), THotspot::Centre), TMyPoint(1, 1));
}

TEST_F(BlitterTest, HotspotPointIsTheAnchorOfTheCurrentRect)
{
    TSolidBlitter* item = Solid(root.get(), 5, 80, 90, 40, 20, 0xFF);
    Frame();
    EXPECT_EQ(item->GetHotspotPoint(THotspot::Centre), TMyPoint(100, 100));
    // The far corner is exclusive: 80 + 40 = 120 and 90 + 20 = 110, one past the last covered
    // pixel.
    EXPECT_EQ(item->GetHotspotPoint(THotspot::BottomRight), TMyPoint(120, 110));
    EXPECT_EQ(item->GetHotspotPoint(THotspot::TopLeft), TMyPoint(80, 90));
}

TEST_F(BlitterTest, ChildPositionsAreRelativeToTheirAncestors)
{
    auto* screen = new GFX::TCompositeBlitter(root.get(), 10000, StandAt(100, 50));
    auto* group = new GFX::TCompositeBlitter(screen, 1, StandAt(10, 10));
    TSolidBlitter* item = Solid(group, 1, 5, 5, 10, 10, 0xFF);
    Frame();
    // Positions add up along the tree: 100 + 10 + 5 = 115 and 50 + 10 + 5 = 65. The group's rect
    // equals that of its single child rather than starting at its own position.
    EXPECT_EQ(item->GetCurrentRect(), TMyRect(115, 65, 10, 10));
    EXPECT_EQ(group->GetCurrentRect(), TMyRect(115, 65, 10, 10));
    EXPECT_EQ(item->LocalToGlobalPoint(TMyPoint(0, 0), false), TMyPoint(115, 65));
    // With true the point is taken in the parent's space, leaving out the item's own (5, 5): 100 +
    // 10 + 1 = 111 and 50 + 10 + 2 = 62. With false, as above, the item's position is added as
    // well.
    EXPECT_EQ(item->LocalToGlobalPoint(TMyPoint(1, 2), true), TMyPoint(111, 62));
    EXPECT_EQ(item->GlobalToLocalPoint(TMyPoint(120, 70)), TMyPoint(5, 5));
    EXPECT_EQ(item->GlobalToLocalRect(TMyRect(120, 70, 3, 4)), TMyRect(5, 5, 3, 4));
    EXPECT_EQ(item->GetLocalRect(), TMyRect(5, 5, 10, 10));
    EXPECT_EQ(item->GetRoot(), root.get());

    // Moving the screen moves everything in it.
    screen->SetPosition(TMyPoint(0, 0));
    Frame();
    EXPECT_EQ(item->GetCurrentRect(), TMyRect(15, 15, 10, 10));
}

TEST_F(BlitterTest, DummyBlitterCoversTenByTwentyAtItsGlobalPosition)
{
    auto* screen = new GFX::TCompositeBlitter(root.get(), 10000, StandAt(100, 50));
    auto* dummy = new GFX::TDummyBlitter(screen, 1, StandAt(7, 3));
    Frame();
    EXPECT_EQ(dummy->GetCurrentRect(), TMyRect(107, 53, 10, 20));
    EXPECT_TRUE(dummy->IsTransparent());
    EXPECT_EQ(dummy->GetAlpha(), 1.0f);
    EXPECT_STREQ(dummy->GetClassName(), "TDummyBlitter");
    EXPECT_STREQ(screen->GetClassName(), "TCompositeBlitter");
    EXPECT_STREQ(root->GetClassName(), "TBlitManager");
}

TEST_F(BlitterTest, MouseEventsReachOnlyBlittersTheyHitExceptLeavingTheWindow)
{
    TSolidBlitter* item = Solid(root.get(), 5, 10, 10, 20, 20, 0xFF);
    std::vector<TRecordedEvent> seen;
    // Listening to every mouse kind lets the cases below prove that an event was held back by its
    // position and not by a missing handler.
    for (int32_t kind = 0; kind < GFX::kMouseEventKinds; ++kind)
        item->ConnectInteraction(
            item, kind,
            [&seen](GFX::TUserInteractionEvent& e) {
                seen.push_back({e.kind, e.source});
            },
            15000);
    Frame();

    struct Case
    {
        int32_t kind;
        TMyPoint position;
        bool reaches;
    };
    // The item covers pixels 10 to 29, so (29, 29) hits and x = 30 misses. Leaving the window is
    // delivered wherever the pointer is, even at (-1, -1).
    const Case cases[] = {
        {GFX::MouseDown, {10, 10}, true},        {GFX::MouseDown, {29, 29}, true},
        {GFX::MouseDown, {30, 29}, false},       {GFX::MouseUp, {9, 15}, false},
        {GFX::MouseMove, {15, 15}, true},        {GFX::MouseWheel, {15, 15}, true},
        {GFX::MouseLeaveWindow, {-1, -1}, true}, {GFX::MouseLeaveWindow, {150, 140}, true},
    };
    for (const Case& c : cases) {
        seen.clear();
        GFX::TUserInteractionEvent event;
        event.kind = c.kind;
        event.position = c.position;
        root->DispatchInteraction(event);
        // Must be an ASSERT, since seen[0] is read below.
        ASSERT_EQ(seen.size(), c.reaches ? 1u : 0u) << c.kind << " at " << c.position.x << "," << c.position.y;
        if (c.reaches) {
            EXPECT_EQ(seen[0].source, item);
        }
        EXPECT_EQ(event.source, nullptr);
    }
}

TEST_F(BlitterTest, StaleHiddenOrObsoleteBlittersIgnoreMouseEvents)
{
    TSolidBlitter* item = Solid(root.get(), 5, 10, 10, 20, 20, 0xFF);
    int clicks = 0;
    item->ConnectInteraction(
        item, GFX::MouseDown, [&clicks](GFX::TUserInteractionEvent&) { ++clicks; }, 15000);
    Frame();
    GFX::TMouseDownEvent click;
    click.position = TMyPoint(15, 15);

    // The click at (15, 15) lies inside both the old and the new rect, so being stale is the one
    // reason it is ignored until the next frame.
    item->SetPosition(TMyPoint(12, 12));
    root->DispatchInteraction(click);
    EXPECT_EQ(clicks, 0);
    Frame();
    root->DispatchInteraction(click);
    EXPECT_EQ(clicks, 1);

    // Hiding and showing affect input straight away; no frame runs between these calls and the
    // clicks.
    item->Hide(0);
    root->DispatchInteraction(click);
    EXPECT_EQ(clicks, 1);
    item->Show(0);
    root->DispatchInteraction(click);
    EXPECT_EQ(clicks, 2);

    item->MarkObsolete();
    root->DispatchInteraction(click);
    EXPECT_EQ(clicks, 2);
}

TEST_F(BlitterTest, UnknownInteractionKindIsRejected)
{
    TSolidBlitter* item = Solid(root.get(), 5, 10, 10, 20, 20, 0xFF);
    // Connecting to an unknown kind throws, whereas dispatching one, as below, must return
    // quietly: an exception there would fail the test.
    EXPECT_THROW(item->ConnectInteraction(
                     item, 5, [](GFX::TUserInteractionEvent&) {}, 1),
                 std::out_of_range);
    GFX::TUserInteractionEvent odd;
    odd.kind = 9;
    root->DispatchInteraction(odd);
}

TEST_F(BlitterTest, GrabbingTheKeyboardWarnsAndDropsThePreviousListeners)
{
    TSolidBlitter* field = Solid(root.get(), 5, 10, 10, 20, 20, 0xFF);
    std::vector<int32_t> first;
    std::vector<int32_t> second;
    std::vector<GFX::TBlitter*> sources;
    field->GrabKeyboard(field, [&](GFX::TUserInteractionEvent& e) {
        // A cast to a reference throws std::bad_cast if the event is of another type, so a wrong
        // event can't pass unnoticed.
        auto& key = dynamic_cast<GFX::TKeyEvent&>(e);
        first.push_back(key.keyCode);
        EXPECT_EQ(key.keyKind, GFX::KeyPressed);
        EXPECT_EQ(key.position, TMyPoint(-1, -1));
    });
    field->GrabKeyboard(field, [&](GFX::TUserInteractionEvent& e) {
        second.push_back(dynamic_cast<GFX::TKeyEvent&>(e).keyCode);
        sources.push_back(e.source);
    });
    // The second grab tells the first listener by a KeyboardTaken key press at (-1, -1). After
    // that the first listener gets nothing more, so its count stays at 1 when 'a' is typed.
    EXPECT_EQ(first, std::vector<int32_t>({GFX::KeyCode::KeyboardTaken}));

    GFX::TKeyEvent typed(GFX::CharacterTyped, 'a');
    field->EmitKeyEvent(typed);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, std::vector<int32_t>({'a'}));
    EXPECT_EQ(sources, std::vector<GFX::TBlitter*>({field}));
    EXPECT_EQ(typed.source, nullptr);

    field->Hide(0);
    // A hidden field delivers no keys, though its listener is still connected.
    field->EmitKeyEvent(typed);
    EXPECT_EQ(second.size(), 1u);
}
