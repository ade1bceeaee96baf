#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/init.h>

#include "tests/support/SkippedRunMark.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::MarkSkippedRuns();
    // Every transfer here goes to 127.0.0.1; a proxy of the machine running the tests must not get in between.
    ::setenv("NO_PROXY", "*", 1);
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 1;
    return RUN_ALL_TESTS();
}
