// The test folders mirror the source folders: a folder under tests/ is the tests of the source folder at the same
// path, a group of them by kind, a suite of the whole program under tests/whole, or the shared helpers.
#include "tests/whole/layers/TestFolders.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {
std::string Lines(const std::vector<std::string>& folders)
{
    std::string text;
    for (const std::string& folder : folders)
        text += folder + "\n";
    return text;
}
} // namespace

TEST(TestFoldersTest, EveryTestFolderMirrorsASourceFolderOrIsNamed)
{
    const auto strays = layers::FindStrayTestFolders(MARROWDALE_SOURCE_DIR, layers::HouseTestFolderRules());
    EXPECT_TRUE(strays.empty()) << "Test folders that mirror no source folder (tests/CMakeLists.txt says where "
                                   "tests live):\n"
                                << Lines(strays);
}

TEST(TestFoldersTest, FindsEveryFolderThatFollowsNoRule)
{
    testsupport::TempFolder folder("testfolders");
    const std::filesystem::path root = folder.Path();
    for (const char* source : {"engine/render", "game/screens", "tools/levelart", "data/levels"})
        std::filesystem::create_directories(root / source);
    const char* const tests[] = {
        "tests/engine/render",                // mirrors engine/render
        "tests/engine/render/fixtures/set/a", // its data, with folders of its own
        "tests/game/screens/onhost",          // a kind below a mirror
        "tests/tools/levelart",               // a build tool's tests
        "tests/support",                      // the shared helpers
        "tests/whole/journey",                // a suite of the whole program
        "tests/whole/journey/onhost",         // a kind below it
        "tests/.hidden",                      // not a folder of tests
        "tests/menus",                        // stray: no source folder "menus" at the top
        "tests/menus/onhost",                 // below a stray: not named again
        "tests/engine/menus",                 // stray: engine/menus does not exist
        "tests/game/screens/misc",            // stray: neither a source folder nor a kind
        "tests/data/levels",                  // stray: data/ holds no code
        "tests/whole/journey/steps",          // stray: below a suite only kinds
        "tests/support/more",                 // stray: below the helpers only kinds
    };
    for (const char* test : tests)
        std::filesystem::create_directories(root / test);

    const std::vector<std::string> expected = {"tests/data",  "tests/engine/menus", "tests/game/screens/misc",
                                               "tests/menus", "tests/support/more", "tests/whole/journey/steps"};
    EXPECT_EQ(layers::FindStrayTestFolders(root, layers::HouseTestFolderRules()), expected);
}
