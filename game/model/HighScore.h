#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/StringUtils.h"

namespace NoNo {

// One row of the arcade high-score table. The empty row (no entry) has the empty name, score -1
// and stage 0.
struct THighScore
{
    THighScore() = default;
    THighScore(TMyAnsiString rowName, int32_t rowScore, int32_t rowStage)
        : name(std::move(rowName)), score(rowScore), stage(rowStage)
    {
    }

    TMyAnsiString name;
    int32_t score = -1;
    // The arcade stage reached.
    int32_t stage = 0;

    friend bool operator==(const THighScore&, const THighScore&) = default;
};

constexpr std::size_t kHighScoreRows = 10;

// The table a new player sees, best first: ten rows whose names depend on the language code
// ("de" or any other).
std::vector<THighScore> DefaultHighScores(const std::string& languageCode);

// Fills a table that holds fewer than ten rows up to ten with the default rows of the places it
// lacks, keeping best first (rows already there come before default rows of the same score).
void FillUpHighScores(std::vector<THighScore>& table, const std::string& languageCode);

} // namespace NoNo
