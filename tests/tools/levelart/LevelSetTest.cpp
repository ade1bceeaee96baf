// The game's level set as the build makes it: levels.xml, one level text per level, every quest
// level solvable, sizes and settings rising from temple to temple, and the tutorial boards laid out
// the way the tutorials explain them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "tests/support/TempFolder.h"
#include "tests/support/ToolProcess.h"
#include "tools/levelart/LevelBuilder.h"
#include "tools/levelart/LevelsXml.h"
#include "tools/levelart/LineCheck.h"

namespace {

using namespace LevelArt;

using testsupport::RunTool;

// Checks the built level files against the level sources, and the levels against the rules of the
// game's progress. Sources() reads the catalogue and keeps it for all tests, QuestLevels() picks
// the quest entries from it in order, and BuiltLevelFile() parses the text the build wrote for a
// level. On these rest the tests of solvability, of difficulty from temple to temple and of the
// tutorial boards. Other tests look at levels.xml and its escaping, run the tool again to compare
// bytes, or feed the readers bad sources.
const LevelSources& Sources()
{
    // Read on the first call. If reading throws, the exception reaches the calling test and the
    // next call tries again, because the variable doesn't count as initialised.
    static const LevelSources sources = ReadLevelSources(MARROWDALE_LEVEL_SOURCES);
    return sources;
}

// A negative temple marks an entry outside the quest. The pointers lead into the catalogue held by
// Sources(), which stays in place until the program ends, so callers may keep them. The
// catalogue's order is kept, and the tests that compare a level with the one before it rely on
// that.
std::vector<const LevelEntry*> QuestLevels()
{
    std::vector<const LevelEntry*> quest;
    for (const LevelEntry& entry : Sources().catalogue.levels)
        if (entry.temple >= 0)
            quest.push_back(&entry);
    return quest;
}

// Takes the file name as the catalogue gives it and looks up the text built for it. A text that
// can't be parsed throws with path and reason, which ends the calling test before it compares
// anything.
Level BuiltLevelFile(const std::string& file)
{
    const std::string path = std::string(MARROWDALE_LEVEL_TEXT_DIR) + "/" + LevelTextFileName(file);
    std::string error;
    auto level = ParseLevelText(ReadWholeFile(path), &error);
    if (!level)
        throw std::runtime_error(path + ": " + error);
    return *level;
}

// Tells for each field of one row or column whether it holds a gem, in rising x or y. For a row,
// index is the y, for a column the x; IsGem() takes x first, so the two cases swap their
// arguments.
std::vector<bool> Line(const LevelBoard& board, int index, bool row)
{
    std::vector<bool> gems;
    const int length = row ? board.Width() : board.Height();
    for (int i = 0; i < length; ++i)
        gems.push_back(row ? board.IsGem(i, index) : board.IsGem(index, i));
    return gems;
}

// The mask of a line as the tutorials set it: the lowest bit is the line's last field.
unsigned Mask(const std::vector<bool>& gems)
{
    // Each step moves the earlier fields up by one bit: gem, gem, gap, gem, gem gives 1, 3, 6, 13
    // and finally 27.
    unsigned mask = 0;
    for (bool gem : gems)
        mask = mask << 1 | (gem ? 1u : 0u);
    return mask;
}

TEST(LevelSetTest, LevelsXmlListsTheQuestInFifteenTemplesOfFourteen)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(MARROWDALE_LEVELS_XML)) << document.ErrorDesc();
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    // The two sections are found by their place, as first and second child of the root, not by
    // their element names.
    const TiXmlElement* temples = root->FirstChildElement();
    ASSERT_NE(temples, nullptr);
    const TiXmlElement* levels = temples->NextSiblingElement();
    ASSERT_NE(levels, nullptr);

    int templeCount = 0;
    for (const TiXmlElement* temple = temples->FirstChildElement(); temple; temple = temple->NextSiblingElement()) {
        ++templeCount;
        for (const char* code : kLanguageCodes)
            EXPECT_NE(temple->Attribute(std::string("templename_") + code), nullptr) << code;
        // Equal names would mean that a temple was left untranslated.
        EXPECT_STRNE(temple->Attribute("templename_en"), temple->Attribute("templename_de"));
    }
    EXPECT_EQ(templeCount, 15);

    std::vector<std::string> files;
    for (const TiXmlElement* level = levels->FirstChildElement(); level; level = level->NextSiblingElement()) {
        ASSERT_NE(level->Attribute("filename"), nullptr);
        // Given a std::string as name, TinyXML returns a pointer to a std::string instead of
        // characters, hence the dereference.
        files.push_back(*level->Attribute(std::string("filename")));
        for (const char* code : kLanguageCodes) {
            for (const char* kind : {"solution_", "comment_"}) {
                const std::string* text = level->Attribute(std::string(kind) + code);
                ASSERT_NE(text, nullptr) << files.back() << " " << kind << code;
                EXPECT_FALSE(text->empty()) << files.back() << " " << kind << code;
                // The script reader would replace these inside a text.
                EXPECT_EQ(text->find("LID"), std::string::npos) << *text;
                // This looks for a backslash followed by the letter n, not for a line break.
                EXPECT_EQ(text->find("\\n"), std::string::npos) << *text;
            }
        }
    }
    // 15 temples of 14 levels make 210. The loop above took in each child of the section, so a
    // level from outside the quest would fail here too.
    ASSERT_EQ(files.size(), 210u);
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 210u) << "file names repeat";
    const auto quest = QuestLevels();
    // The loop reads both lists by the same index, so their lengths must be settled first.
    ASSERT_EQ(quest.size(), 210u);
    for (std::size_t i = 0; i < quest.size(); ++i) {
        EXPECT_EQ(files[i], quest[i]->file);
        // Integer division gives the temple: index 13 still belongs to temple 0, index 14 opens
        // temple 1.
        EXPECT_EQ(quest[i]->temple, int(i / 14)) << quest[i]->file;
    }
}

