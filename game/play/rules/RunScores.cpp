/*
 * Works out an arcade run's closing scores in 64 bits before narrowing them, so a large product or
 * sum is clamped.
 */
#include "game/play/rules/RunScores.h"

#include <algorithm>
#include <limits>

namespace NoNo {

namespace {

int32_t Saturated(int64_t score)
{
    return int32_t(
        std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t ArcadeFinalScore(int32_t levelScore, int32_t stage)
{
    return Saturated(int64_t(levelScore) * stage);
}

int32_t BonusFinalScore(int32_t levelScore, int32_t timeBonus)
{
    return Saturated(int64_t(levelScore) + timeBonus);
}

int32_t BonusTimeBonus(bool cleared, int32_t secondsLeft, int32_t totalTime, int32_t levelScore)
{
    if (!cleared || totalTime <= 0 || secondsLeft <= 0)
        return 0;
    // Truncated, then lowered to a multiple of 5: 30 of 120 seconds at 1234 points give 308, paid
    // as 305.
    const auto bonus = int64_t(double(secondsLeft) / double(totalTime) * double(levelScore));
    return int32_t(bonus - bonus % 5);
}

} // namespace NoNo
