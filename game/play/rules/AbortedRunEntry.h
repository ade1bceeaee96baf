#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/HighScore.h"

namespace NoNo {

// The row an arcade run that the player gave up brings to the high-score table: the run's score so
// far, counted as its tallies would count it (the score times the stage reached), under the
// player's name, when that earns a place in the table; otherwise the empty row, and the table shows
// no score of the run.
THighScore AbortedRunEntry(const std::string& playerName, int32_t levelScore, int32_t stage,
                           const std::vector<THighScore>& table);

} // namespace NoNo
