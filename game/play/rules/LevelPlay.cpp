/*
 * Builds the parts of a running level around one shared state and routes the second's tick, the
 * due marks and the scoring outcomes through them. Parts that need a mode's answer are handed this
 * object and ask back through it. Gems and scored traps raise one common count of finds, and that
 * count sets what the next find is worth.
 */
#include "game/play/rules/LevelPlay.h"

#include "game/play/rules/PlayRules.h"
#include "game/play/rules/TrapGlowTurn.h"

namespace NoNo {

// Members are initialised in the order the class declares them, not in the order written here, so
// a part has to be declared after the state and the parts it is handed.
TLevelPlay::TLevelPlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                       TLevelPlayOptions options)
    : m_state(std::move(board), profile, view, std::move(options)), m_guidedLine(*m_state.board, m_state.view),
      m_professor(m_state, m_guidedLine), m_ending(m_state, *this), m_clock(m_state, *this, m_ending),
      m_explanations(m_state), m_autoSolve(*m_state.board), m_tools(m_state, m_professor),
      m_input(m_state, m_guidedLine, m_tools, *this),
      m_handlers({m_state, m_guidedLine, m_tools, m_professor, m_input, m_autoSolve}),
      m_actions(
          {m_state, m_guidedLine, m_input, m_tools, m_handlers, m_professor, m_clock, m_autoSolve, m_ending, *this}),
      m_mishaps({m_state, *this, m_clock, m_explanations, m_professor, m_ending})
{
}

TLevelPlay::~TLevelPlay() = default;

void TLevelPlay::OnSecond(bool processingInput)
{
    m_professor.OnSecond();
    AdvanceTrapGlowTurn(m_state);
    m_clock.OnSecond(processingInput);
}

void TLevelPlay::ApplyDueAutoSolves(const GFX::TMyTime& now)
{
    m_autoSolve.ApplyDue(now);
    // A queued mark can finish the board without a click, so the ending is told after the marks
    // are set.
    m_ending.NoteSolvedBoard();
}

void TLevelPlay::ForgetBoardMoves()
{
    m_guidedLine.Set(nullptr);
    m_state.history.clear();
    m_autoSolve.Clear();
    m_input.ForgetPress();
    // Comes after the clearing and sizes the memory by the board now held.
    m_state.ReserveClickMemory();
}

int32_t TLevelPlay::GetMistakePenalty() const
{
    return GetMistakePenaltyFor(m_state.board->GetWidth(), m_state.board->GetHeight());
}

int32_t TLevelPlay::GetTimeWarningSeconds() const
{
    return GetTimeWarningSecondsFor(m_state.board->GetSettings().TotalTime);
}

int32_t TLevelPlay::GetGemGoal() const
{
    return m_state.board->CountGems();
}

void TLevelPlay::OnGemUncovered(TBoardField& field)
{
    // The score uses the count before it is raised, so the first gem is worth GetGemScore(0).
    m_state.AddScore(GetGemScore(m_state.progress.finds), &field);
    ++m_state.progress.finds;
    m_state.view.GemFound(field);
}

void TLevelPlay::OnTrapSmashed(TBoardField& field)
{
    // With ScorePerTrap at 0 a smashed trap neither scores nor counts as a find, but the view
    // still shows it breaking.
    if (m_state.board->GetSettings().ScorePerTrap != 0) {
        m_state.AddScore(GetTrapScore(m_state.progress.finds), &field);
        ++m_state.progress.finds;
    }
    m_state.view.TrapBroken(field);
}

} // namespace NoNo
