/*
 * Builds the lines under the final score from a plain set of facts, with no state of its own. The
 * first case that fits wins: a beaten level record, then a rank just reached, then the total score
 * with or without the rank lines.
 */
#include "game/play/tally/TallyRecordText.h"

#include "engine/foundation/Translation.h"
#include "engine/widgets/LCDBlitter.h"

namespace NoNo {

bool IsNewLevelRecord(const TTallyRecordFacts& facts)
{
    // A best of 0 means nobody has scored here yet, so a first result is no record. A tie is none
    // either: 500 against 500 fails, 501 passes.
    return facts.previousBest >= 1 && facts.previousBest < facts.finalScore;
}

std::string FormatTallyRecordText(const TTallyRecordFacts& facts)
{
    if (IsNewLevelRecord(facts)) {
        std::string text = GFX::TranslateText("New Highscore!") + "\n";
        if (facts.previousHolder == facts.playerName)
            text += GFX::TranslateText("Your previous Highscore:");
        else if (facts.languageCode == "de")
            // German shows possession by an apostrophe alone after a name ending in s.
            text += facts.previousHolder +
                    (!facts.previousHolder.empty() && facts.previousHolder.back() == 's' ? "' Rekord:" : "s Rekord:");
        else
            text += facts.previousHolder + GFX::TranslateText("'s previous high score:");
        return text + " " + GFX::FormatWithDigitGroups(facts.previousBest);
    }
    // The sign is tested first because a total of 0 or more would always pass the -1 that stands
    // for no next rank.
    const bool nextReached = facts.nextRankPoints >= 0 && facts.totalScore >= facts.nextRankPoints;
    if (nextReached && facts.rankIndex < 29)
        return GFX::TranslateText("You have reached a new rank!");
    std::string text = GFX::TranslateText("Total score:") + " " + GFX::FormatWithDigitGroups(facts.totalScore) + "\n";
    // Rank 1 and ranks from 29 on get the total alone.
    if (facts.rankIndex >= 2 && facts.rankIndex <= 28 && facts.nextRankPoints >= 0)
        text += GFX::TranslateText("Current rank:") + " " + facts.rankTitle + "\n" +
                GFX::TranslateText("Next rank at:") + " " + GFX::FormatWithDigitGroups(facts.nextRankPoints);
    return text;
}

} // namespace NoNo
