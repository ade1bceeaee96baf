#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace NoNo {

// Which game-play sub-state plays a level; the numbers are stored in level files.
enum TGameMode : int32_t
{
    gmS41_Regular = 0,
    gmS42_Trivia = 1,
    gmS43_UnterlevelMania = 2,
    gmS44_Collapse = 3,
    gmS45_EvaporatingGems = 4,
    gmS46_EvaporatingHints = 5,
    gmS47_BreakingTheBoard = 6,
    gmS48_BonusCollapse = 7,
};
constexpr int32_t kGameModeCount = 8;

// How cursed fields are solved automatically; the numbers are stored in level files.
enum TTrapAutosolveMode : int32_t
{
    taNoAutosolve = 0,
    taAutosolveFinishedPuzzle = 1,
    taAutosolveFinishedRows = 2,
    taAutosolveSurroundedBlocks = 3,
    taAutoSolveNextField = 4,
};
constexpr int32_t kTrapAutosolveModeCount = 5;

// What a combo counts (the four combo mode switches); the numbers are stored in level files.
enum TComboMode : int32_t
{
    cmGemsOnly = 0,
    cmGemsAndTraps = 1,
};

// Which rows the all-info combo counts; the numbers are stored in level files.
enum TRowMode : int32_t
{
    rmFullySolvedRows = 0,
    rmFullyAndPartiallySolvedRows = 1,
};

// The editor's name of a game mode ("gmS41_Regular" …); empty outside 0 … 7.
std::string GetGameModeName(int32_t mode);
// The inverse; also takes "gmS46EvaporatingHints", the spelling of the editor's list.
std::optional<int32_t> ParseGameModeName(const std::string& name);
// "taNoAutosolve" …; empty outside 0 … 4.
std::string GetTrapAutosolveModeName(int32_t mode);

// How a level is played: mode, time limit, scores and penalties, the four combo kinds, the
// generator's limits, the trap autosolve mode and the goal of the bonus modes. Plain data, in the
// order of the members; the level text writes them in its own order. Multiplicators are in
// thousandths (2000 = × 2.0); switches hold 0 or 1.
struct TLevelSettings
{
    TLevelSettings() { SetDefaults(); }

    void SetDefaults();

    int32_t GameMode;
    int32_t TotalTime; // seconds
    int32_t ScorePerGem;
    int32_t ScorePerTrap; // 0: trap disarming is off
    int32_t TimePenaltyBase;
    int32_t TimePenaltyMultiplicator;
    int32_t GemBrokenPenaltyBase;
    // Carried through the level text unchanged; nothing reads it.
    int32_t UnlistedValue;
    int32_t Goal;
    uint8_t TimeCombosOn;
    int32_t TimePerGemOrTrap; // ms
    int32_t TimeComboMode;
    int32_t TimeComboBase;
    int32_t TimeComboMultiplicator;
    uint8_t RowCombosOn;
    int32_t RowComboMode;
    int32_t RowComboBase;
    int32_t RowComboMultiplicator;
    uint8_t PaintCombosOn;
    int32_t PaintComboMode;
    int32_t PaintMaxTime; // ms
    int32_t PaintComboBase;
    int32_t PaintComboMultiplicator;
    uint8_t AllInfoCombosOn;
    int32_t AllInfoComboMode;
    int32_t RowMode;
    int32_t AllInfoComboBase;
    int32_t AllInfoComboMultiplicator;
    int32_t FullRowCompletionBonus;
    int32_t MinLineLength;
    int32_t MaxLineLength;
    int32_t InversionProbability; // percent
    int32_t MinFillRate;          // percent
    int32_t TrapAutosolveMode;

    bool operator==(const TLevelSettings&) const = default;
};

} // namespace NoNo
