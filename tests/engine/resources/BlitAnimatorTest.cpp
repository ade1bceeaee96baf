/*
 * Checks how animators turn progress and the frame clock into a frame index, and how the container
 * that plays them fetches that frame's picture and drawing implementation. AddAnimation registers
 * a fake animation and one colour image per frame with the fixture's resource manager. Animators
 * get only a name and look the resource up by it, so registration has to come before an animator
 * is made. The tests then set the frame clock, call Update with the current time and look at the
 * container's front animator, size and frame surface. The fake animation logs each implementation
 * asked of it, which tells real fetches from mere updates.
 */
#include "engine/resources/BlitAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/BlitImp.h"
#include "engine/render/BlitSurface.h"
#include "engine/resources/BlitAnimatorContainer.h"
#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"

namespace GFX {
namespace {

constexpr uint64_t kMB = 1048576;

// Draws nothing; remembers which frame it was made for.
class TFrameImp : public TBlitImp
{
public:
    explicit TFrameImp(int32_t frame) : frame(frame) {}
    void Blit(const TMyRect&, const TMyPoint&, float) override {}
    bool NeedsBackground() const override { return false; }
    int32_t frame;
};

// An animation whose frames are images named "<name>#<i>"; it counts the implementations it makes.
class TFakeAnimation : public TVisResource
{
public:
    TFakeAnimation(int32_t frames, int32_t subframes) : m_frames(frames) { SetSubframes(subframes); }
    uint32_t MemorySize() const override { return 0; }
    int32_t GetFrameCount() const override { return m_frames; }
    std::string GetFrameName(int32_t index) const override { return GetName() + "#" + std::to_string(index); }
    // Logs the index before making the implementation, and makes a new one at each call, so a
    // caller that asks twice for the same frame shows up as two entries.
    std::shared_ptr<TBlitImp> CreateBlitImp(TBlitSurface&, int32_t frameIndex) override
    {
        requested.push_back(frameIndex);
        return std::make_shared<TFrameImp>(frameIndex);
    }
    // The frame indexes asked for, in order of the calls; a repeated index means the frame was
    // fetched again.
    std::vector<int32_t> requested;

private:
    int32_t m_frames;
};

// An animator held at a given progress.
class TFixedAnimator : public TBlitAnimator
{
public:
    // The base constructor gets the name and reads the frame range from the resource, so the
    // animation must already be registered.
    TFixedAnimator(const std::string& name, float progress) : TBlitAnimator(name), m_progress(progress) {}
    bool IsRunning() const override { return false; }
    float GetProgress() const override { return m_progress; }
    std::unique_ptr<TBlitAnimator> Clone() const override
    {
        return std::make_unique<TFixedAnimator>(GetName(), m_progress);
    }
    TMyTime GetEndTime() const override { return TMyTime(); }

private:
    float m_progress;
};

class BlitAnimatorTest : public ::testing::Test
{
protected:
    // The frame clock is shared by the whole process and other tests leave it at later times.
    // Setting it to 0 here lets a test build a container at the start of its time function without
    // touching the clock first.
    BlitAnimatorTest() : m_manager(256 * kMB, 200 * kMB), m_surface(64, 64) { SetFrameClockFromTicks(0); }

    // An animation of `frames` images, each (10 + i) × 5.
    TFakeAnimation& AddAnimation(const std::string& name, int32_t frames, int32_t subframes)
    {
        // The manager takes ownership below, so the reference is taken before the move; it stays
        // usable while the manager keeps the resource.
        auto animation = std::make_unique<TFakeAnimation>(frames, subframes);
        TFakeAnimation& result = *animation;
        // Inserted before its frames because GetFrameName builds on the animation's own name,
        // which nothing else here sets: "anim" gives "anim#0", "anim#1" and so on.
        m_manager.InsertResource(name, std::move(animation), false);
        for (int32_t i = 0; i < frames; ++i) {
            auto image = std::make_unique<TColorDIBRes>();
            // The width tells the frames apart: a container that shows frame 2 reports a width of
            // 12.
            image->SetImageSize(10 + i, 5, 32);
            m_manager.InsertResource(result.GetFrameName(i), std::move(image), false);
        }
        return result;
    }

