#include "game/play/rules/CollapsePlay.h"

#include "engine/foundation/Translation.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/NonoSolver.h"

namespace NoNo {

TCollapsePlay::TCollapsePlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                             TLevelPlayOptions options, bool bonus)
    : TLevelPlay(std::move(board), profile, view, std::move(options)), m_bonus(bonus)
{
    // One-time explanations would interrupt the arcade's pace.
    SetExplanationsSuppressed(true);
    GenerateBoard(0);
}

std::string TCollapsePlay::NoBoardText()
{
    return GFX::TranslateText("No board could be made for this run. Back to the main menu.");
}

bool TCollapsePlay::GenerateBoard(int32_t theme)
{
    TBoard& board = GetBoard();
    TSolverStatistics statistics;
    m_hasBoard = board.GetWidth() > 0 && board.GetHeight() > 0 && board.GenerateRandomPuzzle(statistics, true, theme);
    if (!m_hasBoard) {
        // What the generator left is no puzzle to play.
        PauseClock();
        SetGameOver(true);
    }
    return m_hasBoard;
}

int32_t TCollapsePlay::GetGemGoal() const
{
    const TBoard& board = *GetSharedBoard();
    return TCollapseRules::GemGoal(m_bonus, board.GetHeight(), board.GetWidth(), board.GetSettings().Goal);
}

void TCollapsePlay::OnGemUncovered(TBoardField& field)
{
    TLevelPlay::OnGemUncovered(field);
    ++m_gemsCollected;
    // A full goal ends the stage; until then no line may vanish under the player's hand.
    if (IsStageGoalFull())
        SetGameOver(true);
    else
        QueueCompletedLines(&field);
}

void TCollapsePlay::OnTrapTriggered(TBoardField& field)
{
    TLevelPlay::OnTrapTriggered(field);
    QueueCompletedLinesAfterMishap(&field);
}

void TCollapsePlay::OnGemSmashed(TBoardField& field)
{
    TLevelPlay::OnGemSmashed(field);
    if (IsStageGoalFull())
        SetGameOver(true);
    else
        QueueCompletedLinesAfterMishap(&field);
}

void TCollapsePlay::OnTrapSmashed(TBoardField& field)
{
    TLevelPlay::OnTrapSmashed(field);
    QueueCompletedLines(&field);
}

// A lost run is no failed quest level: no failure counts, no tutorial offer, no player-log line.
void TCollapsePlay::OnTimeUp()
{
    EndRun(false, TCollapseRules::TimeUpText());
}

void TCollapsePlay::OnGlueDepleted()
{
    EndRun(false, TCollapseRules::GlueDepletedText());
}

void TCollapsePlay::EndRun(bool won, const std::string& text)
{
    if (m_runEnd)
        return;
    PauseClock();
    SetGameOver(true);
    m_runEnd = TRunEnd{won, text, m_stage, GetProgress().score};
}

int32_t TCollapsePlay::QueueCompletedLines(const TBoardField* field)
{
    const int32_t queued = m_queue.QueueCompletedLines(field, GetBoard().GetSettings().TrapAutosolveMode, IsRunOver());
    ProcessCollapseQueue();
    return queued;
}

int32_t TCollapsePlay::QueueCompletedLinesAfterMishap(const TBoardField* field)
{
    const int32_t queued = m_queue.QueueCompletedLines(field, GetBoard().GetSettings().TrapAutosolveMode, IsRunOver());
    // Nothing collapses under a trap going off or the glue flying to a gem: the lines go once it is over.
    const std::weak_ptr<bool> alive = m_alive;
    GetView().AfterMishap([this, alive] {
        if (!alive.expired())
            ProcessCollapseQueue();
    });
    return queued;
}

bool TCollapsePlay::ProcessCollapseQueue()
{
    if (m_queue.IsEmpty() || IsRunOver())
        return false;
    const bool wasPaused = IsClockPaused();
    PauseClock();
    SetGameOver(true);
    TBoard& board = GetBoard();
    IBoardEvents& events = GetView().GetBoardEvents();
    while (!m_queue.IsEmpty()) {
        const TCollapseQueue::TEntry entry = m_queue.Pop();
        // A line queued twice, or beyond a board that shrank meanwhile, has nothing left to collapse.
        const int32_t limit = entry.horizontal ? board.GetHeight() : board.GetWidth();
        if (entry.index >= 0 && entry.index < limit)
            board.CollapseLine(entry.index, entry.horizontal);
        events.LineCollapsed(!m_queue.IsEmpty());
    }
    // The board is built anew and takes input again once the player has seen the last line go.
    const std::weak_ptr<bool> alive = m_alive;
    events.AfterCollapses([this, alive, wasPaused] {
        if (!alive.expired())
            RefillAfterCollapse(wasPaused);
    });
    return true;
}

void TCollapsePlay::RefillAfterCollapse(bool wasPaused)
{
    GetBoard().RebuildLines();
    GetView().GetBoardEvents().BoardRefilled();
    SetGameOver(false);
    if (!wasPaused)
        ResumeClock();
}

TCollapseRules::TStageEnd TCollapsePlay::EndStage(uint32_t randomValue)
{
    TBoard& board = GetBoard();
    const TCollapseRules::TStageEnd end =
        TCollapseRules::PlanStageEnd(m_bonus, m_stage, board.GetHeight(), board.GetWidth(), randomValue);
    m_stage = end.newStage;
    if (end.runWon) {
        EndRun(true, TCollapseRules::WinText(m_bonus));
        return end;
    }
    GetProgress().secondsLeft += end.extraSeconds;
    GetView().TimeChanged(GetProgress().secondsLeft, 0);
    board.Resize(uint32_t(end.nextSide), uint32_t(end.nextSide));
    if (!GenerateBoard(end.theme))
        return end;
    m_gemsCollected = 0;
    ContinueRunning();
    return end;
}

} // namespace NoNo
