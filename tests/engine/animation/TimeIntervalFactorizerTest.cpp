/*
 * Tests the functions that turn a time into a factor, normally from 0 to 1: linear, eased,
 * composite, repeated and boostable. Asking for the factor first settles the state at the clock,
 * which may move the interval on by whole passes, use up repeats and flip the direction, and then
 * evaluates the curve at the time asked. The curve can also be evaluated directly, without the
 * clock or any change of state. The tests cover both ways, as well as moved starts, clones, empty
 * intervals and null parts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/animation/BoostableLinearTIF.h"
#include "engine/animation/CompositeTIF.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/TIFRepeater.h"
#include "tests/engine/animation/AnimationTestClock.h"

using namespace GFX;

namespace {
// A one-second interval [1 s, 2 s].
std::unique_ptr<TLinearTIF> OneSecond(int32_t mode, int32_t count)
{
    return std::make_unique<TLinearTIF>(Ms(1000), Ms(2000), mode, count);
}
} // namespace

TEST(TimeIntervalFactorizerTest, FactorOfEachRepeatModeBeforeInsideAndAfterTheInterval)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        int32_t count;
        int32_t time; // also the frame clock
        long double factor;
        // A repeating function moves its own interval forward by whole passes when asked, so the
        // start and the remaining count are results too.
        int32_t startAfter;
        int32_t countAfter;
    };
    // Modes 0 and 1 play once, forwards and backwards; 2 repeats ascending and 3 goes back and
    // forth. At 5750 in mode 2, four whole passes have gone by, so the start moves to 5000 and the
    // factor is 0.75. At 4250 in mode 3, three flips leave the direction backwards, which gives 1
    // - 0.25 = 0.75. A time exactly at the end still belongs to the old pass.
    const Case cases[] = {
        {"once, before", 0, 0, 500, 0.0L, 1000, 0},
        {"once, inside", 0, 0, 1500, 0.5L, 1000, 0},
        {"once, at the end", 0, 0, 2000, 1.0L, 1000, 0},
        {"once, after", 0, 0, 3000, 1.0L, 1000, 0},
        {"once backwards, before", 1, 0, 500, 1.0L, 1000, 0},
        {"once backwards, inside", 1, 0, 1250, 0.75L, 1000, 0},
        {"once backwards, after", 1, 0, 3000, 0.0L, 1000, 0},
        {"ascending endless, before", 2, -1, 500, 0.0L, 1000, -1},
        {"ascending endless, inside", 2, -1, 1500, 0.5L, 1000, -1},
        {"ascending endless, second pass", 2, -1, 2250, 0.25L, 2000, -1},
        {"ascending endless, fifth pass", 2, -1, 5750, 0.75L, 5000, -1},
        {"back and forth endless, inside", 3, -1, 1250, 0.25L, 1000, -1},
        {"back and forth endless, second pass backwards", 3, -1, 2250, 0.75L, 2000, -1},
        {"back and forth endless, third pass forwards", 3, -1, 3250, 0.25L, 3000, -1},
        {"back and forth endless, three passes skipped", 3, -1, 4250, 0.75L, 4000, -1},
        {"back and forth endless, at the end", 3, -1, 2000, 1.0L, 1000, -1},
        // 1.5 s late is less than the count of 3 (seconds): two passes are used up at once.
        {"ascending count 3, late but running", 2, 3, 3500, 0.5L, 3000, 1},
        // 5 s late is not less than 3: stopped.
        {"ascending count 3, far too late", 2, 3, 7000, 1.0L, 1000, 3},
        {"back and forth count 3, far too late", 3, 3, 7000, 0.0L, 1000, 3},
        {"once with count 2 plays again", 0, 2, 2500, 0.5L, 2000, 1},
        // -1 is endless only in the repeating modes.
        {"once with count -1 ends", 0, -1, 2500, 1.0L, 1000, -1},
        {"once backwards with count -1 ends", 1, -1, 2500, 0.0L, 1000, -1},
    };
    for (const Case& c : cases) {
        SetNow(c.time);
        // Each case needs a new function, since the query may change its start, count and
        // direction.
        auto function = OneSecond(c.mode, c.count);
        EXPECT_NEAR(double(function->GetFactor(Ms(c.time))), double(c.factor), 1e-12) << c.name;
        EXPECT_EQ(function->GetStart(), Ms(c.startAfter)) << c.name;
        EXPECT_EQ(function->GetEnd(), Ms(c.startAfter + 1000)) << c.name;
        EXPECT_EQ(function->GetRepeatCount(), c.countAfter) << c.name;
    }
}

TEST(TimeIntervalFactorizerTest, AskedEveryFrameARepeatingFunctionPlaysCountPlusOnePasses)
{
    // A count of 3 means three repeats after the first pass: four passes from 1000 to 5000.
    auto function = OneSecond(RepeatMode::RepeatAscending, 3);
    // The set reduces the ten or so queries of each pass to one entry.
    std::set<int64_t> passStarts;
    for (int32_t t = 1000; t <= 7000; t += 100) {
        SetNow(t);
        const long double factor = function->GetFactor(Ms(t));
        // From 5000 on no new pass begins, so only starts seen before that are collected.
        if (t < 5000)
            passStarts.insert(function->GetStart().ToMilliseconds());
        if (t == 4500) {
            // The fourth pass is running and the last repeat has been used up.
            EXPECT_EQ(function->GetRepeatCount(), 0);
            EXPECT_EQ(function->GetStart(), Ms(4000));
            EXPECT_NEAR(double(factor), 0.5, 1e-12);
        }
        if (t >= 5000) {
            EXPECT_EQ(factor, 1.0L) << t;
        }
    }
    EXPECT_EQ(passStarts, (std::set<int64_t>{1000, 2000, 3000, 4000}));
    EXPECT_FALSE(function->IsRunning(Ms(5000)));
}

TEST(TimeIntervalFactorizerTest, DirectionFlipsOncePerPassEvenWhenPassesAreSkipped)
{
    auto function = OneSecond(RepeatMode::RepeatBackForth, -1);
    SetNow(4250);
    EXPECT_NEAR(double(function->GetFactor(Ms(4250))), 0.75, 1e-12); // three passes: backwards
    // Direction 1 is forwards and 0 is backwards. Three passes flip it three times, an odd number,
    // so it ends at 0. The one pass up to 5250 flips it back.
    EXPECT_EQ(function->GetDirection(), 0);
    SetNow(5250);
    EXPECT_NEAR(double(function->GetFactor(Ms(5250))), 0.25, 1e-12); // one more: forwards
    EXPECT_EQ(function->GetDirection(), 1);
}

TEST(TimeIntervalFactorizerTest, RunningIsJudgedAtNowAndTheFactorAtTheTimeAsked)
{
    auto finished = OneSecond(RepeatMode::PlayOnce, 0);
    SetNow(3000);
    // The clock is past the end, so the final factor is returned although 1500 lies in the middle
    // of the interval.
    EXPECT_EQ(finished->GetFactor(Ms(1500)), 1.0L);

    auto running = OneSecond(RepeatMode::PlayOnce, 0);
    SetNow(1500);
    // The clock says running, so the curve is evaluated at the time asked, which lies before the
    // start.
    EXPECT_EQ(running->GetFactor(Ms(500)), 0.0L);
}

TEST(TimeIntervalFactorizerTest, FarJumpsAndEmptyIntervalsEndAtOnce)
{
    // 100 000 s ahead of a 3 ms endless function: one step, the right phase.
    auto fast = std::make_unique<TLinearTIF>(Ms(1000), Ms(1003), RepeatMode::RepeatAscending, -1);
    SetNow(100000001);
    // From 1000 to 100000000 there are 99999000 ms, exactly 33333000 passes of 3 ms. The clock is
    // 1 ms into the next pass, hence a third.
    EXPECT_NEAR(double(fast->GetFactor(Ms(100000001))), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(fast->GetStart(), Ms(100000000));

    // An empty interval is a step at its start, never a division by zero nor an endless loop.
    struct Case
    {
        const char* name;
        std::unique_ptr<TTimeIntervalFactorizer> function;
        int32_t time;
        long double factor;
    };
    // Before the shared start and end the factor is 0. From that instant on it is 1, also in the
    // modes that would otherwise repeat.
    Case cases[] = {
        {"endless linear", std::make_unique<TLinearTIF>(Ms(1000), Ms(1000), 2, -1), 5000, 1.0L},
        {"endless linear before", std::make_unique<TLinearTIF>(Ms(1000), Ms(1000), 2, -1), 500, 0.0L},
        {"back and forth ease", std::make_unique<TEaseInOutTIF>(Ms(1000), Ms(1000), 0, 3, -1), 5000, 1.0L},
        {"once linear", std::make_unique<TLinearTIF>(Ms(1000), Ms(1000), 0, 0), 1000, 1.0L},
        {"boostable", std::make_unique<TBoostableLinearTIF>(Ms(1000), Ms(1000)), 1500, 1.0L},
    };
    for (Case& c : cases) {
        SetNow(c.time);
        EXPECT_EQ(c.function->GetFactor(Ms(c.time)), c.factor) << c.name;
    }
}

TEST(TimeIntervalFactorizerTest, EaseKindsAtCharacteristicPoints)
{
    struct Case
    {
        const char* name;
        int32_t kind;
        float exponent;
        double at0, at25, at50, at100;
    };
    // With x as the linear factor, the values follow (1 - cos(pi x)) / 2 for in and out, 1 -
    // cos(pi x / 2) for in and sin(pi x / 2) for out. Exponent 2 doubles the angle and halves the
    // result: out at 0.25 gives sin(45 degrees) / 2 = 0.3536, and at 1 it has come back to 0. An
    // unknown kind yields 0 throughout.
    const Case cases[] = {
        {"in and out", TEaseInOutTIF::kEaseInOut, 1.0f, 0.0, 0.1464466094, 0.5, 1.0},
        {"in", TEaseInOutTIF::kEaseIn, 1.0f, 0.0, 0.0761204675, 0.2928932188, 1.0},
        {"out", TEaseInOutTIF::kEaseOut, 1.0f, 0.0, 0.3826834324, 0.7071067812, 1.0},
        // Exponent 2 runs the curve twice as fast, scaled by one half and clamped.
        {"out, exponent 2", TEaseInOutTIF::kEaseOut, 2.0f, 0.0, 0.3535533906, 0.5, 0.0},
        {"in and out, exponent 2", TEaseInOutTIF::kEaseInOut, 2.0f, 0.0, 0.25, 0.5, 0.0},
        {"unknown kind", 7, 1.0f, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        TEaseInOutTIF ease(Ms(0), Ms(1000), c.kind, RepeatMode::PlayOnce, 0);
        ease.SetExponent(c.exponent);
        // These calls evaluate the bare curve, so the clock does not have to be set.
        EXPECT_NEAR(double(ease.ComputeFactor(Ms(0))), c.at0, 1e-9) << c.name;
        EXPECT_NEAR(double(ease.ComputeFactor(Ms(250))), c.at25, 1e-9) << c.name;
        EXPECT_NEAR(double(ease.ComputeFactor(Ms(500))), c.at50, 1e-9) << c.name;
        EXPECT_NEAR(double(ease.ComputeFactor(Ms(1000))), c.at100, 1e-9) << c.name;
    }
}

TEST(TimeIntervalFactorizerTest, LinearFactorIsNotClampedAfterItsEnd)
{
    TLinearTIF linear(Ms(0), Ms(1000), RepeatMode::PlayOnce, 0);
    // Evaluating the curve directly goes beyond 1: 3000 of 1000 ms gives 3. Callers that need the
    // final value have to ask through GetFactor. Before the start the result is still held at 0.
    EXPECT_EQ(linear.ComputeFactor(Ms(3000)), 3.0L);
    EXPECT_EQ(TLinearTIF(Ms(1000), Ms(2000), 0, 0).ComputeFactor(Ms(500)), 0.0L);
}

TEST(TimeIntervalFactorizerTest, CompositePlaysItsPartsOneAfterTheOther)
{
    TCompositeTIF joined(std::make_unique<TLinearTIF>(Ms(0), Ms(1000), 0, 0),
                         std::make_unique<TLinearTIF>(Ms(1000), Ms(3000), 0, 0));
    // The split is the first part's share of the length, 1000 of 3000 ms.
    EXPECT_FLOAT_EQ(joined.GetSplit(), 1.0f / 3.0f);
    EXPECT_EQ(joined.GetStart(), Ms(0));
    EXPECT_EQ(joined.GetEnd(), Ms(3000));
    EXPECT_NEAR(double(joined.ComputeFactor(Ms(500))), 1.0 / 6.0, 1e-7);
    // At 2000 the second part is half done: 1/3 + 0.5 * 2/3 = 2/3. The tolerance of 1e-7 allows
    // for the split being a float.
    EXPECT_NEAR(double(joined.ComputeFactor(Ms(2000))), 2.0 / 3.0, 1e-7);

    TCompositeTIF gapped(std::make_unique<TLinearTIF>(Ms(0), Ms(1000), 0, 0),
                         std::make_unique<TLinearTIF>(Ms(2000), Ms(3000), 0, 0));
    // Only the parts' own lengths count, so the split is 1000 / 2000. Within the gap the factor
    // waits at that value.
    EXPECT_EQ(gapped.ComputeFactor(Ms(1500)), 0.5L);

    // Moving it closes the gap: the second part follows the first directly.
    gapped.SetStartTime(Ms(10000));
    EXPECT_EQ(gapped.GetFirst().GetEnd(), Ms(11000));
    EXPECT_EQ(gapped.GetSecond().GetStart(), Ms(11000));
    EXPECT_EQ(gapped.GetEnd(), Ms(12000));
}

TEST(TimeIntervalFactorizerTest, RepeaterRestartsAtEachThirdOfTheInnerPass)
{
    TTIFRepeater repeater(std::make_unique<TLinearTIF>(Ms(0), Ms(3000), RepeatMode::PlayOnce, 0), 3);
    // This is the repeat count of the whole function and is separate from the 3 repetitions inside
    // one pass.
    EXPECT_EQ(repeater.GetRepeatCount(), 0);
    EXPECT_EQ(repeater.GetEnd(), Ms(3000));
    // The inner factor is multiplied by 3 and only the fraction is kept. The very end gives 3.0
    // and therefore 0, not 1.
    for (int32_t t : {0, 1000, 2000, 3000})
        EXPECT_EQ(repeater.ComputeFactor(Ms(t)), 0.0L) << t;
    EXPECT_NEAR(double(repeater.ComputeFactor(Ms(500))), 0.5, 1e-6);
    // 2750 / 3000 * 3 = 2.75, so the third repetition stands at 0.75.
    EXPECT_NEAR(double(repeater.ComputeFactor(Ms(2750))), 0.75, 1e-6);
}

TEST(TimeIntervalFactorizerTest, SetStartTimeKeepsTheLength)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<TTimeIntervalFactorizer> function;
        long double halfway; // the factor half way through the moved interval
    };
    // Each function spans 1500 ms. The composite has parts of 1000 and 500 ms, so its split is
    // 2/3, and 750 ms in it reaches 0.75 * 2/3 = 0.5.
    Case cases[] = {
        {"linear", std::make_unique<TLinearTIF>(Ms(1000), Ms(2500), 2, -1), 0.5L},
        {"ease", std::make_unique<TEaseInOutTIF>(Ms(1000), Ms(2500), TEaseInOutTIF::kEaseInOut, 0, 0), 0.5L},
        {"boostable", std::make_unique<TBoostableLinearTIF>(Ms(1000), Ms(2500)), 0.5L},
        {"composite",
         std::make_unique<TCompositeTIF>(std::make_unique<TLinearTIF>(Ms(1000), Ms(2000), 0, 0),
                                         std::make_unique<TLinearTIF>(Ms(2000), Ms(2500), 0, 0)),
         0.5L},
        // Two repetitions: half way is the end of the first and the start of the second.
        {"repeater", std::make_unique<TTIFRepeater>(std::make_unique<TLinearTIF>(Ms(1000), Ms(2500), 0, 0), 2), 0.0L},
    };
    for (Case& c : cases) {
        c.function->SetStartTime(Ms(10999));
        EXPECT_EQ(c.function->GetStart(), Ms(10999)) << c.name;
        // 10999 + 1500 = 12499, and the half-way point checked below is 10999 + 750 = 11749.
        EXPECT_EQ(c.function->GetEnd(), Ms(12499)) << c.name;
        EXPECT_EQ(c.function->ComputeFactor(Ms(10000)), 0.0L) << c.name;
        EXPECT_NEAR(double(c.function->ComputeFactor(Ms(11749))), double(c.halfway), 1e-6) << c.name;
    }
}

TEST(TimeIntervalFactorizerTest, ClonesAreIndependentOfTheirOriginal)
{
    SetNow(1000);
    auto linear = std::make_unique<TLinearTIF>(Ms(1000), Ms(2000), RepeatMode::RepeatAscending, 5);
    // The direction is turned backwards before cloning to show that a clone starts forwards again.
    linear->SetDirection(0);
    auto linearClone = linear->Clone();
    SetNow(3500);
    // This query moves the original's start to 3000 and uses up two repeats. The clone must keep
    // its start of 1000 and its count of 5.
    linear->GetFactor(Ms(3500));
    // The original is destroyed first, so the checks below also fail if the clone still depends on
    // it.
    linear.reset();
    EXPECT_EQ(linearClone->GetStart(), Ms(1000));
    EXPECT_EQ(linearClone->GetRepeatCount(), 5);
    EXPECT_EQ(linearClone->GetDirection(), 1);
    EXPECT_EQ(linearClone->GetRepeatMode(), RepeatMode::RepeatAscending);

    // The clone of an ease function starts with exponent 1.
    TEaseInOutTIF ease(Ms(0), Ms(1000), TEaseInOutTIF::kEaseOut, RepeatMode::PlayOnce, 0);
    ease.SetExponent(2.0f);
    auto easeClone = ease.Clone();
    EXPECT_EQ(static_cast<TEaseInOutTIF&>(*easeClone).GetExponent(), 1.0f);
    EXPECT_EQ(static_cast<TEaseInOutTIF&>(*easeClone).GetKind(), TEaseInOutTIF::kEaseOut);

    auto composite = std::make_unique<TCompositeTIF>(std::make_unique<TLinearTIF>(Ms(0), Ms(1000), 0, 0),
                                                     std::make_unique<TLinearTIF>(Ms(1000), Ms(2000), 0, 0));
    auto compositeClone = composite->Clone();
    // Moving the original's parts must not move the clone's, which shows that the parts are cloned
    // as well.
    composite->SetStartTime(Ms(50000));
    composite.reset();
    // The first part is done and the second is half way: 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(double(compositeClone->ComputeFactor(Ms(1500))), 0.75, 1e-7);

    auto repeater = std::make_unique<TTIFRepeater>(std::make_unique<TLinearTIF>(Ms(0), Ms(2000), 0, 0), 2);
    auto repeaterClone = repeater->Clone();
    repeater.reset();
    // 1500 / 2000 * 2 = 1.5, half way through the second repetition.
    EXPECT_NEAR(double(repeaterClone->ComputeFactor(Ms(1500))), 0.5, 1e-6);
    EXPECT_EQ(static_cast<TTIFRepeater&>(*repeaterClone).GetRepetitions(), 2);

    SetNow(0);
    auto boostable = std::make_unique<TBoostableLinearTIF>(Ms(0), Ms(1000));
    boostable->GetFactor(Ms(600));
    auto boostableClone = boostable->Clone();
    // A clone begins with no progress, whatever the original has gathered.
    EXPECT_EQ(static_cast<TBoostableLinearTIF&>(*boostableClone).GetProgress(), 0.0);
}

TEST(TimeIntervalFactorizerTest, NullPartsAreRejected)
{
    // Both wrappers call into the functions they hold, so a null part is refused on construction
    // and not at the first query.
    EXPECT_THROW(TCompositeTIF(nullptr, std::make_unique<TLinearTIF>(Ms(0), Ms(1), 0, 0)), std::invalid_argument);
    EXPECT_THROW(TTIFRepeater(nullptr, 2), std::invalid_argument);
}
