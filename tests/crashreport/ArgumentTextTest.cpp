/*
 * Command-line arguments are bytes, while the wxWidgets parser works on text, so ArgumentToText
 * and ArgumentBytes must form a lossless pair even for bytes that are not valid UTF-8. One table
 * of awkward byte strings is run first through the bare conversion and then through a real
 * wxCmdLineParser with the program's options. DisplayText is tested apart, as it serves reading
 * and not the way back.
 */
#include "crashreport/ArgumentText.h"
#include "crashreport/KestranyCommandLine.h"

#include <gtest/gtest.h>
#include <wx/cmdline.h>
#include <wx/log.h>

#include <string>
#include <vector>

using namespace crashreport;

namespace {
struct Case
{
    const char* label;
    std::string bytes;
};

const Case byteStrings[] = {
    {"ASCII", "/home/ann/.local/share/marrowdale/crashdump.dmp"},
    {"UTF-8", "/home/J\xc3\xbcrgen/Spielst\xc3\xa4nde \xe2\x80\x93 1"},
    {"Latin-1", "/home/J\xf6rg/crashdump.dmp"},
    {"a lone continuation byte", "a\x80z"},
    {"a sequence cut off at the end", "abc\xe2\x80"},
    {"an overlong slash", "a\xc0\xafz"},
    {"an encoded surrogate", "a\xed\xa0\x80z"},
    {"past U+10FFFF", "a\xf4\x90\x80\x80z"},
    // UTF-8 spelling the code points that stand for single bytes must not turn into those bytes.
    {"UTF-8 of U+10FE80 and U+10FEFF", "\xf4\x8f\xba\x80|\xf4\x8f\xbb\xbf"},
    {"a private-use character", "\xef\xa3\xbf"},
};

TEST(ArgumentText, EveryByteStringComesBackUnchanged)
{
    for (const Case& c : byteStrings) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ArgumentBytes(ArgumentToText(c.bytes)), c.bytes);
    }
    // Starts at 1 because a zero byte ends a command-line argument and so cannot occur inside one.
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    EXPECT_EQ(ArgumentBytes(ArgumentToText(everyByte)), everyByte);
}

TEST(ArgumentText, UTF8IsReadAsText)
{
    EXPECT_EQ(ArgumentToText("J\xc3\xbcrgen"), wxString(L"J\u00fcrgen"));
    EXPECT_EQ(ArgumentToText("-c=a b"), wxString("-c=a b"));
}

// The option values reach the program as the game's bytes, whatever the parser does with the text between.
TEST(ArgumentText, OptionValuesKeepTheirBytesThroughTheParser)
{
    for (const Case& c : byteStrings) {
        SCOPED_TRACE(c.label);
        // The same bytes go in twice, once attached with "-c=" and once as a separate argument
        // after "-n", so both ways of giving a value are covered.
        const std::vector<std::string> arguments = {"kestrany",      "-v=1.402", "-a=marrowdale",
                                                    "-c=" + c.bytes, "-n",       c.bytes};
        std::vector<std::wstring> texts;
        for (const std::string& argument : arguments)
            texts.push_back(ArgumentToText(argument).ToStdWstring());
        // The pointers are taken only after texts is complete: a later push_back could move the
        // strings and leave earlier pointers dangling. texts must also outlive the parser's use of
        // argv.
        std::vector<wchar_t*> argv;
        for (std::wstring& text : texts)
            argv.push_back(text.data());
        // Ends the array with a null pointer as main's argv does; the count passed below comes
        // from texts and leaves it out.
        argv.push_back(nullptr);
        wxCmdLineParser parser(static_cast<int>(texts.size()), argv.data());
        DeclareKestranyOptions(parser);
        wxLogNull quiet;
        // Parse returns 0 on success; false keeps it from showing a usage message.
        ASSERT_EQ(parser.Parse(false), 0);
        const KestranyCommandLine commandLine = ReadKestranyOptions(parser);
        EXPECT_EQ(commandLine.crashDumpPath, c.bytes);
        EXPECT_EQ(commandLine.readableApplicationName, c.bytes);
    }
}

TEST(ArgumentText, WhatIsNotUTF8IsShownAsLatin1)
{
    EXPECT_EQ(DisplayText("J\xc3\xb6rg"), wxString(L"J\u00f6rg"));
    // The byte F6 alone is not UTF-8, so it is read as Latin-1 and gives the same text as the
    // UTF-8 pair C3 B6 above.
    EXPECT_EQ(DisplayText("J\xf6rg"), wxString(L"J\u00f6rg"));
    EXPECT_EQ(DisplayText(""), wxString());
}
} // namespace
