/*
 * Tests the steps that turn what the player typed and the game's crash log into the fields of the
 * posted form. Input is first tested for presence, then stripped of control characters so that a
 * name cannot smuggle line breaks into the e-mail field, and the log is converted to UTF-8 with
 * plain line feeds. The last test puts these together and fixes the name, kind, value and order of
 * the form parts.
 */
#include "crashreport/CrashReportForm.h"

#include "tests/crashreport/support/TestFolder.h"

#include <gtest/gtest.h>

using namespace crashreport;

namespace {
TEST(CrashReportForm, UserInputNeedsANameAndAnAddress)
{
    struct Case
    {
        const char* name;
        const char* email;
        UserInputProblem expected;
    };
    // "\r\n" and "\t" consist only of control characters and count as missing, while three spaces
    // count as a name. With both fields empty the combined problem is reported, not just the first
    // one.
    const Case cases[] = {
        {"", "", UserInputProblem::NameAndEmailMissing},        {"Ann", "", UserInputProblem::EmailMissing},
        {"", "ann.example", UserInputProblem::NameMissing},     {"Ann", "ann.example", UserInputProblem::None},
        {"   ", "ann.example", UserInputProblem::None}, // blanks are a name; only presence is tested
        {"\r\n", "ann.example", UserInputProblem::NameMissing}, {"Ann", "\t", UserInputProblem::EmailMissing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckCrashReportUserInput({c.name, c.email, ""}), c.expected) << c.name << "/" << c.email;
}

TEST(CrashReportForm, ControlCharactersAreRemoved)
{
    struct Case
    {
        std::string given;
        std::string expected;
    };
    // Some literals are split because a hex escape swallows the hex digits after it: "\x01c" would
    // be one character. The length 3 keeps the zero byte inside the string. In UTF-8 the C1
    // controls are C2 80 to C2 9F, so C2 A0 is the first value past them and must stay.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Ann\r\nBcc: everyone@example.org", "AnnBcc: everyone@example.org"},
        {"a\tb\x01"
         "c\x7f"
         "d",
         "abcd"},
        {std::string("a\0b", 3), "ab"},
        {"J\xc3\xbcrgen", "J\xc3\xbcrgen"}, // ü stays
        {"x\xc2\x85y\xc2\x9f"
         "z",
         "xyz"},                                          // NEL and other C1 controls go
        {"\xc2\xa0non-breaking", "\xc2\xa0non-breaking"}, // U+00A0 is no control
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoveControlCharacters(c.given), c.expected);
}

TEST(CrashReportForm, EmailFieldAndDescriptionFile)
{
    const CrashReportUserInput ann{"Ann", "ann.example", ""};
    EXPECT_EQ(BuildEmailFieldValue(ann), "\"Ann\" <ann.example>");
    EXPECT_EQ(BuildUserDescriptionText(ann), "crash report submitted by Ann");

    // Removing the line break joins "Ann" and "X-Injected: 1" into one harmless line. The
    // description keeps its line feed, and it follows the name with no separator.
    const CrashReportUserInput injected{"Ann\r\nX-Injected: 1", "ann@example.org\n", "line one\nline two"};
    EXPECT_EQ(BuildEmailFieldValue(injected), "\"AnnX-Injected: 1\" <ann@example.org>");
    EXPECT_EQ(BuildUserDescriptionText(injected), "crash report submitted by AnnX-Injected: 1line one\nline two");
}

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The log is treated as lines joined by line feeds, so the end of the last line adds nothing:
// "c\n" gives "c", but "c\n\n" gives "c\n" because an empty line follows.
TEST(CrashReportForm, CrashLogLinesAreJoinedWithLineFeeds)
{
    const TestFolder folder;
    struct Case
    {
        const char* label;
        std::string contents;
        std::string expected;
    };
    // The UTF-16 and UTF-32 strings carry explicit lengths because they contain zero bytes. The
    // UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, so the longer mark has to
    // win. The pair D83D DE00 becomes one four-byte character, while the lone D83D at the end of
    // the big-endian case becomes U+FFFD. In the lone carriage return case the lines are a, empty,
    // b, empty, c, empty.
    const Case cases[] = {
        {"three lines", "a\nb\nc\n", "a\nb\nc"},
        {"Windows line ends", "a\r\nb\r\nc", "a\nb\nc"},
        {"UTF-8 with a mark",
         "\xef\xbb\xbf"
         "caf\xc3\xa9\n",
         "caf\xc3\xa9"},
        {"Latin-1", "caf\xe9\n", "caf\xc3\xa9"},
        {"empty", "", ""},
        {"lone carriage returns and empty lines", "a\r\rb\n\r\nc\n\n", "a\n\nb\n\nc\n"},
        {"UTF-16 little-endian",
         std::string("\xff\xfe"
                     "a\0\r\0\n\0\xe9\0\x3d\xd8\x00\xde",
                     14),
         "a\n\xc3\xa9\xf0\x9f\x98\x80"},
        {"UTF-16 big-endian", std::string("\xfe\xff\0a\0\n\xd8\x3d", 8), "a\n\xef\xbf\xbd"},
        {"UTF-32 little-endian", std::string("\xff\xfe\0\0a\0\0\0\xe9\0\0\0", 12), "a\xc3\xa9"},
        // Read in pieces: characters and line ends cut at a piece's edge are joined again.
        {"longer than a piece (UTF-8)", Repeat("\xc3\xa9\r\n", 30000), Repeat("\xc3\xa9\n", 29999) + "\xc3\xa9"},
        {"longer than a piece (Latin-1)", Repeat("\xe9\r\n", 30000) + "\xff", Repeat("\xc3\xa9\n", 30000) + "\xc3\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReadCrashLogText(folder.Write("report.txt", c.contents).string()), c.expected);
    }
    // A missing file, a folder and an empty path all give empty text and no exception, so a report
    // can go out without a log.
    EXPECT_EQ(ReadCrashLogText((folder.Path() / "missing.txt").string()), "");
    EXPECT_EQ(ReadCrashLogText(folder.MakeFolder("folder").string()), "");
    EXPECT_EQ(ReadCrashLogText(""), "");
}

TEST(CrashReportForm, NinePartsInTheServersOrder)
{
    CrashReportValues values;
    values.applicationId = "marrowdale";
    values.applicationVersion = "1.402";
    values.readableApplicationName = "Puzzle Game";
    values.languageName = "german";
    // Neither path exists here: the form only carries the paths on. The line feed after "Ann" must
    // be gone from both submitter and email.
    const auto parts = BuildCrashReportForm(values, {"Ann\n", "ann.example", "It crashed."}, "/tmp/x/crashlogtext.txt",
                                            "/tmp/x/crashreport.zip");

    using Content = CurlHTTP::FormContent;
    // The content kind tells a literal value from a path: crashlog is a path whose text is sent,
    // dump a path sent as a file.
    struct Expected
    {
        const char* name;
        Content content;
        const char* value;
    };
    const Expected expected[] = {
        {"desc", Content::CopyContents, "It crashed."},
        {"submitter", Content::CopyContents, "Ann"},
        {"email", Content::CopyContents, "\"Ann\" <ann.example>"},
        {"crashlog", Content::TextFromFile, "/tmp/x/crashlogtext.txt"},
        {"appid", Content::CopyContents, "marrowdale"},
        {"appver", Content::CopyContents, "1.402"},
        {"dump", Content::File, "/tmp/x/crashreport.zip"},
        {"lang", Content::CopyContents, "german"},
        {"readableappname", Content::CopyContents, "Puzzle Game"},
    };
    // Has to stop the test on a mismatch, since the loop below indexes expected by the number of
    // parts.
    ASSERT_EQ(parts.size(), std::size(expected));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].name, expected[i].name);
        EXPECT_EQ(parts[i].content, expected[i].content) << parts[i].name;
        EXPECT_EQ(parts[i].value, expected[i].value) << parts[i].name;
    }
}
} // namespace
