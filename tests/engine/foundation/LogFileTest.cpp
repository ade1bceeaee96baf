/*
 * Checks the log file on a real temporary folder: what it keeps of the previous run, the header it
 * writes, when lines reach the disk, and what it does when something other than a plain file
 * stands at its path. A test usually prepares the folder, lets a log live in an inner scope so
 * that its destructor closes the file, and then reads the file back. Flushing depends on the
 * global frame clock, which the tests set by hand. The message box tests rely on the main log
 * being registered only during its lifetime.
 */
#include "engine/foundation/LogFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringList.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

namespace {
// Gives a test its own empty folder and a frame clock at zero.
class LogFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the folder, so tests running side by side do not share one.
        // It is removed first in case an aborted run left files, which a new log would take for
        // its previous run.
        m_folder = std::filesystem::temp_directory_path() /
                   ("md-log-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        GFX::SetFrameClockFromTicks(0);
    }
    void TearDown() override
    {
        // The frame clock is global, so a time set by one test must not reach the next.
        GFX::SetFrameClockFromTicks(0);
        std::filesystem::remove_all(m_folder);
    }

    // Ends in a slash because paths are built by plain appending, here and in the folder given to
    // the log.
    std::string Folder() const { return m_folder.string() + "/"; }
    std::string LogPath() const { return Folder() + "mainlog.txt"; }

    std::vector<std::string> FileLines() const
    {
        TMyStringList list;
        list.LoadFromFile(LogPath());
        return list.Lines();
    }