// The XML parser hands the game's script reader the entity it decodes ("&auml;"), so the file has the
// entity's ampersand escaped.
TEST(LevelSetTest, GermanLettersBecomeEntitiesTheGameReads)
{
    struct Case
    {
        const char* utf8;
        const char* xml;
        const char* parsed;
    };
    // The letters in the first three cases are still entities after parsing, because only the
    // ampersand was escaped a second time. The last case has a single level of escaping, so
    // parsing gives the original text back.
    const Case cases[] = {
        {"Käfer", "K&amp;auml;fer", "K&auml;fer"},
        {"Größe", "Gr&amp;ouml;&amp;szlig;e", "Gr&ouml;&szlig;e"},
        {"Über", "&amp;Uuml;ber", "&Uuml;ber"},
        {"Salt & \"pepper\" <1>", "Salt &amp; &quot;pepper&quot; &lt;1&gt;", "Salt & \"pepper\" <1>"}};
    for (const Case& c : cases) {
        EXPECT_EQ(XmlAttributeText(c.utf8), c.xml);
        TiXmlDocument document;
        // Parsed inside a real element, so that a quote or angle bracket left unescaped would
        // break the document itself.
        document.Parse(("<t a=\"" + XmlAttributeText(c.utf8) + "\"/>").c_str(), nullptr, TIXML_ENCODING_LEGACY);
        ASSERT_NE(document.RootElement(), nullptr) << c.xml;
        EXPECT_STREQ(document.RootElement()->Attribute("a"), c.parsed);
    }
    // Text that can't be carried over throws instead of being silently changed; a tab counts as
    // such text too.
    EXPECT_THROW(XmlAttributeText("\xE2\x82\xAC"), std::runtime_error); // the euro sign
    EXPECT_THROW(XmlAttributeText("tab\there"), std::runtime_error);
}

