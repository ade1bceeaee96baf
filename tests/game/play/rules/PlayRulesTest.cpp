/*
 * Pins the number rules of play with tables of inputs and expected results: penalties, warnings,
 * find scores, combo growth, score limits, stage numbers, glue, level tallies and the texts built
 * from them. Most tables put values on both sides of a threshold, so a shifted limit shows up as
 * one failing row. The rules are called directly with plain values; only the glue test also builds
 * a board, to check that a new level starts with the portions the rule gives.
 */
#include "game/play/rules/PlayRules.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/model/Board.h"
#include "game/play/rules/LevelTallies.h"
#include "game/play/tally/TallyRecordText.h"

using namespace NoNo;

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
}

TEST(PlayRulesTest, MistakePenaltyFollowsTheShorterSide)
{
    struct Case
    {
        int32_t columns, rows, penalty;
    };
    // The shorter side decides: 5 x 20 counts as 5 and costs 100, 11 x 16 counts as 11 and costs
    // 1000. The steps pinned exactly are 5 to 6 and 10 to 11; the one to -1500 lies somewhere
    // above 11 and at 16 at the latest.
    const Case cases[] = {{5, 20, -100},   {6, 6, -500},    {10, 12, -500}, {11, 16, -1000},
                          {16, 16, -1500}, {32, 32, -1500}, {1, 1, -100}};
    for (const Case& c : cases)
        EXPECT_EQ(GetMistakePenaltyFor(c.columns, c.rows), c.penalty) << c.columns << "x" << c.rows;
}

TEST(PlayRulesTest, TimeWarningGrowsWithTheLevelTime)
{
    // Both limits belong to the lower step: 150 seconds still warn at 15 and 300 at 30, one second
    // more moves to the next step.
    const std::pair<int32_t, int32_t> cases[] = {{0, 15}, {150, 15}, {151, 30}, {300, 30}, {301, 60}};
    for (const auto& [total, warning] : cases)
        EXPECT_EQ(GetTimeWarningSecondsFor(total), warning) << total;
}

TEST(PlayRulesTest, ProfessorPatience)
{
    struct Case
    {
        int32_t failed, solved;
        const char* language;
        int32_t patience;
    };
    // Two failures give 14 whatever the language, even with 40 levels solved. The language makes a
    // difference in the rows with no failure and four solved, 30 for English against 40 for
    // German.
    const Case cases[] = {{2, 40, "de", 14}, {2, 0, "en", 14}, {0, 0, "en", 15},
                          {1, 3, "de", 15},  {0, 4, "en", 30}, {0, 4, "de", 40}};
    for (const Case& c : cases)
        EXPECT_EQ(GetProfessorPatienceRefill(c.failed, c.solved, c.language), c.patience);
}

TEST(PlayRulesTest, FindScoresRiseToTheirCaps)
{
    // A gem is worth 50 plus 5 for each earlier find up to 150, a trap 25 plus 5 up to 50, so the
    // trap reaches its cap at 5 finds and the gem at 20. The row with kMax finds fails if the
    // product is formed in 32 bits before the cap is applied.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {{0, 50, 25},   {1, 55, 30},   {2, 60, 35},    {5, 75, 50},
                                                           {20, 150, 50}, {21, 150, 50}, {kMax, 150, 50}};
    for (const auto& [finds, gem, trap] : cases) {
        EXPECT_EQ(GetGemScore(finds), gem) << finds;
        EXPECT_EQ(GetTrapScore(finds), trap) << finds;
    }
}