    std::string FileText() const
    {
        // Read as raw bytes, so the checks see the exact line ends and only what has been flushed
        // so far.
        std::ifstream in(LogPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void WritePreviousLog(int lines) const
    {
        std::ofstream out(LogPath(), std::ios::binary);
        // Numbered from 1, so a line's text tells how many lines came before it.
        for (int i = 1; i <= lines; ++i)
            out << "old " << i << "\n";
    }

    std::filesystem::path m_folder;
};

const char* const kRule = "-+++++++++++++++++++++++++++++++++++++++++++-";
const TLogHeader kHeader{"Marrowdale", "Linux test machine"};
} // namespace

TEST_F(LogFileTest, KeepsTheTailOfThePreviousRunBeforeTheHeader)
{
    struct Case
    {
        int previousLines;
        int keptFrom; // first old line kept, 0 when none
    };
    // At most 5000 old lines survive: of 7000, the first kept is 2001, as 7000 - 2001 + 1 = 5000.
    // Ten lines are kept whole, and with no previous log the header stands alone.
    const Case cases[] = {{7000, 2001}, {10, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousLines);
        std::filesystem::remove(LogPath());
        if (c.previousLines > 0)
            WritePreviousLog(c.previousLines);
        {
            TLogFile log(Folder(), "main", false, kHeader);
        }
        const std::vector<std::string> lines = FileLines();
        const int kept = c.keptFrom == 0 ? 0 : c.previousLines - c.keptFrom + 1;
        // The header is ten lines long: three empty ones, a rule, the title, the start date, a
        // rule, the system, the flush state and a closing rule. The next test checks the flush
        // state.
        ASSERT_EQ(lines.size(), size_t(kept + 10));
        if (kept > 0) {
            EXPECT_EQ(lines[0], "old " + std::to_string(c.keptFrom));
            EXPECT_EQ(lines[size_t(kept - 1)], "old " + std::to_string(c.previousLines));
        }
        EXPECT_EQ(lines[size_t(kept)], "");
        EXPECT_EQ(lines[size_t(kept + 1)], "");
        EXPECT_EQ(lines[size_t(kept + 2)], "");
        EXPECT_EQ(lines[size_t(kept + 3)], kRule);
        EXPECT_EQ(lines[size_t(kept + 4)], "Marrowdale Logfile");
        EXPECT_EQ(lines[size_t(kept + 5)].rfind("Start Date: ", 0), 0u);
        EXPECT_EQ(lines[size_t(kept + 6)], kRule);
        EXPECT_EQ(lines[size_t(kept + 7)], "System: Linux test machine");
        EXPECT_EQ(lines[size_t(kept + 9)], kRule);
    }
}

TEST_F(LogFileTest, HeaderReportsTheFlushMarker)
{
    {
        TLogFile log(Folder(), "main", false);
        EXPECT_FALSE(log.IsImmediateFlush());
    }
    EXPECT_NE(FileText().find("Immediate Flush Disabled\n" + std::string(kRule)), std::string::npos);

    // The marker is an empty file; its presence alone switches the flush on, and the log sees it
    // when it is constructed.
    std::ofstream(Folder() + "flushnow.txt") << "";
    {
        TLogFile log(Folder(), "main", false);
        EXPECT_TRUE(log.IsImmediateFlush());
        // Every line reaches the file at once.
        log.WriteLine("written at once");
        // Read while the log is still open, so the text can only be there because it was flushed,
        // not because the destructor closed the file.
        EXPECT_NE(FileText().find("written at once\n"), std::string::npos);
        EXPECT_NE(FileText().find("Immediate Flush Enabled\n"), std::string::npos);
    }
    {
        // A per-player log ignores the marker.
        TLogFile playerLog(Folder(),
                           "Ayla"
                           "levels",
                           true);
        // The marker still lies in the folder; the third constructor argument is what differs. The
        // two literals above join into the single name "Aylalevels".
        EXPECT_FALSE(playerLog.IsImmediateFlush());
    }
}

TEST_F(LogFileTest, LogFlushesOnlyAfterThreeSecondsOfFrameTime)
{
    GFX::SetFrameClockFromTicks(10000);
    TLogFile log(Folder(), "main", false);
    // An explicit flush at tick 10000 empties the buffer and starts the interval that the rows
    // below measure from.
    log.Flush();

    struct Case
    {
        uint32_t ticks;
        const char* line;
        bool flushed;
    };
    // Ticks are milliseconds: 12999 - 10000 is 2.999 s and must not flush, 13001 - 10000 is 3.001
    // s and must. The clock moves only when the test sets it, so a slow machine cannot change the
    // outcome.
    const Case cases[] = {{10000, "at 0.000", false}, {12999, "at 2.999", false}, {13001, "at 3.001", true}};
    for (const Case& c : cases) {
        GFX::SetFrameClockFromTicks(c.ticks);
        log.Log(c.line);
        EXPECT_EQ(FileText().find(c.line) != std::string::npos, c.flushed) << c.line;
    }
}

TEST_F(LogFileTest, MultiLineTextIsWrittenUnchanged)
{
    {
        TLogFile log(Folder(), "main", false);
        log.WriteLine("first\nsecond");
        // A null pointer is written as an empty line, which is the second line end in the expected
        // text.
        log.WriteCString(nullptr);
    }
    EXPECT_NE(FileText().find("first\nsecond\n\n"), std::string::npos);
}

TEST_F(LogFileTest, MainLogIsTheSingleton)
{
    EXPECT_EQ(TMainLogFile::GetSingleton(), nullptr);
    {
        TMainLogFile log(Folder());
        EXPECT_EQ(TMainLogFile::GetSingleton(), &log);
        EXPECT_EQ(log.GetPath(), LogPath());
    }
    // The destructor has to clear the pointer, or later callers would reach a destroyed log.
    EXPECT_EQ(TMainLogFile::GetSingleton(), nullptr);
}

TEST_F(LogFileTest, BoxesNobodySeesAreWrittenIntoTheMainLogWhileItExists)
{
    {
        TMainLogFile log(Folder());
        ShowMessageBox("while the log exists", "Notice", GFX::MessageBoxButtons::Ok);
    }
    // With no main log registered, the call has to go through without one and leave the file as it
    // is.
    ShowMessageBox("after the log is gone", "Notice", GFX::MessageBoxButtons::Ok);
    EXPECT_NE(FileText().find("MessageBox [Notice]: while the log exists\n"), std::string::npos);
    EXPECT_EQ(FileText().find("after the log is gone"), std::string::npos);
}

// A box the player is shown is written into the main log as well: a fatal box that hides behind a full-screen
// window is still found there.
TEST_F(LogFileTest, BoxesShownToThePlayerAreWrittenIntoTheMainLogToo)
{
    const testsupport::ScopedEnvironment shown("MARROWDALE_HEADLESS", std::nullopt);
    const testsupport::ScopedEnvironment display("DISPLAY", std::string(":99"));
    // Counts the calls of the replaced dialog, to show that the box was really presented and that
    // logging it did not take the place of showing it.
    int presented = 0;
    const testsupport::ScopedSystemDialog presenter([&](const std::string&, const std::string&, unsigned) {
        ++presented;
        return GFX::MessageBoxResultOk;
    });
    {
        TMainLogFile log(Folder());
        ShowMessageBox("Singleton already created", "Fatal Error", GFX::MessageBoxButtons::Ok);
    }
    EXPECT_EQ(presented, 1);
    EXPECT_NE(FileText().find("MessageBox [Fatal Error]: Singleton already created\n"), std::string::npos);
}

// Whatever stands where the log belongs never stops the log's owner: a folder, a fifo or the log's folder
// a file is left alone and this run's lines go nowhere; a link (to a device that never ends, or to a
// file) and a file that cannot be read are kept as "<file>.bad" and a new log begins. Nothing is read
// from anything but a regular file, and nothing waits for a fifo's writer.
TEST_F(LogFileTest, WhatStandsWhereTheLogBelongsIsLeftAloneOrSetAside)
{
    namespace fs = std::filesystem;
    struct Case
    {
        const char* what;
        std::function<void(const std::string& path)> place;
        // The folder the log is asked to live in, relative to the test's folder.
        std::string folder;
        bool writes;
        const char* warning;
        // What stands at the log's path + ".bad" afterwards.
        fs::file_type aside;
    };
    // Reading /dev/zero never ends and writing to /dev/full fails for lack of space, so a log that
    // followed either link would hang or lose its lines. The last row places nothing itself: its
    // folder is the regular file "plain", created below.
    const Case cases[] = {
        {"a folder",
         [](const std::string& path) {
             fs::create_directory(path);
             std::ofstream(path + "/kept.txt") << "mine";
         },
         "", false, "is a folder; this run keeps no log there", fs::file_type::not_found},
        {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, "", true,
         "was a link to /dev/zero, not a file; it is kept as ", fs::file_type::symlink},
        {"a link to /dev/full", [](const std::string& path) { fs::create_symlink("/dev/full", path); }, "", true,
         "was a link to /dev/full, not a file; it is kept as ", fs::file_type::symlink},
        {"a link to a file",
         [](const std::string& path) {
             std::ofstream(path + ".target") << "old 1\n";
             fs::create_symlink(path + ".target", path);
         },
         "", true, ".target, not a file; it is kept as ", fs::file_type::symlink},
        {"a file that cannot be read",
         [](const std::string& path) {
             std::ofstream(path) << "old 1\n";
             fs::permissions(path, fs::perms::none);
         },
         "", true, "could not be read (Permission denied); it is kept as ", fs::file_type::regular},
        {"a fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "", false,
         "is not a file; this run keeps no log there", fs::file_type::not_found},
        {"a file where its folder belongs", [](const std::string&) {}, "plain/", false,
         "cannot be looked at (Not a directory); this run keeps no log there", fs::file_type::not_found},
    };
    std::ofstream(Folder() + "plain") << "a file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (::geteuid() == 0 && std::string(c.what) == "a file that cannot be read")
            continue; // the superuser reads it
        std::error_code ignored;
        // Clears what the row before left behind. For a link, remove_all deletes the link and not
        // what it points to.
        for (const char* name : {"mainlog.txt", "mainlog.txt.bad", "mainlog.txt.target"})
            fs::remove_all(Folder() + name, ignored);
        const std::string path = Folder() + c.folder + "mainlog.txt";
        c.place(path);
        // symlink_status looks at the link itself, where status would report on its target. Below
        // the file "plain" it yields not_found.
        const fs::file_type before = fs::symlink_status(path).type();
        {
            TMainLogFile log(Folder() + c.folder, kHeader);
            EXPECT_EQ(log.IsWritingToFile(), c.writes);
            EXPECT_NE(log.GetWarning().find("The log " + path + " "), std::string::npos) << log.GetWarning();
            EXPECT_NE(log.GetWarning().find(c.warning), std::string::npos) << log.GetWarning();
            log.WriteLine("this run");
        }
        EXPECT_EQ(fs::symlink_status(path + ".bad").type(), c.aside);
        if (c.writes) {
            ASSERT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
            // The warning is the new log's first line after its header.
            const std::string text = FileText();
            // The file begins with the header's three empty lines, so nothing of the old content
            // was carried over.
            EXPECT_EQ(text.rfind("\n\n\n" + std::string(kRule), 0), 0u) << text.substr(0, 200);
            EXPECT_NE(text.find("Immediate Flush Disabled\n" + std::string(kRule) + "\nThe log "), std::string::npos);
            EXPECT_NE(text.find("\nthis run\n"), std::string::npos);
        } else {
            // Where the log gives up, the thing in its place must still be of the same type as
            // before.
            EXPECT_EQ(fs::symlink_status(path).type(), before);
        }
        // Nothing of what stood there is lost.
        if (before == fs::file_type::directory) {
            EXPECT_EQ(ReadAll(path + "/kept.txt"), "mine");
        }
        if (fs::exists(path + ".target")) {
            EXPECT_EQ(ReadAll(path + ".target"), "old 1\n");
        }
    }
    EXPECT_TRUE(fs::is_regular_file(Folder() + "plain"));
}