// Every level text of the build reads back into exactly the level the tool makes from the sources.
TEST(LevelSetTest, EveryLevelTextReadsBackIntoItsLevel)
{
    // One builder serves the whole loop, which covers the full catalogue and not just the quest
    // levels.
    LevelBuilder builder(MARROWDALE_FONT_EMOJI);
    for (const LevelEntry& entry : Sources().catalogue.levels) {
        const BuiltLevel built = builder.Build(entry, Sources());
        const Level read = BuiltLevelFile(entry.file);
        EXPECT_EQ(read.board, built.level.board) << entry.file;
        EXPECT_EQ(read.settings, built.level.settings) << entry.file;
    }
}

TEST(LevelSetTest, QuestLevelsAreSolvablePlayableAndGrow)
{
    int previousSize = 0;
    for (const LevelEntry* entry : QuestLevels()) {
        const Level level = BuiltLevelFile(entry->file);
        const LevelBoard& board = level.board;
        EXPECT_EQ(board.Width(), entry->width);
        EXPECT_EQ(board.Height(), entry->height);
        // Line-by-line reasoning alone must finish the board.
        EXPECT_TRUE(CheckLineSolvable(board).Solved()) << entry->file;
        // Neither an empty board nor a completely filled one is accepted as a puzzle.
        EXPECT_GT(board.CountGems(), 0) << entry->file;
        EXPECT_LT(board.CountGems(), board.Width() * board.Height()) << entry->file;
        // Modes 2 and 6 cannot be won; the collapse modes belong to the arcade and bonus levels.
        const int mode = level.settings.GameMode;
        EXPECT_TRUE(mode == 0 || mode == 1 || mode == 4 || mode == 5) << entry->file << " mode " << mode;
        // The longer side counts as the size. A 10x8 board may follow a 10x10 one, since both have
        // size 10, but a 9x9 board after it would fail.
        const int size = std::max(board.Width(), board.Height());
        EXPECT_GE(size, previousSize) << entry->file << " is smaller than the level before it";
        previousSize = size;
        if (entry->temple == 0) {
            EXPECT_LE(size, 8) << entry->file;
        }
        if (entry->temple == 14) {
            EXPECT_GE(size, 25) << entry->file;
        }
    }
    // The loop only makes sure that sizes don't shrink; these checks fix the two ends of the
    // range.
    const auto quest = QuestLevels();
    EXPECT_EQ(quest.front()->width, 5);
    EXPECT_EQ(quest.front()->height, 5);
    EXPECT_EQ(quest.back()->width, 32);
    EXPECT_EQ(quest.back()->height, 32);
}

