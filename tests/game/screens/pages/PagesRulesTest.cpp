// The rules behind the pages between the levels, as tables: promotion thresholds (with the single
// precision the factors are given in), high-score placement, the step after each page and the
// credits' file and scrolling time.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "game/model/GameProgress.h"
#include "game/screens/CreditsText.h"
#include "game/screens/PageSequence.h"
#include "game/screens/RankRules.h"
#include "game/screens/S71_ArcadeHighscores.h"
#include "tests/support/TempFolder.h"

namespace {

// The product of score and factor is cut to a whole number x, then raised to the next multiple of
// a step that follows the size of x: 28799 has step 1000 and gives 29000. An x that is already a
// multiple still moves up by one step, so the next score lies above x.
TEST(RankRulesTest, TheNextRankScoreFollowsTheFactorsInSinglePrecision)
{
    struct Case
    {
        uint32_t score;
        // Single precision decides the result at round products. An exact 1.8 would turn 30000
        // into 54000 and, with the whole step more, into 55000; 1.8f falls just short, so x is
        // 53999 and the next score 54000.
        float factor;
        uint32_t next;
    };
    const Case cases[] = {
        {10000, 2.0f, 21000},      // x = 20000, already a multiple: a whole step more
        {30000, 1.8f, 54000},      // x = 53999 (1.8f is 1.79999995...), rounded up
        {16000, 1.8f, 29000},      // x = 28799
        {1000000, 1.13f, 1200000}, // x = 1129999, step capped at 100000
        {99999, 1.5f, 150000},     // x = 149998
        {100000, 1.3f, 130000},    // x = 129999 (1.3f is 1.29999995...)
        {15999, 2.0f, 32000},      // x = 31998
        {40000, 1.6f, 65000},      // x = 64000
        {75000, 1.5f, 120000},     // x = 112500, step 10000
        {500000, 1.13f, 570000},   // x = 564999
        {2500, 2.0f, 5100},        // x = 5000, step 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The factor falls as scores grow, and the table stands on both sides of two changes:
        // 15999 gets 2.0 but 16000 gets 1.8, 99999 gets 1.5 but 100000 gets 1.3.
        EXPECT_EQ(NoNo::RankScoreFactor(c.score), c.factor);
        EXPECT_EQ(NoNo::NextRankScore(c.score), c.next);
    }
}

// A score whose product has one or two digits would make the step a tenth or zero in the original
// formula and divide by zero; the step is at least 1.
TEST(RankRulesTest, TinyScoresStepByAtLeastOne)
{
    EXPECT_EQ(NoNo::RankScoreStep(0), 1u);
    EXPECT_EQ(NoNo::RankScoreStep(9), 1u);
    EXPECT_EQ(NoNo::RankScoreStep(99), 1u);
    // The argument is the product x, not the score. Three digits give 10 and each further digit
    // multiplies the step by ten, up to the cap: without it 12345678 would step by 1000000.
    EXPECT_EQ(NoNo::RankScoreStep(999), 10u);
    EXPECT_EQ(NoNo::RankScoreStep(12345678), 100000u);
    EXPECT_EQ(NoNo::NextRankScore(0), 1u);
    // 3 doubled is 6, and a step of 1 makes it 7.
    EXPECT_EQ(NoNo::NextRankScore(3), 7u);
    EXPECT_EQ(NoNo::NextRankScore(40), 81u);
}

TEST(RankRulesTest, HugeScoresSaturateInsteadOfWrapping)
{
    constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();
    EXPECT_EQ(NoNo::NextRankScore(kLargest), kLargest);
    // This score still fits in 32 bits, but its raised value does not: with the 1.13 that applies
    // at a million it would be about 4520000000, past 4294967295. Wrapped, the next threshold
    // would lie below the score already reached.
    EXPECT_EQ(NoNo::NextRankScore(4000000000u), kLargest);
}

// Reaching the threshold exactly is enough. The third argument is the rank held now: 28 can still
// rise, while 29 is the last and no score lifts it.
TEST(RankRulesTest, PromotionsNeedTheScoreAndAFreeRankAbove)
{
    EXPECT_TRUE(NoNo::IsPromotionDue(5000, 5000, 0));
    EXPECT_FALSE(NoNo::IsPromotionDue(4999, 5000, 0));
    EXPECT_TRUE(NoNo::IsPromotionDue(5000, 5000, 28));
    EXPECT_FALSE(NoNo::IsPromotionDue(999999, 5000, 29));
    // Compared unsigned: a score past 2^31 is still a large score.
    EXPECT_TRUE(NoNo::IsPromotionDue(3000000000u, 2500, 3));
}

// Places count from 1, and 0 means the entry is not placed. An equal score goes behind the one
// already there: 500000 comes second, and 5000 finds no room behind the tenth row.
TEST(HighScorePlacementTest, AnEntryIsPlacedBeforeTheFirstLowerScore)
{
    testsupport::TempFolder folder("pages-highscores");
    struct Case
    {
        int32_t score;
        int32_t place;
    };
    // The table a new player sees: 500000 at the top, 5000 tenth.
    const Case cases[] = {{5000, 0}, {5001, 10}, {500001, 1}, {500000, 2}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Each case has a save folder named after its score, so nothing saved there for one case
        // reaches the next.
        NoNo::TGameProgress progress(
            nullptr, NoNo::TProfileStore(folder.Path() + std::to_string(c.score) + "/", folder.Path() + "common/"));
        progress.ResetHighScores();
        // A copy, because the insertion below changes the table and the rows are compared with
        // their former state.
        const std::vector<NoNo::THighScore> before = progress.GetHighScores();
        ASSERT_EQ(before.size(), NoNo::kHighScoreRows);
        EXPECT_EQ(NoNo::S71_ArcadeHighscores::WouldBePlaced(before, c.score), c.place != 0);
        EXPECT_EQ(progress.InsertHighScore(NoNo::THighScore("Ottilie", c.score, 7)), c.place);
        const std::vector<NoNo::THighScore>& after = progress.GetHighScores();
        ASSERT_EQ(after.size(), NoNo::kHighScoreRows);
        if (c.place == 0) {
            EXPECT_EQ(after, before);
            continue;
        }
        // Place 2 is row 1, so the place is lowered by one. Place 0 must have left the loop by
        // now, or the index would wrap to a huge number.
        EXPECT_EQ(after[std::size_t(c.place - 1)], NoNo::THighScore("Ottilie", c.score, 7));
        // The old last row dropped out; the rows from the place down moved one further.
        for (std::size_t i = std::size_t(c.place); i < NoNo::kHighScoreRows; ++i)
            EXPECT_EQ(after[i], before[i - 1]);
    }
}

// The three values fit (11 - place) / 10, so even the tenth place keeps a weak fountain.
TEST(HighScorePlacementTest, TheFountainIsStrongerForBetterPlaces)
{
    EXPECT_FLOAT_EQ(NoNo::S71_ArcadeHighscores::FountainRateFactor(1), 1.0f);
    EXPECT_FLOAT_EQ(NoNo::S71_ArcadeHighscores::FountainRateFactor(5), 0.6f);
    EXPECT_FLOAT_EQ(NoNo::S71_ArcadeHighscores::FountainRateFactor(10), 0.1f);
}

TEST(PageSequenceTest, EveryPageLeadsWhereItsSequenceGoes)
{
    using K = NoNo::TPageStepKind;
    struct Case
    {
        const char* page;
        // Only the closing comic depends on this count here: s170_comic stays at 0 and goes on to
        // the end screen at 1.
        int32_t presses;
        NoNo::TPageStep step;
    };
    const Case cases[] = {
        {"s150_comic_a", 0, {K::NextPage, "s150_comic_b", 0}},
        {"s150_comic_b", 0, {K::SecondTutorial, "", 0}},
        {"s160_comic_a", 0, {K::NextPage, "s160_comic_b", 0}},
        {"s160_comic_b", 0, {K::TempleSelection, "", 2}},
        {"s160_comic_c", 0, {K::TempleSelection, "", 1}},
        {"s160_comic_d", 0, {K::NextMenuState, "", 0}},
        {"s165_story", 0, {K::NextPage, "s87_bonuslevel", 0}},
        {"s87_bonuslevel", 0, {K::BonusLevel, "", 0}},
        {"s86_endlosmodus", 0, {K::ArcadeGame, "", 0}},
        {"s170_comic", 0, {K::StayOnPage, "", 0}},
        {"s170_comic", 1, {K::EndScreen, "", 0}},
        {"s80_overlapping", 0, {K::ProfileLevel, "", 0}},
        {"s81_gegenstaende", 0, {K::ProfileLevel, "", 0}},
        {"s82_farben", 0, {K::ProfileLevel, "", 0}},
        {"s83_durchziehen", 0, {K::ProfileLevel, "", 0}},
        {"s84_maus", 0, {K::ProfileLevel, "", 0}},
        {"s85_gap", 0, {K::ProfileLevel, "", 0}},
        {"no_such_page", 0, {K::ProfileLevel, "", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.presses));
        // The whole step is compared: its kind, the page that follows and the number. A page name
        // without a sequence of its own leads to the profile's level.
        EXPECT_EQ(NoNo::DecidePageStep(c.page, c.presses), c.step);
    }
}

TEST(PageSequenceTest, TheBonusLevelIsTheOneAfterTheTemple)
{
    // The file number is the argument less one, held at 0 or above, so 0 and 1 name the same file.
    EXPECT_EQ(NoNo::BonusLevelFileName(1), "bonuslevel0.lv"); // 14 levels done
    EXPECT_EQ(NoNo::BonusLevelFileName(2), "bonuslevel1.lv"); // 28 levels done
    EXPECT_EQ(NoNo::BonusLevelFileName(14), "bonuslevel13.lv");
    EXPECT_EQ(NoNo::BonusLevelFileName(0), "bonuslevel0.lv"); // never a negative file number
}

TEST(PageSequenceTest, TheAmbiencePlaysOverTheOutdoorComics)
{
    for (const char* page : {"s160_comic_a", "s160_comic_c", "s160_comic_d", "s170_comic"})
        EXPECT_TRUE(NoNo::PagePlaysAmbience(page)) << page;
    // s160_comic_b is silent although its neighbours are not, so the beginning of a page's name
    // does not settle the matter.
    for (const char* page : {"s160_comic_b", "s150_comic_a", "s84_maus"})
        EXPECT_FALSE(NoNo::PagePlaysAmbience(page)) << page;
}

// The times fit 48 and 80 milliseconds a character, with ten characters added to the length: 1000
// gives 1010 * 48 = 48480 and 1010 * 80 = 80800. The addition keeps both times above zero for an
// empty text.
TEST(CreditsTest, TheScrollTimeFollowsTheTextLength)
{
    struct Case
    {
        std::size_t characters;
        int32_t scroll;
        int32_t stay;
    };
    const Case cases[] = {{1000, 48480, 80800}, {0, 480, 800}, {1, 528, 880}, {2500, 120480, 200800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        const NoNo::TCreditsTiming timing = NoNo::CreditsTimingFor(c.characters);
        EXPECT_EQ(timing.scrollMilliseconds, c.scroll);
        EXPECT_EQ(timing.stayMilliseconds, c.stay);
    }
}

TEST(CreditsTest, AMissingLanguageFallsBackToEnglishThenToNothing)
{
    testsupport::TempFolder folder("pages-credits");
    const std::string data = folder.Path();
    // The path follows from the language code alone: "de" keeps its own file name even while no
    // such file exists, and an unknown code gets the English one.
    EXPECT_EQ(NoNo::CreditsFilePath(data, "de"), data + "credits-formatted-de.txt");
    EXPECT_EQ(NoNo::CreditsFilePath(data, "xx"), data + "credits-formatted-en.txt");
    EXPECT_EQ(NoNo::LoadCreditsText(data, "de"), "");

    // Binary mode puts the bytes on disk as written. Loading then turns \r\n into \n and drops the
    // line break at the end.
    std::ofstream(data + "credits-formatted-en.txt", std::ios::binary) << "<strong>Team</strong>\r\nOne\nTwo\n";
    EXPECT_EQ(NoNo::LoadCreditsText(data, "en"), "<strong>Team</strong>\nOne\nTwo");
    EXPECT_EQ(NoNo::LoadCreditsText(data, "de"), "<strong>Team</strong>\nOne\nTwo");
    EXPECT_EQ(NoNo::LoadCreditsText(data, "fr"), "<strong>Team</strong>\nOne\nTwo");

    std::ofstream(data + "credits-formatted-de.txt", std::ios::binary) << "Dank\n\nan alle";
    // Once the German file exists it is preferred to the English one, and the empty line inside
    // the text is kept.
    EXPECT_EQ(NoNo::LoadCreditsText(data, "de"), "Dank\n\nan alle");
}

TEST(CreditsTest, TheShippedCreditsExistForBothLanguages)
{
    for (const char* language : {"en", "de"}) {
        const std::string text = NoNo::LoadCreditsText(MARROWDALE_SOURCE_DIR "/data/", language);
        // A text that cannot be found loads as an empty string, which this length rules out.
        EXPECT_GT(text.size(), 200u) << language;
        EXPECT_NE(text.find("THIRD-PARTY-NOTICES.txt"), std::string::npos) << language;
    }
}

} // namespace
