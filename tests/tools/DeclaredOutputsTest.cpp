// Every picture the image generator paints is an output the data build declares: a file the build does
// not know of is never painted again when its generator changes, and a clean build may miss it.

#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ReadWholeFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"

namespace {

TEST(DeclaredOutputsTest, EveryPaintedFileIsADeclaredOutputOfTheDataBuild)
{
    std::set<std::string> declared;
    std::istringstream outputs(testsupport::ReadWholeFile(MARROWDALE_DECLARED_DATA_OUTPUTS));
    for (std::string line; std::getline(outputs, line);)
        if (!line.empty())
            declared.insert(line);
    ASSERT_GT(declared.size(), 100u);
    const auto isDeclared = [&declared](const std::string& file) {
        for (const std::string& output : declared)
            if (output.size() > file.size() && output.compare(output.size() - file.size(), file.size(), file) == 0 &&
                output[output.size() - file.size() - 1] == '/')
                return true;
        return false;
    };

    testsupport::TempFolder folder("tools-list");
    const std::string list = folder.Path() + "list.txt";
    ASSERT_EQ(testsupport::RunTool({MARROWDALE_IMAGEGEN, "--list"}, list), 0);
    std::istringstream recipes(testsupport::ReadWholeFile(list));
    int files = 0;
    for (std::string line; std::getline(recipes, line);) {
        std::istringstream words(line);
        std::string recipe;
        words >> recipe;
        for (std::string file; words >> file; ++files)
            EXPECT_TRUE(isDeclared(file))
                << file << " of " << recipe << " is painted but not declared by data/CMakeLists.txt";
    }
    EXPECT_GT(files, 300);
}

} // namespace
