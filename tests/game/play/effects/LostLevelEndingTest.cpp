// The lost level's ending sees the game screen only through its own small door: without a host no frames
// come, and the ending walks through its steps at once on a screen a test stands in for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/play/layout/RegularScreenElements.h"
#include "game/play/tally/LostLevelEnding.h"
#include "game/screens/ScreenServices.h"
#include "tests/game/play/rules/PlayTestSupport.h"

namespace {

class StandInScreen : public NoNo::ILostLevelScreen
{
public:
    GFX::TCompositeBlitter* LevelEndStage() const override { return nullptr; }
    const NoNo::TRegularScreenElements& LevelEndElements() const override { return elements; }
    NoNo::TBoard& GetBoard() override { return *board; }
    void StopPlayerInput() override { calls.push_back("stop input"); }
    bool IsProfessorGoing() const override { return false; }
    void CloseDoorsOverTime() override { calls.push_back("close doors"); }
    void LeaveAfterLoss() override { calls.push_back("leave"); }

    std::shared_ptr<NoNo::TBoard> board = playtest::PlacedBoard({"#.", ".#"});
    NoNo::TRegularScreenElements elements;
    std::vector<std::string> calls;
};

TEST(LostLevelEndingTest, WithoutFramesTheEndingStopsTheInputAndLeavesAtOnce)
{
    ASSERT_EQ(NoNo::GetScreenHost(), nullptr);
    struct Case
    {
        const char* loss;
        std::unique_ptr<NoNo::TLostLevelEnding> (*end)(NoNo::ILostLevelScreen&);
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"time out", &NoNo::TLostLevelEnding::AfterTimeOut, {"stop input", "close doors", "leave"}},
        {"glue used up", &NoNo::TLostLevelEnding::AfterGlueUsedUp, {"stop input", "leave"}},
    };
    for (const Case& c : cases) {
        StandInScreen screen;
        const std::unique_ptr<NoNo::TLostLevelEnding> ending = c.end(screen);
        EXPECT_EQ(screen.calls, c.calls) << c.loss;
        EXPECT_FALSE(ending->IsRunning()) << c.loss;
    }
}

} // namespace
