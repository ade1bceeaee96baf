/*
 * Checks the plain level text, which has one item per line: version, width, height, position,
 * cells, settings, marks if wanted, and the goal. BuildLevelText writes it from a board and
 * ReadLevelText fills a board from it, so most tests write, read and compare. Others assemble
 * texts by hand with Lines and TextWithCells to cover older versions, old cell codes, unusual
 * spacing and bad input. Refused text must raise TLevelLoadError and leave the board untouched.
 */
#include "game/model/LevelText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/model/Board.h"
#include "tests/game/model/BoardPictures.h"

using namespace NoNo;

namespace {
// Puts line feeds between the items but none after the last, as the writer does.
std::string Lines(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += items[i];
        if (i + 1 < items.size())
            text += '\n';
    }
    return text;
}

// The default settings items 7 to 39 of the level text.
const std::vector<std::string> kDefaultSettingsItems = {
    "1200", "50", "25",   "60", "2000", "200", "2000", "0", "5000", "10", "2000", "0", "0", "10", "2000", "0", "1000",
    "0",    "10", "2000", "0",  "0",    "50",  "2000", "0", "1",    "0",  "3",    "5", "0", "70", "0",    "0"};

// A text of a w × h board whose cells are all the given code, with default settings.
std::string TextWithCells(const std::string& version, int w, int h, char code, bool withGoal = true)
{
    std::vector<std::string> items = {version, std::to_string(w), std::to_string(h), "0", "0"};
    // A string of length one holds any byte, even zero or a line feed, which the tests of cell
    // codes rely on.
    for (int i = 0; i < w * h; ++i)
        items.emplace_back(1, code);
    std::vector<std::string> settings = kDefaultSettingsItems;
    // Version 1 lacks the trap mode, which is the last of the default items. The goal is added
    // separately because only version 4 has it.
    if (version == "1")
        settings.pop_back();
    items.insert(items.end(), settings.begin(), settings.end());
    if (withGoal)
        items.push_back("10");
    return Lines(items);
}
} // namespace

TEST(LevelTextTest, TheWriterProducesTheDocumentedText)
{
    TBoard board;
    board.Resize(1, 1);
    board.GetField(0, 0)->SetState(TFieldState::Yellow);
    // Five header items and one cell precede the 33 settings, which is why these count as items 7
    // to 39; the goal is item 40. Yellow is state 3 and is stored as the byte 3, not as the digit.
    std::vector<std::string> items = {"4", "1", "1", "0", "0", std::string(1, '\x03')};
    items.insert(items.end(), kDefaultSettingsItems.begin(), kDefaultSettingsItems.end());
    items.push_back("10");
    const std::string expected = Lines(items);
    EXPECT_EQ(BuildLevelText(board, false), expected);

    TBoard read;
    ReadLevelText(read, expected, false);
    EXPECT_EQ(read.GetWidth(), 1);
    EXPECT_EQ(read.GetField(0, 0)->GetState(), TFieldState::Yellow);
    EXPECT_EQ(read.GetSettings(), TLevelSettings());
    EXPECT_EQ(BuildLevelText(read, false), expected);
}

