#pragma once

namespace NoNo {

class TBoard;

// A lost level shows what the board held: the tiles still covering fields lift in a sweep, and then
// every field shows its solution, gems as gems and cursed fields as cursed ones. Runs frames until the
// sweep has landed.
void RevealSolution(TBoard& board);

// The solved or unsolved board leaves the screen: its tiles fall away and the hints vanish line by
// line. Runs frames until they are gone.
void LetBoardFallAway(TBoard& board);

} // namespace NoNo
