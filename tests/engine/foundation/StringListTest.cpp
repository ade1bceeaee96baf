/*
 * Tests a list of text lines: splitting and joining in memory, reading and writing whole files,
 * and the errors for bad indexes and bad paths. Small helpers write and read raw bytes, so that
 * the expected line ends are compared exactly as stored. Splitting text in memory and loading a
 * file follow different rules for the last line feed and for carriage returns, and the first two
 * tests pin down that difference.
 */
#include "engine/foundation/StringList.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/foundation/Exceptions.h"

namespace {
std::filesystem::path TempFile(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / "md-stringlist";
    std::filesystem::create_directories(folder);
    return folder / name;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before a caller opens it. Binary mode keeps line ends unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST(StringList, SetTextKeepsTheLastPieceEvenWhenEmpty)
{
    TMyStringList list;
    list.SetText("a\nb\n");
    // Two line feeds cut the text into three pieces, the last one empty; that piece is what lets
    // GetText give back the final line feed.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetString(0), "a");
    EXPECT_EQ(list.GetString(2), "");
    EXPECT_EQ(list.GetText(), "a\nb\n");

    list.SetText("x\r\ny");
    EXPECT_EQ(list.GetString(0), "x\r"); // carriage returns stay in the lines
}

TEST(StringList, LoadFromFileTable)
{
    struct Case
    {
        const char* bytes;
        std::vector<std::string> lines;
    };
    // In a file a final line feed ends the last line instead of opening another: "a\nb\n" gives
    // two lines, "\n" one empty line, and an empty file none. The carriage return before a line
    // feed is dropped.
    const Case cases[] = {
        {"a\n\nb", {"a", "", "b"}}, {"a\nb\n", {"a", "b"}}, {"a\r\nb\r\n", {"a", "b"}}, {"", {}}, {"\n", {""}},
    };
    const auto path = TempFile("load.txt");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        TMyStringList list;
        // Loading must replace the old content, also when the file is empty.
        list.Add("stale");
        list.LoadFromFile(path.string());
        EXPECT_EQ(list.Lines(), c.lines) << c.bytes;
    }
}

TEST(StringList, SaveWritesOneLineFeedPerLine)
{
    const auto path = TempFile("save.txt");
    TMyStringList list;
    list.Add("first");
    list.Add("");
    list.Add("last");
    list.SaveToFile(path.string());
    EXPECT_EQ(ReadBytes(path), "first\n\nlast\n");
}

TEST(StringList, FailuresRaiseFatalExceptions)
{
    TMyStringList list;
    // The list is empty, so index 0 is already out of range.
    for (const int index : {-1, 0, 1}) {
        try {
            list.GetString(index);
            FAIL() << index;
        } catch (const TFatalException& e) {
            EXPECT_EQ(e.GetMessage(), "Invalid index found in  TMyStringList::GetString");
        }
    }

    // TempFile creates its own folder but not this one below it, so opening fails for writing and
    // for reading.
    const std::string unwritable = (TempFile("x").parent_path() / "no-such-folder" / "f.txt").string();
    try {
        list.SaveToFile(unwritable);
        FAIL();
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "could not open file " + unwritable);
    }
    try {
        list.LoadFromFile(unwritable);
        FAIL();
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "could not open file " + unwritable);
    }
    EXPECT_FALSE(list.TrySaveToFile(unwritable));
}

TEST(StringList, AFailedFlushOnCloseIsReported)
{
    // /dev/full accepts the open and fails the write when the buffer reaches it.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    TMyStringList list;
    // Such a short line fits in a stream buffer, so the error can show up as late as the flush on
    // closing.
    list.Add("a line that cannot be stored");
    EXPECT_FALSE(list.TrySaveToFile("/dev/full"));
    try {
        list.SaveToFile("/dev/full");
        FAIL();
    } catch (const TFatalException& e) {
        EXPECT_EQ(e.GetMessage(), "could not write file /dev/full");
    }
}
