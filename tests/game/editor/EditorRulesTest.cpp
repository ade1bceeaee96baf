// The level editor's rules that need no screen: the names of the settings dialog's lists, the check
// of the dialog's values, the brushes, the times by quest position and the sorted level list.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "game/editor/EditorBoardView.h"
#include "game/editor/GameSettingsDialog.h"
#include "game/editor/LevelSettingsNames.h"
#include "game/editor/S32_LevelEditor.h"
#include "game/editor/SortedLevelsWriter.h"
#include "game/model/Board.h"
#include "game/model/LevelSettings.h"
#include "tests/support/TempFolder.h"

namespace {

// Number to name is checked for each row, name to number only where the row has a name. An empty
// name always gives 0, so a row such as 5, which has no trap name, cannot make the round trip.
TEST(EditorRulesTest, TheModeNamesGoBothWaysAndUnknownOnesGiveZeroOrNothing)
{
    struct Case
    {
        int32_t number;
        const char* gameMode;
        const char* trapMode;
    };
    // Game modes have names up to 7, while trap names are already empty at 5. The rows 8 and -1
    // show that a number outside the range gives an empty name instead of failing.
    const Case cases[] = {
        {0, "gmS41_Regular", "taNoAutosolve"},
        {2, "gmS43_UnterlevelMania", "taAutosolveFinishedRows"},
        {4, "gmS45_EvaporatingGems", "taAutoSolveNextField"},
        {5, "gmS46_EvaporatingHints", ""},
        {7, "gmS48_BonusCollapse", ""},
        {8, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(NoNo::GameModeToName(c.number), c.gameMode);
        EXPECT_EQ(NoNo::TrapAutosolveModeToName(c.number), c.trapMode);
        if (*c.gameMode != '\0') {
            EXPECT_EQ(NoNo::GameModeFromName(c.gameMode), c.number);
        }
        if (*c.trapMode != '\0') {
            EXPECT_EQ(NoNo::TrapAutosolveModeFromName(c.trapMode), c.number);
        }
    }
    // The match is exact: a different case, a missing underscore or a leading blank makes a name
    // unknown. The answer 0 is also the number of gmS41_Regular, so callers cannot tell an unknown
    // name from the first mode by the result alone.
    for (const char* other : {"", "gms46_evaporatinghints", "gmS46EvaporatingHints", " gmS41_Regular"}) {
        EXPECT_EQ(NoNo::GameModeFromName(other), 0) << other;
        EXPECT_EQ(NoNo::TrapAutosolveModeFromName(other), 0) << other;
    }
}

// CheckLevelSettings answers with a text, and an empty text means the settings are accepted. Each
// case starts from fresh defaults and breaks at most one rule, so a refusal can only come from
// that change.
TEST(EditorRulesTest, SettingsTheGameCannotPlayAreRefused)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough here because the lambdas capture nothing; one with a
        // capture would not convert.
        void (*change)(NoNo::TLevelSettings&);
        bool accepted;
    };
    const Case cases[] = {
        {"defaults", [](NoNo::TLevelSettings&) {}, true},
        {"negative total time", [](NoNo::TLevelSettings& s) { s.TotalTime = -1; }, false},
        {"negative combo time", [](NoNo::TLevelSettings& s) { s.TimePerGemOrTrap = -5; }, false},
        {"negative paint time", [](NoNo::TLevelSettings& s) { s.PaintMaxTime = -1; }, false},
        {"maximum below minimum",
         [](NoNo::TLevelSettings& s) {
             // Both lengths are set, so the case does not depend on what the defaults happen to
             // be.
             s.MinLineLength = 5;
             s.MaxLineLength = 4;
         },
         false},
        {"maximum equal to minimum",
         [](NoNo::TLevelSettings& s) {
             // Equal limits are the edge of the rule: 4 to 4 is accepted, 5 to 4 above is not.
             s.MinLineLength = 4;
             s.MaxLineLength = 4;
         },
         true},
        {"fill rate over 100", [](NoNo::TLevelSettings& s) { s.MinFillRate = 101; }, false},
        {"inversion of 100", [](NoNo::TLevelSettings& s) { s.InversionProbability = 100; }, true},
        {"negative inversion", [](NoNo::TLevelSettings& s) { s.InversionProbability = -1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoNo::TLevelSettings settings;
        c.change(settings);
        // The check's own text is streamed, so a failing case shows which complaint was raised.
        EXPECT_EQ(NoNo::CheckLevelSettings(settings).empty(), c.accepted) << NoNo::CheckLevelSettings(settings);
    }
}

// The samples sit on both edges of the range: 0 and 17 are brushes, while -1 and 18 are not.
TEST(EditorRulesTest, OnlyFieldStatesAreBrushes)
{
    for (const int32_t state : {0, 6, 7, 12, 17})
        EXPECT_TRUE(NoNo::IsValidBrush(state)) << state;
    for (const int32_t state : {-1, 18, 99})
        EXPECT_FALSE(NoNo::IsValidBrush(state)) << state;
}

// AdjustLevelTimes overwrites both times by zero-based quest position. Positions 0 to 12 and those
// past 300 keep the values that came with the level.
TEST(EditorRulesTest, TimesFollowTheLevelsPlaceInTheQuest)
{
    struct Case
    {
        int32_t index;
        int32_t time;
        int32_t penalty;
    };
    // The neighbours 12 and 13, 29 and 30, 300 and 301 pin down where a step begins or ends. In
    // each replaced pair the penalty is a twentieth of the time, for example 240 / 20 = 12 and
    // 2400 / 20 = 120.
    const Case cases[] = {{0, 77, 7},    {12, 77, 7},     {13, 240, 12},   {29, 240, 12},    {30, 360, 18},
                          {83, 900, 45}, {184, 1200, 60}, {205, 1800, 90}, {300, 2400, 120}, {301, 77, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        NoNo::TLevelSettings settings;
        // The values 77 and 7 belong to no step of the table, so finding them afterwards proves
        // that the level was left alone.
        settings.TotalTime = 77;
        settings.TimePenaltyBase = 7;
        NoNo::AdjustLevelTimes(c.index, settings);
        EXPECT_EQ(settings.TotalTime, c.time);
        EXPECT_EQ(settings.TimePenaltyBase, c.penalty);
    }
}

TEST(EditorRulesTest, AttributeValuesAreEscapedAndWrittenAsUtf8)
{
    EXPECT_EQ(NoNo::EscapeXmlAttribute("a&b<c>\"d'e"), "a&amp;b&lt;c&gt;&quot;d&apos;e");
    // The game's own texts are Latin-1; text that is already UTF-8 stays as it is.
    EXPECT_EQ(NoNo::EscapeXmlAttribute("gr\xFCn"), "gr\xC3\xBCn");
    // The bytes C3 BC already form one UTF-8 character. Converting them again as Latin-1 would
    // turn each into two bytes and garble the name.
    EXPECT_EQ(NoNo::EscapeXmlAttribute("gr\xC3\xBCn"), "gr\xC3\xBCn");
    // XML parsers turn a raw line break in an attribute into a blank, so writing the blank at once
    // makes the file say what a reader will get.
    EXPECT_EQ(NoNo::EscapeXmlAttribute("line\nbreak"), "line break");
}

// The last argument of HintText picks the direction: true reads row 0, false reads the column with
// the given index.
TEST(EditorRulesTest, HintNumbersAreShownPerLine)
{
    NoNo::TBoard board;
    board.Resize(5, 1);
    // Fields 0 and 1 form a run of two, field 2 is the gap and field 3 is a run of one, hence "2
    // 1" for the row.
    for (const int32_t x : {0, 1, 3})
        board.GetField(x, 0)->SetState(NoNo::TFieldState::Yellow);
    // The lines are refreshed after the last state is set, so the hints describe the finished row.
    board.RefreshAllLines();
    EXPECT_EQ(NoNo::TEditorBoardView::HintText(board, 0, true), "2 1");
    EXPECT_EQ(NoNo::TEditorBoardView::HintText(board, 0, false), "1");
    // A line without gems shows "0", not an empty text.
    EXPECT_EQ(NoNo::TEditorBoardView::HintText(board, 2, false), "0");
}

// A small level set: a solvable and an unsolvable regular level, a collapse level, a broken file and
// a regular level at quest position 13.
class SortedLevelsTest : public ::testing::Test
{
protected:
    // Saves a board with black gems at the given column and row pairs and returns its full path.
    // The name is appended to the folder's path without a separator, so that path has to end in
    // one.
    std::string MakeLevel(const std::string& name, int32_t columns, int32_t rows,
                          const std::vector<std::pair<int32_t, int32_t>>& gems, int32_t mode)
    {
        NoNo::TBoard board;
        board.Resize(uint32_t(columns), uint32_t(rows));
        for (const auto& [x, y] : gems)
            board.GetField(x, y)->SetState(NoNo::TFieldState::Black);
        board.GetSettings().GameMode = mode;
        board.GetSettings().TotalTime = 77;
        board.GetSettings().TimePenaltyBase = 7;
        const std::string path = folder.Path() + name;
        // An ASSERT would not compile here, because it returns without a value and this method
        // returns a string.
        EXPECT_TRUE(board.SaveLevelText(path, false));
        return path;
    }

    // The order of the paths is part of the test, since a level's index is its quest position:
    // solvable 0, collapse 1, unsolvable 2, broken 3, collapse again for 4 to 12, late 13.
    NoNo::TSortedLevelsInput MakeSet()
    {
        NoNo::TSortedLevelsInput input;
        input.templeNames = {{"Temple of the Frog", "Tempel des Frosches"},
                             {"Hall of \"Vines\" & <Roots>", "Halle der fl\xFCsternden Ranken"}};
        // Row 0 is full and row 1 is empty, so the column hints force the two gems of row 2 and
        // only one solution fits.
        const std::string solvable =
            MakeLevel("solvable.lv", 4, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 2}, {1, 2}}, 0);
        const std::string collapse = MakeLevel("collapse.lv", 3, 3, {{1, 1}}, 3);
        // Each row and column has the hint 1, which the opposite diagonal meets just as well, so
        // the hints do not settle the board.
        const std::string unsolvable = MakeLevel("unsolvable.lv", 2, 2, {{0, 0}, {1, 1}}, 0);
        const std::string broken = folder.Path() + "broken.lv";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the list is written.
        std::ofstream(broken) << "not a level";
        const std::string late = MakeLevel("late.lv", 2, 1, {{0, 0}}, 0);
        input.levelPaths = {solvable, collapse, unsolvable, broken};
        // Padding to 13 entries gives the next path index 13, the first position whose times are
        // replaced.
        while (input.levelPaths.size() < 13)
            input.levelPaths.push_back(collapse);
        input.levelPaths.push_back(late);
        return input;
    }

    testsupport::TempFolder folder{"sortedlevels"};
};

TEST_F(SortedLevelsTest, TheListReadsBackWithItsValuesAndEveryLevelIsRewritten)
{
    const NoNo::TSortedLevelsInput input = MakeSet();
    const NoNo::TSortedLevelsResult result = NoNo::WriteSortedLevels(input, folder.Path());
    // The two are solvable.lv and late.lv. The collapse entries count neither as solvable nor as
    // unsolvable, nor do they appear as failures.
    EXPECT_EQ(result.solvable, 2);
    EXPECT_EQ(result.unsolvable, 1);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find("broken.lv"), std::string::npos);
    EXPECT_TRUE(result.listWritten);

    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(folder.Path() + "SortedLevels.xml", TIXML_ENCODING_UTF8)) << document.ErrorDesc();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->ValueStr(), "levelpack");
    const TiXmlElement* temples = root->FirstChildElement("temples");
    ASSERT_NE(temples, nullptr);
    std::vector<std::pair<std::string, std::string>> names;
    for (const TiXmlElement* temple = temples->FirstChildElement("temple"); temple != nullptr;
         temple = temple->NextSiblingElement("temple"))
        names.emplace_back(temple->Attribute("english"), temple->Attribute("german"));
    // The parser has resolved the entities again, and the Latin-1 byte FC comes back as the UTF-8
    // pair C3 BC.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Temple of the Frog", "Tempel des Frosches"},
        {"Hall of \"Vines\" & <Roots>", "Halle der fl\xC3\xBCsternden Ranken"}};
    EXPECT_EQ(names, expected);

    struct Line
    {
        std::string solvable, size, assumptions, time, penalty, rows, filename;
    };
    std::vector<Line> lines;
    const TiXmlElement* levels = root->FirstChildElement("levels");
    ASSERT_NE(levels, nullptr);
    for (const TiXmlElement* level = levels->FirstChildElement("level"); level != nullptr;
         level = level->NextSiblingElement("level"))
        lines.push_back({level->Attribute("solvable"), level->Attribute("size"), level->Attribute("assumptions"),
                         level->Attribute("time"), level->Attribute("timepenaltybase"),
                         level->Attribute("rowsinspected"), level->Attribute("filename")});
    // Of the 14 paths only the three readable regular levels get a line, in the order of the
    // input.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].solvable, "1");
    // The size is written rows first: the level was made with 4 columns and 3 rows.
    EXPECT_EQ(lines[0].size, "3x4");
    EXPECT_EQ(lines[0].time, "77");
    // Only a value other than zero is asked for, so the solver may change how many rows it
    // inspects.
    EXPECT_NE(lines[0].rows, "0");
    EXPECT_EQ(lines[0].filename, "solvable.lv");
    EXPECT_EQ(lines[1].solvable, "0");
    EXPECT_EQ(lines[1].assumptions, "0");
    EXPECT_EQ(lines[1].rows, "0");
    EXPECT_EQ(lines[2].filename, "late.lv");
    // The time follows position 13 in the input, not the line's index 2 in the list.
    EXPECT_EQ(lines[2].time, "240");
    EXPECT_EQ(lines[2].penalty, "12");

    // The late level's file carries its new time; nothing but the set and the list is in the folder.
    NoNo::TBoard late(input.levelPaths.back());
    EXPECT_EQ(late.GetSettings().TotalTime, 240);
    EXPECT_EQ(late.GetSettings().TimePenaltyBase, 12);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files.push_back(entry.path().filename().string());
    // A directory iterator promises no order. Sorting puts the capital S before the lower-case
    // names.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"SortedLevels.xml", "broken.lv", "collapse.lv", "late.lv", "solvable.lv",
                                               "unsolvable.lv"}));
    const std::string summary = NoNo::DescribeSortedLevels(result);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the failures that follow are left open.
    EXPECT_EQ(summary.rfind("Solvable Levels: 2\nUnsolvable Levels:1\nNot done:\n", 0), 0u) << summary;
}

// The output folder does not exist and is not created for the caller. The failed write becomes an
// ordinary failure entry naming the list, which the summary then shows.
TEST_F(SortedLevelsTest, AListThatCannotBeWrittenIsReportedNotCelebrated)
{
    const NoNo::TSortedLevelsResult result =
        NoNo::WriteSortedLevels({{{"A", "B"}}, {}}, folder.Path() + "missing/folder/");
    EXPECT_FALSE(result.listWritten);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find("SortedLevels.xml"), std::string::npos);
    EXPECT_NE(NoNo::DescribeSortedLevels(result).find("Not done:"), std::string::npos);
}

TEST_F(SortedLevelsTest, WithoutLevelsTheListStillClosesItsElements)
{
    const NoNo::TSortedLevelsResult result = NoNo::WriteSortedLevels({}, folder.Path());
    ASSERT_TRUE(result.listWritten);
    std::ifstream in(folder.Path() + "SortedLevels.xml");
    // The extra parentheses keep the compiler from reading this as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<levelpack><temples>\n</temples>\n<levels></levels>"
                    "</levelpack>\n");
}

} // namespace
