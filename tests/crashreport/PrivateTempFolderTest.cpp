/*
 * Checks the temporary folder that holds a crash report's files: who may read it, that existing
 * names are never written through, and that nothing stays behind. Each test redirects the
 * temporary directory through a ScopedTemporaryFolder, mostly to an empty TestFolder, so
 * left-overs are found by looking into that one place. Removal is tested in three ways: by the
 * destructor, by Remove, and by the static call meant for signal handlers.
 */
#include "crashreport/PrivateTempFolder.h"

#include "tests/crashreport/support/TestFolder.h"

#include <memory>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace crashreport;

namespace {
// Permission bits of the path itself, including the set-id and sticky bits. As lstat does not
// follow links, a link would be reported with its own mode and not that of its target.
unsigned Mode(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(PrivateTempFolder, OnlyTheUserMayEnterAndReadAndItGoesWithTheObject)
{
    const TestFolder base;
    // Must be in place before a PrivateTempFolder is constructed, as that is when the folder is
    // made.
    const ScopedTemporaryFolder temporary(base.Path());
    std::filesystem::path folder;
    std::filesystem::path file;
    {
        const PrivateTempFolder temp;
        folder = temp.GetPath();
        EXPECT_EQ(folder.parent_path(), base.Path());
        EXPECT_EQ(Mode(folder), 0700u);
        // The length of 4 keeps the two zero bytes, so the read below also shows that content is
        // not cut at a zero.
        file = temp.WriteFile("crashreport.zip", std::string("PK\0\0", 4));
        EXPECT_EQ(Mode(file), 0600u);
        EXPECT_EQ(ReadWholeFile(file), std::string("PK\0\0", 4));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::is_empty(base.Path()));
}

TEST(PrivateTempFolder, NeverWritesThroughAnExistingNameOrLink)
{
    const TestFolder base;
    const ScopedTemporaryFolder temporary(base.Path());
    const std::filesystem::path victim = base.Write("victim.txt", "keep me");
    PrivateTempFolder temp;
    temp.WriteFile("userdescription.txt", "first");
    // The name is taken by the first write. The second must fail and leave the first content
    // whole, neither emptied nor appended to.
    EXPECT_THROW(temp.WriteFile("userdescription.txt", "second"), std::system_error);
    EXPECT_EQ(ReadWholeFile(temp.GetPath() / "userdescription.txt"), "first");

    // A link placed under a name still to be written. Opening it in the ordinary way would
    // overwrite the victim outside the folder.
    std::filesystem::create_symlink(victim, temp.GetPath() / "crashreport.zip");
    EXPECT_THROW(temp.WriteFile("crashreport.zip", "overwrite"), std::system_error);
    EXPECT_EQ(ReadWholeFile(victim), "keep me");

    // The folder still contains the link, so removal must delete the link and not what it points
    // to. The emptied path shows that the object no longer owns a folder.
    temp.Remove();
    EXPECT_TRUE(temp.GetPath().empty());
    EXPECT_EQ(ReadWholeFile(victim), "keep me");
}

TEST(PrivateTempFolder, AnUnusableTemporaryFolderIsAnError)
{
    const TestFolder base;
    const ScopedTemporaryFolder temporary(base.Path() / "does-not-exist");
    // Falls back to /tmp, like every program, when TMPDIR names nothing.
    EXPECT_NO_THROW(PrivateTempFolder());

    // Nobody, root included, may make folders in /proc.
    const ScopedTemporaryFolder unwritable("/proc");
    EXPECT_THROW(PrivateTempFolder(), std::system_error);
}
// What a termination signal's handler removes: every folder still open, with every file written into it, even
// after folders that could not be made.
TEST(PrivateTempFolder, TheSignalHandlersCleanUpRemovesEveryLiveFolderWithItsFiles)
{
    {
        const ScopedTemporaryFolder unwritable("/proc");
        // Several failures in a row, so that anything a failed construction left in the list of
        // live folders would add up before the real folders are made.
        for (int attempt = 0; attempt < 8; ++attempt)
            EXPECT_THROW(PrivateTempFolder(), std::system_error);
    }
    const TestFolder base;
    const ScopedTemporaryFolder temporary(base.Path());
    std::vector<std::unique_ptr<PrivateTempFolder>> folders;
    for (int index = 0; index < 4; ++index) {
        folders.push_back(std::make_unique<PrivateTempFolder>());
        folders.back()->WriteFile("crashreport.zip", "zip");
        folders.back()->WriteFile("userdescription.txt", "private words");
        // A refused write must not upset the record of files to remove.
        EXPECT_THROW(folders.back()->WriteFile("userdescription.txt", "again"), std::system_error);
    }
    // The objects are still alive, so the removal checked below is the work of this call and not
    // of their destructors, which run later on folders already gone.
    PrivateTempFolder::RemoveAllFromSignalHandler();
    EXPECT_TRUE(std::filesystem::is_empty(base.Path()));
}
} // namespace
