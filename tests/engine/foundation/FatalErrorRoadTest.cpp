/*
 * Drives the whole road of a fatal error: an exception's constructor calls OnFatalException, which
 * writes a dump and a report, then starts the crash report program or shows a box. The fixture
 * builds a small installation under a temporary root, redirects the environment there, and
 * replaces the program starter, the free space and the message boxes with controlled ones. Plain
 * tests before it pin the text builders for exception lines, stack frames, messages and reports.
 * Fixture tests then vary the installed program, free space, dump path and log, and look at the
 * recorded starts, boxes and files.
 */
#include "engine/foundation/FatalErrorRoad.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/RecordedMessageBoxes.h"
#include "tests/support/ScopedHooks.h"

namespace fs = std::filesystem;

namespace {
// One entry per program start, holding its full argument list. Tests that raise several errors
// clear it between them when they count starts per error.
std::vector<std::vector<std::string>> g_starts;

// Stands in for the real starter: it runs nothing, copies the null-terminated argument list and
// answers true, as if the program had started.
bool RecordStart(const char*, char* const argv[])
{
    std::vector<std::string> arguments;
    for (size_t index = 0; argv[index] != nullptr; ++index)
        arguments.emplace_back(argv[index]);
    g_starts.push_back(arguments);
    return true;
}

// A game installed in <root>/game/bin/, with its save data, cache and log in <root>.
class FatalErrorRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("md-road-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "game/bin");
        // Old values are copied before setenv, which may invalidate the pointer from getenv. An
        // unset variable is kept as nullopt, so TearDown can tell it from one set to an empty
        // text.
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            m_savedEnvironment.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", m_root.c_str(), 1);
        setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);

        m_installFolder = (m_root / "game/bin").string() + "/";
        m_saveData = (m_root / "data/marrowdale").string() + "/";
        fs::create_directories(m_saveData);
        // The log is opened after its folder exists and after the environment points into the test
        // root.
        m_log = std::make_unique<TMainLogFile>(m_saveData);

        g_starts.clear();
        boxes.Clear();
        GFX::FatalErrorRoadTesting::SetInstallFolder(m_installFolder);
        // Far above the limit of 75, so the real disk of the machine does not decide the outcome.
        GFX::FatalErrorRoadTesting::SetFreeSpaceMB(1000);
        GFX::FatalErrorRoadTesting::SetProgramStarter(&RecordStart);
        // The real handler goes in last, once the starter, the free space and the folders are
        // under the test's control.
        GFX::SetFatalExceptionHandler(&OnFatalException);
    }

    void TearDown() override
    {
        // The handler comes out first, so no fatal exception can take the road while its
        // replacements are being removed.
        GFX::SetFatalExceptionHandler(nullptr);
        GFX::FatalErrorRoadTesting::SetInstallFolder(std::string());
        GFX::FatalErrorRoadTesting::SetFreeSpaceMB(std::nullopt);
        GFX::FatalErrorRoadTesting::SetProgramStarter(nullptr);
        // Closes the log before its folder is deleted below.
        m_log.reset();
        for (const auto& [name, value] : m_savedEnvironment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::remove_all(m_root);
    }

    // Creates a script at a path relative to the install folder, where "../kestrany/kestrany" ends
    // up in game/kestrany. Without the executable flag it gets read and write rights alone, so the
    // file is present but cannot be started.
    void MakeProgram(const std::string& relativePath, bool executable = true)
    {
        const fs::path path = fs::path(m_installFolder) / relativePath;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }

    std::string DumpPath() const { return m_saveData + "crashdump.dmp"; }
    std::string ReportPath() const { return m_saveData + "crashreport.txt"; }

    // The exact argument list, in order, with the program first. An empty dump path leaves a bare
    // "-c=". It reads the path from m_log, so it must not be called while there is no log.
    std::vector<std::string> ExpectedStart(const std::string& program, const std::string& dumpPath) const
    {
        return {program,
                "-v=1.402",
                "-a=marrowdale",
                "-c=" + dumpPath,
                "-n=Marrowdale",
                "-l=" + m_log->GetPath(),
                "-r=" + ReportPath()};
    }

    // The constructor of TFatalException runs the handler, so the road has been walked before the
    // throw takes effect. The catch merely lets the test go on.
    static void RaiseFatal(const std::string& text)
    {
        try {
            throw TFatalException(text);
        } catch (const TFatalException&) {
        }
    }

    fs::path m_root;
    std::string m_installFolder;
    std::string m_saveData;
    std::unique_ptr<TMainLogFile> m_log;
    // A member rather than a local, so that boxes are recorded throughout each test, including
    // those shown from the handler.
    testsupport::TRecordedMessageBoxes boxes;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedEnvironment;
};
} // namespace

