// The crash dump and the crash report are written while the game dies: whatever else has their names in
// the save folder (a link to a device, a pipe nobody reads) must neither keep the crash waiting nor take
// the player's data somewhere else.

#include "platform/CrashHandler.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/TempFolder.h"

namespace {
namespace fs = std::filesystem;

// Follows links, and gives an empty string when the file cannot be opened.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(CrashFilesTest, TheDumpAndTheReportReplaceWhateverElseHasTheirName)
{
    const testsupport::TempFolder temp("crashfiles");
    const std::string report = temp.Path() + "crashreport.txt";
    const std::string dump = temp.Path() + "crashdump.dmp";
    const std::string elsewhere = temp.Path() + "elsewhere.txt";
    struct Case
    {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // Opening a pipe for writing normally waits for a reader, and /dev/full takes the open but
    // fails each write for lack of space. Writing straight to either name would hang or fail.
    const Case cases[] = {
        {"nothing", [](const std::string&) {}},
        {"an older file", [](const std::string& path) { std::ofstream(path) << "older and longer text"; }},
        {"a pipe nobody reads", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"a link to /dev/full", [](const std::string& path) { fs::create_symlink("/dev/full", path); }},
        {"a link to another file",
         [&](const std::string& path) {
             std::ofstream(elsewhere) << "theirs";
             fs::create_symlink(elsewhere, path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a link itself, not its target. The names must be free, because mkfifo and
        // create_symlink fail on an existing one.
        fs::remove(report);
        fs::remove(dump);
        c.make(report);
        c.make(dump);
        const char* const pieces[] = {"Report", " text"};
        EXPECT_TRUE(platform::WriteFileNoAlloc(report.c_str(), pieces, 2));
        // symlink_status looks at the name itself; status would follow a link to a regular file
        // and pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(report)));
        // The pieces are joined with nothing between them, and no tail of the longer old text may
        // remain.
        EXPECT_EQ(Read(report), "Report text");
        EXPECT_EQ(fs::status(report).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        platform::CrashDumpContent content;
        content.description = "described";
        content.backtrace = "no frames\n";
        EXPECT_TRUE(platform::WriteCrashDump(dump.c_str(), content));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dump)));
        // Only the start is compared: rfind from position 0 can match nowhere else.
        EXPECT_EQ(Read(dump).rfind("Crash dump\n", 0), 0u);
    }
    // The linking case wrote this text before both writes, so a write through either link would
    // show here.
    EXPECT_EQ(Read(elsewhere), "theirs") << "never written through a link";
}
