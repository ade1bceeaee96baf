#include <gtest/gtest.h>

#include "game/model/ProfileArchive.h"
#include "tests/game/model/profiles/ProfilesTestSupport.h"

using namespace NoNo;
using profilestest::Bytes;

namespace {

// The high-score rows of an English game, as the archive holds them after the table's class
// information has been written once.
void AppendDefaultTable(Bytes& bytes)
{
    const struct
    {
        int32_t score;
        const char* name;
        int32_t stage;
    } rows[] = {{500000, "Jungle Jo", 6},   {300000, "Map Maker", 5},   {100000, "Old Compass", 4},
                {50000, "V. Walker", 4},    {30000, "Stone Finder", 4}, {25000, "Sand Fox", 3},
                {20000, "Torch Bearer", 3}, {15000, "Moss Hunter", 2},  {10000, "River Rat", 1},
                {5000, "Lantern Lu", 1}};
    bytes.Class(0).I32(10); // the table: class information, count
    bool first = true;
    for (const auto& row : rows) {
        if (first)
            bytes.Class(0); // THighScore, before its first row only
        first = false;
        bytes.I32(row.score).Str(row.name).I32(row.stage);
    }
}

TProfileState NewProfile()
{
    TProfileState profile;
    profile.bestScores = {0, 0, 0};
    profile.nextRankScore = 1000;
    profile.AppendZeroTallies();
    return profile;
}

// A fresh profile (three levels in the index, the first rank at 1000 points) in archive order.
void AppendNewProfile(Bytes& bytes, bool withClassInformation)
{
    if (withClassInformation)
        bytes.Class(9);
    bytes.I32(3).I32(0).I32(0).I32(0); // best scores: count 3, three zeros
    bytes.I32(0);                      // replay list: empty
    bytes.U8(1);                       // reserved flag
    bytes.I32(0);                      // current level
    bytes.I32(0);                      // reserved number
    bytes.I32(100);                    // help counts: 100 zeros
    for (int i = 0; i < 100; ++i)
        bytes.I32(0);
    bytes.I32(-1); // suspended level
    if (withClassInformation)
        bytes.Class(4); // level progress
    for (int i = 0; i < 12; ++i)
        bytes.I32(0);                              // score … gems dug by hand
    bytes.U8(0).U8(0).I32(0).U8(0);                // clean, hammer used, gems smashed, painted
    bytes.I32(0).I32(0);                           // solved without dragging, without right button
    bytes.U8(0);                                   // first tutorial done
    bytes.I32(1).I32(0).I32(1000).I32(0);          // rank, total score, next rank score, play time
    bytes.I32(0).I32(0).I32(0).I32(0);             // kept 1, kept 2, tutorial re-offers, kept 3
    bytes.I32(0);                                  // guess counter
    bytes.Str("");                                 // reserved text (its class is known from the name)
    bytes.I32(0);                                  // failed levels
    bytes.U8(0).U8(0);                             // reserved byte, right mouse button
    bytes.I32(0).I32(-1000).I32(0).I32(-1).I32(0); // solved, last failed, gems, temple, cycle
    bytes.U8(0);                                   // intro seen
    bytes.I32(0).I32(0);                           // statue saying, mistakes
    bytes.U8(0).U8(0);                             // kept byte, second tutorial part
    bytes.I32(-1).I32(0);                          // reserved counter, failed regular levels
}

} // namespace

TEST(ProfileArchiveTest, AnArchiveWithoutProfilesIsWrittenByteForByteAndReadBack)
{
    TProgressRecord record;
    record.highScores = DefaultHighScores("en");

    Bytes expected;
    expected.Header();
    expected.Class(3);            // the progress, version 3
    expected.Class(0).I32(0);     // the profile map: class information, no pairs
    expected.Class(0).Str("");    // the current name: the string class's information comes here
    AppendDefaultTable(expected); // version 2: the high-score table
    expected.Str("");             // version 3: the edition

    EXPECT_EQ(ProfileArchive::Write(record), expected.Get());
    EXPECT_EQ(ProfileArchive::Read(expected.Get()), record);
}

