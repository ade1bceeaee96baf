/*
 * Checks level files from the stored bytes up to the command-line tool: the layers of the format,
 * round trips through disk, refusal of damaged files, and logging. TBoard does the loading and
 * saving, and the results are compared as level text or as pictures. The fixture class gives each
 * test an empty folder of its own. A stored level and its plain text, both kept with the sources,
 * pin the format, which a mere write-and-read test could not do.
 */
#include "game/model/LevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/datafiles/Compressor.h"
#include "engine/foundation/Base64.h"
#include "engine/foundation/BlowFish.h"
#include "game/model/Board.h"
#include "game/model/LevelText.h"
#include "tests/game/model/BoardPictures.h"
#include "tools/leveltool/BoardText.h"
#include "tools/leveltool/LevelTool.h"

using namespace NoNo;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps line ends as stored, so sizes and comparisons are exact. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the bytes are on disk before a test loads the file.
void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// This path and the output folder come from macros that the build has to define.
const fs::path kFixtures = MARROWDALE_MODEL_FIXTURES;

class LevelFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::path(MARROWDALE_TEST_BINARY_DIR) / "level-files" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clearing happens before the test and not after it: leftovers of an earlier run cannot
        // interfere, and the files of a failed run stay to be looked at.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    fs::path folder;
};
} // namespace

TEST_F(LevelFileTest, TheFixedLevelFileReadsThroughAllThreeLayers)
{
    // The stored form: Base64 of the Blowfish cipher (ECB, zero-padded) of the Base64 of the zlib
    // stream of the name line and the text. Any change of key, padding or layer order fails here.
    const std::string stored = ReadAll(kFixtures / "fixture-level.lvl");
    const std::string plainText = ReadAll(kFixtures / "fixture-level.txt");
    // The stored text is one unbroken run of Base64 characters, without line feeds.
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);

    TMSVCGlobalBlowFish cipher;
    const std::string outer = Base64Decode(stored);
    // Blowfish works on blocks of 8 bytes, so any other length means that the outer layer was
    // decoded wrongly; decrypting it would make no sense.
    ASSERT_EQ(outer.size() % 8, 0u);
    const std::string inner = cipher.DecryptBuffer(reinterpret_cast<const uint8_t*>(outer.data()), outer.size());
    GFX::TGlobalCompressor compressor;
    const std::string plain = compressor.Uncompress(Base64Decode(inner));
    EXPECT_EQ(plain, "fixture-level\n" + plainText);

    // Loading takes off the name line and adds a line feed at the end that the stored text does
    // not have.
    EXPECT_EQ(LoadEncipheredText((kFixtures / "fixture-level.lvl").string()), plainText + "\n");
    TBoard board((kFixtures / "fixture-level.lvl").string());
    // The level file name keeps its extension but loses the folder.
    EXPECT_EQ(board.GetLevelFileName(), "fixture-level.lvl");
    EXPECT_EQ(boardtest::Picture(board), (std::vector<std::string>{"##.##", "#.#.#", "#.#..", "###.."}));
    EXPECT_EQ(board.GetField(0, 0)->GetState(), TFieldState::LightGreen);
    // BlankStar and BlankDollar are blanks of their own kind: the picture shows both as '.', so
    // their states are checked one by one.
    EXPECT_EQ(board.GetField(4, 3)->GetState(), TFieldState::BlankStar);
    EXPECT_EQ(board.GetField(3, 3)->GetState(), TFieldState::BlankDollar);
    EXPECT_EQ(board.GetField(0, 3)->GetState(), TFieldState::VeryDarkGrey);
    EXPECT_EQ(board.GetRecordedPosition(), GFX::TMyPoint(12, -3));
    EXPECT_EQ(board.GetSettings().TotalTime, 900);
    EXPECT_EQ(board.GetSettings().TimeCombosOn, 1);
    EXPECT_EQ(board.GetSettings().TrapAutosolveMode, 2);
    EXPECT_EQ(board.GetSettings().FullRowCompletionBonus, 5);
    EXPECT_EQ(board.GetSettings().Goal, 12);
}

