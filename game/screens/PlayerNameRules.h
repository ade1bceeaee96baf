#pragma once

#include <string>

namespace NoNo {

// What a new player's name must be: not empty, at most kMaxPlayerNameLength bytes, no path
// separator, no ':' and no control character, and no leading '.'. The name also names the
// player's files, so a name that could reach outside the save-data folder is refused here already.
inline constexpr std::size_t kMaxPlayerNameLength = 24;

enum class TPlayerNameProblem
{
    None,
    Empty,
    TooLong,
    ForbiddenCharacter,
    LeadingDot,
};

TPlayerNameProblem CheckPlayerName(const std::string& name);
// The message shown for a problem (the catalog key; empty for None).
std::string PlayerNameProblemText(TPlayerNameProblem problem);

} // namespace NoNo