TEST(ProfileArchiveTest, AnArchiveWithOneProfileIsWrittenByteForByteAndReadBack)
{
    TProgressRecord record;
    record.profiles.emplace("Anna", NewProfile());
    record.currentProfileName = "Anna";
    record.highScores = {THighScore("Anna", 1234, 2)};
    record.edition = "gold";

    Bytes expected;
    expected.Header();
    expected.Class(3);
    expected.Class(0).I32(1);      // the profile map with one pair
    expected.Class(0);             // the pair
    expected.Class(0).Str("Anna"); // its name, the first string
    AppendNewProfile(expected, true);
    expected.Str("Anna");                                           // current name
    expected.Class(0).I32(1).Class(0).I32(1234).Str("Anna").I32(2); // the table with one row
    expected.Str("gold");

    EXPECT_EQ(ProfileArchive::Write(record), expected.Get());
    EXPECT_EQ(ProfileArchive::Read(expected.Get()), record);
}

TEST(ProfileArchiveTest, EveryProfileMemberSurvivesARoundTrip)
{
    TProfileState profile = NewProfile();
    int32_t next = 7;
    for (int32_t* value : {&profile.currentLevel,
                           &profile.templeReached,
                           &profile.cycle,
                           &profile.statueSayingCounter,
                           &profile.levelsSolved,
                           &profile.reservedCounter,
                           &profile.mistakeCounter,
                           &profile.guessCounter,
                           &profile.reservedNumber,
                           &profile.playTime,
                           &profile.totalScore,
                           &profile.totalGems,
                           &profile.rank,
                           &profile.nextRankScore,
                           &profile.failedRegularLevels,
                           &profile.failedLevels,
                           &profile.solvedWithoutDragging,
                           &profile.solvedWithoutRightButton,
                           &profile.suspendedLevel,
                           &profile.lastFailedLevel,
                           &profile.keptValue1,
                           &profile.keptValue2,
                           &profile.tutorialReOffers,
                           &profile.keptValue3})
        *value = next++;
    for (uint8_t* flag :
         {&profile.reservedFlag, &profile.firstTutorialDone, &profile.secondTutorialPartDone, &profile.introSeen,
          &profile.reservedByte, &profile.rightMouseButtonOption, &profile.keptByte})
        *flag = uint8_t(next++);
    profile.replayList = {4, 2};
    profile.helpCounts[42] = 3;
    profile.reservedText = "note";
    TCurrentLevelProgress& level = profile.levelProgress;
    for (int32_t* value :
         {&level.secondsLeft, &level.score, &level.gemBrokenPenalty, &level.timePenalty, &level.timeComboValue,
          &level.rowComboValue, &level.paintComboValue, &level.owlsLeft, &level.glueLeft, &level.trapsTriggered,
          &level.gemsSmashed, &level.finds, &level.gemsDugByHand})
        *value = next++;
    level.clean = 1;
    level.hammerUsed = 1;
    level.painted = 1;

    TProgressRecord record;
    record.profiles.emplace("Zed", profile);
    record.profiles.emplace("Al\xE9", NewProfile());
    record.currentProfileName = "Zed";
    const TProgressRecord read = ProfileArchive::Read(ProfileArchive::Write(record));
    EXPECT_EQ(read, record);
    // The help flags of a running level are not kept.
    record.profiles["Zed"].levelProgress.helpShown[5] = 1;
    EXPECT_EQ(ProfileArchive::Read(ProfileArchive::Write(record)).profiles.at("Zed").levelProgress.helpShown[5], 0);
}