TEST(SystemExceptionLineTest, NamesKnownCodesAndMarksUnknownOnes)
{
    struct Case
    {
        uint32_t code;
        uint64_t address;
        int64_t thread;
        const char* expected;
    };
    // The code is printed in lower-case hex without padding, the address in upper case with at
    // least eight digits, the thread in upper case without padding: address 0x1234 becomes
    // 00001234, thread 0x1A2B becomes 1A2B. Codes without a name take the other heading.
    const Case cases[] = {
        {0xC0000005, 0x1234, 0x1A2B,
         "Exception: Access Violation (code 0xc0000005) at address 00001234 in thread 1A2B\r\n"},
        {0xC0000094, 0xDEADBEEF, 7,
         "Exception: Integer Divide by Zero (code 0xc0000094) at address DEADBEEF in thread 7\r\n"},
        {0x80000003, 0, 0, "Exception: Breakpoint (code 0x80000003) at address 00000000 in thread 0\r\n"},
        {0x00000000, 0x10, 0xFF, "Exception: Wait 0 (code 0x0) at address 00000010 in thread FF\r\n"},
        {0xC000013A, 0xABCDEF, 1, "Exception: Ctrl+C Exit (code 0xc000013a) at address 00ABCDEF in thread 1\r\n"},
        // 64-bit addresses keep all their digits.
        {0xC000001D, 0x7FFD12345678, 0x3039,
         "Exception: Illegal Instruction (code 0xc000001d) at address 7FFD12345678 in thread 3039\r\n"},
        {0x40000015, 0x401000, 0x2A, "Unknown exception: (code 0x40000015) at address 00401000 in thread 2A\r\n"},
        {0xE06D7363, 0x1, 0x2, "Unknown exception: (code 0xe06d7363) at address 00000001 in thread 2\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeSystemException(c.code, c.address, c.thread), c.expected) << std::hex << c.code;
}

TEST(SystemExceptionLineTest, SignalsMapToTheNamedSystemExceptions)
{
    struct Case
    {
        int signal;
        int code;
        const char* name; // null: not among the named exceptions
    };
    // The signal alone is not enough: SIGFPE, SIGILL and SIGBUS split by their signal code. SIGFPE
    // with FPE_INTDIV is an integer division, with FPE_FLTDIV a floating-point one.
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, "Access Violation"},      {SIGSEGV, SEGV_ACCERR, "Access Violation"},
        {SIGFPE, FPE_INTDIV, "Integer Divide by Zero"},  {SIGFPE, FPE_INTOVF, "Integer Overflow"},
        {SIGFPE, FPE_FLTDIV, "Divide by Zero"},          {SIGFPE, FPE_FLTOVF, "Float Overflow"},
        {SIGFPE, FPE_FLTUND, "Float Underflow"},         {SIGFPE, FPE_FLTRES, "Float Inexact Result"},
        {SIGFPE, FPE_FLTINV, "Float Invalid Operation"}, {SIGILL, ILL_ILLOPC, "Illegal Instruction"},
        {SIGILL, ILL_PRVOPC, "Privileged Instruction"},  {SIGBUS, BUS_ADRALN, "Data Type Misalignment"},
        {SIGBUS, BUS_ADRERR, "In Page Error"},           {SIGABRT, SI_TKILL, nullptr},
    };
    for (const Case& c : cases) {
        const uint32_t code = platform::SystemExceptionCodeForSignal(c.signal, c.code);
        const char* name = GFX::SystemExceptionName(code);
        if (c.name == nullptr)
            EXPECT_EQ(name, nullptr) << c.signal;
        else
            EXPECT_STREQ(name, c.name) << c.signal << "/" << c.code;
    }
    // An abort still gets a code of its own, though one without a name. The table in the test
    // above shows it printed as an unknown exception.
    EXPECT_EQ(platform::SystemExceptionCodeForSignal(SIGABRT, SI_TKILL), 0x40000015u);
}

