/*
 * Reads the newest moves at the front of the history and works out which bonuses they earn. The
 * time, paint and row combos share one scheme: an eligibility test feeds Grow, which pays and
 * updates a running value in the level progress. The all-info combo stores no such value and
 * recounts its run from the history each time. The newest move must already be in the history, and
 * EvaluateAll should run once per recorded move, since a repeated call would grow the running
 * values again.
 */
#include "game/play/rules/ComboRules.h"

#include "game/model/NonoSolver.h"
#include "game/play/rules/PlayRules.h"

namespace NoNo {

namespace {

// Milliseconds between two moves, compared unsigned: a clock that went backwards never qualifies.
uint32_t Gap(const GFX::TMyTime& newer, const GFX::TMyTime& older)
{
    return static_cast<uint32_t>((newer - older).ToMilliseconds());
}

} // namespace

TComboRules::TComboRules(TBoard& board, const TMoveHistory& history, TCurrentLevelProgress& progress,
                         const GFX::TMyTime& lastRelease, TPlacementMemo* solverMemo)
    : m_board(board), m_history(history), m_progress(progress), m_lastRelease(lastRelease), m_solverMemo(solverMemo)
{
}

bool TComboRules::CommonEligible(bool switchOn) const
{
    // The size test comes first because the callers read entries 0 and 1 only after this has
    // returned true.
    return switchOn && m_history.size() >= 2 && m_history[0].correct && m_history[1].correct;
}

bool TComboRules::NewestCounts(int32_t mode) const
{
    return mode == cmGemsAndTraps || m_history[0].field->IsGem();
}

std::optional<int32_t> TComboRules::Grow(bool eligible, int32_t& value, int32_t base, int32_t multiplicator)
{
    // A miss resets the running value to its base. A hit pays the value as it stood and stores the
    // grown one for the next hit, so the first hit after a miss pays exactly the base.
    if (!eligible) {
        value = base;
        return std::nullopt;
    }
    const int32_t paid = value;
    value = GrowComboValue(value, multiplicator);
    return paid;
}

std::optional<int32_t> TComboRules::CheckTimeCombo()
{
    const TLevelSettings& s = m_board.GetSettings();
    const bool eligible = CommonEligible(s.TimeCombosOn != 0) && NewestCounts(s.TimeComboMode) &&
                          Gap(m_history[0].time, m_history[1].time) < static_cast<uint32_t>(s.TimePerGemOrTrap);
    return Grow(eligible, m_progress.timeComboValue, s.TimeComboBase, s.TimeComboMultiplicator);
}

std::optional<int32_t> TComboRules::CheckPaintCombo()
{
    const TLevelSettings& s = m_board.GetSettings();
    // The older of the two moves must be later than the last release, so both belong to the same
    // press of the button.
    const bool eligible = CommonEligible(s.PaintCombosOn != 0) && m_history[1].time > m_lastRelease &&
                          Gap(m_history[0].time, m_history[1].time) < static_cast<uint32_t>(s.PaintMaxTime) &&
                          NewestCounts(s.PaintComboMode);
    return Grow(eligible, m_progress.paintComboValue, s.PaintComboBase, s.PaintComboMultiplicator);
}

std::optional<int32_t> TComboRules::CheckRowCombo()
{
    const TLevelSettings& s = m_board.GetSettings();
    bool eligible = CommonEligible(s.RowCombosOn != 0);
    if (eligible) {
        const TBoardField& newest = *m_history[0].field;
        const TBoardField& previous = *m_history[1].field;
        eligible =
            (newest.SharesLineWith(previous, 0) || newest.SharesLineWith(previous, 1)) && NewestCounts(s.RowComboMode);
    }
    return Grow(eligible, m_progress.rowComboValue, s.RowComboBase, s.RowComboMultiplicator);
}

std::optional<int32_t> TComboRules::CheckAllInfoCombo(int32_t direction)
{
    const TLevelSettings& s = m_board.GetSettings();
    if (m_history.size() < 2)
        return std::nullopt;
    TBoardField& newest = *m_history[0].field;
    // Each of these early exits leaves the level progress untouched, as this combo has no running
    // value to reset.
    if (!newest.SharesLineWith(*m_history[1].field, direction) || !m_history[0].correct || !m_history[1].correct)
        return std::nullopt;
    if (!newest.IsGem() && s.AllInfoComboMode == cmGemsOnly)
        return std::nullopt;
    const std::shared_ptr<TBoardRow> line = newest.GetLine(direction);
    if (!line)
        return std::nullopt;
    // In this mode a single gem still covered anywhere in the line withholds the bonus; covered
    // traps do not.
    if (s.RowMode == rmFullySolvedRows)
        for (const auto& field : line->GetFields())
            if (field->GetMark() == TFieldMark::Covered && field->IsGem())
                return std::nullopt;
    TNonoSolver solver(&m_board, m_solverMemo);
    solver.SeedLine(*line);
    if (s.AllInfoCombosOn == 0)
        return std::nullopt;
    // A field the solver can still deduce means the line's information is not used up yet, so
    // nothing is paid.
    if (solver.FindDeducibleField(newest, direction, s.AllInfoComboMode == cmGemsOnly))
        return std::nullopt;
    int32_t count = 1;
    // Counts the unbroken run of moves in this line, ending at the first move outside it. In
    // gems-only mode a trap is passed over without ending the run: gem, trap, gem counts 2.
    for (std::size_t i = 1; i < m_history.size(); ++i) {
        const TBoardField& older = *m_history[i].field;
        if (!newest.SharesLineWith(older, direction))
            break;
        if (s.AllInfoComboMode == cmGemsOnly && !older.IsGem())
            continue;
        ++count;
    }
    // The base grows once for every move after the first, so a count of 3 applies GrowComboValue
    // twice. Growth stops at 0, and an amount of 0 is reported as no payment.
    int32_t amount = s.AllInfoComboBase;
    for (int32_t step = 1; step < count && amount != 0; ++step)
        amount = GrowComboValue(amount, s.AllInfoComboMultiplicator);
    if (amount == 0)
        return std::nullopt;
    return amount;
}

std::vector<int32_t> TComboRules::AwardLineCompletionBonus()
{
    std::vector<int32_t> paid;
    if (m_history.empty())
        return paid;
    const TBoardField& newest = *m_history[0].field;
    // Uses the same completeness test as the collapse queue. A field that finishes both its column
    // and its row earns the bonus twice.
    const bool gemsOnly = m_board.GetSettings().TrapAutosolveMode != taNoAutosolve;
    for (int32_t which = 0; which <= 1; ++which)
        if (const auto line = newest.GetLine(which); line && line->IsComplete(gemsOnly))
            paid.push_back(m_board.GetSettings().FullRowCompletionBonus);
    return paid;
}

std::vector<int32_t> TComboRules::EvaluateAll()
{
    std::vector<int32_t> paid;
    // A braced list is evaluated from left to right, so the checks run in the order written, each
    // exactly once.
    for (const std::optional<int32_t>& amount :
         {CheckTimeCombo(), CheckPaintCombo(), CheckRowCombo(), CheckAllInfoCombo(0), CheckAllInfoCombo(1)})
        if (amount)
            paid.push_back(*amount);
    for (int32_t amount : AwardLineCompletionBonus())
        paid.push_back(amount);
    return paid;
}

} // namespace NoNo
