#pragma once

#include <cstdint>
#include <functional>

#include "game/play/rules/BoardEvents.h"

namespace NoNo {

class TBoard;

// What the rules report of the board, played by the board's view on the screen: collapsing lines one
// after another, the refilled fields settling in, the guided line's hints, the solution's sweep and
// the board falling away. The board is asked for at each report, so a screen may hand this over
// before it has one.
class TBoardViewEvents : public IBoardEvents
{
public:
    explicit TBoardViewEvents(std::function<TBoard&()> board) : m_board(std::move(board)) {}

    void LineCollapsed(bool anotherFollows) override;
    void AfterCollapses(std::function<void()> then) override;
    void BoardRefilled() override;
    void BoardReplacing() override;
    void GuidedLineBegins(const TBoardRow& line) override;
    void GuidedLineEnds() override;
    void SolutionRevealing() override;
    void BoardLeaving() override;
    void HintsGoing() override;

    // How long the board holds after a collapsing line while another follows it.
    static constexpr int32_t kLineCollapseMs = 500;
    // The time between two refilled fields settling in.
    static constexpr int32_t kRefillStepMs = 50;

private:
    std::function<TBoard&()> m_board;
};

// The fields the last collapse brought in (flagged refilled) settle onto the board one by one, row by
// row from the top, each row from the left; how many did.
int32_t TileInRefilledFields(TBoard& board);

} // namespace NoNo