// Per temple: less time per field, higher penalties, never fewer combos, and no more help with the
// cursed fields.
TEST(LevelSetTest, TemplesGetHarderTowardsTheEnd)
{
    // What one temple is compared by. The time per field is the lowest among its levels; the other
    // figures are overwritten level by level, so the temple's last level decides them.
    struct TempleFigures
    {
        // Starts far above real values, because the levels can only lower it through std::min.
        double secondsPerField = 1e9;
        int timePenalty = 0;
        int gemPenalty = 0;
        int combos = 0;
        int autosolve = 9;
    };
    std::map<int, TempleFigures> temples;
    for (const LevelEntry* entry : QuestLevels()) {
        const LevelSettings s = BuiltLevelFile(entry->file).settings;
        TempleFigures& t = temples[entry->temple];
        t.secondsPerField = std::min(t.secondsPerField, double(s.TotalTime) / (entry->width * entry->height));
        t.timePenalty = s.TimePenaltyBase;
        t.gemPenalty = s.GemBrokenPenaltyBase;
        // The settings are added up as numbers: three at 1 and one at 0 give 3 combos.
        t.combos = s.TimeCombosOn + s.RowCombosOn + s.PaintCombosOn + s.AllInfoCombosOn;
        // Turns the mode into a rank for the comparison below: 0 and 1 stay as they are, any other
        // mode becomes 2. Modes above 1 therefore count as equal help.
        t.autosolve = s.TrapAutosolveMode == 0 ? 0 : (s.TrapAutosolveMode == 1 ? 1 : 2);
    }
    // Indexing the map below would quietly create default figures for a missing temple, so the
    // number of temples is checked first.
    ASSERT_EQ(temples.size(), 15u);
    for (int t = 1; t < 15; ++t) {
        const TempleFigures& a = temples[t - 1];
        const TempleFigures& b = temples[t];
        // A small rise is tolerated: after a temple with 3.0 seconds per field, the next may have
        // up to 3.6.
        EXPECT_LE(b.secondsPerField, a.secondsPerField + 0.6) << "temple " << t + 1;
        EXPECT_GT(b.timePenalty, a.timePenalty) << "temple " << t + 1;
        EXPECT_GT(b.gemPenalty, a.gemPenalty) << "temple " << t + 1;
        EXPECT_GE(b.combos, a.combos) << "temple " << t + 1;
        EXPECT_LE(b.autosolve, a.autosolve) << "temple " << t + 1;
    }
    // The tolerance above could add up over fourteen steps, so the fall across the whole quest is
    // checked separately: from 9 seconds per field in the first temple it must go below 3 in the
    // last.
    EXPECT_LT(temples[14].secondsPerField, temples[0].secondsPerField / 3);
}

// Bigger boards also take more sweeps of line-by-line reasoning: the last temples need clearly more
// than the first ones.
TEST(LevelSetTest, LaterTemplesNeedMoreReasoning)
{
    std::map<int, double> sweeps;
    // Dividing each count by the 14 levels of a temple makes the sum its mean: fourteen levels of
    // 7 passes each come to 7.
    for (const LevelEntry* entry : QuestLevels())
        sweeps[entry->temple] += CheckLineSolvable(BuiltLevelFile(entry->file).board).passes / 14.0;
    // Single temples may need less reasoning than the one before; only the averages of the two
    // groups are compared. With 5 passes on average at the start, the end must lie above 7.
    const double first = (sweeps[0] + sweeps[1] + sweeps[2]) / 3;
    const double last = (sweeps[10] + sweeps[11] + sweeps[12] + sweeps[13] + sweeps[14]) / 5;
    EXPECT_GT(last, first * 1.4) << "first three temples " << first << ", last five " << last;
}

// The quest ends on its hardest puzzle: the last level takes at least as many sweeps as any other of
// the last temple (and the survey keeps it within about twice the temple's mean).
TEST(LevelSetTest, TheLastLevelIsTheQuestsFinale)
{
    // Filled in quest order, so back() is the final level.
    std::vector<int> passes;
    for (const LevelEntry* entry : QuestLevels())
        if (entry->temple == 14)
            passes.push_back(CheckLineSolvable(BuiltLevelFile(entry->file).board).passes);
    ASSERT_EQ(passes.size(), 14u);
    EXPECT_EQ(passes.back(), *std::max_element(passes.begin(), passes.end()));
}

TEST(LevelSetTest, ArcadeAndBonusLevelsUseTheCollapseModes)
{
    const Level arcade = BuiltLevelFile("arcade.lv");
    EXPECT_EQ(arcade.settings.GameMode, 3);
    // Goals must rise strictly from one bonus level to the next; starting at 0 also demands a
    // positive goal for the first.
    int previousGoal = 0;
    for (int i = 0; i < 14; ++i) {
        const Level bonus = BuiltLevelFile("bonuslevel" + std::to_string(i) + ".lv");
        EXPECT_EQ(bonus.settings.GameMode, 7) << i;
        EXPECT_GT(bonus.settings.Goal, previousGoal) << i;
        // The goal must be reachable on the board the mode deals.
        EXPECT_LE(bonus.settings.Goal, bonus.board.Width() * bonus.board.Height() / 2) << i;
        // The range may shrink to a single length but not turn around.
        EXPECT_GE(bonus.settings.MaxLineLength, bonus.settings.MinLineLength) << i;
        EXPECT_GT(bonus.settings.MinFillRate, 0) << i;
        previousGoal = bonus.settings.Goal;
    }
}

