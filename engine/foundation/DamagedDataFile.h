#pragma once

#include <string>

namespace GFX {

// A data file the game cannot go on without (the screen script, the level or rank index) is damaged or
// missing. The player is told in one box that names the file and what is wrong with it, the main log
// says the same, and TDamagedDataException carries the end of the game to the program's top: a failure
// code through the ordinary shut-down, no crash report. reason: what is wrong, in the reader's words.
[[noreturn]] void EndOnDamagedDataFile(const std::string& path, const std::string& reason);

// The box's text for the file and reason, as the player reads it.
std::string DamagedDataFileText(const std::string& path, const std::string& reason);

} // namespace GFX
