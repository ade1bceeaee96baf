#pragma once

namespace NoNo {

class IBoardEvents;
class TBoard;

// A lost level shows what the board held: what still covers fields goes, and then every field shows
// its solution, gems as gems and cursed fields as cursed ones. The caller lets the view's sweep land
// (the board's running field animations) between the two.
void StartRevealingSolution(IBoardEvents& events);
void ShowSolution(TBoard& board);

// The solved or unsolved board leaves the screen: its tiles go, and the hints line by line. The
// caller waits for the view to play both.
void StartFallingAway(IBoardEvents& events);

} // namespace NoNo
