/*
 * Checks, against a real blitter tree, that a TVisibleGameObject keeps one blitter at a time and
 * passes motors, animators and alpha on to it. Two small subclasses supply the blitter through
 * CreateBlitter, which Show calls, and a listener notes the events that bound motors and animators
 * raise. Removal takes two steps: Show, Hide or the destructor lets go of the old blitter, and the
 * tree drops it in the next Frame. Code that looks inside such a blitter must do so before that
 * Frame; afterwards its address alone may be compared.
 */
#include "engine/resources/VisibleGameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StraightMotor.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "tests/engine/render/BlitterTestHelpers.h"

namespace {

using namespace GFX;
using blittertest::Ms;
using blittertest::StandAt;

constexpr uint64_t kMB = 1048576;

// Shows itself as an image of the resource "tile" at (50, 40).
class TTileObject : public TVisibleGameObject
{
public:
    TBlitter* CreateBlitter(TCompositeBlitter* parent, int32_t depth, THotspot anchor) override
    {
        ++created;
        return new TDIBBlitter(parent, depth, StandAt(50, 40), std::make_unique<TDummyBlitAnimator>("tile"), anchor);
    }
    int created = 0;
};

// Shows itself as a composite holding one image.
class TGroupObject : public TVisibleGameObject
{
public:
    // The anchor goes unused here: the group stands at (0, 0) and its image is anchored by its top
    // left corner. The image is kept in child so that a test can see what reached it.
    TBlitter* CreateBlitter(TCompositeBlitter* parent, int32_t depth, THotspot) override
    {
        auto* group = new TCompositeBlitter(parent, depth, StandAt(0, 0));
        child =
            new TDIBBlitter(group, 0, StandAt(10, 10), std::make_unique<TDummyBlitAnimator>("tile"), THotspot::TopLeft);
        return group;
    }
    TDIBBlitter* child = nullptr;
};

struct Listener : TTrackableListener
{
    void OnEvent(const TTIFEvent& event) { heard.push_back(event.index); }
    std::vector<int32_t> heard;
};

class VisibleGameObjectTest : public blittertest::BlitterTreeFixture
{
protected:
    void SetUp() override
    {
        BlitterTreeFixture::SetUp();
        auto image = std::make_unique<TColorDIBRes>();
        // The size of 4 by 4 decides the rectangles expected later: centred on (50, 40), the image
        // starts at (48, 38).
        image->SetImageSize(4, 4, 32);
        manager.InsertResource("tile", std::move(image), true);
    }

    // Compares addresses without following the pointer, so it can be asked about a blitter that a
    // frame has already dropped.
    bool IsChildOfRoot(const TBlitter* blitter) const
    {
        for (std::size_t i = 0; i < root->GetChildCount(); ++i)
            if (root->GetChild(i) == blitter)
                return true;
        return false;
    }

    // start and end are absolute times in ms, not offsets, so callers add them to m_now.
    std::unique_ptr<TBlitMotor> MoveTo(const TMyPoint& from, const TMyPoint& to, int32_t start, int32_t end)
    {
        return std::make_unique<TStraightMotor>(
            from, to, std::make_unique<TLinearTIF>(Ms(start), Ms(end), RepeatMode::PlayOnce, 0));
    }

