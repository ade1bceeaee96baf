#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "game/model/Board.h"
#include "game/model/PlacementMemo.h"
#include "game/play/rules/MoveRecord.h"

namespace NoNo {

// The extra score of good play, read from the move history after every recorded move. Each check
// returns what it pays (nothing when it pays nothing) and keeps the growing combo values of the
// level progress up to date.
class TComboRules
{
public:
    // The memo, when given, lends the line solver its memory (see TNonoSolver).
    TComboRules(TBoard& board, const TMoveHistory& history, TCurrentLevelProgress& progress,
                const GFX::TMyTime& lastRelease, TPlacementMemo* solverMemo = nullptr);

    std::optional<int32_t> CheckTimeCombo();
    std::optional<int32_t> CheckPaintCombo();
    std::optional<int32_t> CheckRowCombo();
    // Direction 0: the newest field's column, 1: its row.
    std::optional<int32_t> CheckAllInfoCombo(int32_t direction);
    // Full Row Completion Bonus once for each complete line through the newest field (0 is paid too).
    std::vector<int32_t> AwardLineCompletionBonus();

    // Every check in the order of play: time, paint, row, all-info column, all-info row, lines.
    std::vector<int32_t> EvaluateAll();

private:
    bool CommonEligible(bool switchOn) const;
    bool NewestCounts(int32_t mode) const;
    std::optional<int32_t> Grow(bool eligible, int32_t& value, int32_t base, int32_t multiplicator);

    TBoard& m_board;
    const TMoveHistory& m_history;
    TCurrentLevelProgress& m_progress;
    GFX::TMyTime m_lastRelease;
    TPlacementMemo* m_solverMemo;
};

} // namespace NoNo
