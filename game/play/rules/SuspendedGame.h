#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/Board.h"
#include "game/play/rules/LevelPlay.h"

namespace NoNo {

class TGameProgress;

struct TLoadedLevel
{
    std::shared_ptr<TBoard> board;
    // The board and the level progress come from the player's suspended game.
    bool resumed = false;
    // The player's suspended game of this level could not be read: the level starts fresh.
    bool suspensionUnreadable = false;
};

// Loads a level to play. A quest level (levelIndex ≥ 0, not fileOnly) resumes the current player's
// suspended game when it was left in this very level and its file reads; any other suspension is
// discarded (the profile's suspended level becomes -1) and the level starts fresh. A suspended
// file that is missing or damaged never stops the level. Errors of the level file itself propagate
// (TLevelLoadError).
TLoadedLevel LoadLevelForPlay(const std::string& levelFile, bool fileOnly, int32_t levelIndex, TGameProgress* progress,
                              bool tutorialRunning);

// Stores the running game of a quest level for the current player: the board with the player's
// marks in the suspended file, then the level progress in the profile. Nothing is stored when the
// rules see no game to come back to (an ended level, a solved or untouched board: HasGameToSuspend),
// or without a level index; false then, or when the file could not be written (the profile then
// keeps its previous suspension).
bool StoreSuspendedGame(TGameProgress& progress, const TLevelPlay& play, int32_t levelIndex);

} // namespace NoNo