TEST(PlayRulesTest, GrowthSaturatesInsteadOfWrapping)
{
    struct Case
    {
        int32_t value, multiplicator, next;
    };
    // The multiplicator counts in thousandths and the result is cut towards zero: 7 x 1500 / 1000
    // is 10.5 and gives 10, -7 gives -10. kMax / 2 + 1 doubled is one above the maximum and must
    // saturate. 2000000 x 3000 passes 32 bits before the division although its result fits, so the
    // product needs a wider type.
    const Case cases[] = {
        {10, 2000, 20},     {20, 2000, 40},
        {40, 2000, 80},     {7, 1500, 10},
        {10, 1000, 10},     {10, 0, 0},
        {-7, 1500, -10},    {kMax / 2 + 1, 2000, kMax},
        {kMax, 2000, kMax}, {2000000, 3000, 6000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrowComboValue(c.value, c.multiplicator), c.next) << c.value << " x " << c.multiplicator;

    // A chain of doublings from the default base reaches the 32-bit maximum and stays there.
    int32_t value = 10;
    // Ten doubled 27 times is 1342177280, and the 28th doubling passes the maximum; the remaining
    // twelve rounds check that the value stays there.
    for (int i = 0; i < 40; ++i)
        value = GrowComboValue(value, 2000);
    EXPECT_EQ(value, kMax);
    // The default time penalties: 60, 120, 240 …, saturating too.
    EXPECT_EQ(GetNextTimePenalty(60, 2000), 120);
    EXPECT_EQ(GetNextTimePenalty(kMax, 2000), kMax);
}

TEST(PlayRulesTest, ScoreStaysBetweenZeroAndTheMaximum)
{
    // The score is held at both ends: 80 - 100 gives 0, and kMax - 5 + 100 gives kMax.
    const std::tuple<int32_t, int64_t, int32_t> cases[] = {
        {80, -100, 0}, {1000, -100, 900}, {kMax - 5, 100, kMax}, {kMax, kMax, kMax}, {0, 50, 50}};
    for (const auto& [score, amount, result] : cases)
        EXPECT_EQ(AddToScore(score, amount), result);
}

TEST(PlayRulesTest, StageNumberCountsFourteenLevelsATemple)
{
    // The stage is the remainder of the solved levels by 14, plus one: 13 solved gives 14, 14
    // solved starts again at 1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {13, 14}, {14, 1}, {27, 14}, {28, 1}};
    for (const auto& [solved, stage] : cases)
        EXPECT_EQ(GetStageNumber(solved), stage) << solved;
}

TEST(PlayRulesTest, PlayerLogLinesSeparateTheirNumbers)
{
    EXPECT_EQ(FormatLostLevelLine("GO:", 12, 295, 4711), "GO:\t12\t295\t4711");
    EXPECT_EQ(FormatLostLevelLine("TO:", 1, 23, 0), "TO:\t1\t23\t0");
    // The first number becomes part of the tag instead of a column of its own.
    EXPECT_EQ(FormatSolvedLevelLine(3, 120, 5000, 900), "3C:\t120\t5000\t900");
}

TEST(LevelTalliesTest, BonusesAndFinalScore)
{
    struct Case
    {
        TLevelResult result;
        TLevelTallies tallies;
    };
    // The expected values follow from shares of the score, each cut down to a multiple of 5: a
    // quarter for the time left, half for a perfect level, an eighth for the glue left. In the
    // first row 90 of 300 seconds give 75, perfect gives 500, and 2 of 4 pots give 62.5, cut to
    // 60; with the score that makes 1635. The last row checks that the shares are exact near the
    // 32-bit limit while the sum saturates.
    const Case cases[] = {
        // score, seconds left, total, glue, mode, cycle, perfect
        {{1000, 90, 300, 2, 0, 0, true}, {75, 500, 60, 1635}},
        {{1000, 100, 300, 0, 0, 0, false}, {80, 0, 0, 1080}},
        {{1000, 100, 300, 1, 0, 3, false}, {80, 0, 125, 1205}},
        {{1000, 100, 300, 1, 0, 4, false}, {80, 0, 125, 1205}}, // from cycle 3 on one pot: its whole share
        {{1000, 100, 300, 1, 0, 9, false}, {80, 0, 125, 1205}},
        {{1000, 100, 300, 2, 3, 3, false}, {80, 0, 60, 1140}}, // collapse: four pots whatever the cycle
        {{1000, 0, 0, 0, 0, 0, false}, {0, 0, 0, 1000}},       // no total time: no time bonus
        {{1000, -1, 300, 0, 0, 0, false}, {0, 0, 0, 1000}},
        {{0, 300, 300, 4, 0, 0, true}, {0, 0, 0, 0}},
        {{kMax, 300, 300, 4, 0, 0, true}, {536870910, 1073741820, 268435455, kMax}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeLevelTallies(c.result), c.tallies) << c.result.score << " " << c.result.secondsLeft;
}

TEST(PlayRulesTest, GluePortionsNeverFallBelowOne)
{
    struct Case
    {
        int32_t gameMode, cycle, portions;
    };
    // In mode 0 each cycle takes one portion from four, down to one; the other modes listed keep
    // four in any cycle.
    const Case cases[] = {{0, 0, 4},    {0, 1, 3}, {0, 2, 2}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1},
                          {0, 1000, 1}, {3, 4, 4}, {7, 9, 4}, {2, 0, 4}, {1, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameMode) + " in cycle " + std::to_string(c.cycle));
        EXPECT_EQ(GetGluePortions(c.gameMode, c.cycle), c.portions);
        // The level starts with what the tallies count with.
        TBoard board;
        board.GetSettings().GameMode = c.gameMode;
        TCurrentLevelProgress record;
        board.CreateLevelProgress(record, 20, c.cycle);
        EXPECT_EQ(record.glueLeft, c.portions);
    }
}

