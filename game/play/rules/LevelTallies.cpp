/*
 * Turns the outcome of a solved level into its bonuses and a final score.
 */
#include "game/play/rules/LevelTallies.h"

#include <algorithm>
#include <limits>

#include "game/play/rules/PlayRules.h"

namespace NoNo {

namespace {

// Clamping first keeps the cast within int32_t: 1237.9 becomes 1235, a negative value 0.
int32_t CutToFive(double value)
{
    const double clamped = std::clamp(value, 0.0, double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(clamped) / 5 * 5;
}

} // namespace

TLevelTallies ComputeLevelTallies(const TLevelResult& result)
{
    TLevelTallies tallies;
    const double score = result.score;
    if (result.totalTime > 0 && result.secondsLeft > 0)
        tallies.timeBonus = CutToFive(score * (double(result.secondsLeft) / double(result.totalTime)) * 0.25);
    if (result.perfect)
        tallies.perfectBonus = CutToFive(score * 0.5);
    const int32_t glueMax = GetGluePortions(result.gameMode, result.cycle);
    // The division runs only with glue left over.
    if (result.glueLeft > 0)
        tallies.glueBonus = CutToFive((double(result.glueLeft) / double(glueMax)) * score * 0.125);
    // The sum is 64 bits wide, so AddToScore receives it before any 32-bit overflow.
    int64_t total = int64_t(result.score) + tallies.glueBonus + tallies.perfectBonus + tallies.timeBonus;
    tallies.finalScore = AddToScore(0, total);
    return tallies;
}

} // namespace NoNo
