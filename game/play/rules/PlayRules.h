#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

// The numbers of regular play that depend on nothing but their arguments. Score arithmetic runs in
// 64 bits and saturates: a long chain of combos or a huge level setting never wraps a 32-bit value.

// The score a mistake costs on a board of that many columns and rows (negative).
int32_t GetMistakePenaltyFor(int32_t columns, int32_t rows);
// Seconds left at which the clock starts to warn, from the level's total time.
int32_t GetTimeWarningSecondsFor(int32_t totalTimeSeconds);
// Seconds of inactivity before the professor offers help.
int32_t GetProfessorPatienceRefill(int32_t failedRegularLevels, int32_t levelsSolved, const std::string& languageCode);
// The score of a gem dug out and of a trap smashed after that many correct finds in a row.
int32_t GetGemScore(int32_t finds);
int32_t GetTrapScore(int32_t finds);
// The penalty of the next triggered trap: penalty × multiplicator / 1000.
int32_t GetNextTimePenalty(int32_t penalty, int32_t multiplicatorPerMille);
// What a growing combo pays next: value × multiplicator / 1000, truncated toward zero.
int32_t GrowComboValue(int32_t value, int32_t multiplicatorPerMille);
// The score after adding the amount: never below 0, never above the largest 32-bit value.
int32_t AddToScore(int32_t score, int64_t amount);
// The stage banner's number: 14 stages a temple, counted from 1.
int32_t GetStageNumber(int32_t levelsSolved);
// The owl-coin picture of the owls left: "hints-eulen-0<n>.bmp", n from 1 to 9 (more show nine).
std::string OwlCoinImage(int32_t owlsLeft);
// Glue portions a level starts with.
int32_t GetGluePortions(int32_t gameMode, int32_t cycle);

// The player-log lines of a lost level ("GO:" glue used up, "TO:" time out) and of a solved one.
// Every number is followed by a tab, so the level index and the seconds used never run together.
std::string FormatLostLevelLine(const std::string& prefix, int32_t levelIndex, int32_t secondsUsed, int32_t playTimeMs);
std::string FormatSolvedLevelLine(int32_t levelIndex, int32_t secondsUsed, int32_t playTimeMs, int32_t totalScore);

} // namespace NoNo
