#pragma once

#include <functional>

namespace NoNo {

class TBoardRow;

// What the rules report of the board as a whole, for the screen to play on the frame clock: lines
// collapsing, the board refilled or replaced, the line the professor guides through, the solution
// of a lost level and the board going. The rules never wait for it; what must follow a report once
// it has played goes in as a continuation. Every report has a quiet default, and a view that plays
// nothing runs each continuation at once, so rules run without frames.
class IBoardEvents
{
public:
    virtual ~IBoardEvents() = default;

    // A queued line had its turn (it collapsed, or had gone already); with another queued after it,
    // that one waits until the player has seen this one go.
    virtual void LineCollapsed(bool /*anotherFollows*/) {}
    // then runs once every collapse reported so far has played.
    virtual void AfterCollapses(std::function<void()> then) { then(); }
    // New fields (flagged refilled) took the places of the collapsed lines and the board's lines were
    // built anew: the new fields come onto the board.
    virtual void BoardRefilled() {}
    // The board is about to take the next puzzle: nothing of this one stays on show.
    virtual void BoardReplacing() {}

    // The professor walks the player through the line: its hints show, the other lines step back.
    virtual void GuidedLineBegins(const TBoardRow& /*line*/) {}
    // The walk through the guided line is over: every line is back.
    virtual void GuidedLineEnds() {}

    // A lost level is about to show its solution: whatever still covers a field goes.
    virtual void SolutionRevealing() {}
    // The board leaves the screen, its tiles first.
    virtual void BoardLeaving() {}
    // The hints go, line by line.
    virtual void HintsGoing() {}
};

} // namespace NoNo
