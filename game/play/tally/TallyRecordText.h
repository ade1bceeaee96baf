#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

// What the level-end tally says under the final score: a new level record with the one it beat,
// or the player's total score with the rank and the next one.
struct TTallyRecordFacts
{
    // The level's best score before this one, and whose it was (score 0: none yet).
    int32_t previousBest = 0;
    std::string previousHolder;
    std::string playerName;
    int32_t finalScore = 0;
    std::string languageCode;
    // The profile after the level: total score, rank index, its title and the next rank's points
    // (-1 when there is no next rank).
    int32_t totalScore = 0;
    int32_t rankIndex = 1;
    std::string rankTitle;
    int32_t nextRankPoints = -1;
};

bool IsNewLevelRecord(const TTallyRecordFacts& facts);
// The text, translated.
std::string FormatTallyRecordText(const TTallyRecordFacts& facts);

} // namespace NoNo
