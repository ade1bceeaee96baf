#pragma once

// The stored transcripts of the engine self-tests. With MARROWDALE_UPDATE_FIXTURES=1 a run writes
// the transcript as the new fixture instead of comparing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace selftests {

inline std::string FixturePath(const std::string& name)
{
    return std::string(MARROWDALE_SOURCE_DIR) + "/tests/engine/selftests/fixtures/" + name;
}

inline void ExpectMatchesFixture(const std::string& name, const std::string& transcript)
{
    const char* update = std::getenv("MARROWDALE_UPDATE_FIXTURES");
    if (update != nullptr && std::string(update) == "1") {
        // A run that rewrites what it compares with proves nothing: never in CI.
        EXPECT_EQ(std::getenv("CI"), nullptr) << "MARROWDALE_UPDATE_FIXTURES is set in CI";
        std::ofstream out(FixturePath(name), std::ios::binary | std::ios::trunc);
        out << transcript;
        ASSERT_TRUE(out.good()) << "could not write " << FixturePath(name);
        return;
    }
    std::ifstream in(FixturePath(name), std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing fixture " << FixturePath(name)
                           << " (run with MARROWDALE_UPDATE_FIXTURES=1 to write it)";
    std::ostringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(transcript, expected.str()) << "transcript differs from " << FixturePath(name);
}

} // namespace selftests
