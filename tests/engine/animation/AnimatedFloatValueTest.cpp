/*
 * Checks a float that a linear fader moves from a start to a target value, calling Update with set
 * times and comparing the results.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimatedFloatValue.h"
#include "engine/animation/LinearTIF.h"
#include "tests/engine/animation/AnimationTestClock.h"

using namespace GFX;

TEST(AnimatedFloatValueTest, FollowsItsFaderAndSettlesOnTheTargetOnce)
{
    TAnimatedFloatValue value(std::make_unique<TLinearTIF>(Ms(0), Ms(1000), RepeatMode::PlayOnce, 0), 2.0f, 4.0f);
    EXPECT_EQ(value.GetCurrent(), 2.0f);
    struct Step
    {
        int32_t time;
        bool changed;
        float current;
        bool hasFader;
    };
    // Halfway through the second the value is 2 + (4 - 2) * 0.5 = 3. Repeating time 500 must
    // report no change, and reaching 1000 must drop the fader.
    const Step steps[] = {
        {0, false, 2.0f, true},    {500, true, 3.0f, true},    {500, false, 3.0f, true},
        {1000, true, 4.0f, false}, {2000, false, 4.0f, false},
    };
    for (const Step& s : steps) {
        SetNow(s.time);
        EXPECT_EQ(value.Update(Ms(s.time)), s.changed) << s.time;
        EXPECT_FLOAT_EQ(value.GetCurrent(), s.current) << s.time;
        EXPECT_EQ(value.GetFader() != nullptr, s.hasFader) << s.time;
    }

    // Without a fader there is nothing to advance, so Update reports no change.
    TAnimatedFloatValue still(nullptr, 1.0f, 1.0f);
    EXPECT_FALSE(still.Update(Ms(100)));
}
