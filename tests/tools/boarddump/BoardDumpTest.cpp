// The board dump tool writes its pictures without a window: the three board sizes and every moment
// of the effects gallery, at both screen sizes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/boardview/BoardEffectsGallery.h"
#include "tests/support/SharedGraphicsCache.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"

namespace {

TEST(BoardDumpTest, WritesEveryBoardAndGalleryMomentAtBothScreenSizes)
{
    testsupport::TempFolder folder{"boarddump"};
    testsupport::ScopedEnvironment cache{"XDG_CACHE_HOME", folder.Path() + "cache"};
    // The tool draws from the pictures its earlier runs built; what it builds is shared when it ends.
    testsupport::TSharedGraphicsCache pictures{folder.Path() + "cache"};
    const std::string log = folder.Path() + "boarddump.log";
    const pid_t tool = testsupport::StartTool({MARROWDALE_BOARDDUMP, folder.Path(), MARROWDALE_GAME_DATA_DIR}, log);
    ASSERT_NE(tool, -1);
    ASSERT_EQ(testsupport::WaitForTool(tool), 0);
    for (const char* size : {"640x480", "1024x768"}) {
        std::vector<std::string> names;
        for (const char* side : {"5x5", "15x15", "32x32"})
            names.push_back(std::string("board-") + side + "-" + size + ".png");
        for (const NoNo::TBoardEffectsGallery::TMoment& moment : NoNo::TBoardEffectsGallery::GetMoments())
            names.push_back(std::string("gallery-") + moment.name + "-" + size + ".png");
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::filesystem::path path = folder.Path() + name;
            ASSERT_TRUE(std::filesystem::exists(path));
            // A picture, not an empty frame: a flat PNG of that size packs to a few kilobytes.
            EXPECT_GT(std::filesystem::file_size(path), 40000u);
        }
    }
}

} // namespace
