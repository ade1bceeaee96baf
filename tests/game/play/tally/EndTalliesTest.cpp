#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/model/ProfileState.h"
#include "game/play/rules/RunScores.h"
#include "game/play/tally/EndTallies.h"

using namespace NoNo;

namespace {

// Records what the tallies do; a click can be made at the n-th wait.
class RecordingStage : public ITallyStage
{
public:
    void Perform(const TTallyStep& step) override { steps.push_back(step); }
    void OnWait(int32_t milliseconds) override
    {
        waits.push_back(milliseconds);
        if (onWait)
            onWait(int32_t(waits.size()));
    }

    std::vector<std::string> Samples() const
    {
        std::vector<std::string> samples;
        for (const TTallyStep& step : steps)
            if (step.action == TTallyAction::PlaySample)
                samples.push_back(step.text);
        return samples;
    }
    std::vector<int64_t> LcdValues(const std::string& tag) const
    {
        std::vector<int64_t> values;
        for (const TTallyStep& step : steps)
            if ((step.action == TTallyAction::SetLcd || step.action == TTallyAction::CountLcd) && step.tag == tag)
                values.push_back(step.value);
        return values;
    }
    bool HasText(const std::string& text) const
    {
        for (const TTallyStep& step : steps)
            if (step.action == TTallyAction::SetText && step.text == text)
                return true;
        return false;
    }