TEST(StackWalkerTest, FormatsOneLinePerFrame)
{
    struct Case
    {
        int level;
        platform::StackFrame frame;
        const char* expected;
    };
    // Fills a name up to 40 columns. It must not be given a longer one: 40 - 45 would wrap round
    // as an unsigned number, which is why longName is handled apart.
    const auto pad = [](const std::string& name) { return name + std::string(40 - name.size(), ' '); };
    const std::string longName(45, 'f');
    // These strings are named variables because the table keeps pointers from c_str(), which would
    // dangle if they came from temporaries.
    const std::string mainLine = "[00] " + pad("main") + "\n";
    const std::string solveLine = "[12] " + pad("NoNo::TBoard::Solve()") + "\tgame/model/Board.cpp:42\n";
    // A frame without a name shows its address, at least eight hex digits wide. Source file and
    // line follow after a tab when known. The level takes two digits and grows when needed, as in
    // [100].
    const Case cases[] = {
        {0, {0x401000, "main", "", 0}, mainLine.c_str()},
        {3, {0x401000, "", "", 0}, "[03] 0x00401000\n"},
        {7, {0x7ffd12345678, "", "", 0}, "[07] 0x7ffd12345678\n"},
        {12, {0x1, "NoNo::TBoard::Solve()", "game/model/Board.cpp", 42}, solveLine.c_str()},
        {5, {0x2, "", "Probe.cpp", 9}, "[05] 0x00000002\tProbe.cpp:9\n"},
        {100, {0x3, longName, "", 0}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string line = GFX::FormatStackFrame(c.level, c.frame);
        if (c.expected != nullptr)
            EXPECT_EQ(line, c.expected);
        else
            EXPECT_EQ(line, "[100] " + longName + "\n"); // a long name is never cut
    }
    EXPECT_EQ(GFX::FormatStackTrace({{0x10, "", "", 0}, {0x20, "main", "", 0}}),
              "[00] 0x00000010\n[01] " + pad("main") + "\n");
}

TEST(StackWalkerTest, CapturedFramesOfThisThreadFormatAsLines)
{
    const std::vector<platform::StackFrame> frames = platform::CaptureStackFrames(0);
    ASSERT_FALSE(frames.empty());
    const std::string trace = GFX::FormatStackTrace(frames);
    // Which functions appear depends on the build, so just the numbering of the first two lines is
    // checked.
    EXPECT_EQ(trace.rfind("[00] ", 0), 0u);
    EXPECT_NE(trace.find("[01] "), std::string::npos);
}

TEST(CrashTextTest, CutsWhatDoesNotFitAndSaysSo)
{
    // Eight bytes hold seven characters and the terminator. "abc-42" takes six of them and leaves
    // room for one more.
    char storage[8];
    platform::CrashText text(storage, sizeof storage);
    text.Append("abc").AppendDecimal(-42);
    EXPECT_STREQ(text.CString(), "abc-42");
    EXPECT_FALSE(text.IsTruncated());
    // 0xABC in four digits is 0ABC. One character is left, so the 0 is kept and the rest dropped,
    // giving "abc-420" and the truncation mark.
    text.AppendHex(0xABC, 4, true);
    EXPECT_STREQ(text.CString(), "abc-420");
    EXPECT_TRUE(text.IsTruncated());
    text.Clear();
    text.AppendDecimal(INT64_MIN);
    EXPECT_TRUE(text.IsTruncated());
    char wide[32];
    platform::CrashText full(wide, sizeof wide);
    // The smallest 64-bit number has no positive counterpart in int64_t, so printing it by plain
    // negation would overflow. Its 20 characters fit into this buffer but not into the first one.
    EXPECT_STREQ(full.AppendDecimal(INT64_MIN).CString(), "-9223372036854775808");
}

// The wording is pinned here in full, since the road tests below build their expected text with
// this same function and would not notice a change in it.
TEST(CrashMessageTest, NamesTheDumpOrAsksForAReport)
{
    EXPECT_EQ(GFX::BuildCrashMessageText("/home/p/.local/share/marrowdale/crashdump.dmp"),
              "The game has crashed due to an unexpected technical problem.\n\nA crash dump has been saved as "
              "/home/p/.local/share/marrowdale/crashdump.dmp\n\nPlease help us fix the problem by sending this file  "
              "via e-mail to support@marrowdale.invalid.\n\nWe apologize for the inconvenience and thank you in "
              "advance for your help!");
    EXPECT_EQ(GFX::BuildCrashMessageText(""),
              "The game has crashed due to an unexpected technical problem.\n\nPlease report this problem via e-mail "
              "to support@marrowdale.invalid\n\nWe apologize for the inconvenience and thank you in advance for your "
              "help!");
}

TEST(CrashReportTextTest, HeadingLineFailureNoteAndSystemInformation)
{
    // The exception line and the system information are passed in complete. The builder adds the
    // headings and, when the dump failed, the note between them, but no line end of its own after
    // the information.
    EXPECT_EQ(GFX::BuildCrashReportText("LINE\r\n", true, " Version: Marrowdale 1.402\n"),
              "A fatal error has occurred: \r\nLINE\r\nSystem Information: \r\n Version: Marrowdale 1.402\n");
    EXPECT_EQ(
        GFX::BuildCrashReportText("LINE\r\n", false, "INFO"),
        "A fatal error has occurred: \r\nLINE\r\n\n\nCRASHDUMP GENERATION FAILED\n\nSystem Information: \r\nINFO");
}

TEST(CrashReportTextTest, FreeSpaceRuleComparesUnsigned)
{
    struct Case
    {
        int64_t megabytes;
        bool room;
    };
    // Compared as unsigned, -1 becomes 18446744073709551615 and -2 one less, both far above the
    // limit of 75. Negative readings therefore count as enough room.
    const Case cases[] = {{0, false}, {74, false}, {75, true}, {100000, true}, {-1, true}, {-2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(GFX::HasRoomForCrashReport(c.megabytes), c.room) << c.megabytes;
}

TEST_F(FatalErrorRoadTest, StartsTheCrashReportProgramFoundBesideTheInstallFolder)
{
    struct Case
    {
        std::vector<std::pair<const char*, bool>> programs; // relative path, executable
        const char* expected;                               // null: none found
    };
    // The folder inside the install folder is tried before the one beside it. A file without
    // execute rights is passed over, and so is a folder: the placeholder entry turns
    // kestrany/kestrany into a directory, whose own execute bits must not make it look like a
    // program.
    const Case cases[] = {
        {{{"../kestrany/kestrany", true}}, "../kestrany/kestrany"},
        {{{"kestrany/kestrany", true}, {"../kestrany/kestrany", true}}, "kestrany/kestrany"},
        {{{"kestrany/kestrany", false}, {"../kestrany/kestrany", true}}, "../kestrany/kestrany"},
        {{{"kestrany/kestrany/placeholder", true}, {"../kestrany/kestrany", true}}, "../kestrany/kestrany"},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        // Both places are emptied for each case, since a program left from the one before could be
        // found first.
        fs::remove_all(m_installFolder + "kestrany");
        fs::remove_all(m_installFolder + "../kestrany");
        for (const auto& [path, executable] : c.programs)
            MakeProgram(path, executable);
        g_starts.clear();
        boxes.Clear();

        RaiseFatal("the disk is on fire");

        if (c.expected != nullptr) {
            ASSERT_EQ(g_starts.size(), 1u) << c.expected;
            // The path is expected as it was put together, with "../" still in it.
            EXPECT_EQ(g_starts[0], ExpectedStart(m_installFolder + c.expected, DumpPath()));
            EXPECT_TRUE(boxes.Shown().empty());
        } else {
            EXPECT_TRUE(g_starts.empty());
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, GFX::BuildCrashMessageText(DumpPath()));
            EXPECT_NE(boxes.Shown()[0].text.find("A crash dump has been saved as " + DumpPath()), std::string::npos);
            EXPECT_EQ(boxes.Shown()[0].caption, "");
            EXPECT_EQ(boxes.Shown()[0].type, GFX::MessageBoxButtons::Ok);
        }
    }
}

TEST_F(FatalErrorRoadTest, ADumpThatCannotBeWrittenIsLeftOutOfEverything)
{
    // A folder where the dump should go makes writing it fail.
    fs::create_directories(DumpPath());

    // No program exists yet, so this first error ends in the box, which must not name a dump. The
    // second one finds a program and must hand it an empty dump path.
    RaiseFatal("no dump");
    ASSERT_TRUE(boxes.Shown().size() == 1u);
    EXPECT_EQ(boxes.Shown()[0].text, GFX::BuildCrashMessageText(""));
    EXPECT_NE(
        testsupport::ReadWholeFile(ReportPath()).find("\n\nCRASHDUMP GENERATION FAILED\n\nSystem Information: \r\n"),
        std::string::npos);

    MakeProgram("../kestrany/kestrany");
    RaiseFatal("no dump again");
    // One start in total: the first error had no program to run.
    ASSERT_EQ(g_starts.size(), 1u);
    EXPECT_EQ(g_starts[0], ExpectedStart(m_installFolder + "../kestrany/kestrany", ""));
}

TEST_F(FatalErrorRoadTest, TooLittleFreeSpaceStartsNothingAndShowsNothing)
{
    struct Case
    {
        int64_t megabytes;
        bool program;
        bool started;
        bool boxShown;
    };
    // At 74 neither the program nor the box appears; the box is no substitute when space is short.
    // At 75 the program starts if there is one, otherwise the box comes. A reading of -1 passes as
    // plenty.
    const Case cases[] = {
        {74, true, false, false},  {75, true, true, false},  {-1, true, true, false},
        {74, false, false, false}, {75, false, false, true}, {0, false, false, false},
    };
    for (const Case& c : cases) {
        fs::remove_all(m_installFolder + "../kestrany");
        if (c.program)
            MakeProgram("../kestrany/kestrany");
        // Old files are removed, so that finding them after the error proves this round wrote
        // them.
        fs::remove(DumpPath());
        fs::remove(ReportPath());
        g_starts.clear();
        boxes.Clear();
        GFX::FatalErrorRoadTesting::SetFreeSpaceMB(c.megabytes);

        RaiseFatal("space");

        EXPECT_EQ(g_starts.size(), c.started ? 1u : 0u) << c.megabytes;
        EXPECT_EQ(boxes.Shown().size(), c.boxShown ? 1u : 0u) << c.megabytes;
        // The dump and the report stay whatever the space.
        EXPECT_TRUE(fs::is_regular_file(DumpPath())) << c.megabytes;
        EXPECT_TRUE(fs::is_regular_file(ReportPath())) << c.megabytes;
    }
}

TEST_F(FatalErrorRoadTest, ReportAndDumpOfAFatalException)
{
    MakeProgram("../kestrany/kestrany");
    RaiseFatal("cannot open level");

    const std::string report = testsupport::ReadWholeFile(ReportPath());
    const std::string heading = "A fatal error has occurred: \r\n";
    ASSERT_EQ(report.rfind(heading, 0), 0u);
    // Starts looking after the heading, because the heading ends in the same two characters.
    const size_t lineEnd = report.find("\r\n", heading.size());
    ASSERT_NE(lineEnd, std::string::npos);
    // Without system exception information the line names the game's fatal exception and its text.
    EXPECT_EQ(report.substr(heading.size(), 35), "Fatal exception: cannot open level ");
    // The system information follows; free space and memory load change from one reading to the next.
    const std::string rest = report.substr(lineEnd + 2);
    EXPECT_EQ(rest.rfind("System Information: \r\n Version: Marrowdale 1.402\n Free Disk Space: ", 0), 0u) << rest;
    const std::string ending = " MHz \n\n\n";
    // Guards the subtraction below, which would wrap round if the report were shorter than the
    // expected ending.
    ASSERT_GE(rest.size(), ending.size());
    EXPECT_EQ(rest.substr(rest.size() - ending.size()), ending);

    const std::string dump = testsupport::ReadWholeFile(DumpPath());
    EXPECT_EQ(dump.rfind("Crash dump\n", 0), 0u);
    // The road was entered through an exception, so there is no signal to report.
    EXPECT_NE(dump.find("Signal: none"), std::string::npos);
    EXPECT_NE(dump.find("\nBacktrace:\n[00] "), std::string::npos);
    EXPECT_NE(dump.find("\nMemory map:\n"), std::string::npos);

    // A handler that is given the text puts it into the dump and the report line.
    OnFatalException("cannot open level 7");
    EXPECT_NE(testsupport::ReadWholeFile(DumpPath()).find("Fatal exception: cannot open level 7\n"), std::string::npos);
    EXPECT_NE(testsupport::ReadWholeFile(ReportPath()).find("\r\nFatal exception: cannot open level 7 in thread "),
              std::string::npos);
}

TEST_F(FatalErrorRoadTest, AFatalExceptionInsideTheRoadOnlyWritesItsLogLine)
{
    MakeProgram("../kestrany/kestrany");
    int iconified = 0;
    // Held in an optional so that it can be removed in the middle of the test. Its exception is
    // constructed while the handler for "first" is still running, and so calls that handler a
    // second time.
    auto iconifier = std::make_optional<testsupport::ScopedWindowIconifier>([&iconified] {
        ++iconified;
        throw TFatalException("window went away");
    });

    RaiseFatal("first");

    // One iconify and one start mean two things: the inner exception did not walk the road again,
    // and its throw did not keep the outer one from starting the program.
    EXPECT_EQ(iconified, 1);
    EXPECT_EQ(g_starts.size(), 1u);
    m_log->Flush();
    const std::string log = testsupport::ReadWholeFile(m_log->GetPath());
    EXPECT_NE(log.find("FATAL EXCEPTION: first\n"), std::string::npos);
    EXPECT_NE(log.find("FATAL EXCEPTION: window went away\n"), std::string::npos);

    // The road is free again afterwards.
    iconifier.reset();
    // The start list was not cleared, so the second error brings it to two. A guard left set by
    // the inner exception would keep it at one.
    RaiseFatal("second");
    EXPECT_EQ(g_starts.size(), 2u);
}

TEST_F(FatalErrorRoadTest, WithoutAMainLogTheLogArgumentIsEmpty)
{
    MakeProgram("../kestrany/kestrany");
    struct Case
    {
        const char* what;
        bool folderAtTheLog;
    };
    // In the second case a log object exists but has no file, because a folder occupies its path.
    // The argument must be empty then too, rather than name a path that holds no log.
    const Case cases[] = {{"no main log yet", false}, {"a main log kept nowhere, a folder at its path", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_starts.clear();
        // The old log is closed before its file is removed and replaced by a folder. In the first
        // case the pointer stays null, which TearDown's reset accepts.
        m_log.reset();
        if (c.folderAtTheLog) {
            fs::remove(m_saveData + "mainlog.txt");
            fs::create_directory(m_saveData + "mainlog.txt");
            m_log = std::make_unique<TMainLogFile>(m_saveData);
        }
        RaiseFatal("early");
        ASSERT_EQ(g_starts.size(), 1u);
        // Checked before indexing. ExpectedStart cannot be used here, since it would dereference
        // the missing log; index 5 is the place of "-l=" in its list.
        ASSERT_EQ(g_starts[0].size(), 7u);
        EXPECT_EQ(g_starts[0][5], "-l=");
    }
}