TEST_F(LevelFileTest, BoardsRoundTripThroughFilesWithAndWithoutMarks)
{
    for (const bool withMarks : {false, true}) {
        TBoard board;
        // 7 x 3 gives 21 fields, and the states and marks repeat along the index; the marks run
        // through -1, 0, 1 and 2.
        board.Resize(7, 3);
        for (int i = 0; i < 21; ++i) {
            board.GetFieldByIndex(i)->SetState(FieldStateFromNumber(i % kFieldStateCount));
            board.GetFieldByIndex(i)->SetMark(FieldMarkFromNumber(i % 4 - 1));
        }
        const fs::path path = folder / (withMarks ? "Player One_suspended" : "level 7.lvl");
        ASSERT_TRUE(board.SaveLevelText(path.string(), withMarks));
        TBoard read;
        read.LoadLevelText(path.string(), withMarks);
        // Comparing the texts covers size, states, settings and, if written, marks in one step.
        EXPECT_EQ(BuildLevelText(read, withMarks), BuildLevelText(board, withMarks));
        EXPECT_EQ(read.GetField(0, 0)->GetState(), TFieldState::LightGreen);

        // Another name reads the same; the name line is not checked.
        const fs::path copy = folder / "copied.lvl";
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
        TBoard copied;
        copied.LoadLevelText(copy.string(), withMarks);
        EXPECT_EQ(BuildLevelText(copied, withMarks), BuildLevelText(board, withMarks));
    }
    // The folder and the last extension go, and a blank becomes an underscore. The dot in "one.v2"
    // stays, as only ".lvl" is cut off.
    EXPECT_EQ(LevelNameOfPath("/a/b/Level one.v2.lvl"), "Level_one.v2");
    EXPECT_EQ(LevelNameOfPath("Anna_suspended"), "Anna_suspended");
}

TEST_F(LevelFileTest, SavingReplacesTheFileWholeAndReportsFailure)
{
    const fs::path path = folder / "level.lvl";
    WriteAll(path, "old content");
    TBoard board;
    board.Resize(2, 2);
    EXPECT_TRUE(board.SaveLevelText(path.string(), false));
    EXPECT_NE(ReadAll(path), "old content");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A missing folder is not created; saving reports false and does not throw.
    EXPECT_FALSE(board.SaveLevelText((folder / "missing" / "level.lvl").string(), false));
    EXPECT_FALSE(SaveEncipheredText((folder / "missing" / "x").string(), "4"));
}

TEST_F(LevelFileTest, DamagedOrMissingFilesRaiseTheLoadError)
{
    const std::string stored = ReadAll(kFixtures / "fixture-level.lvl");
    GFX::TGlobalCompressor compressor;
    TMSVCGlobalBlowFish cipher;
    std::string bomb(kMaxLevelPlainSize + 10, 'x');
    // The line feed makes the first five characters a name line. The kMaxLevelPlainSize + 4
    // characters after it are still over the limit on their own.
    bomb[5] = '\n';
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The changed character at position 40 becomes 'A', or 'B' if it is 'A' already, so the case
    // alters the file whatever the fixture holds there. The last case asks for 99 columns.
    const Case cases[] = {
        {"empty", ""},
        {"not Base64", "%%%%%%%%"},
        {"cut short", stored.substr(0, stored.size() / 2)},
        {"one character changed", std::string(stored).replace(40, 1, stored[40] == 'A' ? "B" : "A")},
        {"one cipher layer only", Base64Encode(compressor.Compress("x\n4\n"))},
        {"no name line", cipher.EncryptString(compressor.Compress("4"))},
        {"too large when uncompressed", cipher.EncryptString(compressor.Compress(bomb))},
        {"bad level text", cipher.EncryptString(compressor.Compress("name\n4\n99\n1\n0\n0\n"))},
    };
    for (const Case& c : cases) {
        const fs::path path = folder / "bad.lvl";
        WriteAll(path, c.bytes);
        TBoard board;
        // A size of 2 x 1 set beforehand shows that a failed load leaves the board as it was.
        board.Resize(2, 1);
        EXPECT_THROW(board.LoadLevelText(path.string(), false), TLevelLoadError) << c.what;
        EXPECT_EQ(board.GetWidth(), 2) << c.what;
    }
    TBoard board;
    EXPECT_THROW(board.LoadLevelText((folder / "nothing.lvl").string(), false), TLevelLoadError);
    // The file name is taken over even though loading failed, unlike the board's contents.
    EXPECT_EQ(board.GetLevelFileName(), "nothing.lvl");
    EXPECT_THROW(board.LoadLevelText(folder.string(), false), TLevelLoadError);
}

