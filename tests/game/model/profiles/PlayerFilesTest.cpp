/*
 * These tests pin the names of a player's files and the text of one log line. They compare the
 * results of the naming functions with fixed strings, then write real files in a temporary folder
 * under those names to see which ones a removal takes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "game/model/PlayerFiles.h"
#include "tests/support/TempFolder.h"

using namespace NoNo;

TEST(PlayerFilesTest, PlayerNamesBecomeSafeFileNameStems)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Anna", "Anna"},
        {"Jo Brook-Smith_2", "Jo Brook-Smith_2"},
        {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd"},
        {".hidden", "%2Ehidden"},
        {"100%", "100%25"},
        {"J\xFCrgen", "J%FCrgen"},
        {"a\nb", "a%0Ab"},
        {"", ""},
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(PlayerFileStem(name), stem);
    // The player's part is escaped but the folder is used as given, so a name cannot add a path
    // separator of its own.
    EXPECT_EQ(SuspendedGamePath("/save/", "../x"), "/save/%2E%2E%2Fx_suspended");
    EXPECT_EQ(PlayerLogName("Anna"), "Annalevels");
}

TEST(PlayerFilesTest, LongNamesAreCutAndStayDistinct)
{
    // Each slash becomes the three characters %2F, so the uncut stem would be 600 characters long,
    // far over the limit of 80.
    const std::string base(200, '/');
    std::set<std::string> stems;
    // The first three names share their first 200 characters and the last two differ only in
    // length, so a plain cut would make equal stems.
    for (const std::string& name : {base, base + "a", base + "b", std::string(300, 'x'), std::string(301, 'x')}) {
        const std::string stem = PlayerFileStem(name);
        EXPECT_LE(stem.size(), 80u);
        EXPECT_EQ(stem.find('/'), std::string::npos);
        stems.insert(stem);
    }
    EXPECT_EQ(stems.size(), 5u);
    // A cut never splits an escape.
    const std::string stem = PlayerFileStem(base);
    // All the text before the tilde comes from slashes, so a position that divides by 3 means the
    // last %2F is whole.
    const std::size_t tilde = stem.find('~');
    ASSERT_NE(tilde, std::string::npos);
    EXPECT_EQ(tilde % 3, 0u);
}

TEST(PlayerFilesTest, TheLossStatisticsLineSeparatesEveryNumberByATab)
{
    EXPECT_EQ(LevelLossStatisticsLine(false, 12, 295, 81234), "GO:\t12\t295\t81234");
    EXPECT_EQ(LevelLossStatisticsLine(true, 3, 600, 0), "TO:\t3\t600\t0");
}

// A deleted player leaves neither a log nor a suspended game behind; other players' files stay.
TEST(PlayerFilesTest, RemovingAPlayersFilesTakesOnlyThatPlayersLogAndSuspendedGame)
{
    const testsupport::TempFolder home;
    const std::string folder = home.Path();
    // The stream is a temporary, so the file is written and closed before the lambda returns.
    const auto touch = [](const std::string& path) { std::ofstream(path) << "x"; };
    for (const char* name : {"Anna", "Bo"}) {
        touch(folder + PlayerLogName(name) + "log.txt");
        touch(SuspendedGamePath(folder, name));
    }
    RemovePlayerFiles(folder, "Anna");
    EXPECT_FALSE(std::filesystem::exists(folder + "Annalevelslog.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "Anna_suspended"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Bolevelslog.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "Bo_suspended"));
    RemovePlayerFiles(folder, "Anna"); // nothing left to remove is no failure
}
