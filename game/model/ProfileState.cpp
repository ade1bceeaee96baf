/*
 * Extends a profile's help counts and derives its temple from a level number.
 */
#include "game/model/ProfileState.h"

#include <algorithm>

namespace NoNo {

void TProfileState::AppendZeroTallies()
{
    helpCounts.insert(helpCounts.end(), kHelpCountBlock, 0);
}

int32_t TProfileState::GetTempleOfLevel() const
{
    return TempleOfLevelNumber(levelsSolved);
}

int32_t TempleOfLevelNumber(int32_t levelNumber)
{
    // Level 2030 gives 30 / 14 = 2; 999 gives 71, capped at 14.
    return std::min((levelNumber % 1000) / TProfileState::kLevelsPerTemple, int32_t(TProfileState::kLastTemple));
}

} // namespace NoNo
