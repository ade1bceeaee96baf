// The main of every test program (in place of gtest_main): marks a run whose tests were all skipped.
#include <gtest/gtest.h>

#include "tests/support/SkippedRunMark.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::MarkSkippedRuns();
    return RUN_ALL_TESTS();
}
