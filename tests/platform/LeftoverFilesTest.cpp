/*
 * Checks reading the last bytes of a file that may be something else entirely, and renaming such a
 * thing out of the way. The reading test builds one kind of object per case and compares status,
 * bytes and the flag for a complete read. The renaming test fills the first candidate names
 * beforehand, so the number at the end of the result shows which were skipped.
 */
#include "platform/LeftoverFiles.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using platform::TailResult;
} // namespace

// Only a regular file is read, and only its end: a device, a fifo (no writer is waited for), a folder or a
// link is refused at once.
TEST(LeftoverFiles, ReadsOnlyTheEndOfARegularFile)
{
    const testsupport::TempFolder folder("leftover");
    struct Case
    {
        const char* what;
        // A function, so the object is created when its case runs and not while the table is
        // built.
        std::function<std::string()> place; // the path to read
        TailResult result;
        std::string bytes;
        bool whole;
    };
    const Case cases[] = {
        {"nothing", [&] { return folder.Path() + "missing"; }, TailResult::Missing, "", true},
        {"a short file",
         [&] {
             std::ofstream(folder.Path() + "short") << "abc";
             return folder.Path() + "short";
         },
         TailResult::Read, "abc", true},
        {"a long file",
         [&] {
             std::ofstream(folder.Path() + "long") << "0123456789";
             return folder.Path() + "long";
         },
         TailResult::Read, "6789", false},
        {"a device", [] { return std::string("/dev/zero"); }, TailResult::NotRegularFile, "", true},
        {"a link to a device",
         [&] {
             fs::create_symlink("/dev/zero", folder.Path() + "zero");
             return folder.Path() + "zero";
         },
         TailResult::NotRegularFile, "", true},
        {"a fifo",
         [&] {
             ::mkfifo((folder.Path() + "fifo").c_str(), 0600);
             return folder.Path() + "fifo";
         },
         TailResult::NotRegularFile, "", true},
        {"a folder",
         [&] {
             fs::create_directory(folder.Path() + "folder");
             return folder.Path() + "folder";
         },
         TailResult::NotRegularFile, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a limit of 4, "abc" fits and is whole; of the ten bytes "0123456789" the last four,
        // "6789", come back and whole is false.
        const platform::FileTail tail = platform::ReadFileTail(c.place(), 4);
        EXPECT_EQ(tail.result, c.result);
        EXPECT_EQ(tail.bytes, c.bytes);
        EXPECT_EQ(tail.whole, c.whole);
    }
}

TEST(LeftoverFiles, SetsAsideUnderTheFirstFreeNameAndReplacesNothing)
{
    const testsupport::TempFolder folder("leftover");
    const std::string path = folder.Path() + "mainlog.txt";
    std::ofstream(path + ".bad") << "older";
    fs::create_symlink("/dev/null", path + ".bad2"); // a link takes its name, whatever it points to
    fs::create_symlink("/dev/zero", path);
    EXPECT_EQ(platform::SetFileAside(path), path + ".bad3");
    // The link itself was renamed: it still points to the device, which was neither opened nor
    // copied.
    EXPECT_EQ(fs::read_symlink(path + ".bad3"), "/dev/zero");
    // symlink_status looks at the name itself, so even a dangling link left behind would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    std::ifstream older(path + ".bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
    // With nothing at the path the result is empty, and no further ".bad" name is used up.
    EXPECT_EQ(platform::SetFileAside(path), "") << "nothing left to set aside";
}
