/*
 * Checks free text helpers by tables of input and expected output, and then the two functions that
 * read and write whole files. The text tests need no set-up apart from one scoped translator. The
 * file tests run in a fixture that gives them an empty folder and installs a handler counting
 * fatal exceptions, so that a test can tell a failure reported by return value from one that goes
 * through the fatal handler.
 */
#include "engine/foundation/StringUtils.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/Translation.h"
#include "tests/support/ScopedHooks.h"

TEST(StringUtils, NumberFormatting)
{
    struct Case
    {
        int64_t value;
        int radix;
        const char* expected;
    };
    // The smallest 64-bit value is the hard case: its magnitude, 9223372036854775808, does not fit
    // the signed type, so it cannot simply be negated. Radix 36 reaches the last letter, with 35
    // as "z".
    const Case cases[] = {{-5, 10, "-5"}, {255, 16, "ff"}, {0, 10, "0"}, {INT64_MIN, 10, "-9223372036854775808"},
                          {35, 36, "z"},  {7, 2, "111"}};
    for (const Case& c : cases)
        EXPECT_EQ(IntToString(c.value, c.radix), c.expected) << c.value << " radix " << c.radix;

    EXPECT_EQ(FloatToString(2.5f, 1), "2.5");
    EXPECT_EQ(FloatToString(2.5f, 3), "2.500");
    // 2.5 lies exactly between 2 and 3 and goes to the even neighbour, as printf rounds.
    EXPECT_EQ(FloatToString(2.5f, 0), "2");
    EXPECT_EQ(BoolToString(true), "1");
    EXPECT_EQ(BoolToString(false), "0");
}

TEST(StringUtils, NumberWordsGoThroughTheCatalog)
{
    // The words are single-byte Latin-1 text: FC is u umlaut and F6 is o umlaut. A comparison with
    // UTF-8 text would fail.
    EXPECT_EQ(NumberToWord(5), "f\xFCnf");
    EXPECT_EQ(NumberToWord(12), "zw\xF6lf");
    // Numbers without a word, here 13 and -1, come out as digits.
    EXPECT_EQ(NumberToWord(13), "13");
    EXPECT_EQ(NumberToWord(-1), "-1");

    // The German word itself is the key handed to the translator; other texts pass through
    // unchanged.
    const testsupport::ScopedTextTranslator translator(
        [](const std::string& source) { return source == "f\xFCnf" ? std::string("five") : source; });
    EXPECT_EQ(NumberToWord(5), "five");
}

TEST(StringUtils, Encodings)
{
    // A space becomes a plus sign, so a real plus must be escaped as %2B to stay distinct. The
    // ampersand is kept, which leaves the separators of a query intact.
    EXPECT_EQ(UrlEncode("a b?c&d"), "a+b%3Fc&d");
    EXPECT_EQ(UrlEncode("100%+\t\r\n"), "100%25%2B%09%0D%0A");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letter e would be read as part of DF.
    EXPECT_EQ(EncodeHtmlEntities("Gr\xF6\xDF"
                                 "e <b> & 'x'"),
              "Gr&ouml;&szlig;e &lt;b&gt; & &#0000039;x&#0000039;");
}

TEST(StringUtils, SearchingAndCutting)
{
    EXPECT_EQ(FindInString("lo", "hello"), 3);
    EXPECT_EQ(FindInString("x", "hello"), -1);
    EXPECT_EQ(ToUpper("abc1z"), "ABC1Z");

    struct ReplaceCase
    {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    };
    // An empty search text matches nothing and returns the input unchanged, where a simple search
    // loop would find it at the same place forever.
    const ReplaceCase replaces[] = {
        {"aaa", "a", "aa", "aaaaaa"}, // a replacement holding the search text is not replaced again
        {"abcabc", "bc", "", "aa"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const ReplaceCase& c : replaces)
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text;

    struct SplitCase
    {
        const char* text;
        std::vector<std::string> pieces;
    };
    // The number of pieces is the number of separators plus one, so an empty text still gives one
    // empty piece.
    const SplitCase splits[] = {{"a,b", {"a", "b"}}, {"a,", {"a", ""}}, {"", {""}}, {",,", {"", "", ""}}};
    // The vector is reused over the cases, so SplitString has to discard earlier content.
    std::vector<std::string> pieces{"stale"};
    for (const SplitCase& c : splits) {
        SplitString(c.text, ',', pieces);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }

    struct BetweenCase
    {
        const char* text;
        const char* start;
        const char* end;
        const char* expected;
    };
    // The two failures differ: without the start marker the whole text comes back, while a start
    // marker with no matching end gives an empty string.
    const BetweenCase betweens[] = {
        {"<Title>Hi</Title>", "<title>", "</Title>", "Hi"}, // start marker found in another case
        {"<Title>Hi</Title>", "<title>", "</title>", ""},   // end marker only as written
        {"no markers", "<a>", "</a>", "no markers"},
        {"", "<a>", "</a>", ""},
    };
    for (const BetweenCase& c : betweens)
        EXPECT_EQ(ExtractBetween(c.text, c.start, c.end), c.expected) << c.text;
}

namespace {
// Kept outside the fixture because the handler is a plain function with no object to reach it
// through.
int g_fatalRoadRuns = 0;
void CountFatalRoad(const std::string&)
{
    ++g_fatalRoadRuns;
}

class WholeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, so tests of this fixture do not share files.
        // Removing the folder first clears what an interrupted run left behind.
        m_folder = std::filesystem::temp_directory_path() /
                   ("md-wholefile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        g_fatalRoadRuns = 0;
        GFX::SetFatalExceptionHandler(&CountFatalRoad);
    }
    void TearDown() override
    {
        // Takes the counter out again, so that exceptions in later tests do not reach it.
        GFX::SetFatalExceptionHandler(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    std::filesystem::path m_folder;
};
} // namespace

TEST_F(WholeFileTest, TextRoundTrips)
{
    const std::string path = (m_folder / "t.txt").string();
    // Empty text, a final line feed and leading line feeds must all come back unchanged; nothing
    // is added or trimmed.
    for (const char* text : {"one\ntwo", "one\n", "", "\n\nx"}) {
        ASSERT_TRUE(WriteStringToFile(text, path));
        EXPECT_EQ(LoadFileToString(path), text);
    }
    EXPECT_EQ(g_fatalRoadRuns, 0);
}

TEST_F(WholeFileTest, AFailedWriteReportsFalseWithoutTheFatalRoad)
{
    EXPECT_FALSE(WriteStringToFile("x", (m_folder / "missing-folder" / "t.txt").string()));
    EXPECT_EQ(g_fatalRoadRuns, 0);
}

TEST_F(WholeFileTest, AFailedLoadRunsTheFatalRoadOnce)
{
    const std::string missing = (m_folder / "nothing.txt").string();
    try {
        LoadFileToString(missing);
        FAIL() << "no exception";
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "Cannot load file " + missing + ", file does not exist");
    }
    EXPECT_EQ(g_fatalRoadRuns, 1);

    // A folder exists but cannot be read as a file.
    g_fatalRoadRuns = 0;
    try {
        // The message lacks the part about a missing file, so a path that exists but fails to read
        // is told apart from one that is absent.
        LoadFileToString(m_folder.string());
        FAIL() << "no exception";
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "Cannot load file " + m_folder.string());
    }
    EXPECT_EQ(g_fatalRoadRuns, 1);
}
