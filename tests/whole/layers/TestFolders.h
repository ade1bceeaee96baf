#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where a test lives: the tests of a source folder sit at the same path under tests/ (those of engine/render in
// tests/engine/render), so that a maintainer finds them by the path of the code.
namespace layers {
struct TestFolderRules
{
    // The top folders of the source tree whose folders tests/ mirrors.
    std::vector<std::string> sourceRoots;
    // Top folders of tests/ that mirror nothing: the helpers any test may use. Their subfolders are kinds.
    std::vector<std::string> helperFolders;
    // The top folder of the tests of the whole program; each of its folders is a suite of its own.
    std::string wholeProgram;
    // Subfolders that group the tests of the folder above them by kind. Below "data" kinds anything goes.
    std::vector<std::string> kinds;
    std::vector<std::string> dataKinds;
};

// The house's rules: what tests/CMakeLists.txt describes at its head.
const TestFolderRules& HouseTestFolderRules();

// Every folder below root/tests, as "tests/...", that mirrors no existing source folder and is none of the
// rules' exceptions. A stray folder's own subfolders are not listed again.
std::vector<std::string> FindStrayTestFolders(const std::filesystem::path& root, const TestFolderRules& rules);
} // namespace layers
