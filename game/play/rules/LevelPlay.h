#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "game/play/rules/AutoSolveQueue.h"
#include "game/play/rules/FieldActions.h"
#include "game/play/rules/GuidedLine.h"
#include "game/play/rules/LevelClock.h"
#include "game/play/rules/LevelEnding.h"
#include "game/play/rules/LevelModeRules.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/Mishaps.h"
#include "game/play/rules/OnceExplanations.h"
#include "game/play/rules/PointerInput.h"
#include "game/play/rules/ProfessorPatience.h"
#include "game/play/rules/ToolBox.h"
#include "game/play/rules/ToolHandlers.h"

namespace NoNo {

// The rules of one running level, without a screen. It owns the parts that each do one job (the
// pointer and the tools, the clock, the professor's patience, the mishaps, the automatic marks, the
// ending) and answers for the game mode: a mode overrides the rule constants and outcomes here, and
// every part asks through them. The game screen feeds it the player's input and the clock, and shows
// what it reports to its view. Time is the frame clock (GFX::TMyTime::Now), so tests step it.
class TLevelPlay : public GFX::TTrackableListener, public ILevelModeRules
{
public:
    // The profile may be null (a level without a player: counters and records stay untouched).
    TLevelPlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options);
    ~TLevelPlay() override;
    TLevelPlay(const TLevelPlay&) = delete;
    TLevelPlay& operator=(const TLevelPlay&) = delete;

    // True when the level asked for the all-info combo without scoring traps: the combo was
    // switched off for this level and the screen says so.
    bool AllInfoComboWasSwitchedOff() const { return m_state.allInfoSwitchedOff; }

    // Input.
    void OnMouseDown(const TPointerEvent& event) { m_input.OnMouseDown(event); }
    void OnMouseMove(const TPointerEvent& event) { m_input.OnMouseMove(event); }
    void OnMouseUp() { m_input.OnMouseUp(); }
    void StopDrag() { m_input.StopDrag(); }
    bool IsDragStopped() const { return m_input.IsDragStopped(); }
    void OnMouseWheel() { m_input.OnMouseWheel(); }
    bool OnFieldMouseEvent(const TPointerEvent& event) override { return m_actions.Act(event); }
    void SelectTool(int32_t tool, bool quiet) { m_tools.SelectTool(tool, quiet); }
    void OnToolCommand(const std::string& command) { m_tools.OnToolCommand(command); }

    // Clock.
    void PauseClock() { m_clock.Pause(); }
    void ResumeClock() { m_clock.Resume(); }
    bool IsClockPaused() const { return m_clock.IsPaused(); }
    // The once-a-second work; processingInput is false while frames run inside another handler.
    void OnSecond(bool processingInput = true);
    void FastForwardTime(int32_t seconds, int32_t durationMs) { m_clock.FastForward(seconds, durationMs); }
    void RewindTime(int32_t durationMs, int32_t seconds) { m_clock.Rewind(durationMs, seconds); }
    // Marks the queued cursed fields whose time has come (strictly before now).
    void ApplyDueAutoSolves(const GFX::TMyTime& now);
    void OnFieldUncovered(int32_t index) { m_autoSolve.OnFieldUncovered(index); }

    // Ends.
    TLevelEnd GetLevelEnd() const { return m_state.end; }
    bool IsSolved() const { return m_state.board->IsSolved(); }
    TLevelTallies CompleteLevel(TGameProgress* progress, int32_t gemsShown)
    {
        return m_ending.CompleteLevel(progress, gemsShown);
    }
    bool ShouldOfferTutorialAgain() const { return m_ending.ShouldOfferTutorialAgain(); }
    // Leaving now leaves a game to come back to: the level runs on, unsolved, with the player's marks.
    virtual bool HasGameToSuspend() const { return m_ending.HasGameToSuspend(); }

    void AddScore(int64_t amount, const TBoardField* field) { m_state.AddScore(amount, field); }

