/*
 * Checks when a board playback runs its steps, waits and conditions. The fixture acts as the frame
 * source: it keeps the callback handed to connect and calls it after setting the frame clock, so
 * time moves only when a test says so. Steps add words to one list, which the tests compare after
 * chosen frames.
 */
#include "game/boardview/BoardPlayback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"

namespace NoNo {
namespace {

constexpr uint32_t kStartTicks = 70000;

// A playback on frames the test runs itself: each frame moves the clock to the time given.
class BoardPlayback : public ::testing::Test
{
protected:
    BoardPlayback()
    {
        GFX::SetFrameClockFromTicks(kStartTicks);
        TBoardFrames frames;
        frames.connect = [this](GFX::TTrackableListener&, std::function<void()> advance) {
            frame = std::move(advance);
        };
        playback.SetFrames(std::move(frames));
    }
    // The time counts from kStartTicks, not from the previous frame, so a test has to pass rising
    // values. While no callback is connected, only the clock moves.
    void FrameAt(int32_t ms)
    {
        GFX::SetFrameClockFromTicks(kStartTicks + uint32_t(ms));
        if (frame)
            frame();
    }
    std::function<void()> Say(const std::string& word)
    {
        return [this, word] { said.push_back(word); };
    }

    TBoardPlayback playback;
    std::function<void()> frame;
    std::vector<std::string> said;
};

TEST_F(BoardPlayback, WhatComesDuringAWaitPlaysWhenTheFramesReachIt)
{
    playback.Do(Say("a"));
    EXPECT_EQ(said, std::vector<std::string>{"a"}) << "nothing plays: at once";
    playback.Wait(50);
    playback.Do(Say("b"));
    playback.Wait(30);
    playback.Do(Say("c"));
    EXPECT_TRUE(playback.IsPlaying());
    struct Step
    {
        int32_t ms;
        std::vector<std::string> said;
    };
    // The second wait follows the first, so c is due at 50 + 30 = 80: the frame at 79 is too
    // early, and the late one at 95 still runs it.
    const Step steps[] = {{49, {"a"}}, {50, {"a", "b"}}, {79, {"a", "b"}}, {95, {"a", "b", "c"}}};
    for (const Step& step : steps) {
        FrameAt(step.ms);
        EXPECT_EQ(said, step.said) << step.ms;
    }
    EXPECT_FALSE(playback.IsPlaying());
    playback.Do(Say("d"));
    EXPECT_EQ(said.back(), "d") << "idle again: at once";
}

TEST_F(BoardPlayback, AConditionHoldsThePlaybackUpToItsLimit)
{
    bool busy = true;
    playback.WaitWhile([&busy] { return busy; }, 2000);
    playback.Do(Say("after"));
    FrameAt(500);
    EXPECT_TRUE(said.empty());
    busy = false;
    FrameAt(520);
    EXPECT_EQ(said, std::vector<std::string>{"after"});
    // Another that never ends lets go at its limit.
    busy = true;
    // The clock stands at 520 here, so the 100 ms limit falls at 620, and the step is released
    // then although busy stays true.
    playback.WaitWhile([&busy] { return busy; }, 100);
    playback.Do(Say("late"));
    FrameAt(619);
    EXPECT_EQ(said.size(), 1u);
    FrameAt(620);
    EXPECT_EQ(said.back(), "late");
}

TEST_F(BoardPlayback, FinishRunsTheRestAtOnceAndWithoutFramesNothingWaits)
{
    playback.Do(Say("a"));
    playback.Wait(500);
    playback.Do(Say("b"));
    playback.Finish();
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(playback.IsPlaying());

    // This playback is given no frames, so its wait is passed over and d follows c without a clock
    // change.
    TBoardPlayback frameless;
    frameless.Do(Say("c"));
    frameless.Wait(500);
    frameless.Do(Say("d"));
    EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(frameless.IsPlaying());
}

// A step that reports more shows it in its own moment, ahead of what was queued after it.
TEST_F(BoardPlayback, WhatAStepAddsComesNext)
{
    playback.Wait(10);
    playback.Do([this] {
        said.push_back("step");
        playback.Do(Say("now"));
        playback.Wait(20);
        playback.Do(Say("its own later"));
    });
    // Queued before the step runs, yet played after everything the step adds, its 20 ms wait
    // included: that wait ends at 10 + 20 = 30.
    playback.Do(Say("queued"));
    FrameAt(10);
    EXPECT_EQ(said, (std::vector<std::string>{"step", "now"}));
    FrameAt(30);
    EXPECT_EQ(said, (std::vector<std::string>{"step", "now", "its own later", "queued"}));
}

} // namespace
} // namespace NoNo