// Older files, written by hand as the versions of their time had them.
TEST(ProfileArchiveTest, AVersion5ProfileWithAPassCountIsConverted)
{
    Bytes bytes;
    bytes.Header().Class(1); // a progress of version 1: no table, no edition
    bytes.Class(0).I32(1).Class(0).Class(0).Str("Old");
    bytes.Class(5); // the profile, version 5
    bytes.I32(0).I32(0).U8(1).I32(2012).I32(0).I32(0).I32(-1);
    bytes.Class(1); // level progress version 1: twelve numbers only
    for (int i = 0; i < 12; ++i)
        bytes.I32(i + 1);
    bytes.I32(0).I32(0).U8(1).I32(3).I32(500).I32(900).I32(77);
    bytes.I32(0).I32(0).I32(0).I32(0).I32(9);
    bytes.Str("");    // version 2: reserved text
    bytes.I32(4);     // version 3: failed levels
    bytes.U8(0);      // version 4: reserved byte
    bytes.U8(1);      // version 5: right mouse button
    bytes.Str("Old"); // current name

    const TProgressRecord record = ProfileArchive::Read(bytes.Get());
    const TProfileState& profile = record.profiles.at("Old");
    EXPECT_EQ(profile.currentLevel, 12);
    EXPECT_EQ(profile.cycle, 2);
    EXPECT_EQ(profile.levelsSolved, 12);
    EXPECT_EQ(profile.templeReached, -1);
    EXPECT_EQ(profile.introSeen, 1);
    EXPECT_EQ(profile.mistakeCounter, 0);
    EXPECT_EQ(profile.secondTutorialPartDone, 0);
    EXPECT_EQ(profile.reservedCounter, -1);
    EXPECT_EQ(profile.failedRegularLevels, 0);
    EXPECT_EQ(profile.failedLevels, 4);
    EXPECT_EQ(profile.rightMouseButtonOption, 1);
    EXPECT_EQ(profile.guessCounter, 9);
    EXPECT_EQ(profile.playTime, 77);
    EXPECT_EQ(profile.levelProgress.score, 1);
    EXPECT_EQ(profile.levelProgress.secondsLeft, 2);
    EXPECT_EQ(profile.levelProgress.gemsDugByHand, 12);
    EXPECT_EQ(profile.levelProgress.clean, 0);
    // Help counts of an old file are padded, so every help text has its count.
    EXPECT_EQ(profile.helpCounts.size(), 100u);
    EXPECT_TRUE(record.highScores.empty());
    EXPECT_EQ(record.currentProfileName, "Old");
}

TEST(ProfileArchiveTest, ConversionRulesOfEachOlderVersion)
{
    struct Case
    {
        uint8_t version;
        int32_t currentLevel;
        int32_t expectLevel, expectCycle, expectSolved, expectTemple;
        uint8_t expectIntro;
    };
    const Case cases[] = {
        {0, 30, 30, 0, 30, 1, 1}, // below 6: solved = level, temple from it, intro seen
        {5, 1000 + 200, 200, 1, 200, 13, 1},
        {5, 210, 210, 0, 210, 13, 1}, // temple 15 is capped at 14, minus 1
        {6, 2005, 5, 2, 5, 4, 0},     // from 6 the stored values stay, only the pass count moves
        {6, 999, 999, 3, 7, 4, 0},
        {6, 1000, 0, 1, 0, 4, 0}, // the first level of the second pass
        {5, 1000, 0, 1, 0, -1, 1},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        bytes.Header().Class(3).Class(0).I32(1).Class(0).Class(0).Str("P").Class(c.version);
        bytes.I32(0).I32(0).U8(1).I32(c.currentLevel).I32(0).I32(0).I32(-1).Class(0);
        for (int i = 0; i < 12; ++i)
            bytes.I32(0);
        bytes.I32(0).I32(0).U8(0).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
        if (c.version >= 2)
            bytes.Str("");
        if (c.version >= 3)
            bytes.I32(0);
        if (c.version >= 4)
            bytes.U8(0);
        if (c.version >= 5)
            bytes.U8(0);
        if (c.version >= 6)
            bytes.I32(7).I32(0).I32(0).I32(4).I32(3).U8(0).I32(0);
        bytes.Str("P").Class(0).I32(0).Str("");
        const TProfileState profile = ProfileArchive::Read(bytes.Get()).profiles.at("P");
        SCOPED_TRACE(int(c.version));
        SCOPED_TRACE(c.currentLevel);
        EXPECT_EQ(profile.currentLevel, c.expectLevel);
        EXPECT_EQ(profile.cycle, c.expectCycle);
        EXPECT_EQ(profile.levelsSolved, c.expectSolved);
        EXPECT_EQ(profile.templeReached, c.expectTemple);
        EXPECT_EQ(profile.introSeen, c.expectIntro);
    }
}

