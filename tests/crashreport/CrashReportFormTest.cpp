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

    const CrashReportUserInput injected{"Ann\r\nX-Injected: 1", "ann@example.org\n", "line one\nline two"};
    EXPECT_EQ(BuildEmailFieldValue(injected), "\"AnnX-Injected: 1\" <ann@example.org>");
    EXPECT_EQ(BuildUserDescriptionText(injected), "crash report submitted by AnnX-Injected: 1line one\nline two");
}

TEST(CrashReportForm, CrashLogLinesAreJoinedWithLineFeeds)
{
    const TestFolder folder;
    struct Case
    {
        const char* label;
        std::string contents;
        std::string expected;
    };
    const Case cases[] = {
        {"three lines", "a\nb\nc\n", "a\nb\nc"},
        {"Windows line ends", "a\r\nb\r\nc", "a\nb\nc"},
        {"UTF-8 with a mark",
         "\xef\xbb\xbf"
         "caf\xc3\xa9\n",
         "caf\xc3\xa9"},
        {"Latin-1", "caf\xe9\n", "caf\xc3\xa9"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReadCrashLogText(folder.Write("report.txt", c.contents).string()), c.expected);
    }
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
    const auto parts = BuildCrashReportForm(values, {"Ann\n", "ann.example", "It crashed."}, "/tmp/x/crashlogtext.txt",
                                            "/tmp/x/crashreport.zip");

    using Content = CurlHTTP::FormContent;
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
    ASSERT_EQ(parts.size(), std::size(expected));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].name, expected[i].name);
        EXPECT_EQ(parts[i].content, expected[i].content) << parts[i].name;
        EXPECT_EQ(parts[i].value, expected[i].value) << parts[i].name;
    }
}
} // namespace