// The tutorials point at lines, hints and fields of their boards: these must be as they say.
TEST(LevelSetTest, TutorialBoardsHaveTheHintsTheTutorialsExplain)
{
    struct LineCase
    {
        const char* file;
        bool row;
        int index;
        // The lengths of the gem blocks along the line. A hint alone can leave several placements
        // open: {1, 2} fits a line of five in three ways, and masks 19 (10011) and 11 (01011) are
        // two of them.
        std::vector<int> hint;
        int mask; // -1: any placement
    };
    // A mask has to be read with the line's length in mind: 29 is 11101 in a column of five
    // fields, but 011101 in a row of "tutorial4.lv", which is six fields wide.
    const LineCase cases[] = {
        {"tutorial1.lv", true, 0, {2}, -1},     {"tutorial3.lv", true, 1, {2}, 6},
        {"tutorial3.lv", true, 4, {5}, 31},     {"tutorial3.lv", false, 3, {4}, 15},
        {"tutorial3.lv", false, 4, {1}, 1},     {"tutorial4.lv", true, 1, {3, 1}, 29},
        {"tutorial4.lv", true, 4, {1, 3}, -1},  {"tutorial2.lv", true, 0, {2, 2}, 27},
        {"tutorial2.lv", true, 1, {1, 2}, 19},  {"tutorial2.lv", false, 0, {2}, 24},
        {"tutorial2.lv", true, 2, {1, 2}, 11},  {"tutorial2.lv", false, 1, {1, 1, 1}, 21},
        {"tutorial2.lv", false, 4, {3, 1}, 29}, {"tutorial2.lv", true, 4, {1, 2}, 11},
    };
    for (const LineCase& c : cases) {
        const LevelBoard board = BuiltLevelFile(c.file).board;
        const auto gems = Line(board, c.index, c.row);
        EXPECT_EQ(LineHint(gems), c.hint) << c.file << (c.row ? " row " : " column ") << c.index;
        if (c.mask >= 0) {
            EXPECT_EQ(Mask(gems), unsigned(c.mask)) << c.file << (c.row ? " row " : " column ") << c.index;
        }
    }
    const LevelBoard tutorial3 = BuiltLevelFile("tutorial3.lv").board;
    EXPECT_EQ(tutorial3.Width(), 5);
    EXPECT_EQ(tutorial3.Height(), 5);
    EXPECT_EQ(BuiltLevelFile("tutorial1.lv").board.Width(), 5);
    EXPECT_EQ(BuiltLevelFile("tutorial4.lv").board.Width(), 6);

    // The last row of "tutorial2.lv", counted column by column: field 9 (column 1) is the single gem,
    // field 19 (column 3) the gem of the block of two still open at the end.
    const LevelBoard tutorial2 = BuiltLevelFile("tutorial2.lv").board;
    // The field numbers below are split by a height of 5, so it has to be certain first. The
    // quotient is the column and the remainder the row: 9 gives column 1, row 4, and 19 gives
    // column 3, row 4.
    ASSERT_EQ(tutorial2.Height(), 5);
    EXPECT_TRUE(tutorial2.IsGem(9 / 5, 9 % 5));
    EXPECT_TRUE(tutorial2.IsGem(19 / 5, 19 % 5));
    // The gap between the single gem and the block of two; the whole row reads 01011.
    EXPECT_FALSE(tutorial2.IsGem(2, 4));

    for (const char* file : {"tutorial1.lv", "tutorial2.lv", "tutorial3.lv", "tutorial4.lv"})
        EXPECT_TRUE(CheckLineSolvable(BuiltLevelFile(file).board).Solved()) << file;
}