    TResManager m_manager;
    TMemoryBlitSurface m_surface;
};

TEST_F(BlitAnimatorTest, FrameIndexFollowsProgress)
{
    struct Case
    {
        int32_t frames;
        int32_t subframes;
        int32_t first;
        int32_t last; // -1: the resource's last frame
        float progress;
        float expected;
    };
    // Without sub-frames the progress is spread over the count of frames and cut down: 0.3 × 4 =
    // 1.2 gives frame 1, and 1.0 is held at the last frame, 3, instead of reaching 4. A range of 2
    // to 5 has four frames, so 0.5 gives 2 + 2 = 4. With sub-frames the progress is spread over
    // the distance from first to last and lands on a step of 0.25: 0.45 × 3 = 1.35 gives 1.25.
    const Case cases[] = {
        {4, 0, 0, -1, 0.0f, 0.0f}, {4, 0, 0, -1, 0.25f, 1.0f},  {4, 0, 0, -1, 0.3f, 1.0f}, {4, 0, 0, -1, 0.999f, 3.0f},
        {4, 0, 0, -1, 1.0f, 3.0f}, {8, 0, 2, 5, 0.5f, 4.0f},    {8, 0, 2, 5, 1.0f, 5.0f},  {4, 2, 0, -1, 0.0f, 0.0f},
        {4, 2, 0, -1, 0.5f, 1.5f}, {4, 2, 0, -1, 0.45f, 1.25f}, {4, 2, 0, -1, 1.0f, 3.0f}, {1, 0, 0, -1, 0.7f, 0.0f},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name for each case keeps it from meeting the animation and images registered by
        // an earlier one.
        const std::string name = "anim" + std::to_string(n++);
        AddAnimation(name, c.frames, c.subframes);
        TFixedAnimator animator(name, c.progress);
        animator.SetFirstFrame(c.first);
        if (c.last >= 0)
            animator.SetLastFrame(c.last);
        EXPECT_FLOAT_EQ(animator.GetFrameIndex(), c.expected)
            << c.frames << " frames, " << c.subframes << " sub-frames, progress " << c.progress;
    }
}

TEST_F(BlitAnimatorTest, ConstructionReadsTheResource)
{
    AddAnimation("plain", 5, 0);
    AddAnimation("smooth", 4, 2);
    const TDummyBlitAnimator plain("plain");
    const TDummyBlitAnimator smooth("smooth");
    // The last frame is an index, not a count, so five frames end at 4. It is known straight after
    // construction, without a call to SetLastFrame.
    EXPECT_EQ(plain.GetLastFrame(), 4);
    EXPECT_FALSE(plain.IsSmooth());
    EXPECT_TRUE(smooth.IsSmooth());
    EXPECT_FLOAT_EQ(smooth.GetFrameStep(), 0.25f);
    EXPECT_FLOAT_EQ(plain.GetRememberedFramePosition(), TBlitAnimator::kNoFramePosition);
    EXPECT_TRUE(plain.IsNoFollowUp());
}

TEST_F(BlitAnimatorTest, DummyShowsTheLastFrameUntilItsTime)
{
    AddAnimation("anim", 4, 0);
    SetFrameClockFromTicks(1000);
    // With no end time given the animator is not running from the start, yet it still yields a
    // frame: the last one.
    const TDummyBlitAnimator byName("anim");
    EXPECT_FALSE(byName.IsRunning());
    EXPECT_FLOAT_EQ(byName.GetFrameIndex(), 3.0f);
    EXPECT_EQ(&byName.GetFrameResource(), &m_manager.GetResource("anim#3", false));
    // An animation of one frame (a caption kept as an animation) shows that frame's picture.
    AddAnimation("single", 1, 0);
    const TDummyBlitAnimator single("single");
    EXPECT_EQ(&single.GetFrameResource(), &m_manager.GetResource("single#0", false));

    // The end time itself is already outside the run: at 1499 the animator still runs, at 1500 it
    // does not.
    const TDummyBlitAnimator timed("anim", TMyTime::FromMilliseconds(1500));
    EXPECT_TRUE(timed.IsRunning());
    SetFrameClockFromTicks(1499);
    EXPECT_TRUE(timed.IsRunning());
    SetFrameClockFromTicks(1500);
    EXPECT_FALSE(timed.IsRunning());
    EXPECT_EQ(timed.GetEndTime(), TMyTime::FromMilliseconds(1500));

    // A clone must keep the end time and the no-follow-up mark as well as the name, or a copied
    // animator would hold its frame for a different time.
    auto copy = timed.Clone();
    EXPECT_EQ(copy->GetEndTime(), timed.GetEndTime());
    EXPECT_EQ(copy->GetName(), "anim");
    EXPECT_TRUE(copy->IsNoFollowUp());
}

TEST_F(BlitAnimatorTest, DynamicAnimatorFollowsItsFunction)
{
    TFakeAnimation& animation = AddAnimation("anim", 4, 0);
    auto function = std::make_unique<TLinearTIF>(TMyTime::FromMilliseconds(0), TMyTime::FromMilliseconds(1000),
                                                 RepeatMode::PlayOnce, 0);
    TBlitAnimatorContainer container(std::make_unique<TDynamicBlitAnimator>("anim", std::move(function)), &m_surface);
    EXPECT_FALSE(container.GetFront().IsNoFollowUp());

    struct Case
    {
        uint32_t ticks;
        float frame;
        int32_t width; // of the frame resource held
    };
    // One second over four frames gives each 250 ms. At 400 the position is 1.6, still frame 1 as
    // at 250, so that update must not fetch anything.
    const Case cases[] = {{0, 0.0f, 10}, {250, 1.0f, 11}, {400, 1.0f, 11}, {500, 2.0f, 12}, {999, 3.0f, 13}};
    for (const Case& c : cases) {
        SetFrameClockFromTicks(c.ticks);
        container.Update(TMyTime::Now());
        ASSERT_NE(container.GetFrontAnimator(), nullptr);
        EXPECT_FLOAT_EQ(container.GetFrontAnimator()->GetFrameIndex(), c.frame) << "at " << c.ticks;
        EXPECT_EQ(container.GetWidth(), c.width) << "at " << c.ticks;
        EXPECT_EQ(container.GetHeight(), 5);
        ASSERT_TRUE(container.GetFrameSurface());
        // The cast holds because the front animator still plays the fake animation, whose
        // implementations are all TFrameImp.
        EXPECT_EQ(static_cast<TFrameImp&>(*container.GetFrameSurface()).frame, static_cast<int32_t>(c.frame));
    }
    // Fetched once per frame shown, not once per update.
    EXPECT_EQ(animation.requested, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(BlitAnimatorTest, FinishedAnimationIsHeldByADummyWithoutRefetching)
{
    TFakeAnimation& animation = AddAnimation("anim", 4, 0);
    auto function = std::make_unique<TLinearTIF>(TMyTime::FromMilliseconds(0), TMyTime::FromMilliseconds(1000),
                                                 RepeatMode::PlayOnce, 0);
    TBlitAnimatorContainer container(std::make_unique<TDynamicBlitAnimator>("anim", std::move(function)), &m_surface);
    // The clock jumps from frame 2 at 500 past the end at 1000, so frame 3 is never reached while
    // the function still runs and has to be shown by the step that ends the animation.
    for (uint32_t ticks : {500u, 1200u, 1300u, 5000u}) {
        SetFrameClockFromTicks(ticks);
        container.Update(TMyTime::Now());
    }
    // The dummy is named after the single image, not the animation, so it holds exactly the frame
    // that was last shown.
    auto* held = dynamic_cast<TDummyBlitAnimator*>(container.GetFrontAnimator());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetName(), "anim#3");
    EXPECT_EQ(container.GetFrameResource(), &m_manager.GetResource("anim#3", false));
    EXPECT_EQ(container.GetWidth(), 13);
    EXPECT_EQ(animation.requested.back(), 3);
    const std::size_t fetches = animation.requested.size();
    // A later update finds the same dummy in front; the count of fetches and the queue's length of
    // one must both stay as they are.
    SetFrameClockFromTicks(6000);
    container.Update(TMyTime::Now());
    EXPECT_EQ(animation.requested.size(), fetches);
    EXPECT_EQ(container.GetQueueLength(), 1u);
}

TEST_F(BlitAnimatorTest, QueuedAnimatorReplacesTheHeldFrame)
{
    AddAnimation("first", 2, 0);
    TFakeAnimation& second = AddAnimation("second", 3, 0);
    SetFrameClockFromTicks(100);
    TBlitAnimatorContainer container(std::make_unique<TDummyBlitAnimator>("first"), &m_surface);
    EXPECT_EQ(container.GetWidth(), 11);
    // The first dummy has no end time and so is not running, which lets the queued one take its
    // place at the next update.
    container.Enqueue(std::make_unique<TDummyBlitAnimator>("second"));
    SetFrameClockFromTicks(200);
    container.Update(TMyTime::Now());
    EXPECT_EQ(container.GetFrontAnimator()->GetName(), "second");
    EXPECT_EQ(container.GetWidth(), 12);
    // Only the last of the three frames is fetched, and only once, although the animator passed
    // through the queue first.
    EXPECT_EQ(second.requested, (std::vector<int32_t>{2}));
}

TEST_F(BlitAnimatorTest, NoTargetSurfaceMeansNoFrameSurface)
{
    TFakeAnimation& animation = AddAnimation("anim", 2, 0);
    TBlitAnimatorContainer container(std::make_unique<TDummyBlitAnimator>("anim"), nullptr);
    // Without a surface the size still comes from the frame's picture, but no implementation is
    // made.
    EXPECT_FALSE(container.GetFrameSurface());
    EXPECT_EQ(container.GetWidth(), 11);
    container.SetTargetSurface(&m_surface);
    container.Refresh();
    ASSERT_TRUE(container.GetFrameSurface());
    // The single entry shows that nothing was asked of the animation before it had a surface;
    // Refresh made the one request.
    EXPECT_EQ(animation.requested, (std::vector<int32_t>{1}));
}

} // namespace
} // namespace GFX
