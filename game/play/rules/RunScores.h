#pragma once

#include <cstdint>

namespace NoNo {

// The scores an arcade run ends with. Both final scores stop at the largest 32-bit score rather than wrap
// round to a negative one.
int32_t ArcadeFinalScore(int32_t levelScore, int32_t stage);
int32_t BonusFinalScore(int32_t levelScore, int32_t timeBonus);
// Only a cleared bonus level earns a time bonus; a level without a total time earns none.
int32_t BonusTimeBonus(bool cleared, int32_t secondsLeft, int32_t totalTime, int32_t levelScore);

} // namespace NoNo