    TResManager manager{64 * kMB, 32 * kMB};
};

TEST_F(VisibleGameObjectTest, ShowAndHideKeepTheBlitterAndTheTreeInStep)
{
    TTileObject object;
    EXPECT_FALSE(object.Hide());
    EXPECT_EQ(object.GetRect(), TMyRect());
    EXPECT_EQ(object.GetAnchor(), THotspot::Centre);

    object.Show(root.get(), 1000, THotspot::Centre);
    TBlitter* first = object.GetBlitter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(object.GetDepth(), 1000);
    Frame();
    EXPECT_EQ(object.GetRect(), TMyRect(48, 38, 4, 4));
    EXPECT_EQ(object.GetPosition(THotspot::TopLeft), TMyPoint(48, 38));

    // Show again: the old blitter goes, a new one comes.
    object.Show(root.get(), 5, THotspot::TopLeft);
    EXPECT_EQ(object.created, 2);
    EXPECT_TRUE(first->IsObsolete());
    Frame();
    EXPECT_FALSE(IsChildOfRoot(first));

    TBlitter* second = object.GetBlitter();
    // Hide clears the object's pointer at once but leaves the blitter in the tree until the next
    // frame, which is why second is saved first.
    EXPECT_TRUE(object.Hide());
    EXPECT_EQ(object.GetBlitter(), nullptr);
    EXPECT_TRUE(IsChildOfRoot(second));
    Frame();
    EXPECT_FALSE(IsChildOfRoot(second));
    EXPECT_FALSE(object.Hide());
}

TEST_F(VisibleGameObjectTest, ACopyStartsHiddenWithTheSourceBlittersDepth)
{
    TTileObject shown;
    shown.Show(root.get(), 77, THotspot::BottomRight);
    // The copy takes depth, anchor and parent from the shown source but no blitter, so the two do
    // not share one.
    const TTileObject copy(shown);
    EXPECT_EQ(copy.GetBlitter(), nullptr);
    EXPECT_EQ(copy.GetDepth(), 77);
    EXPECT_EQ(copy.GetAnchor(), THotspot::BottomRight);
    EXPECT_EQ(copy.GetParentBlitter(), root.get());

    const TTileObject hidden;
    const TTileObject copyOfHidden(hidden);
    EXPECT_EQ(copyOfHidden.GetDepth(), -1);
}

TEST_F(VisibleGameObjectTest, TheDestructorRemovesTheBlitter)
{
    TBlitter* blitter = nullptr;
    {
        TTileObject object;
        object.Show(root.get(), 0, THotspot::Centre);
        blitter = object.GetBlitter();
    }
    EXPECT_TRUE(blitter->IsObsolete());
    Frame();
    EXPECT_FALSE(IsChildOfRoot(blitter));
}

TEST_F(VisibleGameObjectTest, AMotorQueuesBehindTheRunningOneAndCarriesItsBinding)
{
    TTileObject object;
    object.Show(root.get(), 0, THotspot::TopLeft);
    Frame();
    Listener listener;
    // Both motors are timed from here: the first runs up to now + 100, the second from there to
    // now + 200.
    const int32_t now = m_now;
    object.AddMotor(nullptr, MoveTo(TMyPoint(50, 40), TMyPoint(100, 40), now, now + 100), 0);
    object.AddMotor(MakeTIFEventBinding(&listener, &Listener::OnEvent, kTIFEventStarted),
                    MoveTo(TMyPoint(100, 40), TMyPoint(100, 90), now + 100, now + 200), 42);
    // Half of the first run: x = 50 + (100 - 50) * 50 / 100 = 75. The second motor is still
    // waiting, so its started event has not come.
    Frame(50);
    EXPECT_EQ(object.GetRect().origin, TMyPoint(75, 40));
    EXPECT_TRUE(listener.heard.empty());
    // At now + 110 the first motor is over and the second leads the queue, recognised by its
    // context 42.
    Frame(60);
    EXPECT_EQ(listener.heard, std::vector<int32_t>{kTIFEventStarted});
    EXPECT_EQ(object.GetBlitter()->GetMotorContainer().GetFront().GetContext(), 42u);
    Frame(200);
    EXPECT_EQ(object.GetRect().origin, TMyPoint(100, 90));

    // Hidden: the motor and its binding are dropped.
    object.Hide();
    Listener unheard;
    object.AddMotor(MakeTIFEventBinding(&unheard, &Listener::OnEvent, kTIFEventStarted),
                    MoveTo(TMyPoint(0, 0), TMyPoint(1, 1), m_now, m_now + 10), 0);
    Frame();
    EXPECT_TRUE(unheard.heard.empty());
}

TEST_F(VisibleGameObjectTest, AnAnimatorCutsTheRunningOneShort)
{
    TTileObject object;
    object.Show(root.get(), 0, THotspot::TopLeft);
    Listener listener;
    object.AddAnimator(MakeTIFEventBinding(&listener, &Listener::OnEvent, kTIFEventRemoved),
                       std::make_unique<TDummyBlitAnimator>("tile", Ms(m_now + 1000)), 0);
    Frame();
    EXPECT_TRUE(object.IsAnimating());
    object.AddAnimator(nullptr, std::make_unique<TDummyBlitAnimator>("tile"), 0);
    // Checked before the next Frame: adding the second animator removes the first within the call,
    // although that one had not reached its end.
    EXPECT_EQ(listener.heard, std::vector<int32_t>{kTIFEventRemoved});
    Frame();
    EXPECT_FALSE(object.IsAnimating());
}

TEST_F(VisibleGameObjectTest, AlphaGoesToTheFadingBlitterOrToTheCompositesChildren)
{
    TTileObject tile;
    tile.Show(root.get(), 0, THotspot::TopLeft);
    auto* image = dynamic_cast<TDIBBlitter*>(tile.GetBlitter());
    tile.SetFactorizer(std::make_unique<TLinearTIF>(Ms(m_now), Ms(m_now + 1000), RepeatMode::PlayOnce, 0));
    EXPECT_TRUE(image->HasAlphaFader());
    Frame(100);
    tile.SetAlpha(0.25f);
    EXPECT_FALSE(image->HasAlphaFader());
    // Time moves on once more so that a fader still attached would have the chance to overwrite
    // 0.25.
    Frame(100);
    EXPECT_FLOAT_EQ(image->GetAlpha(), 0.25f);

    TGroupObject group;
    group.Show(root.get(), 0, THotspot::TopLeft);
    // The factorizer given to the object ends up on the image inside the composite, and SetAlpha
    // takes that fader off again, just as for a single image.
    group.SetFactorizer(std::make_unique<TLinearTIF>(Ms(m_now), Ms(m_now + 1000), RepeatMode::PlayOnce, 0));
    EXPECT_TRUE(group.child->HasAlphaFader());
    group.SetAlpha(0.5f);
    EXPECT_FALSE(group.child->HasAlphaFader());

    // With no blitter to act on, neither call may fail or create one.
    TTileObject hidden;
    hidden.SetAlpha(0.5f);
    hidden.SetFactorizer(std::make_unique<TLinearTIF>(Ms(0), Ms(10), RepeatMode::PlayOnce, 0));
    EXPECT_EQ(hidden.GetBlitter(), nullptr);
}

} // namespace
