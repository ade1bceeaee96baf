/*
 * Computes the score at which the next promotion falls due, and tests whether it has been reached.
 */
#include "game/screens/RankRules.h"

#include <limits>

namespace NoNo {

float RankScoreFactor(uint32_t totalScore)
{
    // Each bound belongs to the next band: 15999 gets 2.0, 16000 gets 1.8.
    if (totalScore < 16000)
        return 2.0f;
    if (totalScore < 40000)
        return 1.8f;
    if (totalScore < 75000)
        return 1.6f;
    if (totalScore < 100000)
        return 1.5f;
    if (totalScore < 500000)
        return 1.3f;
    return 1.13f;
}

uint32_t RankScoreStep(uint32_t x)
{
    int digits = 1;
    for (uint32_t rest = x / 10; rest != 0; rest /= 10)
        ++digits;
    uint32_t step = 1;
    // For 53999, five digits give three multiplications and a step of 1000.
    for (int i = 2; i < digits && step < 100000; ++i)
        step *= 10;
    return step;
}

uint32_t NextRankScore(uint32_t totalScore)
{
    constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
    // The product in double of the single-precision factor: 30000 x 1.8f is 53999.998..., so 53999.
    const double product = double(totalScore) * double(RankScoreFactor(totalScore));
    // Clamping first keeps the narrowing to 32 bits from wrapping.
    const uint64_t wide = product >= double(kLargest) ? kLargest : uint64_t(product);
    const uint32_t x = uint32_t(wide);
    const uint64_t step = RankScoreStep(x);
    // 53999 becomes 53999 + 1000 - 999 = 54000, while 54000 itself would become 55000.
    const uint64_t next = uint64_t(x) + step - uint64_t(x) % step;
    return next > kLargest ? uint32_t(kLargest) : uint32_t(next);
}

bool IsPromotionDue(uint32_t totalScore, uint32_t nextRankScore, int32_t rankIndex)
{
    return totalScore >= nextRankScore && rankIndex < kHighestRankIndex;
}

} // namespace NoNo
