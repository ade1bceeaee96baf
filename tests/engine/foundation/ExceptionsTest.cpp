/*
 * Checks what constructing each exception type sets off. A TFatalException writes and flushes a
 * line in the main log, then runs the installed handler; a ParseException is logged without the
 * handler; the event abort does neither. The fixture supplies a counting handler and a fresh log
 * folder, and the tests read the log back from disk.
 */
#include "engine/foundation/Exceptions.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Translation.h"
#include "tests/support/ScopedHooks.h"

namespace {
// A global, because the handler is a plain function pointer and cannot carry state. SetUp resets
// it for each test.
int g_handlerRuns = 0;
void CountHandler(const std::string&)
{
    ++g_handlerRuns;
}

class ExceptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so different tests running at once do not delete
        // each other's logs.
        m_folder = std::filesystem::temp_directory_path() /
                   ("md-exc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        g_handlerRuns = 0;
        GFX::SetFatalExceptionHandler(&CountHandler);
    }
    void TearDown() override
    {
        GFX::SetFatalExceptionHandler(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    // Sees only what has reached the disk, so text still buffered in the log is missing until
    // Flush.
    std::string LogText() const
    {
        std::ifstream in(m_folder / "mainlog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    size_t Count(const std::string& text, const std::string& what) const
    {
        size_t count = 0;
        // Moving on by one character also counts overlapping matches.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    std::filesystem::path m_folder;
};
} // namespace

TEST_F(ExceptionsTest, FatalExceptionLogsFlushesAndRunsTheHandlerOnce)
{
    TMainLogFile log(m_folder.string() + "/");
    TFatalException original("disk on fire");
    // The line is on disk already: the constructor flushed.
    EXPECT_EQ(Count(LogText(), "FATAL EXCEPTION: disk on fire\n"), 1u);
    EXPECT_EQ(g_handlerRuns, 1);

    // Logging and the handler belong to construction from a text. Copying, and throwing the copy,
    // must repeat neither.
    TFatalException copy = original;
    try {
        throw copy;
    } catch (const TFatalException& caught) {
        EXPECT_EQ(caught.GetMessage(), "disk on fire");
    }
    // Without this flush a wrongly repeated line could sit in the buffer and escape the count.
    log.Flush();
    EXPECT_EQ(Count(LogText(), "FATAL EXCEPTION"), 1u);
    EXPECT_EQ(g_handlerRuns, 1);
}

TEST_F(ExceptionsTest, ParseExceptionLogsAndRunsNoHandler)
{
    TMainLogFile log(m_folder.string() + "/");
    ParseException e("bad attribute");
    log.Flush();
    EXPECT_EQ(Count(LogText(), "ParseException occurred: bad attribute\n"), 1u);
    EXPECT_EQ(g_handlerRuns, 0);
}

TEST_F(ExceptionsTest, WithoutAMainLogNothingIsLoggedButTheHandlerStillRuns)
{
    // The test means nothing while a main log is alive, so it stops if one is.
    ASSERT_EQ(TMainLogFile::GetSingleton(), nullptr);
    TFatalException e("early");
    EXPECT_EQ(g_handlerRuns, 1);
}

TEST_F(ExceptionsTest, OutOfDiskSpaceIsAParseExceptionWithATranslatedText)
{
    try {
        throw TOutOfDiskSpaceException();
    } catch (const ParseException& e) {
        // Searching backwards from position 0 is a prefix test. The German text is what appears
        // with no translator installed.
        EXPECT_EQ(e.GetMessage().rfind("Die Spielgrafiken konnten nicht extrahiert werden.", 0), 0u);
    }
    const testsupport::ScopedTextTranslator translator(
        [](const std::string&) { return std::string("The game graphics could not be extracted."); });
    EXPECT_EQ(TOutOfDiskSpaceException().GetMessage(), "The game graphics could not be extracted.");
}

TEST_F(ExceptionsTest, EventAbortCarriesItsFixedText)
{
    TMainLogFile log(m_folder.string() + "/");
    GFX::EventProcessingAbortException e;
    EXPECT_EQ(e.GetMessage(), "uncaught EventProcessingAbortException");
    // Flushed first, so a missing line really means that nothing was logged.
    log.Flush();
    EXPECT_EQ(LogText().find("uncaught"), std::string::npos);
    EXPECT_EQ(g_handlerRuns, 0);
}
