// The data generators: the same sources always give the same bytes, and bad input is refused
// with a message instead of half-written data.

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "tests/tools/GeneratedData.h"

namespace {

using toolstest::GeneratedData;

// Runs the generators as child processes and judges them by what they leave behind: exit codes,
// logs and files. FolderContents turns a folder into a map from relative path to bytes, so the
// output of two runs can be compared although each lies in its own temporary folder. The first
// test starts two runs, waits for both and compares pictures, font sheets and font script. The
// second gives the tools one wrong input per case and expects a failing exit code and a telling
// phrase in the log.
std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "log.txt")
            files[std::filesystem::relative(entry.path(), folder).string()] = testsupport::ReadWholeFile(entry.path());
    return files;
}

TEST(GeneratorsTest, TwoRunsWriteIdenticalBytes)
{
    // The constructors only start their tools, so both runs overlap; their files may not be read
    // before the Wait() calls below.
    GeneratedData first;
    GeneratedData second;
    ASSERT_TRUE(first.Wait()) << first.LogText();
    ASSERT_TRUE(second.Wait()) << second.LogText();
    struct Case
    {
        std::string (GeneratedData::*folder)() const;
        // The fewest files the folder must hold, so that two equally empty folders can't pass as
        // identical.
        std::size_t atLeast;
    };
    const Case cases[] = {{&GeneratedData::Images, 12}, {&GeneratedData::Fonts, 14}};
    for (const Case& c : cases) {
        const auto a = FolderContents((first.*c.folder)());
        const auto b = FolderContents((second.*c.folder)());
        EXPECT_GE(a.size(), c.atLeast);
        // With equal sizes, finding each name of a in b proves that the names are the same; b
        // needs no loop of its own.
        ASSERT_EQ(a.size(), b.size());
        for (const auto& [name, bytes] : a) {
            ASSERT_TRUE(b.count(name)) << name;
            EXPECT_TRUE(bytes == b.at(name)) << name << " differs between two runs";
        }
    }
    EXPECT_EQ(testsupport::ReadWholeFile(first.FontScript()), testsupport::ReadWholeFile(second.FontScript()));
}

TEST(GeneratorsTest, BadInputFailsWithAMessage)
{
    testsupport::TempFolder folder("tools-bad");
    const std::string font = MARROWDALE_FONT_FILE;
    struct Case
    {
        const char* what;
        std::string templateText; // empty: run imagegen with an unknown picture instead
        const char* message;
    };
    // The unclosed elements of the second case are expected to be reported under the template's
    // file name, hence "fonts.in" as its message.
    const Case cases[] = {
        {"unknown picture", "", "no picture named"},
        {"not XML", "<kscript><fontres>", "fonts.in"},
        {"wrong root", "<fonts/>", "root element must be <kscript>"},
        {"missing face",
         "<kscript><fontres name='f' dibres='f.png' alphares='fa.png'><render size='20'/></fontres></kscript>",
         "\"face\" is missing"},
        {"missing font file",
         "<kscript><fontres name='f' dibres='f.png' alphares='fa.png'><render face='" + folder.Path() +
             "none.ttf' size='20'/></fontres></kscript>",
         "cannot open font file"},
        {"bad colour",
         "<kscript><fontres name='f' dibres='f.png' alphares='fa.png'><render face='" + font +
             "' size='20' top='gold'/></fontres></kscript>",
         "is not a colour"},
        {"no alpha sheet",
         "<kscript><fontres name='f' dibres='f.png' alphares=''><render face='" + font +
             "' size='20'/></fontres></kscript>",
         "needs both"},
        {"glyphs squeezed too far",
         "<kscript><fontres name='f' dibres='f.png' alphares='fa.png'><render face='" + font +
             "' size='20' width='20'/></fontres></kscript>",
         "percentage from 50 to 100"},
    };
    for (const Case& c : cases) {
        const std::string log = folder.Path() + "log.txt";
        // All cases share this log path; without the removal, a message left by the case before
        // could satisfy this one.
        std::filesystem::remove(log);
        int exitCode = 0;
        if (c.templateText.empty()) {
            exitCode = toolstest::RunTool({MARROWDALE_IMAGEGEN, folder.Path() + "out", "no-such-picture"}, log);
        } else {
            // The temporary stream is destroyed at the end of the statement, which flushes and
            // closes the file before the tool reads it.
            std::ofstream(folder.Path() + "fonts.in") << c.templateText;
            exitCode = toolstest::RunTool(
                {MARROWDALE_FONTSHEET, folder.Path() + "fonts.in", folder.Path() + "fonts.krc", folder.Path() + "s"},
                log);
            EXPECT_FALSE(std::filesystem::exists(folder.Path() + "fonts.krc")) << c.what;
        }
        EXPECT_NE(exitCode, 0) << c.what;
        EXPECT_NE(testsupport::ReadWholeFile(log).find(c.message), std::string::npos)
            << c.what << ": " << testsupport::ReadWholeFile(log);
    }
}

} // namespace
