/*
 * Turns level figures into penalties, scores, thresholds and log text with stateless functions, so
 * they can be called in any order. The stepped tables are read from the top and the first match
 * wins, while the score arithmetic ends in Saturate.
 */
#include "game/play/rules/PlayRules.h"

#include <algorithm>
#include <limits>

#include "game/model/CurrentLevelProgress.h"

namespace NoNo {

namespace {

int32_t Saturate(int64_t value)
{
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, kLow, kHigh));
}

} // namespace

int32_t GetMistakePenaltyFor(int32_t columns, int32_t rows)
{
    // The shorter side decides: a 20 by 10 board costs 500 points, not 1500.
    const int32_t side = std::min(columns, rows);
    if (side <= 5)
        return -100;
    if (side <= 10)
        return -500;
    if (side <= 15)
        return -1000;
    return -1500;
}

int32_t GetTimeWarningSecondsFor(int32_t totalTimeSeconds)
{
    if (totalTimeSeconds <= 150)
        return 15;
    if (totalTimeSeconds <= 300)
        return 30;
    return 60;
}

int32_t GetProfessorPatienceRefill(int32_t failedRegularLevels, int32_t levelsSolved, const std::string& languageCode)
{
    // Failures are tested first, so a player with two failed levels and three solved ones gets 14,
    // not 15.
    if (failedRegularLevels >= 2)
        return 14;
    if (levelsSolved < 4)
        return 15;
    return languageCode == "en" ? 30 : 40;
}

int32_t GetGemScore(int32_t finds)
{
    // Starts at 50 with no finds and reaches the cap of 150 at 20 finds.
    return Saturate(std::min<int64_t>(5 * int64_t(finds) + 50, 150));
}

int32_t GetTrapScore(int32_t finds)
{
    // Starts at 25 and reaches the cap of 50 at 5 finds.
    return Saturate(std::min<int64_t>(5 * int64_t(finds) + 25, 50));
}

int32_t GetNextTimePenalty(int32_t penalty, int32_t multiplicatorPerMille)
{
    // Multiplying before dividing keeps the fraction of the factor: 15 at 1500 gives 22, where
    // 1500 / 1000 taken first would leave 15.
    return Saturate(int64_t(penalty) * int64_t(multiplicatorPerMille) / 1000);
}

int32_t GrowComboValue(int32_t value, int32_t multiplicatorPerMille)
{
    return Saturate(int64_t(value) * int64_t(multiplicatorPerMille) / 1000);
}

int32_t AddToScore(int32_t score, int64_t amount)
{
    // A score of 300 with an amount of -500 ends at 0.
    return Saturate(std::max<int64_t>(int64_t(score) + amount, 0));
}

int32_t GetStageNumber(int32_t levelsSolved)
{
    // The second modulo keeps negative input in range: 13 gives 14, 14 gives 1 and -1 gives 14.
    return ((levelsSolved % 14) + 14) % 14 + 1;
}

int32_t GetGluePortions(int32_t gameMode, int32_t cycle)
{
    return GluePortionsAtStart(gameMode, cycle);
}

std::string FormatLostLevelLine(const std::string& prefix, int32_t levelIndex, int32_t secondsUsed, int32_t playTimeMs)
{
    return prefix + "\t" + std::to_string(levelIndex) + "\t" + std::to_string(secondsUsed) + "\t" +
           std::to_string(playTimeMs);
}

std::string FormatSolvedLevelLine(int32_t levelIndex, int32_t secondsUsed, int32_t playTimeMs, int32_t totalScore)
{
    return std::to_string(levelIndex) + "C:\t" + std::to_string(secondsUsed) + "\t" + std::to_string(playTimeMs) +
           "\t" + std::to_string(totalScore);
}

std::string OwlCoinImage(int32_t owlsLeft)
{
    // The clamp keeps the number to one digit after the fixed 0, so 0 owls use picture 1.
    return "hints-eulen-0" + std::to_string(std::clamp(owlsLeft, 1, 9)) + ".bmp";
}

} // namespace NoNo