TEST_F(LevelFileTest, TheLevelToolEncodesDecodesValidatesAndPrints)
{
    const std::string text = ReadAll(kFixtures / "fixture-level.txt");
    const fs::path source = folder / "source.txt";
    const fs::path level = folder / "made.lvl";
    WriteAll(source, text);
    std::ostringstream out;
    std::ostringstream err;
    // Run returns 0 on success, 1 when a file is refused and 2 for an unknown command.
    EXPECT_EQ(leveltool::Run({"encode", source.string(), level.string()}, out, err), 0) << err.str();
    EXPECT_EQ(leveltool::Run({"decode", level.string()}, out, err), 0);
    EXPECT_EQ(out.str(), text + "\n");

    // The stream collects the output of all commands, so it is emptied before each new comparison.
    out.str("");
    // The second file is plain text and not an enciphered level, so the result is 1, yet the good
    // file still gets its line.
    EXPECT_EQ(leveltool::Run({"validate", level.string(), source.string()}, out, err), 1);
    EXPECT_EQ(out.str(), level.string() + ": ok, 5 x 4, mode 0\n");

    out.str("");
    EXPECT_EQ(leveltool::Run({"print", level.string()}, out, err), 0);
    // Each row shows one character per field, '.' for blanks, and then its hint: "##.##" has the
    // hint 2 2. The first two lines take 11 and 13 characters, which leaves 4 of the 28 for the
    // third.
    EXPECT_EQ(out.str().substr(0, 28), "00.33  2 2\n0.5.3  1 1 1\nH.5.");

    // A text the game would refuse is not encoded.
    WriteAll(source, "4\n40\n1\n");
    // 40 columns are over the limit of 32. The tool must find this before it writes, so no file
    // may appear.
    err.str("");
    EXPECT_EQ(leveltool::Run({"encode", source.string(), (folder / "refused.lvl").string()}, out, err), 1);
    EXPECT_FALSE(fs::exists(folder / "refused.lvl"));
    EXPECT_NE(err.str().find("columns"), std::string::npos);
    EXPECT_EQ(leveltool::Run({"frobnicate"}, out, err), 2);
    EXPECT_EQ(leveltool::StateCharacter(NoNo::TFieldState::BlankDollar), '.');
    EXPECT_EQ(leveltool::StateCharacter(NoNo::TFieldState::DarkGrey), 'G');
}

#include "engine/foundation/LogFile.h"

TEST_F(LevelFileTest, RefusalsAndSavesAreLogged)
{
    std::string logPath;
    {
        // The board is not given the log, yet its messages end up here, so the log must exist
        // before the first save.
        TMainLogFile log(folder.string() + "/");
        logPath = log.GetPath();
        TBoard board;
        board.Resize(1, 1);
        // Saving does not check the game mode, which gives a well-formed file that only the reader
        // refuses.
        board.GetSettings().GameMode = 9;
        const fs::path path = folder / "mode nine.lvl";
        ASSERT_TRUE(board.SaveLevelText(path.string(), false));
        TBoard read;
        EXPECT_THROW(read.LoadLevelText(path.string(), false), TLevelLoadError);
        EXPECT_FALSE(board.SaveLevelText((folder / "missing" / "x.lvl").string(), false));
        log.Flush();
    }
    // By now the log has been flushed and destroyed, so the file is complete.
    const std::string text = ReadAll(logPath);
    EXPECT_NE(text.find("Level file written: " + (folder / "mode nine.lvl").string()), std::string::npos);
    EXPECT_NE(text.find("the game mode 9 does not exist"), std::string::npos);
    EXPECT_NE(text.find("Level file not written: " + (folder / "missing" / "x.lvl").string()), std::string::npos);
}
