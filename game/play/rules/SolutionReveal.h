#pragma once

namespace NoNo {

class TBoard;

// A lost level shows what the board held: the tiles still covering fields lift in a sweep, and then
// every field shows its solution, gems as gems and cursed fields as cursed ones. The caller lets the
// sweep land (the board's running field animations) between the two.
void LiftCoveredTiles(TBoard& board);
void ShowSolution(TBoard& board);

// The solved or unsolved board leaves the screen: its tiles fall away, and the hints vanish line by
// line as steps of the board's playback. The caller waits for both to end.
void StartFallingAway(TBoard& board);

} // namespace NoNo
