#pragma once

// A run of several tests in one process (a ctest test is a whole fixture) counts as skipped only when every
// test in it was skipped and nothing failed: gtest's own "[  SKIPPED ]" line also appears beside passes and
// failures, and ctest's skip pattern wins over the exit code. Every test program's main marks such a run
// with kSkippedRunMark, the pattern the suite's test discovery gives ctest (MARROWDALE_SKIPPED_RUN_MARK in
// tests/CMakeLists.txt).
#include <cstdio>

#include <gtest/gtest.h>

namespace testsupport {

inline constexpr const char* kSkippedRunMark = "marrowdale-tests: every test of this run was skipped";

class TSkippedRunMark : public ::testing::EmptyTestEventListener
{
public:
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override
    {
        if (!unit.Failed() && unit.successful_test_count() == 0 && unit.skipped_test_count() > 0) {
            std::printf("%s\n", kSkippedRunMark);
            std::fflush(stdout);
        }
    }
};

// Call after InitGoogleTest.
inline void MarkSkippedRuns()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TSkippedRunMark);
}

} // namespace testsupport
