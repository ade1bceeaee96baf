#pragma once

#include <array>
#include <cstdint>

#include "game/play/rules/LevelTallies.h"

namespace NoNo {

// One row of the level-complete tally: its label and counter on the overlay, the amount it counts
// to, whether it is counted at all, and what comes with it.
struct TLevelTallyRow
{
    const char* label = "";
    const char* lcd = "";
    int32_t value = 0;
    bool runs = false;
    // The perfect-game seal lands before the row counts.
    bool badge = false;
    // The final score: its sweep is slower and brighter, and the temple progress moves on with it.
    bool final = false;
};

// The puzzle's points, time left, glue left (only with glue left), perfect game (only without a mistake,
// with the seal), final score.
std::array<TLevelTallyRow, 5> PlanLevelTallyRows(int32_t score, const TLevelTallies& tallies, int32_t glueLeft,
                                                 bool perfect);

} // namespace NoNo