TEST(PlayRulesTest, TheOwlCoinPictureShowsTheOwlsLeft)
{
    // The picture number stops at 9, so 12 owls show the picture for nine.
    const std::pair<int32_t, const char*> cases[] = {
        {1, "hints-eulen-01.bmp"}, {2, "hints-eulen-02.bmp"},  {4, "hints-eulen-04.bmp"},
        {9, "hints-eulen-09.bmp"}, {12, "hints-eulen-09.bmp"},
    };
    for (const auto& [owls, image] : cases)
        EXPECT_EQ(OwlCoinImage(owls), image) << owls;
}

TEST(PlayRulesTest, TheTallyNamesTheRecordItBeatOrTheRank)
{
    struct Case
    {
        const char* name;
        TTallyRecordFacts facts;
        const char* text;
    };
    // Player and final score are fixed at Ada and 900, so the previous best alone decides about a
    // record: 500 is beaten, 1000 is not, and 0 stands for no record yet.
    const auto facts = [](int32_t best, const char* holder, const char* language, int32_t total, int32_t rank,
                          int32_t next) {
        TTallyRecordFacts f;
        f.previousBest = best;
        f.previousHolder = holder;
        f.playerName = "Ada";
        f.finalScore = 900;
        f.languageCode = language;
        f.totalScore = total;
        f.rankIndex = rank;
        f.rankTitle = "Digger";
        f.nextRankPoints = next;
        return f;
    };
    // A beaten record is named before any rank is. Reaching the points of the next rank exactly,
    // 9,000 of 9,000, already counts as reached, and -1 as next points leaves the rank lines out.
    const Case cases[] = {
        {"own record", facts(500, "Ada", "en", 5000, 2, 9000), "New Highscore!\nYour previous Highscore: 500"},
        {"another's record", facts(500, "Rufus", "en", 5000, 2, 9000),
         "New Highscore!\nRufus's previous high score: 500"},
        {"German name in s", facts(500, "Jonas", "de", 5000, 2, 9000), "New Highscore!\nJonas' Rekord: 500"},
        {"German name", facts(500, "Ida", "de", 5000, 2, 9000), "New Highscore!\nIdas Rekord: 500"},
        {"no record yet", facts(0, "", "en", 5000, 2, 9000),
         "Total score: 5,000\nCurrent rank: Digger\nNext rank at: 9,000"},
        {"record not beaten", facts(1000, "Rufus", "en", 5000, 1, 9000), "Total score: 5,000\n"},
        {"next rank reached", facts(0, "", "en", 9000, 3, 9000), "You have reached a new rank!"},
        {"top rank", facts(0, "", "en", 99000, 29, -1), "Total score: 99,000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatTallyRecordText(c.facts), c.text);
    }
}
