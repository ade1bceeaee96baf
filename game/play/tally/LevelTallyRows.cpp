/*
 * Builds the tally's five rows in counting order. Rows for glue or a perfect game that were not
 * earned stay in the array with runs off, so the caller has to skip them.
 */
#include "game/play/tally/LevelTallyRows.h"

namespace NoNo {

std::array<TLevelTallyRow, 5> PlanLevelTallyRows(int32_t score, const TLevelTallies& tallies, int32_t glueLeft,
                                                 bool perfect)
{
    return {{{"tilessolvedlabel", "tilessolvedlcd", score, true, false, false},
             {"timeleftlabel", "timeleftlcd", tallies.timeBonus, true, false, false},
             {"glueleftlabel", "glueleftlcd", tallies.glueBonus, glueLeft >= 1, false, false},
             {"perfectgamelabel", "perfectgamelcd", tallies.perfectBonus, perfect, perfect, false},
             {"finalscorelabel", "finalscorelcd", tallies.finalScore, true, false, true}}};
}

} // namespace NoNo
