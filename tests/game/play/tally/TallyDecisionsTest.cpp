#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ProfileState.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/tally/LevelTallyRows.h"
#include "game/play/tally/TallyRemarks.h"
#include "tests/game/play/rules/PlayTestSupport.h"

using namespace NoNo;

namespace {

TTallyRemarkFacts Facts()
{
    TTallyRemarkFacts facts;
    facts.rankIndex = 1;
    facts.totalScore = 4000;
    facts.nextRankScore = 5000;
    facts.levelMistakes = 0;
    facts.columns = 10;
    facts.rows = 10;
    facts.levelIndex = 12;
    return facts;
}

} // namespace

TEST(TallyRemarksTest, TheProfessorSaysAtMostOneRemarkWhenTheCaseAsksForIt)
{
    struct Case
    {
        const char* what;
        void (*change)(TTallyRemarkFacts&);
        TTallyRemark remark;
    };
    const Case cases[] = {
        {"a quiet level", [](TTallyRemarkFacts&) {}, TTallyRemark::None},
        {"the first rank's score reached", [](TTallyRemarkFacts& f) { f.totalScore = 5000; }, TTallyRemark::NewRank},
        {"already asked for the picture",
         [](TTallyRemarkFacts& f) {
             f.totalScore = 5000;
             f.rankRemarksSaid = 1;
         },
         TTallyRemark::None},
        {"a later rank's score reached",
         [](TTallyRemarkFacts& f) {
             f.rankIndex = 2;
             f.totalScore = 9000;
         },
         TTallyRemark::None},
        {"no next rank", [](TTallyRemarkFacts& f) { f.nextRankScore = -1; }, TTallyRemark::None},
        {"two mistakes on a small board", [](TTallyRemarkFacts& f) { f.levelMistakes = 2; },
         TTallyRemark::TakeYourTime},
        {"one mistake", [](TTallyRemarkFacts& f) { f.levelMistakes = 1; }, TTallyRemark::None},
        {"a board of 11 columns",
         [](TTallyRemarkFacts& f) {
             f.levelMistakes = 3;
             f.columns = 11;
         },
         TTallyRemark::None},
        {"a board of 11 rows",
         [](TTallyRemarkFacts& f) {
             f.levelMistakes = 3;
             f.rows = 11;
         },
         TTallyRemark::None},
        {"late in the quest",
         [](TTallyRemarkFacts& f) {
             f.levelMistakes = 2;
             f.levelIndex = 31;
         },
         TTallyRemark::None},
        {"level index 30",
         [](TTallyRemarkFacts& f) {
             f.levelMistakes = 2;
             f.levelIndex = 30;
         },
         TTallyRemark::TakeYourTime},
        {"the rank wins over the mistakes",
         [](TTallyRemarkFacts& f) {
             f.levelMistakes = 5;
             f.totalScore = 6000;
         },
         TTallyRemark::NewRank},
        {"mistakes when the rank remark was said",
         [](TTallyRemarkFacts& f) {
             f.levelMistakes = 5;
             f.totalScore = 6000;
             f.rankRemarksSaid = 1;
         },
         TTallyRemark::TakeYourTime},
    };
    for (const Case& c : cases) {
        TTallyRemarkFacts facts = Facts();
        c.change(facts);
        EXPECT_EQ(TTallyRemarks::Choose(facts), c.remark) << c.what;
    }
}

