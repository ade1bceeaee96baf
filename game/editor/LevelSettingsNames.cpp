/*
 * Translates game modes and trap autosolve modes between numbers and names. A number is the name's
 * position in its array, so reordering or inserting entries changes what stored numbers mean. The
 * public functions only choose the array; ToName and FromName do the work for both.
 */
#include "game/editor/LevelSettingsNames.h"

#include <array>

namespace NoNo {

namespace {

constexpr std::array<const char*, 8> kGameModes = {
    "gmS41_Regular",         "gmS42_Trivia",           "gmS43_UnterlevelMania",  "gmS44_Collapse",
    "gmS45_EvaporatingGems", "gmS46_EvaporatingHints", "gmS47_BreakingTheBoard", "gmS48_BonusCollapse"};
constexpr std::array<const char*, 5> kTrapModes = {"taNoAutosolve", "taAutosolveFinishedPuzzle",
                                                   "taAutosolveFinishedRows", "taAutosolveSurroundedBlocks",
                                                   "taAutoSolveNextField"};

template <std::size_t N> std::string ToName(const std::array<const char*, N>& names, int32_t number)
{
    // Among the eight game modes 7 still has a name, while 8 and -1 give the empty text.
    return number >= 0 && std::size_t(number) < N ? names[std::size_t(number)] : "";
}

template <std::size_t N> int32_t FromName(const std::array<const char*, N>& names, const std::string& name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return int32_t(i);
    // The same number as the first name, so a caller cannot tell the two apart.
    return 0;
}

} // namespace

std::string GameModeToName(int32_t mode)
{
    return ToName(kGameModes, mode);
}

int32_t GameModeFromName(const std::string& name)
{
    return FromName(kGameModes, name);
}

std::string TrapAutosolveModeToName(int32_t mode)
{
    return ToName(kTrapModes, mode);
}

int32_t TrapAutosolveModeFromName(const std::string& name)
{
    return FromName(kTrapModes, name);
}

} // namespace NoNo
