/*
 * Checks what two kinds of combo pay for a given list of past moves. Each case builds a board, its
 * settings, a history and the level's progress, and hands them to TComboRules. The time combo
 * looks at the gap between the two newest moves and changes the progress it was given; the
 * all-info combo walks back through the moves of one line. An empty optional means that nothing is
 * paid.
 */
#include "game/play/rules/ComboRules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/model/BoardPictures.h"

using namespace NoNo;

namespace {

// Moves as (x, y, milliseconds), newest first, all correct.
TMoveHistory History(TBoard& board, const std::vector<std::tuple<int32_t, int32_t, int64_t>>& moves)
{
    TMoveHistory history;
    // The list is newest first, so the moves are appended; pushing them to the front would turn
    // their order round.
    for (const auto& [x, y, ms] : moves)
        history.push_back({board.GetField(x, y), GFX::TMyTime::FromMilliseconds(ms), true});
    return history;
}

} // namespace

TEST(ComboRulesTest, TheTimeComboPaysOnlyForMovesInsideItsLimit)
{
    struct Case
    {
        int64_t gap;
        bool pays;
    };
    // The limit of 5000 is itself too late: a gap of 4999 pays and one of 5000 does not.
    const Case cases[] = {{0, true}, {4998, true}, {4999, true}, {5000, false}, {5001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        auto board = boardtest::MakeBoard({"###"});
        TLevelSettings& settings = board->GetSettings();
        settings.TimeCombosOn = 1;
        settings.TimePerGemOrTrap = 5000;
        settings.TimeComboBase = 10;
        settings.TimeComboMultiplicator = 2000;
        const TMoveHistory history = History(*board, {{1, 0, 20000 + c.gap}, {0, 0, 20000}});
        TCurrentLevelProgress progress;
        // A value from the middle of a chain, different from the base of 10, so that growing and
        // starting again can be told apart.
        progress.timeComboValue = 40;
        TComboRules rules(*board, history, progress, GFX::TMyTime::FromMilliseconds(0));
        const std::optional<int32_t> paid = rules.CheckTimeCombo();
        if (c.pays) {
            EXPECT_EQ(paid, std::optional<int32_t>(40));
            // The old value is paid first and then raised for the next move. The multiplier is in
            // thousandths: 40 × 2000 / 1000 = 80.
            EXPECT_EQ(progress.timeComboValue, 80);
        } else {
            EXPECT_EQ(paid, std::nullopt);
            EXPECT_EQ(progress.timeComboValue, 10) << "the chain starts again at the base";
        }
    }
}

TEST(ComboRulesTest, TheAllInfoComboGrowsWithTheChainOfMovesInTheLine)
{
    // Row 0 holds four gems, all marked: nothing unmarked in it is still to be deduced. Row 1 only
    // ends a chain.
    struct Case
    {
        const char* what;
        std::vector<std::tuple<int32_t, int32_t, int64_t>> moves;
        int32_t base;
        int32_t multiplicator;
        // A base of 0 is expected to give no payment at all, not a payment of 0.
        std::optional<int32_t> paid;
    };
    const Case cases[] = {
        {"two moves", {{3, 0, 9}, {2, 0, 8}, {0, 1, 7}, {1, 0, 6}}, 50, 2000, 100},
        {"three moves", {{3, 0, 9}, {2, 0, 8}, {1, 0, 7}, {0, 1, 6}}, 50, 2000, 200},
        {"four moves", {{3, 0, 9}, {2, 0, 8}, {1, 0, 7}, {0, 0, 6}}, 50, 2000, 400},
        // 7, 10, 15, 22: truncated after every step (not 7 × 1.5³ = 23).
        {"four moves, one and a half each", {{3, 0, 9}, {2, 0, 8}, {1, 0, 7}, {0, 0, 6}}, 7, 1500, 22},
        // Gems only: the empty field of the line is passed without counting or ending the chain.
        {"an empty field between", {{3, 0, 9}, {2, 0, 8}, {4, 0, 7}, {1, 0, 6}}, 50, 2000, 200},
        {"one move alone", {{3, 0, 9}}, 50, 2000, std::nullopt},
        {"a base of nothing", {{3, 0, 9}, {2, 0, 8}}, 0, 2000, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto board = boardtest::MakeBoard({"####.", "#...."});
        boardtest::MarkBoard(*board, {"gggge", "-----"});
        TLevelSettings& settings = board->GetSettings();
        settings.AllInfoCombosOn = 1;
        settings.AllInfoComboMode = 0;
        settings.RowMode = 1;
        settings.AllInfoComboBase = c.base;
        settings.AllInfoComboMultiplicator = c.multiplicator;
        const TMoveHistory history = History(*board, c.moves);
        TCurrentLevelProgress progress;
        TComboRules rules(*board, history, progress, GFX::TMyTime::FromMilliseconds(0));
        // The newest gem stands for the base and each further one in the row multiplies it: 50,
        // 100, 200, 400. In the first case the move at (0, 1) ends the chain, so the gem at (1, 0)
        // behind it no longer counts and 100 is paid.
        EXPECT_EQ(rules.CheckAllInfoCombo(1), c.paid);
        EXPECT_EQ(rules.CheckAllInfoCombo(0), std::nullopt) << "the moves share no column";
    }
}
