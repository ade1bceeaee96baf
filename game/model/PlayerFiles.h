#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

// A player's name as it may appear in a file name. Letters, digits, blanks, "-" and "_" stay as
// they are; every other byte (and "%") becomes "%" and two hex digits, so no name can reach
// another folder or hide a file, and distinct names give distinct stems. A stem that would grow
// beyond 80 bytes is cut and ends in "~" and a 64-bit hash of the whole name. The name itself
// stays unchanged in the profile.
std::string PlayerFileStem(const std::string& playerName);

// The suspended game of a player: saveFolder (ending with "/") + stem + "_suspended".
std::string SuspendedGamePath(const std::string& saveFolder, const std::string& playerName);

// The name given to the player's log file (the log adds "log.txt"): stem + "levels".
std::string PlayerLogName(const std::string& playerName);

// The files a player leaves in the save folder besides the profile (the log and a suspended game),
// removed when the player is deleted. A file that is not there is no failure.
void RemovePlayerFiles(const std::string& saveFolder, const std::string& playerName);

// The statistics line of a lost regular level: "GO:" (glue used up) or "TO:" (time up), a tab,
// the level index, a tab, the seconds used, a tab, the play time in milliseconds.
std::string LevelLossStatisticsLine(bool timeUp, int32_t levelIndex, int32_t secondsUsed, int32_t playTime);

} // namespace NoNo