// The build has run the tool once already; a second run here must write the same bytes.
TEST(LevelSetTest, TwoRunsOfTheToolWriteIdenticalBytes)
{
    testsupport::TempFolder folder("levels");
    const std::string log = folder.Path() + "log.txt";
    // Used both as the folder for the level texts and as the start of the XML file's name. The XML
    // file and the log thus lie beside that folder, and the loop below meets only what the tool
    // wrote into it.
    const std::string out = folder.Path() + "again";
    ASSERT_EQ(RunTool({MARROWDALE_LEVELART, "build", MARROWDALE_LEVEL_SOURCES, MARROWDALE_FONT_EMOJI,
                       out + "-levels.xml", out},
                      log),
              0)
        << ReadWholeFile(log);
    EXPECT_EQ(ReadWholeFile(out + "-levels.xml"), ReadWholeFile(MARROWDALE_LEVELS_XML));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        ++files;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(ReadWholeFile(entry.path().string()) ==
                    ReadWholeFile(std::string(MARROWDALE_LEVEL_TEXT_DIR) + "/" + name))
            << name;
    }
    // A loop over the files that exist can't notice one that wasn't written; comparing with the
    // catalogue's size does.
    EXPECT_EQ(files, int(Sources().catalogue.levels.size()));
}

TEST(LevelSetTest, BadSourcesAreRefusedWithFileAndLine)
{
    testsupport::TempFolder folder("levels-bad");
    struct Case
    {
        const char* what;
        std::string catalogue;
        // The part of the message from the line number on; before it stands the path in the
        // temporary folder.
        const char* message;
    };
    const Case cases[] = {
        {"unknown setting", "temple a\n    settings: Speed=3\n", ":2: unknown setting \"Speed\""},
        {"malformed setting", "temple a\n    settings: TotalTime=fast\n", ":2: malformed setting"},
        {"board too large", "level x.lv 40x40 emoji:1F41E\n", ":1: the board size"},
        {"unknown source", "level x.lv 5x5 photo:cat\n", ":1: a source is"},
        {"key outside an item", "    caption.en: Lost\n", ":1: expected \"key: value\""},
        {"unknown level key", "level x.lv 5x5 emoji:1F41E\n    title.en: Ladybird\n", ":2: unknown level key"},
        {"threshold out of range", "level x.lv 5x5 emoji:1F41E threshold=2\n", ":1: a threshold"},
        {"colours not a number", "level x.lv 5x5 emoji:1F41E colours=many\n", ":1: colours is"},
        {"tint with a letter of no gem", "level x.lv 5x5 emoji:1F41E tint=lq\n", ":1: a tint is"},
        {"empty tint", "level x.lv 5x5 emoji:1F41E tint=\n", ":1: a tint is"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Path() + "catalogue.txt";
        // Each case overwrites the same file. The stream closes at the end of this statement, so
        // the reader finds the complete text.
        std::ofstream(path) << c.catalogue;
        // A new catalogue for each case, so that nothing read before a refusal carries over into
        // the next.
        Catalogue catalogue;
        try {
            ReadCatalogue(path, catalogue);
            // Reached only when nothing was thrown. The failure isn't fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }

    // The first picture has rows of three and two fields, the second uses the letter q, which the
    // tint case above also treats as no gem. Here only the kind of exception is checked, not its
    // message.
    std::ofstream(folder.Path() + "pictures.txt") << "picture a\n.y.\nyy\n";
    PictureBook book;
    EXPECT_THROW(ReadPictures(folder.Path() + "pictures.txt", book), std::runtime_error);
    std::ofstream(folder.Path() + "pictures.txt") << "picture a\n.q.\n";
    EXPECT_THROW(ReadPictures(folder.Path() + "pictures.txt", book), std::runtime_error);
}

} // namespace
