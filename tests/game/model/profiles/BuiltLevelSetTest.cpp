// The level set as the build makes it, read the way the game reads it: the temple index from
// levels.xml, then every level file through the level reader and the line solver.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/foundation/DataFolders.h"
#include "game/model/Board.h"
#include "game/model/NonoSolver.h"
#include "game/model/TempleIndex.h"

using namespace NoNo;

namespace {

// The index gives paths under the game's level folder, while the levels are read from the build's
// folder, so the bare file name is what the two share.
std::string FileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

TEST(BuiltLevelSetTest, EveryQuestLevelLoadsSolvesAndGrowsInPlayOrder)
{
    // The language code outlives the test, so the old one is kept here and put back at the end.
    const std::string language = GetLanguageCode();
    for (const char* code : {"en", "de"}) {
        GFX::SetLanguageCode(code);
        TTempleIndex index(BUILT_DATA_DIR);
        // 15 temples of 14 levels make the 210 levels checked next.
        ASSERT_EQ(index.GetTempleCount(), 15) << code;
        ASSERT_EQ(index.GetLevelCount(), 210) << code;
        for (int32_t t = 0; t < index.GetTempleCount(); ++t)
            EXPECT_FALSE(index.GetTempleName(t).empty()) << code << " temple " << t;

        int32_t previousCells = 0;
        std::set<std::string> files;
        for (int32_t i = 0; i < index.GetLevelCount(); ++i) {
            const auto level = index.GetLevel(i);
            EXPECT_FALSE(level->solution.empty()) << code << " level " << i;
            const std::string file = FileName(level->path);
            EXPECT_TRUE(files.insert(file).second) << file << " is listed twice";
            // The level files are opened and solved in the English pass alone; the German pass
            // checks the index: names, solutions and no file listed twice.
            if (std::string(code) != "en")
                continue;
            TBoard board;
            ASSERT_NO_THROW(board.LoadLevelText(std::string(BUILT_LEVELS_DIR) + file, false)) << file;
            EXPECT_NE(board.GetGameMode(), 2) << file;
            EXPECT_NE(board.GetGameMode(), 6) << file;
            const int32_t cells = board.GetWidth() * board.GetHeight();
            // Equal sizes pass: 10 by 10 may follow 10 by 10, but 9 by 11 with its 99 cells may
            // not.
            EXPECT_GE(cells, previousCells) << file << " is smaller than the level before it";
            previousCells = cells;
            TNonoSolver solver(&board);
            EXPECT_TRUE(solver.Solve({.noFrameTicks = true})) << file;
        }
    }
    GFX::SetLanguageCode(language);
}

// The German letters of the temple names and the level texts reach the game as letters, not as what
// is left of their entities.
TEST(BuiltLevelSetTest, GermanTextsKeepTheirLetters)
{
    const std::string language = GetLanguageCode();
    GFX::SetLanguageCode("de");
    TTempleIndex index(BUILT_DATA_DIR);
    // The texts hold one byte per letter, \xFC being ü in Latin-1. The escape ends before the n,
    // which is no hex digit.
    EXPECT_EQ(index.GetTempleName(1), "Schrein der gr\xFCnen Schlange");
    const auto keepsLetters = [](const std::string& text) {
        // The search leaves out the ampersand and the vowel, so it finds a whole entity as well as
        // one that has lost its first character.
        return text.find("uml;") == std::string::npos && text.find("szlig;") == std::string::npos;
    };
    for (int32_t t = 0; t < index.GetTempleCount(); ++t)
        EXPECT_TRUE(keepsLetters(index.GetTempleName(t))) << index.GetTempleName(t);
    for (int32_t i = 0; i < index.GetLevelCount(); ++i) {
        const auto level = index.GetLevel(i);
        EXPECT_TRUE(keepsLetters(level->solution)) << level->solution;
        EXPECT_TRUE(keepsLetters(level->comment)) << level->comment;
    }
    GFX::SetLanguageCode(language);
}

TEST(BuiltLevelSetTest, TutorialArcadeAndBonusLevelsLoadInTheirModes)
{
    struct Case
    {
        std::string file;
        int32_t mode;
    };
    std::vector<Case> cases = {
        {"tutorial1.lv", 0}, {"tutorial2.lv", 0}, {"tutorial3.lv", 0}, {"tutorial4.lv", 0}, {"arcade.lv", 3}};
    // Fourteen bonus files, numbered 0 to 13, are expected in mode 7.
    for (int i = 0; i < 14; ++i)
        cases.push_back({"bonuslevel" + std::to_string(i) + ".lv", 7});
    for (const Case& c : cases) {
        TBoard board;
        ASSERT_NO_THROW(board.LoadLevelText(std::string(BUILT_LEVELS_DIR) + c.file, false)) << c.file;
        EXPECT_EQ(board.GetGameMode(), c.mode) << c.file;
    }
}
