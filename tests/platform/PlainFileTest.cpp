// Reading back the game's own files in folders anyone may have put anything into: only a plain file is
// read, within its bound, and nothing else of its name is waited on or read from.

#include "platform/PlainFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using platform::PlainFileRead;

// Follows a link, and would wait on a pipe without a reader, so callers clear the name first.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST(PlainFileTest, OnlyAPlainFileWithinItsBoundIsRead)
{
    const testsupport::TempFolder temp("plainfile");
    const std::string path = temp.Path() + "file";
    struct Case
    {
        const char* what;
        // Puts the object of the case at the shared path, which the loop has cleared just before.
        std::function<void()> make;
        PlainFileRead expected;
        std::string bytes;
    };
    // The bound passed below is 16, so the 17 bytes are the smallest size that is too large. Links
    // are judged by what they lead to: one to a file is read, one to a device is refused, and a
    // dangling one counts as missing.
    const Case cases[] = {
        {"a file", [&] { Write(path, "level"); }, PlainFileRead::Read, "level"},
        {"an empty file", [&] { Write(path, ""); }, PlainFileRead::Read, ""},
        {"a file larger than the bound", [&] { Write(path, std::string(17, 'x')); }, PlainFileRead::TooLarge, ""},
        {"a link to a file",
         [&] {
             Write(temp.Path() + "target", "linked");
             fs::create_symlink(temp.Path() + "target", path);
         },
         PlainFileRead::Read, "linked"},
        {"nothing", [] {}, PlainFileRead::Missing, ""},
        {"a link to nothing", [&] { fs::create_symlink(temp.Path() + "nowhere", path); }, PlainFileRead::Missing, ""},
        {"a folder", [&] { fs::create_directory(path); }, PlainFileRead::NotAFile, ""},
        {"a pipe nobody writes to", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, PlainFileRead::NotAFile, ""},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }, PlainFileRead::NotAFile, ""},
        {"a link to /dev/full", [&] { fs::create_symlink("/dev/full", path); }, PlainFileRead::NotAFile, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the last case left, since mkfifo and create_symlink fail on a name in use.
        // For a link only the link goes, not its target.
        fs::remove_all(path);
        c.make();
        // Starts filled, so a refused read has to clear it and a good one has to replace it
        // instead of appending.
        std::string bytes = "left over";
        EXPECT_EQ(platform::ReadPlainFile(path, 16, bytes), c.expected);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(PlainFileTest, AProbeTakesItsNameForANewFileAndLeavesNothing)
{
    const testsupport::TempFolder temp("plainfile");
    const std::string path = temp.Path() + "dummy.txt";
    struct Case
    {
        const char* what;
        std::function<void()> make;
        bool writable;
    };
    // A name already in use still counts as writable if it can be replaced by a new file. Opening
    // the pipe for writing would block, and writing through the link to /dev/full would fail with
    // ENOSPC, so a true result shows that neither was opened in place.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a stale probe", [&] { Write(path, "old"); }, true},
        {"a pipe nobody reads", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true},
        {"a link to /dev/full", [&] { fs::create_symlink("/dev/full", path); }, true},
        {"a link to a file elsewhere",
         [&] {
             Write(temp.Path() + "elsewhere", "theirs");
             fs::create_symlink(temp.Path() + "elsewhere", path);
         },
         true},
        {"a folder", [&] { fs::create_directory(path); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make();
        EXPECT_EQ(platform::ProbeNewFile(path, "dummystring"), c.writable);
        // After a successful probe the name is gone, even when something stood there before; the
        // folder, the one failing case, stays. A leftover link would count here whatever it points
        // to.
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.writable);
    }
    // This file lies beside the probed name, so clearing that name between cases did not touch it.
    std::ifstream elsewhere(temp.Path() + "elsewhere");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(elsewhere), {}), "theirs") << "never written through a link";
}

TEST(PlainFileTest, SomethingElseWhereAFolderBelongsMovesToTheNextFreeBadName)
{
    const testsupport::TempFolder temp("plainfile");
    const std::string path = temp.Path() + "marrowdale";
    Write(path, "one");
    // A file, a pipe and a link then take the same name in turn, so each move finds one more
    // ".bad" name in use.
    EXPECT_EQ(platform::MoveAsideUnlessFolder(path), path + ".bad");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(platform::MoveAsideUnlessFolder(path), path + ".bad2");
    // Still a pipe, so it was renamed and not copied into a new file.
    EXPECT_TRUE(fs::is_fifo(path + ".bad2"));
    fs::create_symlink("/dev/zero", path);
    EXPECT_EQ(platform::MoveAsideUnlessFolder(path), path + ".bad3");
    EXPECT_TRUE(fs::is_symlink(path + ".bad3"));

    // Nothing to move: a folder, a link to one, nothing at all.
    fs::create_directory(path);
    EXPECT_EQ(platform::MoveAsideUnlessFolder(path), "");
    fs::create_symlink(path, temp.Path() + "linked");
    // A link is judged by its target here: one to a folder stays, while the one to /dev/zero above
    // was moved.
    EXPECT_EQ(platform::MoveAsideUnlessFolder(temp.Path() + "linked"), "");
    EXPECT_EQ(platform::MoveAsideUnlessFolder(temp.Path() + "missing"), "");
    EXPECT_TRUE(fs::is_directory(path));
}