TEST(TallyRemarksTest, EachRemarkHasItsTextAndTheRankRemarkIsSaidOncePerPlayer)
{
    EXPECT_EQ(TTallyRemarks::Text(TTallyRemark::None), "");
    EXPECT_EQ(TTallyRemarks::Text(TTallyRemark::NewRank),
              "Well done, you have reached a new treasure hunter rank. Let's take a picture!");
    EXPECT_EQ(TTallyRemarks::Text(TTallyRemark::TakeYourTime),
              "Take your time! You can get much more points by making no mistakes at all than by playing quickly.");

    TProfileState player;
    EXPECT_EQ(TTallyRemarks::RankRemarksSaid(player), 0) << "an old profile without help counts";
    TTallyRemarks::Record(player, TTallyRemark::TakeYourTime);
    EXPECT_EQ(TTallyRemarks::RankRemarksSaid(player), 0);
    TTallyRemarks::Record(player, TTallyRemark::NewRank);
    EXPECT_EQ(TTallyRemarks::RankRemarksSaid(player), 1);
    TTallyRemarkFacts facts = Facts();
    facts.totalScore = 5000;
    facts.rankRemarksSaid = TTallyRemarks::RankRemarksSaid(player);
    EXPECT_EQ(TTallyRemarks::Choose(facts), TTallyRemark::None);

    TProfileState counted;
    counted.AppendZeroTallies();
    counted.helpCounts[3] = 2;
    TTallyRemarks::Record(counted, TTallyRemark::NewRank);
    EXPECT_EQ(counted.helpCounts.size(), 100u);
    EXPECT_EQ(counted.helpCounts[3], 2) << "the other help counts stay";
    EXPECT_EQ(counted.helpCounts[8], 1);
}

TEST(LevelTallyRowsTest, TheSealComesOnlyWithAPerfectGameAndTheGlueRowOnlyWithGlueLeft)
{
    TLevelTallies tallies;
    tallies.timeBonus = 75;
    tallies.glueBonus = 60;
    tallies.perfectBonus = 500;
    tallies.finalScore = 1635;
    struct Case
    {
        int32_t glueLeft;
        bool perfect;
        std::vector<std::string> running;
        int32_t seals;
    };
    const Case cases[] = {
        {2, true, {"tilessolvedlcd", "timeleftlcd", "glueleftlcd", "perfectgamelcd", "finalscorelcd"}, 1},
        {2, false, {"tilessolvedlcd", "timeleftlcd", "glueleftlcd", "finalscorelcd"}, 0},
        {0, true, {"tilessolvedlcd", "timeleftlcd", "perfectgamelcd", "finalscorelcd"}, 1},
        {0, false, {"tilessolvedlcd", "timeleftlcd", "finalscorelcd"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.glueLeft) + (c.perfect ? " perfect" : ""));
        const auto rows = PlanLevelTallyRows(1000, tallies, c.glueLeft, c.perfect);
        std::vector<std::string> running;
        int32_t seals = 0;
        for (const TLevelTallyRow& row : rows) {
            if (row.runs)
                running.push_back(row.lcd);
            seals += row.badge ? 1 : 0;
            EXPECT_TRUE(!row.badge || (row.runs && std::string(row.lcd) == "perfectgamelcd"));
        }
        EXPECT_EQ(running, c.running);
        EXPECT_EQ(seals, c.seals);
        EXPECT_EQ(rows.front().value, 1000);
        EXPECT_TRUE(rows.back().final);
        EXPECT_EQ(rows.back().value, 1635);
    }
}

namespace {

class OwlRecordingView : public playtest::RecordingView
{
public:
    void OwlRevealed(TBoardField& field) override { revealed.push_back(&field); }
    std::vector<TBoardField*> revealed;
};

} // namespace

TEST(OwlRevealTest, EveryOwlSpentLightsItsFieldAndNoneLeftLightsNothing)
{
    playtest::SetClockMs(5000);
    OwlRecordingView view;
    TLevelPlay play(playtest::PlacedBoard({"#.#", ".#.", "#.#"}), nullptr, view, TLevelPlayOptions());
    play.GetProgress().owlsLeft = 1;
    play.SelectTool(kToolOwl, true);
    playtest::Click(play, 1, 0);
    ASSERT_EQ(view.revealed.size(), 1u);
    EXPECT_EQ(view.revealed.front(), play.GetBoard().GetField(1, 0).get());
    EXPECT_EQ(play.GetProgress().owlsLeft, 0);
    play.SelectTool(kToolOwl, true);
    playtest::Click(play, 2, 2);
    EXPECT_EQ(view.revealed.size(), 1u) << "without owls the owl does nothing";
}
