/*
 * Checks that an environment lookup returns the given fallback for an empty variable, the stored
 * text otherwise, and "" without a fallback.
 */
#include "platform/Environment.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(Environment, FallsBackWhenUnsetOrEmpty)
{
    ::setenv("MARROWDALE_TEST_VALUE", "", 1);
    EXPECT_EQ(platform::GetEnvironment("MARROWDALE_TEST_VALUE", "x"), "x");
    ::setenv("MARROWDALE_TEST_VALUE", "set", 1);
    EXPECT_EQ(platform::GetEnvironment("MARROWDALE_TEST_VALUE", "x"), "set");
    ::unsetenv("MARROWDALE_TEST_VALUE");
    EXPECT_EQ(platform::GetEnvironment("MARROWDALE_TEST_VALUE"), "");
}
