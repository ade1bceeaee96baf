/*
 * Prices the run with ArcadeFinalScore and asks the high-score screen's placement rule about the
 * result; a zero or negative score returns the empty row without consulting the table.
 */
#include "game/play/rules/AbortedRunEntry.h"

#include "game/play/rules/RunScores.h"
#include "game/screens/S71_ArcadeHighscores.h"

namespace NoNo {

THighScore AbortedRunEntry(const std::string& playerName, int32_t levelScore, int32_t stage,
                           const std::vector<THighScore>& table)
{
    const int32_t score = ArcadeFinalScore(levelScore, stage);
    if (score <= 0 || !S71_ArcadeHighscores::WouldBePlaced(table, score))
        return THighScore();
    return THighScore(playerName, score, stage);
}

} // namespace NoNo