TEST(LevelTextTest, BoardsOfEverySizeStateAndMarkRoundTrip)
{
    std::vector<std::pair<int, int>> sizes;
    for (int side = 1; side <= 32; ++side) {
        sizes.emplace_back(side, side);
        // Adds narrow and wide boards to the squares, from 1 x 32 to 32 x 1, so swapped width and
        // height would be noticed.
        sizes.emplace_back(side, 33 - side);
    }
    for (const auto& [width, height] : sizes) {
        // Serves as an offset that varies with the size: a 1 x 32 board gives 35, a 32 x 1 board
        // 97. States, marks and settings then differ from board to board.
        const int side = width * 3 + height;
        for (const bool withMarks : {false, true}) {
            TBoard board;
            board.Resize(uint32_t(width), uint32_t(height));
            board.SetRecordedPosition(GFX::TMyPoint(-side, side * 7));
            for (int i = 0; i < width * height; ++i) {
                board.GetFieldByIndex(i)->SetState(FieldStateFromNumber((i + side) % kFieldStateCount));
                board.GetFieldByIndex(i)->SetMark(FieldMarkFromNumber((i + side) % 4 - 1));
            }
            board.GetSettings().Goal = -side;
            // The remainders stay in the valid ranges, 0 to 7 for the game mode and 0 to 4 for the
            // trap mode; the reader would refuse a game mode of 8.
            board.GetSettings().GameMode = side % 8;
            board.GetSettings().TrapAutosolveMode = side % 5;
            board.GetSettings().PaintCombosOn = 1;
            board.GetSettings().UnlistedValue = 123456789;
            const std::string text = BuildLevelText(board, withMarks);

            TBoard read;
            ReadLevelText(read, text, withMarks);
            ASSERT_EQ(read.GetWidth(), width);
            ASSERT_EQ(read.GetHeight(), height);
            EXPECT_EQ(read.GetRecordedPosition(), board.GetRecordedPosition());
            EXPECT_EQ(read.GetSettings(), board.GetSettings());
            for (int i = 0; i < width * height; ++i) {
                ASSERT_EQ(read.GetFieldByIndex(i)->GetState(), board.GetFieldByIndex(i)->GetState())
                    << side << " " << i;
                // Without marks in the text each field comes back covered, whatever the written
                // board had.
                ASSERT_EQ(read.GetFieldByIndex(i)->GetMark(),
                          withMarks ? board.GetFieldByIndex(i)->GetMark() : TFieldMark::Covered);
            }
            EXPECT_EQ(BuildLevelText(read, withMarks), text);
        }
    }
}

TEST(LevelTextTest, LegacyCodesAndVersions)
{
    struct Case
    {
        char code;
        int32_t state;
    };
    // Whitespace bytes among them: read by position, they neither vanish nor shift the cells after them.
    const Case cases[] = {{'#', 7}, {'$', 8}, {'*', 14}, {'-', 17}, {20, 10},    {9, 9}, {10, 10},
                          {13, 3},  {' ', 4}, {11, 1},   {12, 2},   {'\xFF', 7}, {0, 0}};
    for (const Case& c : cases) {
        TBoard board;
        ReadLevelText(board, TextWithCells("4", 2, 2, c.code), false);
        // All four cells carry the code, so a skipped whitespace byte would break the later cells
        // or the settings.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(FieldStateNumber(board.GetFieldByIndex(i)->GetState()), c.state) << int(c.code);
        EXPECT_EQ(board.GetSettings().Goal, 10);
    }

    TBoard board;
    // Neither value is a default, so it shows whether the reader kept it or overwrote it.
    board.GetSettings().Goal = 33;
    board.GetSettings().TrapAutosolveMode = 2;
    ReadLevelText(board, TextWithCells("3", 1, 1, '#', false), false);
    EXPECT_EQ(board.GetSettings().Goal, 33);
    EXPECT_EQ(board.GetSettings().TrapAutosolveMode, 0);
    // The version 3 text has just set the mode to 0, so it must be set again to show that version
    // 1 leaves it alone.
    board.GetSettings().TrapAutosolveMode = 2;
    ReadLevelText(board, TextWithCells("1", 1, 1, '#', false), false);
    EXPECT_EQ(board.GetSettings().TrapAutosolveMode, 2);
    EXPECT_EQ(board.GetSettings().Goal, 33);

    // Blanks and tabs between numbers are skipped; a Windows line end after a cell is taken whole.
    std::string spaced = TextWithCells("4", 1, 2, '\x05');
    // Replaces the version and its line feed, the first two characters, by the same number with
    // blanks and a tab around it.
    spaced.replace(0, 2, "  4 \t\n");
    TBoard loose;
    ReadLevelText(loose, spaced, false);
    EXPECT_EQ(loose.GetHeight(), 2);
    TBoard crlf;
    std::string windows = TextWithCells("4", 1, 1, '\x05');
    // The search finds the cell, since the byte 5 occurs nowhere else; the digit '5' is another
    // character.
    windows.replace(windows.find("\x05\n"), 2, "\x05\r\n");
    ReadLevelText(crlf, windows, false);
    EXPECT_EQ(crlf.GetField(0, 0)->GetState(), TFieldState::White);
}

