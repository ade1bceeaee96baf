/*
 * Builds the default arcade table and tops up short tables from it.
 */
#include "game/model/HighScore.h"

#include <algorithm>

namespace NoNo {

std::vector<THighScore> DefaultHighScores(const std::string& languageCode)
{
    struct Row
    {
        int32_t score;
        int32_t stage;
        const char* germanName;
        const char* otherName;
    };
    // Must stay sorted by falling score and hold kHighScoreRows rows, since FillUpHighScores picks
    // its rows by place.
    static const Row rows[kHighScoreRows] = {
        {500000, 6, "Jungle Jo", "Jungle Jo"},      {300000, 5, "Map Maker", "Map Maker"},
        {100000, 4, "Old Compass", "Old Compass"},  {50000, 4, "Walker", "V. Walker"},
        {30000, 4, "Steinfinder", "Stone Finder"},  {25000, 3, "Sand Fox", "Sand Fox"},
        {20000, 3, "Lichtbringer", "Torch Bearer"}, {15000, 2, "Moss Hunter", "Moss Hunter"},
        {10000, 1, "River Rat", "River Rat"},       {5000, 1, "Lantern Lu", "Lantern Lu"},
    };
    const bool german = languageCode == "de";
    std::vector<THighScore> table;
    table.reserve(kHighScoreRows);
    for (const Row& row : rows)
        table.emplace_back(german ? row.germanName : row.otherName, row.score, row.stage);
    return table;
}

void FillUpHighScores(std::vector<THighScore>& table, const std::string& languageCode)
{
    if (table.size() >= kHighScoreRows)
        return;
    const std::vector<THighScore> defaults = DefaultHighScores(languageCode);
    // A table of 8 rows gets the defaults of places 9 and 10, with 10000 and 5000 points.
    for (std::size_t place = table.size(); place < kHighScoreRows; ++place)
        table.push_back(defaults[place]);
    // Needed because a default row can beat the rows already there. A stable sort keeps those
    // ahead of defaults with the same score, as the defaults were appended behind them.
    std::stable_sort(table.begin(), table.end(),
                     [](const THighScore& a, const THighScore& b) { return a.score > b.score; });
}

} // namespace NoNo
