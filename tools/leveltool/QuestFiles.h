#pragma once

// The quest as the game finds it: the level files levels.xml lists in playing order, and each board's
// gems for the survey.

#include <string>
#include <vector>

#include "tools/leveltool/LevelSurvey.h"

namespace NoNo {
class TBoard;
}

namespace leveltool {

// A temple holds this many levels of the list, in order.
inline constexpr int kLevelsPerTemple = 14;

// The "filename" of every level of levels.xml's level list (the root's second element), in order.
// Raises std::runtime_error when the file cannot be read or has no level list.
std::vector<std::string> ReadQuestFileNames(const std::string& levelsXmlPath);

GemPicture GemPictureOf(const NoNo::TBoard& board);

} // namespace leveltool
