#pragma once

#include <cstdint>

#include "game/play/rules/LevelState.h"
#include "game/play/rules/LevelTallies.h"

namespace NoNo {

class ILevelModeRules;
class TGameProgress;

// How a level ends: lost by time or glue (the banner, the failure counted and logged) or solved (the
// tallies, written into the profile and the player log), and whether leaving now leaves a game to
// come back to.
class TLevelEnding
{
public:
    TLevelEnding(TLevelState& state, ILevelModeRules& rules) : m_state(state), m_rules(rules) {}

    // Ends the level as lost, once: the board stops, the clock stands and the mode hears of it.
    void LoseLevel(TLevelEnd end);
    // What a regular level does after a loss by time or glue: the failure counted and logged.
    void CountTimeOut();
    void CountGlueUsedUp();
    // Computes the tallies and writes the result into the profile and the player log; the caller
    // saves the profiles (AdvanceLevel does). Needs the game progress for the records.
    TLevelTallies CompleteLevel(TGameProgress* progress, int32_t gemsShown);
    // The level runs on, unsolved, with the player's marks.
    bool HasGameToSuspend() const;
    // After a loss by glue: the tutorial is offered again.
    bool ShouldOfferTutorialAgain() const { return m_offerTutorialAgain; }
    // The level is solved once its board is (the clock's last move or the automatic marks may do it).
    void NoteSolvedBoard();

private:
    void CountFailure(const char* prefix);

    TLevelState& m_state;
    ILevelModeRules& m_rules;
    bool m_offerTutorialAgain = false;
};

} // namespace NoNo
