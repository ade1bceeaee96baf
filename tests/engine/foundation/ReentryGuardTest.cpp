#include "engine/foundation/ReentryGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A piece of work that calls itself back from inside (as a frame run by a step may run the step's own
// frame handler again) and may throw on its way out.
struct TReentrantWork
{
    bool busy = false;
    int entered = 0;
    int refused = 0;

    void Run(int depth, bool throwAtEnd)
    {
        const GFX::TReentryGuard guard(busy);
        if (!guard.Entered()) {
            ++refused;
            return;
        }
        ++entered;
        if (depth > 0)
            Run(depth - 1, false);
        if (throwAtEnd)
            throw std::runtime_error("work failed");
    }
};

TEST(ReentryGuardTest, ANestedEntryIsRefusedAndTheFlagIsFreeAfterwardsEvenWhenAnExceptionPasses)
{
    struct Case
    {
        int depth;
        bool throwAtEnd;
        int entered;
        int refused;
    };
    const Case cases[] = {{0, false, 1, 0}, {2, false, 1, 1}, {1, true, 1, 1}, {0, true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << (c.throwAtEnd ? ", throwing" : ""));
        TReentrantWork work;
        if (c.throwAtEnd)
            EXPECT_THROW(work.Run(c.depth, true), std::runtime_error);
        else
            work.Run(c.depth, false);
        EXPECT_EQ(work.entered, c.entered);
        EXPECT_EQ(work.refused, c.refused);
        EXPECT_FALSE(work.busy) << "the flag stays set after the work";
        work.Run(0, false);
        EXPECT_EQ(work.entered, c.entered + 1) << "the work can run again";
    }
}

} // namespace
