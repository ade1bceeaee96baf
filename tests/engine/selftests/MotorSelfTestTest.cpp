/*
 * Runs the motor self-test with an observer that counts each sample and writes a selection of them
 * to a transcript, which is compared with a stored one.
 */
#include "engine/selftests/MotorSelfTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/foundation/MyTime.h"
#include "tests/engine/selftests/SelfTestFixture.h"

namespace {

TEST(MotorSelfTest, ComputesEveryMillisecondOfBothMotorsAsStored)
{
    // A fixed frame clock keeps the transcript the same on every run.
    GFX::SetFrameClockFromTicks(123456);
    std::string transcript;
    int samples[2] = {0, 0};
    GFX::RunMotorSelfTest([&](const GFX::TMotorSelfTestSample& sample) {
        // Counted before the filter below, so the totals cover the samples that are not written
        // too.
        ++samples[sample.run];
        // Keeps each full 100 ms and the last millisecond of each second: from 0 to 999 that is 0,
        // 100, up to 900, and 999.
        if (sample.milliseconds % 100 != 0 && sample.milliseconds % 1000 != 999)
            return;
        char line[96];
        std::snprintf(line, sizeof line, "run %d at %4d ms: factor %.6Lf position (%d, %d)\n", sample.run,
                      sample.milliseconds, sample.factor, sample.position.x, sample.position.y);
        transcript += line;
    });
    EXPECT_EQ(samples[0], 1000);
    EXPECT_EQ(samples[1], 5000);
    selftests::ExpectMatchesFixture("motors-expectedoutput.txt", transcript);
}

TEST(MotorSelfTest, RunsWithoutAnObserver)
{
    EXPECT_NO_THROW(GFX::RunMotorSelfTest());
}

} // namespace
