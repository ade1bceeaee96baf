/*
 * Checks where motors place a blitted object over time, from straight, rotating and spiral moves
 * to composites and point paths. A motor takes a time function that turns a time into a factor,
 * and the motor turns that factor into whole pixels. Positions are cached per time, so asking
 * twice for one time computes once. Sampling goes through a helper that sets the shared test clock
 * first, and many cases build a fresh motor because earlier queries leave state behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation/CompositeMotor.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/RotatingMotor.h"
#include "engine/animation/SpiralMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/Randomizer.h"
#include "tests/engine/animation/AnimationTestClock.h"

using namespace GFX;

namespace {
std::unique_ptr<TLinearTIF> Linear(int32_t from, int32_t to, int32_t mode = RepeatMode::PlayOnce, int32_t count = 0)
{
    return std::make_unique<TLinearTIF>(Ms(from), Ms(to), mode, count);
}

// The motor's position with the frame clock at the same time, as a blitter asks it.
TMyPoint At(TBlitMotor& motor, int32_t time)
{
    // The clock has to move before the query, because a time function decides by the clock, not by
    // the time passed in, whether it is still running.
    SetNow(time);
    return motor.GetPositionAt(Ms(time));
}

struct Sample
{
    int32_t time;
    TMyPoint position;
};

// Returns the asked time as x, so a position shows which time it was computed for, and counts
// computations to make cache hits visible.
class CountingMotor : public TBlitMotor
{
public:
    bool IsRunning() const override { return true; }
    TMyPoint ComputePosition(const TMyTime& time) override
    {
        ++computed;
        return TMyPoint(static_cast<int32_t>(time.ToMilliseconds()), 0);
    }
    void SetStartTime(const TMyTime&) override {}
    TMyTime GetEndTime() const override { return TMyTime(); }
    int computed = 0;
};
} // namespace

TEST(BlitMotorTest, StraightMotorTruncatesTowardZero)
{
    // At 550 ms the exact values are 5.5 and -5.5. The expected -5 rules out rounding down, which
    // would give -6. At 5000 ms the motor rests at its end point.
    const Sample samples[] = {
        {0, {0, 0}}, {500, {5, -5}}, {550, {5, -5}}, {990, {9, -9}}, {1000, {10, -10}}, {5000, {10, -10}},
    };
    for (const Sample& s : samples) {
        TStraightMotor motor({0, 0}, {10, -10}, Linear(0, 1000));
        EXPECT_EQ(At(motor, s.time), s.position) << s.time;
    }
    SetNow(500);
    TStraightMotor motor({0, 0}, {10, -10}, Linear(0, 1000));
    EXPECT_TRUE(motor.IsRunning());
    EXPECT_EQ(motor.GetEndTime(), Ms(1000));
    SetNow(1000);
    EXPECT_FALSE(motor.IsRunning());
    // A motor cannot work without a time function, so the constructor refuses null.
    EXPECT_THROW(TStraightMotor({0, 0}, {1, 1}, nullptr), std::invalid_argument);
}

TEST(BlitMotorTest, PositionIsComputedOncePerTime)
{
    SetNow(0);
    CountingMotor motor;
    EXPECT_FALSE(motor.IsCacheValid());
    EXPECT_EQ(motor.GetPositionAt(Ms(100)), TMyPoint(100, 0));
    // The same time again is answered from the cache: the counter stays at 1 and the previous
    // position is not shifted.
    EXPECT_EQ(motor.GetPositionAt(Ms(100)), TMyPoint(100, 0));
    EXPECT_EQ(motor.computed, 1);
    EXPECT_EQ(motor.GetPreviousPosition(), TMyPoint(0, 0));
    EXPECT_EQ(motor.GetPositionAt(Ms(200)), TMyPoint(200, 0));
    EXPECT_EQ(motor.computed, 2);
    // The previous position is the one held before the latest computation, so it moves on only
    // when a new time is asked.
    EXPECT_EQ(motor.GetPreviousPosition(), TMyPoint(100, 0));
    EXPECT_EQ(motor.GetCacheTime(), Ms(200));
}

TEST(BlitMotorTest, StandingMotorHoldsItsPoint)
{
    SetNow(1000);
    TStandingMotor atOnce({5, 7});
    EXPECT_TRUE(atOnce.IsNoFollowUp());
    EXPECT_FALSE(atOnce.IsRunning()) << "start equals end: finished at once";
    EXPECT_EQ(atOnce.GetPositionAt(Ms(99999)), TMyPoint(5, 7));
    EXPECT_EQ(atOnce.GetPreviousPosition(), TMyPoint(5, 7));

    TStandingMotor forAWhile({1, 2}, Ms(1000), Ms(1500));
    EXPECT_TRUE(forAWhile.IsRunning());
    // Moving the start keeps the length of 500 ms, so the end goes from 1500 to 4500.
    forAWhile.SetStartTime(Ms(4000));
    EXPECT_EQ(forAWhile.GetStartTime(), Ms(4000));
    EXPECT_EQ(forAWhile.GetEndTime(), Ms(4500));

    // The clock still stands at 1000, half of the 2000 ms move. A standing motor built from a
    // moving one takes that motor's present position, x = 50, and ends at the present time.
    TStraightMotor moving({0, 0}, {100, 0}, Linear(0, 2000));
    TStandingMotor parked(moving);
    EXPECT_EQ(parked.GetPoint(), TMyPoint(50, 0));
    EXPECT_EQ(parked.GetEndTime(), Ms(1000));
}

TEST(BlitMotorTest, RotatingMotorTurnsClockwiseOnTheScreen)
{
    // The start lies 10 pixels to the right of the centre. After 45 degrees both offsets are 7.07,
    // giving (107, 107). As y grows downwards, a growing y means a clockwise turn on the screen.
    const Sample samples[] = {{0, {110, 100}}, {500, {107, 107}}, {1000, {100, 110}}};
    for (const Sample& s : samples) {
        TRotatingMotor motor({110, 100}, {100, 100}, 90.0f, 0.0f, Linear(0, 1000));
        EXPECT_EQ(At(motor, s.time), s.position) << s.time;
    }
    // The sweep is 0 and only the fixed offset of 180 degrees acts, which puts the point opposite
    // its start. The offset of -10 becomes -9 in whole pixels, hence 91 and not 90.
    TRotatingMotor offsetOnly({110, 100}, {100, 100}, 0.0f, 180.0f, Linear(0, 1000));
    // -9.5 rounds toward zero.
    EXPECT_EQ(At(offsetOnly, 0), TMyPoint(91, 100));
}

TEST(BlitMotorTest, SpiralMotorScalesItsOffsetByTheRadiusFactor)
{
    struct Case
    {
        const char* name;
        float radiusStart;
        bool fading; // the radius falls linearly to 0 over the second
        int32_t time;
        TMyPoint position;
    };
    // Offset (0, 50) about (100, 100): the motor starts on the far side of the first point.
    const Case cases[] = {
        {"start, full radius", 1.0f, false, 0, {100, 150}},
        {"a quarter turn at half radius", 0.5f, false, 250, {76, 100}},
        {"half a turn with the radius halved on the way", 1.0f, true, 500, {100, 76}},
    };
    for (const Case& c : cases) {
        SetNow(c.time);
        // Without a time function the radius factor stays at its start value. With one it runs
        // from there to 0.
        auto radius = std::make_unique<TAnimatedFloatValue>(c.fading ? Linear(0, 1000) : nullptr, c.radiusStart, 0.0f);
        TSpiralMotor motor({100, 50}, {100, 100}, 360.0f, Linear(0, 1000), std::move(radius));
        EXPECT_EQ(At(motor, c.time), c.position) << c.name;
    }
}

TEST(BlitMotorTest, CompositeMotorAddsOrAveragesItsParts)
{
    struct Case
    {
        int32_t combination;
        TMyPoint position;
    };
    // Combination 0 adds the parts, and the other values tried, 1 and 7, average them. At 1000 ms
    // the parts stand at (10, 0) and (0, -10).
    const Case cases[] = {{0, {10, -10}}, {1, {5, -5}}, {7, {5, -5}}};
    for (const Case& c : cases) {
        auto first = std::make_unique<TStraightMotor>(TMyPoint(0, 0), TMyPoint(10, 0), Linear(0, 1000));
        auto second = std::make_unique<TStraightMotor>(TMyPoint(0, 0), TMyPoint(0, -20), Linear(0, 2000));
        // The composite takes ownership below. This pointer stays usable while the composite lives
        // and lets the test look at the part's cache.
        TStraightMotor* rawFirst = first.get();
        TCompositeMotor motor(std::move(first), std::move(second), c.combination);
        // The parts stand at (5, 0) and (0, -5). Their average of 2.5 and -2.5 is cut to 2 and -2.
        EXPECT_EQ(At(motor, 500), TMyPoint(c.combination == 0 ? 5 : 2, c.combination == 0 ? -5 : -2));
        EXPECT_EQ(At(motor, 1000), c.position) << c.combination;
        EXPECT_FALSE(rawFirst->IsCacheValid()) << "the parts' caches are not used";
        EXPECT_TRUE(motor.IsRunning()) << "the second part still runs";
        EXPECT_EQ(motor.GetEndTime(), Ms(2000));
        motor.SetStartTime(Ms(5000));
        // The later end of the two parts counts, so a start at 5000 plus the longer 2000 ms gives
        // 7000.
        EXPECT_EQ(motor.GetEndTime(), Ms(7000));
    }
}

TEST(BlitMotorTest, PathMotorPassesThroughItsPoints)
{
    const std::vector<TMyPoint> points{{0, 0}, {100, 0}, {100, 100}};
    struct Case
    {
        const char* name;
        bool evenSpacing;
        double length;
    };
    // Chord length adds the pixel distances, 100 + 100. Even spacing ignores distances and counts
    // two steps of a third. That value is formed in float here so that it carries the same
    // rounding as the motor's length.
    const Case cases[] = {{"chord length", false, 200.0}, {"even spacing", true, double(2.0f * (1.0f / 3.0f))}};
    for (const Case& c : cases) {
        TPathMotor motor(Linear(0, 1000), c.evenSpacing);
        motor.SetPathPoints(points);
        EXPECT_DOUBLE_EQ(motor.GetLength(), c.length) << c.name;
        EXPECT_EQ(At(motor, 0), TMyPoint(0, 0)) << c.name;
        EXPECT_EQ(At(motor, 500), TMyPoint(100, 0)) << c.name;
        EXPECT_EQ(At(motor, 1000), TMyPoint(100, 100)) << c.name;
    }
}

TEST(BlitMotorTest, PathMotorWithoutAUsablePathStandsStill)
{
    TPathMotor unset(Linear(0, 1000), false);
    EXPECT_EQ(At(unset, 500), TMyPoint(0, 0));

    struct Case
    {
        const char* name;
        bool evenSpacing;
        std::vector<TMyPoint> points;
        TMyPoint position;
    };
    // Two equal points give a path of length zero, which cannot serve as a divisor, so the motor
    // stays on the point. An empty list falls back to the origin.
    const Case cases[] = {
        {"one point", false, {{5, 5}}, {5, 5}},
        {"one point, even spacing", true, {{5, 5}}, {5, 5}},
        {"two equal points", false, {{5, 5}, {5, 5}}, {5, 5}},
        {"no points", false, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        TPathMotor motor(Linear(0, 1000), c.evenSpacing);
        motor.SetPathPoints(c.points);
        EXPECT_EQ(At(motor, 500), c.position) << c.name;
    }

    // A repeated point in a chord-spaced path adds nothing and no longer breaks the path.
    TPathMotor repeated(Linear(0, 1000), false);
    const std::vector<TMyPoint> withRepeat{{0, 0}, {100, 0}, {100, 0}, {100, 100}};
    repeated.SetPathPoints(withRepeat);
    // The repeated corner has a chord of 0, so the length stays 200 and half time still falls on
    // the corner.
    EXPECT_EQ(At(repeated, 500), TMyPoint(100, 0));
    EXPECT_EQ(At(repeated, 1000), TMyPoint(100, 100));
}

TEST(BlitMotorTest, RandomOrbitCirclesTheCentreFromAboveAndReturns)
{
    // With 1 % jitter the numbers drawn no longer matter: quarter turns at 99 % of the radius.
    TPathMotor regular(Linear(0, 1000), false);
    regular.SetRandomOrbitPath({200, 100}, {200, 200}, 1, 90, 1, 1, 1.0f, 1.0f);
    // The radius of 100 shrinks to 99. The left point shows 102 instead of 101 because its
    // negative offset is cut toward zero. The first and last points are the exact start, without
    // jitter.
    EXPECT_EQ(regular.GetPathPoints(),
              (std::vector<TMyPoint>{{200, 100}, {299, 200}, {200, 299}, {102, 200}, {200, 100}}));
    EXPECT_EQ(At(regular, 0), TMyPoint(200, 100));
    EXPECT_EQ(At(regular, 1000), TMyPoint(200, 100));

    TRandomizer randomizer(12345u);
    TPathMotor wobbly(Linear(0, 1000), false);
    wobbly.SetRandomOrbitPath({0, -100}, {0, 0}, 2, 30, 20, 25, 1.0f, 1.0f);
    const std::vector<TMyPoint>& points = wobbly.GetPathPoints();
    EXPECT_EQ(points.front(), TMyPoint(0, -100));
    EXPECT_EQ(points.back(), TMyPoint(0, -100));
    // Two turns of 30 ± 6 degree steps, each point 100 ± 25 pixels from the centre.
    EXPECT_GE(points.size(), 2u + 720 / 36 - 1);
    // The shortest step is 24 degrees, so two turns take at most 720 / 24 = 30 steps. The longest,
    // 36 degrees, gives the lower bound from 20 steps.
    EXPECT_LE(points.size(), 2u + 720 / 24);
    // Both end points are left out since they carry no jitter. The limits of 74 and 126 allow one
    // pixel beyond 75 and 125 for the cut to whole pixels.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const double distance = std::hypot(points[i].x, points[i].y);
        EXPECT_GE(distance, 74.0) << i;
        EXPECT_LE(distance, 126.0) << i;
    }

    // Limits a caller might miss end at once instead of looping or dividing by zero.
    TPathMotor noStep(Linear(0, 1000), false);
    // A step of 0 degrees would never complete a turn. The path then leaves the motor at its start
    // point.
    noStep.SetRandomOrbitPath({10, 10}, {0, 0}, 1, 0, 20, 25, 1.0f, 1.0f);
    EXPECT_EQ(At(noStep, 500), TMyPoint(10, 10));
    TPathMotor noJitter(Linear(0, 1000), false);
    noJitter.SetRandomOrbitPath({0, -100}, {0, 0}, 1, 90, 0, 0, 1.0f, 1.0f);
    EXPECT_EQ(noJitter.GetPathPoints().size(), 5u);
}