    std::vector<TTallyStep> steps;
    std::vector<int32_t> waits;
    std::function<void(int32_t)> onWait;
};

TEST(EndTalliesTest, ALostArcadeRunInStageThreeCountsTheMultiplierUp)
{
    RecordingStage stage;
    TEndTallies tallies(stage, 0);
    EXPECT_EQ(tallies.GetMusicPeriod(), 480);
    ASSERT_TRUE(tallies.RunArcade(1200, 3));

    EXPECT_EQ(stage.LcdValues("tilessolvedlcd"), (std::vector<int64_t>{1200}));
    EXPECT_EQ(stage.LcdValues("timeleftlcd"), (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(stage.LcdValues("finalscorelcd"), (std::vector<int64_t>{1200, 3600}));
    EXPECT_TRUE(stage.HasText("Stage Bonus:"));
    EXPECT_EQ(stage.Samples(),
              (std::vector<std::string>{"appear2.ogg", "countscore final.ogg", "appear2.ogg", "countstage final.ogg",
                                        "countstage final.ogg", "countstage final.ogg", "appear2.ogg",
                                        "countstage final.ogg"}));
    // Pause, level row pause, step time, stage row pause, three stage steps, closing pause.
    EXPECT_EQ(stage.waits, (std::vector<int32_t>{480, 480, 1440, 480, 240, 240, 240, 480}));
    EXPECT_EQ(tallies.GetPhase(), TEndTallies::kFinished);
    EXPECT_EQ(ArcadeFinalScore(1200, 3), 3600);
}

TEST(EndTalliesTest, OneClickHurriesEveryLaterWaitAndASecondLeaves)
{
    RecordingStage stage;
    TEndTallies tallies(stage, 600);
    stage.onWait = [&tallies](int32_t wait) {
        if (wait == 2) {
            EXPECT_EQ(tallies.OnAbortClick(), TEndTallies::TClick::Hurry);
        }
    };
    ASSERT_TRUE(tallies.RunArcade(500, 2));
    EXPECT_EQ(stage.waits, (std::vector<int32_t>{600, 600, 200, 75, 40, 40, 75}));
    EXPECT_EQ(stage.Samples()[1], "countscore final turbo.ogg");
    // After the tallies the overlay stays; a click now leaves.
    EXPECT_EQ(tallies.OnAbortClick(), TEndTallies::TClick::Leave);
    EXPECT_EQ(tallies.GetPhase(), TEndTallies::kLeaving);
    EXPECT_FALSE(tallies.OnAbortClick().has_value());

    RecordingStage leaving;
    TEndTallies left(leaving, 480);
    leaving.onWait = [&left](int32_t wait) {
        if (wait == 1)
            left.OnAbortClick();
        if (wait == 2)
            left.OnAbortClick();
    };
    EXPECT_FALSE(left.RunArcade(500, 4));
    EXPECT_EQ(leaving.waits.size(), 2u);
    EXPECT_TRUE(leaving.LcdValues("timeleftlcd").empty());
}

TEST(EndTalliesTest, AFinalScoreStopsAtTheLargestScoreInsteadOfTurningNegative)
{
    constexpr int32_t kLargest = 2147483647;
    EXPECT_EQ(ArcadeFinalScore(300000000, 11), kLargest);
    EXPECT_EQ(ArcadeFinalScore(1200, 3), 3600);
    EXPECT_EQ(BonusFinalScore(kLargest - 10, 495), kLargest);
    EXPECT_EQ(BonusFinalScore(1333, 495), 1828);
}

TEST(EndTalliesTest, ALevelScoreOfZeroPlaysNoCountSound)
{
    RecordingStage stage;
    TEndTallies tallies(stage, 480);
    ASSERT_TRUE(tallies.RunArcade(0, 1));
    for (const std::string& sample : stage.Samples())
        EXPECT_EQ(sample.find("countscore"), std::string::npos);
    EXPECT_EQ(stage.LcdValues("finalscorelcd"), (std::vector<int64_t>{0, 0}));
}

TEST(EndTalliesTest, TheBonusLevelsTimeBonus)
{
    const struct
    {
        bool cleared;
        int32_t secondsLeft, totalTime, levelScore, bonus;
    } cases[] = {
        {true, 45, 120, 1333, 495},                           // 499.875 → 499 → 495
        {false, 45, 120, 1333, 0},                            // lost by time
        {true, 0, 120, 1333, 0},      {true, 60, 0, 1333, 0}, // a level without a total time
        {true, 120, 120, 1000, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BonusTimeBonus(c.cleared, c.secondsLeft, c.totalTime, c.levelScore), c.bonus)
            << c.secondsLeft << "/" << c.totalTime;
}

TEST(EndTalliesTest, ABonusLevelWithoutTimeBonusHasNoTimeRow)
{
    RecordingStage stage;
    TEndTallies tallies(stage, 480);
    ASSERT_TRUE(tallies.RunBonus(1333, 0, "Total score: 1,333\n", true, -75));
    EXPECT_FALSE(stage.HasText("Time Left Bonus"));
    EXPECT_EQ(stage.LcdValues("finalscorelcd").back(), 1333);

    RecordingStage withBonus;
    TEndTallies bonus(withBonus, 480);
    ASSERT_TRUE(bonus.RunBonus(1333, 495, "x", false, -75));
    EXPECT_TRUE(withBonus.HasText("Time Left Bonus"));
    EXPECT_EQ(withBonus.LcdValues("timeleftlcd"), (std::vector<int64_t>{0, 495}));
    EXPECT_EQ(withBonus.LcdValues("finalscorelcd").back(), 1828);
}

TEST(EndTalliesTest, TheBonusScoreGoesToTheTotalAndTheQuestStaysWhereItWas)
{
    TProfileState profile;
    profile.currentLevel = 14;
    profile.levelsSolved = 14;
    profile.totalScore = 5000;
    TProfileState expected = profile;
    expected.totalScore = 6828;
    TEndTallies::AddToTotalScore(profile, 1828);
    EXPECT_EQ(profile, expected);
}

TEST(EndTalliesTest, TheHighScoreLinesFollowTheRank)
{
    auto title = [](int32_t rank) { return "Rank" + std::to_string(rank); };
    const struct
    {
        int32_t rank, total, next;
        std::string text;
    } cases[] = {
        {1, 2000, 5000, "Total score: 2,000\n"},
        {5, 2000, 5000, "Total score: 2,000\nCurrent rank: Rank5\nNext rank at: 5,000"},
        {5, 6000, 5000, "Total score: 6,000\nYou have reached a new rank!"},
        {29, 9000, 5000, "Total score: 9,000\nCurrent rank: Rank29\nNext rank at: 5,000"},
    };
    for (const auto& c : cases) {
        TProfileState profile;
        profile.rank = c.rank;
        profile.totalScore = c.total;
        profile.nextRankScore = c.next;
        EXPECT_EQ(TEndTallies::HighScoreText(profile, title), c.text) << c.rank;
    }
}

} // namespace