    // The rule constants and outcomes a mode may answer differently.
    int32_t GetMistakePenalty() const override;
    int32_t GetTimeWarningSeconds() const override;
    virtual int32_t GetGemGoal() const;
    void OnGemUncovered(TBoardField& field) override;
    void OnTrapTriggered(TBoardField& field) override { m_mishaps.TrapTriggered(field); }
    void OnGemSmashed(TBoardField& field) override { m_mishaps.GemSmashed(field); }
    void OnTrapSmashed(TBoardField& field) override;
    void OnSolvedFieldClicked(TBoardField&) override {}
    void OnTimeUp() override { m_ending.CountTimeOut(); }
    void OnGlueDepleted() override { m_ending.CountGlueUsedUp(); }

    bool ShowExplanationOnce(int32_t kind, const std::string& text, TBoardField* field)
    {
        return m_explanations.Show(kind, text, field);
    }
    void SetGuidedLine(std::shared_ptr<TBoardRow> line) { m_guidedLine.Set(std::move(line)); }
    bool IsGuidedLineDone() const { return m_guidedLine.IsDone(); }
    const std::shared_ptr<TBoardRow>& GetGuidedLine() const { return m_guidedLine.Get(); }

    // State.
    TBoard& GetBoard() { return *m_state.board; }
    const std::shared_ptr<TBoard>& GetSharedBoard() const { return m_state.board; }
    TCurrentLevelProgress& GetProgress() { return m_state.progress; }
    const TCurrentLevelProgress& GetProgress() const { return m_state.progress; }
    const TMoveHistory& GetHistory() const { return m_state.history; }
    const TPlacementMemo& GetPlacementMemo() const { return m_state.placementMemo; }
    const std::deque<TPendingAutoSolve>& GetPendingAutoSolves() const { return m_autoSolve.GetPending(); }
    TProfileState* GetProfile() const { return m_state.profile; }
    const TLevelPlayOptions& GetOptions() const { return m_state.options; }
    bool IsGameOver() const { return m_state.gameOver; }
    void SetGameOver(bool over) { m_state.gameOver = over; }
    bool IsToolSwitchedByMouse() const { return m_input.IsToolSwitchedByMouse(); }
    bool GetDeveloperAutoTool() const { return m_tools.GetDeveloperAutoTool(); }
    void SetDeveloperAutoTool(bool on) { m_tools.SetDeveloperAutoTool(on); }
    int32_t GetProfessorPatience() const { return m_professor.GetPatience(); }
    int32_t GetProfessorPatienceRefill() const { return m_professor.GetRefill(); }
    void RefillProfessorPatience() { m_professor.Refill(); }
    int32_t GetProfessorCountdown() const { return m_professor.GetCountdown(); }
    void SetProfessorCountdown(int32_t seconds) { m_professor.SetCountdown(seconds); }
    bool AreExplanationsSuppressed() const { return m_state.explanationsSuppressed; }
    void SetExplanationsSuppressed(bool suppressed) { m_state.explanationsSuppressed = suppressed; }
    int32_t GetStartGlue() const { return m_state.startGlue; }
    ILevelPlayView& GetView() { return m_state.view; }

protected:
    void LoseLevel(TLevelEnd end) { m_ending.LoseLevel(end); }
    // A mode that plays board after board starts the next one without the moves of the last: no
    // history, no queued automatic marks, no guided line, no field still held by the pointer.
    void ForgetBoardMoves();
    // A mode that goes on after a finished board (the next stage) plays on with the clock it has.
    void ContinueRunning()
    {
        m_state.end = TLevelEnd::Running;
        m_state.gameOver = false;
    }

private:
    TLevelState m_state;
    TGuidedLine m_guidedLine;
    TProfessorPatience m_professor;
    TLevelEnding m_ending;
    TLevelClock m_clock;
    TOnceExplanations m_explanations;
    TAutoSolveQueue m_autoSolve;
    TToolBox m_tools;
    TPointerInput m_input;
    TToolHandlers m_handlers;
    TFieldActions m_actions;
    TMishaps m_mishaps;
};

} // namespace NoNo
