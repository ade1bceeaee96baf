/*
 * Translates game mode and trap autosolve numbers to their names, and game mode names back to
 * numbers, through tables indexed by the enum values. It also fills a settings record with its
 * starting values.
 */
#include "game/model/LevelSettings.h"

#include <array>

namespace NoNo {

namespace {
// The position in the table is the enum's number, so entries must keep the enum's order. An entry
// left out would leave a null pointer at the end, which cannot be turned into a string.
constexpr std::array<const char*, kGameModeCount> kGameModeNames = {
    "gmS41_Regular",         "gmS42_Trivia",           "gmS43_UnterlevelMania",  "gmS44_Collapse",
    "gmS45_EvaporatingGems", "gmS46_EvaporatingHints", "gmS47_BreakingTheBoard", "gmS48_BonusCollapse"};
constexpr std::array<const char*, kTrapAutosolveModeCount> kTrapAutosolveModeNames = {
    "taNoAutosolve", "taAutosolveFinishedPuzzle", "taAutosolveFinishedRows", "taAutosolveSurroundedBlocks",
    "taAutoSolveNextField"};
} // namespace

std::string GetGameModeName(int32_t mode)
{
    if (mode < 0 || mode >= kGameModeCount)
        return {};
    return kGameModeNames[static_cast<std::size_t>(mode)];
}

std::optional<int32_t> ParseGameModeName(const std::string& name)
{
    for (std::size_t i = 0; i < kGameModeNames.size(); ++i)
        if (name == kGameModeNames[i])
            return static_cast<int32_t>(i);
    // This spelling lacks the underscore after "gmS46", so the table search above misses it.
    if (name == "gmS46EvaporatingHints")
        return gmS46_EvaporatingHints;
    return std::nullopt;
}

std::string GetTrapAutosolveModeName(int32_t mode)
{
    if (mode < 0 || mode >= kTrapAutosolveModeCount)
        return {};
    return kTrapAutosolveModeNames[static_cast<std::size_t>(mode)];
}

// The constructor relies on this to give each member a value, since the members have no
// initialisers of their own. A member added to the struct must be set here too, or it starts out
// indeterminate.
void TLevelSettings::SetDefaults()
{
    GameMode = gmS41_Regular;
    TotalTime = 1200;
    ScorePerGem = 50;
    ScorePerTrap = 25;
    TimePenaltyBase = 60;
    TimePenaltyMultiplicator = 2000;
    GemBrokenPenaltyBase = 200;
    UnlistedValue = 2000;
    Goal = 10;
    TimeCombosOn = 0;
    TimePerGemOrTrap = 5000;
    TimeComboMode = cmGemsOnly;
    TimeComboBase = 10;
    TimeComboMultiplicator = 2000;
    RowCombosOn = 0;
    RowComboMode = cmGemsOnly;
    RowComboBase = 10;
    RowComboMultiplicator = 2000;
    PaintCombosOn = 0;
    PaintComboMode = cmGemsOnly;
    PaintMaxTime = 1000;
    PaintComboBase = 10;
    PaintComboMultiplicator = 2000;
    AllInfoCombosOn = 0;
    AllInfoComboMode = cmGemsOnly;
    RowMode = rmFullyAndPartiallySolvedRows;
    AllInfoComboBase = 50;
    AllInfoComboMultiplicator = 2000;
    FullRowCompletionBonus = 0;
    MinLineLength = 3;
    MaxLineLength = 5;
    InversionProbability = 0;
    MinFillRate = 70;
    TrapAutosolveMode = taNoAutosolve;
}

} // namespace NoNo