TEST(LevelTextTest, EachVersionReadsTheItemsItHasAndKeepsTheBoardsValuesForTheOthers)
{
    struct Case
    {
        const char* version;
        bool hasTrapMode;
        bool hasGoal;
        int32_t trapMode;
        int32_t goal;
    };
    const Case cases[] = {
        {"1", false, false, 2, 33},
        {"2", true, false, 4, 33},
        {"3", true, false, 4, 33},
        {"4", true, true, 4, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<std::string> items = {c.version, "1", "1", "0", "0", "#"};
        // The last default item, the trap mode, is left out here and added below with the value 4
        // for the versions that have it.
        items.insert(items.end(), kDefaultSettingsItems.begin(), kDefaultSettingsItems.end() - 1);
        if (c.hasTrapMode)
            items.push_back("4");
        if (c.hasGoal)
            items.push_back("12");
        TBoard board;
        board.GetSettings().Goal = 33;
        // The values set beforehand, 33 and 2, differ from those in the text, 12 and 4, so each
        // result shows its source.
        board.GetSettings().TrapAutosolveMode = 2;
        ReadLevelText(board, Lines(items), false);
        EXPECT_EQ(board.GetSettings().TrapAutosolveMode, c.trapMode);
        EXPECT_EQ(board.GetSettings().Goal, c.goal);
        EXPECT_EQ(board.GetSettings().FullRowCompletionBonus, 0);
        EXPECT_EQ(board.GetField(0, 0)->GetState(), TFieldState::Blank);
    }
}

TEST(LevelTextTest, AnyWhitespaceMaySeparateTheItems)
{
    TBoard board;
    board.Resize(3, 2);
    board.SetRecordedPosition(GFX::TMyPoint(-12, 345));
    using enum TFieldState;
    const TFieldState states[] = {LightGreen, Blank, Yellow, VeryDarkGrey, Brown, Black};
    for (int32_t i = 0; i < 6; ++i) {
        board.GetFieldByIndex(i)->SetState(states[i]);
        board.GetFieldByIndex(i)->SetMark(FieldMarkFromNumber(i % 4 - 1));
    }
    board.GetSettings().TotalTime = 987;
    board.GetSettings().TrapAutosolveMode = 3;
    board.GetSettings().Goal = -4;
    // The writer's text, its items split at its line feeds (no cell it writes is a line feed).
    for (const bool withMarks : {false, true}) {
        const std::string written = BuildLevelText(board, withMarks);
        std::vector<std::string> items;
        for (std::size_t begin = 0;;) {
            const std::size_t end = written.find('\n', begin);
            // For the last item no line feed is found; the length is then larger than the rest of
            // the text, and substr stops at its end.
            items.push_back(written.substr(begin, end - begin));
            if (end == std::string::npos)
                break;
            begin = end + 1;
        }
        struct Case
        {
            const char* what;
            std::string separator;
        };
        const Case cases[] = {
            {"one blank", " "},
            {"blanks and tabs", " \t  "},
            {"Windows line ends", "\r\n"},
            {"empty lines between", "\n\n"},
            {"a blank after each line end", "\n "},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::string text;
            for (std::size_t i = 0; i < items.size(); ++i)
                text += (i == 0 ? "" : c.separator) + items[i];
            TBoard read;
            // Whitespace before the first and after the last item is accepted too, whereas a
            // further number at the end is refused.
            ASSERT_NO_THROW(ReadLevelText(read, "\t" + text + " \n", withMarks));
            // Writing the board again must give the original text, so the separators leave no
            // trace in the values.
            EXPECT_EQ(BuildLevelText(read, withMarks), written);
        }
    }
}

TEST(LevelTextTest, BadTextIsRefusedAndTheBoardKeptWhole)
{
    const std::string good = TextWithCells("4", 2, 2, '\x01');
    // Items count from 0: 0 is the version, 1 and 2 the size, 5 to 8 the four cells and 9 the
    // first setting. Item 1 starts after the first line feed, so replaceItem(1, "33") turns the
    // width 2 into 33. The last item has no line feed and is replaced up to the end.
    auto replaceItem = [&good](int item, const std::string& value) {
        std::string text = good;
        std::size_t begin = 0;
        for (int i = 0; i < item; ++i)
            begin = text.find('\n', begin) + 1;
        const std::size_t end = text.find('\n', begin);
        return text.replace(begin, end == std::string::npos ? std::string::npos : end - begin, value);
    };
    struct Case
    {
        const char* what;
        std::string text;
        bool withMarks;
    };
    // Codes 28 and 46 both lead to state 18, one past the last: 28 - 10 and 46 - 28. The first 14
    // characters are the 10 of the header and two of the four cells, so that text ends inside the
    // cells.
    const Case cases[] = {
        {"version 0", replaceItem(0, "0"), false},
        {"version 5", replaceItem(0, "5"), false},
        {"no columns", replaceItem(1, "0"), false},
        {"33 columns", replaceItem(1, "33"), false},
        {"129 rows with marks", replaceItem(2, "129"), true},
        {"a negative width", replaceItem(1, "-2"), false},
        {"a number too large", replaceItem(3, "99999999999"), false},
        {"not a number", replaceItem(9, "abc"), false},
        {"cell code 28 (state 18)", replaceItem(5, "\x1C"), false},
        {"cell code 46 (state 18)", replaceItem(5, "."), false},
        {"a negative cell code", replaceItem(5, "\xFE"), false},
        {"two bytes in a cell", replaceItem(5, "##"), false},
        {"game mode 8", replaceItem(35, "8"), false},
        {"game mode -1", replaceItem(35, "-1"), false},
        {"a switch of 2", replaceItem(16, "2"), false},
        {"cut short", good.substr(0, good.size() / 2), false},
        {"cut in the cells", good.substr(0, 14), false},
        {"empty", "", false},
        {"marks missing", good, true},
        {"trailing data", good + "\n5", false},
    };
    for (const Case& c : cases) {
        TBoard board;
        // Size, state and time are set to values that none of the texts would give, so a partly
        // applied text shows.
        board.Resize(3, 1);
        board.GetField(2, 0)->SetState(TFieldState::Blue);
        board.GetSettings().TotalTime = 42;
        EXPECT_THROW(ReadLevelText(board, c.text, c.withMarks), TLevelLoadError) << c.what;
        EXPECT_EQ(board.GetWidth(), 3) << c.what;
        EXPECT_EQ(board.GetField(2, 0)->GetState(), TFieldState::Blue) << c.what;
        EXPECT_EQ(board.GetSettings().TotalTime, 42) << c.what;
    }

    // Marks outside -1 … 2, and a text with marks read without them.
    TBoard marked;
    marked.Resize(1, 1);
    marked.GetField(0, 0)->SetMark(TFieldMark::Warning);
    std::string text = BuildLevelText(marked, true);
    TBoard read;
    EXPECT_NO_THROW(ReadLevelText(read, text, true));
    // Read without marks, the mark 2 is taken for the goal and the real goal is left over as
    // trailing data.
    EXPECT_THROW(ReadLevelText(read, text, false), TLevelLoadError);
    // The mark stands right before the goal of 10, so the last "2" followed by "10" is the mark;
    // it becomes 3, one above the highest valid mark.
    text.replace(text.rfind("2\n10"), 1, "3");
    EXPECT_THROW(ReadLevelText(read, text, true), TLevelLoadError);

    // A larger suspended board is fine with marks.
    TBoard large;
    large.Resize(100, 2);
    TBoard readLarge;
    EXPECT_NO_THROW(ReadLevelText(readLarge, BuildLevelText(large, true), true));
    // The same 100 columns are refused without marks, where the limit is 32.
    EXPECT_THROW(ReadLevelText(readLarge, BuildLevelText(large, false), false), TLevelLoadError);
}
