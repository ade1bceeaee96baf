/*
 * Checks the table that maps packed 64-bit keys to visited positions: entries survive growth, the
 * first entry under a key wins, and clearing empties the table but keeps its capacity. Position
 * derives all three fields from one number, so a lookup that returned another key's entry would
 * show a wrong count or flag.
 */
#include "game/model/PlacementMemo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace NoNo;

namespace {

// Keys shaped like the solver's: cell, block and remaining cells packed into one number.
uint64_t Key(uint64_t cell, uint64_t block, uint64_t remaining)
{
    // The fields take separate bit ranges and bit 0 stays clear: Key(3, 1, 2) is
    // 0x0003000100000004.
    return (cell << 48) | (block << 32) | (remaining << 1);
}

TVisitedPosition Position(int64_t trials)
{
    return {.trials = trials, .placed = trials % 2 == 0, .gapMayEndAfter = trials % 3 == 0};
}

} // namespace

TEST(PlacementMemoTest, FindsEveryPositionItWasGivenAcrossGrowth)
{
    struct Case
    {
        std::size_t reserved;
        std::size_t positions;
    };
    // Reserved enough, reserved too little (the table grows while it is filled), nothing reserved.
    const Case cases[] = {{600, 441}, {16, 441}, {0, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positions);
        TPlacementMemo memo;
        memo.Reserve(c.reserved);
        // The pair i % 33 and i / 33 differs for each i, so no key repeats and the size must equal
        // the number of insertions.
        for (std::size_t i = 0; i < c.positions; ++i)
            memo.Insert(Key(i % 33, i / 33, i % 7), Position(int64_t(i)));
        EXPECT_EQ(memo.GetSize(), c.positions);
        EXPECT_GE(memo.GetCapacity(), 2 * c.positions);
        for (std::size_t i = 0; i < c.positions; ++i) {
            const TVisitedPosition* found = memo.Find(Key(i % 33, i / 33, i % 7));
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->trials, int64_t(i));
            EXPECT_EQ(found->placed, i % 2 == 0);
            EXPECT_EQ(found->gapMayEndAfter, i % 3 == 0);
        }
        EXPECT_EQ(memo.Find(Key(40, 0, 0)), nullptr);
    }
}

TEST(PlacementMemoTest, APositionKeepsItsFirstEntry)
{
    TPlacementMemo memo;
    memo.Insert(Key(3, 1, 2), Position(10));
    memo.Insert(Key(3, 1, 2), Position(11));
    ASSERT_NE(memo.Find(Key(3, 1, 2)), nullptr);
    EXPECT_EQ(memo.Find(Key(3, 1, 2))->trials, 10);
    EXPECT_EQ(memo.GetSize(), 1u);
}

TEST(PlacementMemoTest, ClearForgetsThePositionsAndKeepsTheRoom)
{
    TPlacementMemo memo;
    memo.Reserve(512);
    const std::size_t room = memo.GetCapacity();
    for (int line = 0; line < 50; ++line) {
        memo.Clear();
        EXPECT_EQ(memo.Find(Key(1, 0, 0)), nullptr) << line;
        // Blocks repeat after five rounds. An entry left from round 0 would win over the insertion
        // of round 5, and the lookup below would read 0 instead of 5.
        for (uint64_t cell = 0; cell < 400; ++cell)
            memo.Insert(Key(cell, uint64_t(line % 5), 0), Position(line));
        EXPECT_EQ(memo.Find(Key(1, uint64_t(line % 5), 0))->trials, line);
    }
    EXPECT_EQ(memo.GetCapacity(), room);
}
