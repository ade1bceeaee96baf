#pragma once

// The arithmetic of promotions: the factor by which the total score is raised to find the next
// promotion's score, and the rounding of that score to a readable figure.

#include <cstdint>

namespace NoNo {

// The highest rank index; the table of ranks holds at least this many plus one.
constexpr int32_t kHighestRankIndex = 29;

// The factor for a total score, a single-precision constant as the thresholds were tuned with.
float RankScoreFactor(uint32_t totalScore);

// The step a next-rank score is rounded up to: ten to the power (digits of x - 2), at most 100000
// and never below 1, so a tiny score cannot divide by zero.
uint32_t RankScoreStep(uint32_t x);

// The total score of the next promotion after one at this total score: the score times its factor,
// cut to a whole number, then raised to the next multiple of the step (a whole step when it is a
// multiple already). Saturates at the largest unsigned 32-bit value instead of wrapping.
uint32_t NextRankScore(uint32_t totalScore);

// Whether the profile's score earns a promotion now.
bool IsPromotionDue(uint32_t totalScore, uint32_t nextRankScore, int32_t rankIndex);

} // namespace NoNo
