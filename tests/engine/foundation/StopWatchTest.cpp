/*
 * Drives a stopwatch with counter readings and a frequency chosen by the tests, and compares its
 * elapsed ticks and microseconds with exact results. The sources are set in one shared place and
 * read the fixture's members, so a test installs them, then fills in a reading for the start and
 * one for the stop, and tear-down takes them out again. The last test leaves the sources alone and
 * checks the system's own counter, whose readings can just be compared by order.
 */
#include "engine/foundation/StopWatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "platform/PerformanceCounter.h"

using GFX::TStopWatch;

namespace {

class StopWatchTest : public ::testing::Test
{
protected:
    // Scripted counter readings and frequency in place of the system's.
    void UseScriptedCounter()
    {
        platform::SetPerformanceCounterSources(
            [this]() -> std::optional<int64_t> {
                // Running out of script looks like a counter that cannot be read, instead of an
                // access past the end of the vector.
                if (next >= readings.size())
                    return std::nullopt;
                return readings[next++];
            },
            [this] { return frequency; });
    }
    // The installed lambdas hold the address of this fixture, so they must be gone before it is
    // destroyed.
    void TearDown() override { platform::SetPerformanceCounterSources({}, {}); }

    std::vector<int64_t> readings;
    std::size_t next = 0;
    std::optional<int64_t> frequency = 1'000'000'000;
};

TEST_F(StopWatchTest, StartingTwiceOrStoppingWithoutAStartIsFatal)
{
    UseScriptedCounter();
    readings = {0, 10, 20};
    TStopWatch watch;
    try {
        watch.Stop();
        FAIL() << "no exception";
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "Timer not running!");
    }
    watch.Start();
    try {
        watch.Start();
        FAIL() << "no exception";
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "Timer already running!");
    }
    // The refused second start must leave the first measurement running, so the stop below still
    // succeeds.
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_EQ(watch.Stop(), 10);
    EXPECT_FALSE(watch.IsRunning());
}

TEST_F(StopWatchTest, MicrosecondsFromTicksAndFrequency)
{
    UseScriptedCounter();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case
    {
        const char* name;
        int64_t start, stop;
        std::optional<int64_t> frequency;
        int64_t micros;
    };
    // First case: 2,501,000 - 1,000 = 2,500,000 ticks, times 10^6, divided by 10^9, gives 2,500.
    // Fractions are cut off (999 ns is 0), a result too large for 64 bits stays at the maximum,
    // and a frequency that is missing, zero or negative gives 0.
    const Case cases[] = {
        {"nanosecond counter", 1'000, 2'501'000, 1'000'000'000, 2'500},
        {"below a microsecond", 0, 999, 1'000'000'000, 0},
        // 3.579545 MHz: dividing the frequency by a million first would give 3 and 33 % too much.
        {"odd frequency", 0, 3'579'545, 3'579'545, 1'000'000},
        // A counter slower than 1 MHz: the old divisor was 0.
        {"slow counter", 0, 500, 1'000, 500'000},
        // 10^16 ticks × 10^6 does not fit 64 bits.
        {"huge elapsed", 0, 10'000'000'000'000'000, 1'000'000'000, 10'000'000'000'000},
        {"huge elapsed, odd frequency", 5, 9'000'000'000'000'000'005, 3'000'000'000, 3'000'000'000'000'000},
        {"result beyond 64 bits", 0, kMax, 1, kMax},
        {"zero frequency", 0, 1'000'000, 0, 0},
        {"negative frequency", 0, 1'000'000, -5, 0},
        {"unreadable frequency", 0, 1'000'000, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        readings = {c.start, c.stop};
        // The cases share one fixture; without this rewind the second case would find its script
        // already used up.
        next = 0;
        frequency = c.frequency;
        TStopWatch watch;
        EXPECT_EQ(watch.GetMicroseconds(), 0) << c.name;
        watch.Start();
        EXPECT_EQ(watch.Stop(), c.stop - c.start) << c.name;
        EXPECT_EQ(watch.GetElapsed(), c.stop - c.start) << c.name;
        EXPECT_EQ(watch.GetMicroseconds(), c.micros) << c.name;
    }
}

TEST_F(StopWatchTest, TheSystemCounterRunsInNanoseconds)
{
    EXPECT_EQ(platform::ReadPerformanceFrequency(), 1'000'000'000);
    const std::optional<int64_t> first = platform::ReadPerformanceCounter();
    const std::optional<int64_t> second = platform::ReadPerformanceCounter();
    ASSERT_TRUE(first && second);
    // Two reads may fall on the same tick, so equal values are accepted.
    EXPECT_LE(*first, *second);

    TStopWatch watch;
    watch.Start();
    watch.Stop();
    EXPECT_GE(watch.GetElapsed(), 0);
    EXPECT_GE(watch.GetMicroseconds(), 0);
}

} // namespace