// Only the end of a previous log is read, however large it has grown (gigabytes of nothing here, as a
// log that once stood on /dev/full leaves): the start costs no more than the end the log keeps, and a
// line that end cuts into is dropped whole.
TEST_F(LogFileTest, OnlyTheEndOfALargePreviousLogIsRead)
{
    struct Case
    {
        const char* what;
        std::uintmax_t hole; // bytes of nothing before the lines
        int lines;
        int lineLength;
        int firstKept;
    };
    // The cast comes before the shift because 8 << 30 does not fit into an int.
    const std::uintmax_t gigabytes = std::uintmax_t(8) << 30;
    const int longLines = 6000;
    const int longLength = 300;
    // Only whole lines count, so the division rounds down and a line that is cut is left out.
    const int fitting = int(TLogFile::kKeptBytes / longLength);
    // In the first row the zeros contain no line end, so the hole and "old 1" form one huge line.
    // The end that is read starts inside it, the line is dropped, and "old 2" comes first.
    const Case cases[] = {
        {"8 GB of nothing, then 10 lines", gigabytes, 10, 10, 2},
        {"lines longer than the end kept", 0, longLines, longLength, longLines - fitting + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(LogPath());
        {
            std::ofstream(LogPath(), std::ios::binary) << "";
            // Extending the file this way leaves a hole that takes hardly any disk space where the
            // file system supports it. The stream below then opens in append mode, since a plain
            // open would cut the file back to nothing.
            std::filesystem::resize_file(LogPath(), c.hole);
            std::ofstream out(LogPath(), std::ios::binary | std::ios::app);
            for (int i = 1; i <= c.lines; ++i) {
                std::string line = "old " + std::to_string(i) + " ";
                // One byte is left for the line end, so a line takes exactly lineLength bytes in
                // the file.
                line.resize(size_t(c.lineLength - 1), 'x');
                out << line << "\n";
            }
        }
        {
            TLogFile log(Folder(), "main", false, kHeader);
            EXPECT_EQ(log.GetWarning(), "");
        }
        // The extra 4096 bytes leave room for the new header.
        EXPECT_LT(std::filesystem::file_size(LogPath()), TLogFile::kKeptBytes + 4096);
        const std::vector<std::string> lines = FileLines();
        ASSERT_GT(lines.size(), 10u);
        EXPECT_EQ(lines.front().rfind("old " + std::to_string(c.firstKept) + " ", 0), 0u) << lines.front();
        EXPECT_EQ(lines[size_t(c.lines - c.firstKept)].rfind("old " + std::to_string(c.lines) + " ", 0), 0u);
        EXPECT_EQ(lines[size_t(c.lines - c.firstKept + 1)], "");
    }
}
