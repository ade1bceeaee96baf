/*
 * Checks when the game may look for a line to explain, which line it then picks, and when it gives
 * the owl tip instead. Each test fills a TSituation, hands it to THelpOffer::Decide with a small
 * board and a first and last kind, and reads the explanation, the line and the tip flag from the
 * decision. The situation has to pass MaySearch first, so tests about the choice of line set
 * plenty of seconds.
 */
#include <gtest/gtest.h>

#include "game/play/rules/HelpOffer.h"
#include "tests/game/play/rules/ModeBoards.h"

using namespace NoNo;

namespace {

struct SearchCase
{
    bool guided;
    bool professorUp;
    int32_t secondsLeft;
    bool allowed;
};

TEST(HelpOfferTest, TheSearchWaitsForAFreeLineAQuietProfessorAndThirtySeconds)
{
    // The limit of 30 seconds is inclusive: 30 is allowed, 29 is not. A guided line or a speaking
    // professor blocks the search on its own, even with 300 seconds left.
    const SearchCase cases[] = {
        {false, false, 30, true},  {false, false, 29, false}, {true, false, 300, false},
        {false, true, 300, false}, {true, true, 10, false},   {false, false, 31, true},
    };
    for (const SearchCase& c : cases) {
        THelpOffer::TSituation situation;
        situation.guidedLineSet = c.guided;
        situation.professorUp = c.professorUp;
        situation.secondsLeft = c.secondsLeft;
        EXPECT_EQ(THelpOffer::MaySearch(situation), c.allowed) << c.guided << c.professorUp << c.secondsLeft;

        // Refused searches explain nothing and give no tip either.
        auto board = modetest::MakeBoard({"##", ".."});
        situation.owlsLeft = THelpOffer::InitialOwls(0, 0);
        // Nothing on this board is marked, so an allowed search over kinds 0 to 8 finds a line.
        // Finding one also keeps the tip away, although it is asked for.
        const auto decision = THelpOffer::Decide(*board, situation, 0, 8, true);
        EXPECT_EQ(decision.explanation.has_value(), c.allowed);
        EXPECT_FALSE(decision.giveOwlTip);
    }
}

TEST(HelpOfferTest, InitialOwlsFollowTheModeAndTheLevel)
{
    // In mode 0 the count changes at levels 15 and 1000, so both sides of each limit are listed.
    // Modes 3 and 7 start with 4, and for mode 7 this holds even at level 1200.
    const struct
    {
        int32_t mode, level, owls;
    } cases[] = {{0, 0, 2}, {0, 14, 2}, {0, 15, 4}, {0, 999, 4}, {0, 1000, 0}, {3, 0, 4}, {7, 1200, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(THelpOffer::InitialOwls(c.mode, c.level), c.owls) << c.mode << " " << c.level;
}

TEST(HelpOfferTest, TheLowestKindWinsAndColumnsComeBeforeRows)
{
    // Columns "1" and "1"; row 0 "2" (kind 1), row 1 "0" (kind 0).
    auto board = modetest::MakeBoard({"##", ".."});
    THelpOffer::TSituation situation;
    situation.secondsLeft = 100;
    // Row 0 would qualify as kind 1 and comes first on the board, but the kind is compared before
    // the position, so the empty row 1 wins.
    auto decision = THelpOffer::Decide(*board, situation, 0, 8, false);
    ASSERT_TRUE(decision.explanation.has_value());
    EXPECT_EQ(decision.explanation->kind, 0);
    EXPECT_EQ(decision.line, board->GetLine(1, true));

    // Starting the range at kind 1 leaves the empty row out, and the full row 0 is next.
    decision = THelpOffer::Decide(*board, situation, 1, 8, false);
    ASSERT_TRUE(decision.explanation.has_value());
    EXPECT_EQ(decision.explanation->kind, 1);
    EXPECT_EQ(decision.line, board->GetLine(0, true));

    // A column of all gems wins over a row of all gems at the same kind.
    auto columns = modetest::MakeBoard({"#.", "##"});
    decision = THelpOffer::Decide(*columns, situation, 1, 1, false);
    ASSERT_TRUE(decision.explanation.has_value());
    EXPECT_EQ(decision.line, columns->GetLine(0, false));
}

TEST(HelpOfferTest, TheOwlTipComesOncePerLevelAndOnlyBeforeAnOwlIsUsed)
{
    auto board = modetest::MakeBoard({"#.", ".#"});
    modetest::MarkRow(*board, 0, "ge");
    modetest::MarkRow(*board, 1, "eg");
    THelpOffer::TSituation situation;
    situation.secondsLeft = 100;
    situation.gameMode = 0;
    situation.currentLevel = 3;
    // The first case meets all conditions, and each later one breaks a single condition: an owl
    // already spent, help already offered, or no tip asked for. Two owls left means none used, as
    // level 3 starts with 2.
    const struct
    {
        int32_t owlsLeft;
        bool offered;
        bool tipAsked;
        bool tip;
    } cases[] = {{2, false, true, true}, {1, false, true, false}, {2, true, true, false}, {2, false, false, false}};
    for (const auto& c : cases) {
        situation.owlsLeft = c.owlsLeft;
        situation.helpOffered = c.offered;
        // An empty range of kinds only considers the tip.
        const auto decision = THelpOffer::Decide(*board, situation, 1, 0, c.tipAsked);
        EXPECT_FALSE(decision.explanation.has_value());
        EXPECT_EQ(decision.giveOwlTip, c.tip) << c.owlsLeft << c.offered << c.tipAsked;
    }
    EXPECT_EQ(THelpOffer::OwlTipText(),
              "Falls Du nicht mehr weiter weisst, dann klicke einfach auf den \"Tipp\"-Knopf rechts oben");
}

} // namespace