TEST(ProfileArchiveTest, ProfilesOfVersionsSevenToNineReadTheirLaterMembersAndStayAligned)
{
    struct Case
    {
        uint8_t version;
        uint8_t expectKeptByte;
        uint8_t expectSecondPart;
        int32_t expectReservedCounter, expectFailedRegular;
    };
    const Case cases[] = {
        {7, 0, 0, -1, 0},
        {8, 3, 0, -1, 0},
        {9, 3, 1, 17, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        Bytes bytes;
        // Two profiles, so the second shows whether the first was read to its end.
        bytes.Header().Class(3).Class(0).I32(2).Class(0).Class(0);
        for (const char* name : {"A", "B"}) {
            const bool first = std::string(name) == "A";
            bytes.Str(name);
            if (first)
                bytes.Class(c.version);
            bytes.I32(0).I32(0).U8(1).I32(first ? 21 : 22).I32(0).I32(0).I32(-1);
            if (first)
                bytes.Class(4);
            for (int i = 0; i < 12; ++i)
                bytes.I32(0);
            bytes.U8(1).U8(0).I32(0).U8(0); // clean, hammer used, gems smashed, painted
            bytes.I32(0).I32(0).U8(0).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
            bytes.Str("").I32(0).U8(0).U8(0);
            bytes.I32(21).I32(-1000).I32(0).I32(1).I32(0).U8(1).I32(0); // version 6
            bytes.I32(first ? 5 : 6);                                   // version 7: mistakes
            if (c.version >= 8)
                bytes.U8(3);
            if (c.version >= 9)
                bytes.U8(1).I32(17).I32(2);
        }
        bytes.Str("B");
        bytes.Class(0).I32(0); // an empty high-score table
        bytes.Str("Edition");
        const TProgressRecord record = ProfileArchive::Read(bytes.Get());
        const TProfileState& a = record.profiles.at("A");
        const TProfileState& b = record.profiles.at("B");
        EXPECT_EQ(a.mistakeCounter, 5);
        EXPECT_EQ(b.mistakeCounter, 6);
        EXPECT_EQ(b.currentLevel, 22);
        EXPECT_EQ(a.keptByte, c.expectKeptByte);
        EXPECT_EQ(b.keptByte, c.expectKeptByte);
        EXPECT_EQ(a.secondTutorialPartDone, c.expectSecondPart);
        EXPECT_EQ(a.reservedCounter, c.expectReservedCounter);
        EXPECT_EQ(b.failedRegularLevels, c.expectFailedRegular);
        EXPECT_EQ(record.currentProfileName, "B");
        EXPECT_EQ(record.edition, "Edition");
    }
}

TEST(ProfileArchiveTest, BadBytesAreRejectedWithAClearError)
{
    TProgressRecord record;
    record.profiles.emplace("Anna", NewProfile());
    const std::string good = ProfileArchive::Write(record);

    Bytes hugeCount;
    hugeCount.Header().Class(3).Class(0).I32(0x7FFFFFFF);
    Bytes hugeString;
    hugeString.Header().Class(3).Class(0).I32(0).Class(0).I32(-1);
    Bytes tracked;
    tracked.Header().U8(1).U8(3);
    Bytes future;
    future.Header().Class(4);
    Bytes futureProfile;
    futureProfile.Header().Class(3).Class(0).I32(1).Class(0).Class(0).Str("P").Class(10);
    for (int i = 0; i < 200; ++i)
        futureProfile.I32(0);
    Bytes wrongLibrary;
    wrongLibrary.Str("serialization::archive").U8(4).U8(4).U8(4).U8(4).U8(8).I32(1);

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 3)},
        {"cut in the header", good.substr(0, 10)},
        {"not an archive", "hello, world, this is no archive"},
        {"count beyond the end", hugeCount.Get()},
        {"length beyond the end", hugeString.Get()},
        {"tracked class", tracked.Get()},
        {"newer progress", future.Get()},
        {"newer profile", futureProfile.Get()},
        {"other library", wrongLibrary.Get()},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(ProfileArchive::Read(bytes), TProfileArchiveException) << name;
}

TEST(ProfileArchiveTest, WritingLeavesThePassCountForTheNextLoad)
{
    TProfileState profile = NewProfile();
    profile.currentLevel = 3004;
    profile.levelsSolved = 40;
    TProgressRecord record;
    record.profiles.emplace("P", profile);
    const TProfileState read = ProfileArchive::Read(ProfileArchive::Write(record)).profiles.at("P");
    EXPECT_EQ(read.currentLevel, 4);
    EXPECT_EQ(read.cycle, 3);
    EXPECT_EQ(read.levelsSolved, 4);
}
