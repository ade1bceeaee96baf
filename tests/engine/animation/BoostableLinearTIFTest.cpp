/*
 * Tests a time function that gathers progress from frame to frame instead of deriving it from the
 * time alone. Pausing stops the base rate, a boost raises the rate for a limited time, and a new
 * start time clears the progress. The results depend on the sequence of queries, so the helper
 * moves the clock and asks in 100 ms steps, and successive calls on one function continue each
 * other.
 */
#include <gtest/gtest.h>

#include "engine/animation/BoostableLinearTIF.h"
#include "tests/engine/animation/AnimationTestClock.h"

using namespace GFX;

namespace {
// The function asked once per 100 ms frame up to and including `until`; returns the last factor.
long double RunFrames(TBoostableLinearTIF& function, int32_t from, int32_t until)
{
    long double factor = 0.0L;
    for (int32_t t = from; t <= until; t += 100) {
        SetNow(t);
        factor = function.GetFactor(Ms(t));
    }
    return factor;
}
} // namespace

TEST(BoostableLinearTIFTest, ProgressesLinearlyAndStopsAtOne)
{
    TBoostableLinearTIF function(Ms(0), Ms(10000));
    EXPECT_NEAR(double(RunFrames(function, 0, 5000)), 0.5, 1e-9);
    EXPECT_EQ(RunFrames(function, 5100, 12000), 1.0L);
    // Asking about time 0 does not bring a completed function back to running.
    EXPECT_FALSE(function.IsRunning(Ms(0)));
}

TEST(BoostableLinearTIFTest, PausedKeepsItsProgressAndContinuesAfterResume)
{
    TBoostableLinearTIF function(Ms(0), Ms(10000));
    EXPECT_NEAR(double(RunFrames(function, 0, 2000)), 0.2, 1e-9);
    function.SetPaused(true);
    EXPECT_NEAR(double(RunFrames(function, 2100, 6000)), 0.2, 1e-9);
    function.SetPaused(false);
    // Four paused seconds added nothing, so one more second brings 0.2 to 0.3 although the clock
    // shows 7 s.
    EXPECT_NEAR(double(RunFrames(function, 6100, 7000)), 0.3, 1e-9);
}

TEST(BoostableLinearTIFTest, BoostReachesTheTargetsProgressWithinTheBoostThenTheBaseRateReturns)
{
    TBoostableLinearTIF function(Ms(0), Ms(20000));
    SetNow(0);
    // Progress due at 10 s, made within 2 s: five times the rate.
    function.StartBoost(Ms(10000), Ms(2000));
    // The progress due at 10 s of 20 s is 0.5. Made in 2 s, that is 0.25 per second against a base
    // rate of 0.05.
    EXPECT_NEAR(function.GetCurrentRate(), 5.0 * function.GetBaseRate(), 1e-15);
    EXPECT_EQ(function.GetFirstBoostEnd(), Ms(2000));
    EXPECT_NEAR(double(RunFrames(function, 0, 1000)), 0.25, 1e-9);
    EXPECT_NEAR(double(RunFrames(function, 1100, 2000)), 0.5, 1e-9);
    // A boost that has run out resets its end to the default time, and the base rate adds 0.05
    // over the next second.
    EXPECT_EQ(function.GetFirstBoostEnd(), TMyTime());
    EXPECT_EQ(function.GetCurrentRate(), function.GetBaseRate());
    EXPECT_NEAR(double(RunFrames(function, 2100, 3000)), 0.55, 1e-9);
}

TEST(BoostableLinearTIFTest, PausedFunctionMovesOnlyDuringABoost)
{
    TBoostableLinearTIF function(Ms(0), Ms(10000));
    EXPECT_NEAR(double(RunFrames(function, 0, 1000)), 0.1, 1e-9);
    function.SetPaused(true);
    // Not asked between 1 s and 5 s. The boost must not cover that paused time as well.
    SetNow(5000);
    // The target lies 2 s ahead, worth 0.2 of progress, to be made in 1 s. Starting from 0.1, half
    // the boost gives 0.2 and all of it 0.3, where the pause holds it again.
    function.StartSecondBoost(Ms(7000), Ms(1000));
    EXPECT_NEAR(double(RunFrames(function, 5500, 5500)), 0.2, 1e-9);
    EXPECT_NEAR(double(RunFrames(function, 6000, 6000)), 0.3, 1e-9);
    EXPECT_EQ(function.GetSecondBoostEnd(), TMyTime());
    EXPECT_NEAR(double(RunFrames(function, 6100, 8000)), 0.3, 1e-9);
}

TEST(BoostableLinearTIFTest, BoostsWithoutLengthOrTowardNowChangeNothing)
{
    TBoostableLinearTIF function(Ms(0), Ms(10000));
    SetNow(1000);
    // A target at the present time leaves no progress to make up, and a boost of length 0 has no
    // finite rate.
    function.StartBoost(Ms(1000), Ms(500));
    function.StartBoost(Ms(4000), Ms(0));
    EXPECT_EQ(function.GetCurrentRate(), function.GetBaseRate());
    EXPECT_EQ(function.GetFirstBoostEnd(), TMyTime());
}

TEST(BoostableLinearTIFTest, SetStartTimeRestartsTheProgress)
{
    TBoostableLinearTIF function(Ms(0), Ms(1000));
    RunFrames(function, 0, 1500);
    // The length of 1000 ms is kept, so 3500 is half way, even though the function had already
    // finished.
    function.SetStartTime(Ms(3000));
    EXPECT_EQ(function.GetProgress(), 0.0);
    EXPECT_TRUE(function.IsRunning(Ms(0)));
    // Integration restarts at the new start: the time before it is no progress.
    EXPECT_NEAR(double(RunFrames(function, 2000, 3500)), 0.5, 1e-9);
}
