#include "game/play/rules/LevelPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/rules/MoveRecord.h"
#include "tests/game/play/rules/PlayTestSupport.h"

using namespace NoNo;
using namespace playtest;

namespace {

// Nine single gems in the first row and column of 32 cells, the line solver's costliest kind;
// a checker of gems elsewhere.
std::vector<std::string> WorstPicture()
{
    std::vector<std::string> rows(32, std::string(32, '.'));
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) {
            const bool edge = x == 0 || y == 0;
            if (edge ? ((x + y) % 2 == 0 && x + y < 17) : (x + y) % 3 == 0)
                rows[std::size_t(y)][std::size_t(x)] = '#';
        }
    return rows;
}

} // namespace

// A level makes room for all its moves and for the solver's search of its lines when it starts,
// so no click of the level allocates memory for them (a click that first touches memory can wait
// longer for the system than the click itself takes).
TEST(ClickMemoryTest, ALevelMakesRoomForEveryClickBeforeTheFirst)
{
    SetClockMs(10000);
    auto board = PlacedBoard(WorstPicture());
    board->GetSettings().TotalTime = 3000;
    RecordingView view;
    TLevelPlay play(board, nullptr, view, TLevelPlayOptions{});
    play.ResumeClock();
    const std::size_t historyRoom = play.GetHistory().capacity();
    const std::size_t memoRoom = play.GetPlacementMemo().GetCapacity();
    EXPECT_GE(historyRoom, 32u * 32u);

    int64_t now = 10000;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            play.SelectTool(board->GetField(x, y)->IsGem() ? kToolHand : kToolHammer, true);
            SetClockMs(now += 300);
            Click(play, x, y);
        }
    ASSERT_TRUE(board->IsSolved());
    EXPECT_EQ(play.GetHistory().size(), 32u * 32u);
    EXPECT_EQ(play.GetHistory().capacity(), historyRoom);
    EXPECT_EQ(play.GetPlacementMemo().GetCapacity(), memoRoom);
}

TEST(ClickMemoryTest, TheHistoryReadsNewestFirstWhicheverEndItGrewAt)
{
    auto board = PlacedBoard({"###"});
    const auto move = [&](int32_t x) { return TMoveRecord{board->GetField(x, 0), GFX::TMyTime::FromMilliseconds(x)}; };
    TMoveHistory history;
    history.push_front(move(1));
    history.Reserve(10);
    history.push_front(move(2));
    history.push_back(move(0));
    ASSERT_EQ(history.size(), 3u);
    for (std::size_t age = 0; age < 3; ++age)
        EXPECT_EQ(history[age].field, board->GetField(int32_t(2 - age), 0)) << age;
    history.clear();
    EXPECT_TRUE(history.empty());
    EXPECT_GE(history.capacity(), 10u);
}
