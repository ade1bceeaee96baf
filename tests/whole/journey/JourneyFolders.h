#pragma once

// The folders of one journey: a private home under the temporary folder named after the test and this
// process, and the test's picture folder in the build tree; both start empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace journeytest {

struct TJourneyFolders
{
    std::filesystem::path root;
    std::filesystem::path output;
};

inline TJourneyFolders FreshJourneyFolders(const std::string& prefix)
{
    namespace fs = std::filesystem;
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    TJourneyFolders folders{fs::temp_directory_path() / (prefix + name + "-" + std::to_string(::getpid())),
                            fs::path(MARROWDALE_TEST_BINARY_DIR) / "journey-output" / name};
    fs::remove_all(folders.root);
    fs::remove_all(folders.output);
    return folders;
}

} // namespace journeytest
