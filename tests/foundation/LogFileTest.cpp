/*
 * Runs TLogFile and TMainLogFile against real files in a folder of each test's own and reads the
 * result back from disk. The tests cover the lines kept from an earlier run, the header, the
 * moment buffered lines reach the file, the main log's singleton pointer and the copying of
 * message boxes into it. Where a test needs the finished file, the log lives in an inner scope, so
 * its destructor has run before the file is read. Flush tests read while the log is still open
 * instead, because only then does a missing line show that it is still buffered. The frame clock
 * is shared by the whole process, so the fixture resets it around each test.
 */
#include "engine/foundation/LogFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/StringList.h"
#include "tests/support/ScopedHooks.h"
#include "tests/support/TempFolder.h"

namespace {
class LogFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("md-log-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        GFX::SetFrameClockFromTicks(0);
    }
    void TearDown() override
    {
        GFX::SetFrameClockFromTicks(0);
        std::filesystem::remove_all(m_folder);
    }

    std::string Folder() const { return m_folder.string() + "/"; }
    std::string LogPath() const { return Folder() + "mainlog.txt"; }

    std::vector<std::string> FileLines() const
    {
        TMyStringList list;
        list.LoadFromFile(LogPath());
        return list.Lines();
    }

    // Reads the bytes as they are on disk, without splitting lines. While a log is open this shows
    // only what has been flushed; a file that cannot be opened gives an empty string.
    std::string FileText() const
    {
        std::ifstream in(LogPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Lines are numbered from 1, so the text of a surviving line tells its place in the old file.
    void WritePreviousLog(int lines) const
    {
        std::ofstream out(LogPath(), std::ios::binary);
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
    // Of 7000 old lines the last 5000 stay, 2001 to 7000; 10 lines all stay; with 0 no file is
    // written at all.
    const Case cases[] = {{7000, 2001}, {10, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previousLines);
        // Without this the log of the case before would count as the previous run, and its header
        // would be kept as old lines.
        std::filesystem::remove(LogPath());
        if (c.previousLines > 0)
            WritePreviousLog(c.previousLines);
        {
            TLogFile log(Folder(), "main", false, kHeader);
        }
        const std::vector<std::string> lines = FileLines();
        // 7000 - 2001 + 1 = 5000. Zero needs its own branch, since the formula would give 0 - 0 +
        // 1 = 1.
        const int kept = c.keptFrom == 0 ? 0 : c.previousLines - c.keptFrom + 1;
        // The header adds ten lines, at indexes kept to kept + 9. This has to be an ASSERT,
        // because the checks below index into the list.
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
        // Only the start of the line is compared, as the date changes from run to run.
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

    // The temporary stream creates the marker and closes it within this statement, so it exists
    // before the next log is constructed.
    std::ofstream(Folder() + "flushnow.txt") << "";
    {
        TLogFile log(Folder(), "main", false);
        EXPECT_TRUE(log.IsImmediateFlush());
        // Every line reaches the file at once.
        log.WriteLine("written at once");
        // The log is still open here, so the line can only be found if it was flushed on writing.
        EXPECT_NE(FileText().find("written at once\n"), std::string::npos);
        EXPECT_NE(FileText().find("Immediate Flush Enabled\n"), std::string::npos);
    }
    {
        // A per-player log ignores the marker.
        TLogFile playerLog(Folder(),
                           "Ayla"
                           "levels",
                           true);
        EXPECT_FALSE(playerLog.IsImmediateFlush());
    }
}

TEST_F(LogFileTest, LogFlushesOnlyAfterThreeSecondsOfFrameTime)
{
    // The interval is counted from tick 10000: 12999 is 2999 ms later and stays buffered, 13001 is
    // 3001 ms later and is flushed. The cases share one log, so their ticks must rise.
    GFX::SetFrameClockFromTicks(10000);
    TLogFile log(Folder(), "main", false);
    log.Flush();

    struct Case
    {
        uint32_t ticks;
        const char* line;
        bool flushed;
    };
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
        log.WriteCString(nullptr);
    }
    // The null string adds an empty line, hence the second line break after "second".
    EXPECT_NE(FileText().find("first\nsecond\n\n"), std::string::npos);
}

TEST_F(LogFileTest, MainLogIsTheSingleton)
{
    // Holds only while no other main log is alive in the process.
    EXPECT_EQ(TMainLogFile::GetSingleton(), nullptr);
    {
        TMainLogFile log(Folder());
        EXPECT_EQ(TMainLogFile::GetSingleton(), &log);
        EXPECT_EQ(log.GetPath(), LogPath());
    }
    EXPECT_EQ(TMainLogFile::GetSingleton(), nullptr);
}

TEST_F(LogFileTest, BoxesNobodySeesAreWrittenIntoTheMainLogWhileItExists)
{
    {
        TMainLogFile log(Folder());
        ShowMessageBox("while the log exists", "Notice", GFX::MessageBoxButtons::Ok);
    }
    // With the main log destroyed, this box must neither reach the file nor need a log to be
    // answered.
    ShowMessageBox("after the log is gone", "Notice", GFX::MessageBoxButtons::Ok);
    EXPECT_NE(FileText().find("MessageBox [Notice]: while the log exists\n"), std::string::npos);
    EXPECT_EQ(FileText().find("after the log is gone"), std::string::npos);
}

// A box the player is shown is written into the main log as well: a fatal box that hides behind a full-screen
// window is still found there.
TEST_F(LogFileTest, BoxesShownToThePlayerAreWrittenIntoTheMainLogToo)
{
    // Together these two settings make the box count as visible, so the presenter is asked; it
    // takes the dialog's place and answers Ok at once.
    const testsupport::ScopedEnvironment shown("MARROWDALE_HEADLESS", std::nullopt);
    const testsupport::ScopedEnvironment display("DISPLAY", std::string(":99"));
    int presented = 0;
    const testsupport::ScopedMessageBoxPresenter presenter([&](const std::string&, const std::string&, unsigned) {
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
