#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "game/model/Board.h"
#include "game/model/PlacementMemo.h"
#include "game/model/ProfileState.h"
#include "game/play/rules/LevelPlayView.h"
#include "game/play/rules/LevelTallies.h"
#include "game/play/rules/MoveRecord.h"

namespace NoNo {

// The tools of play, as the board keeps them.
constexpr int32_t kToolHammer = 0;
constexpr int32_t kToolHand = 1;
constexpr int32_t kToolOwl = 2;

// What a field action came to. 0 … 3 are recorded moves, 1 and 2 mistakes.
enum class TFieldOutcome : int32_t
{
    GemUncovered = 0,
    TrapTriggered = 1,
    GemSmashed = 2,
    TrapSmashed = 3,
    WarningSet = 4,
    WarningRemoved = 5,
};

// How a level ended, as far as the rules are concerned.
enum class TLevelEnd
{
    Running,
    Solved,
    TimeOut,
    GlueUsedUp,
};

// A pointer event over the game screen, in screen pixels.
struct TPointerEvent
{
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
};

struct TLevelPlayOptions
{
    // The level's index in the quest (the profile's current level); -1 for a level from a file.
    int32_t levelIndex = -1;
    std::string languageCode = "en";
    bool tutorialRunning = false;
    // The level progress comes from the profile's suspended game.
    bool resumed = false;
    // From this level index on, the idle help offers the second text (the resource "s80_hint").
    int32_t helpTextLevel = 1000;
};

// The rules of one running level, without a screen: the tools, the field actions with their
// outcomes, score, combos and counters, the glue, the clock and the ends of the level. The game
// screen feeds it the player's input and the clock, and shows what it reports to its view.
// Time is the frame clock (GFX::TMyTime::Now), so tests step it.
class TLevelPlay : public GFX::TTrackableListener
{
public:
    // The profile may be null (a level without a player: counters and records stay untouched).
    TLevelPlay(std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view, TLevelPlayOptions options);
    ~TLevelPlay() override;
    TLevelPlay(const TLevelPlay&) = delete;
    TLevelPlay& operator=(const TLevelPlay&) = delete;

    // True when the level asked for the all-info combo without scoring traps: the combo was
    // switched off for this level and the screen says so.
    bool AllInfoComboWasSwitchedOff() const { return m_allInfoSwitchedOff; }

    // Input.
    void OnMouseDown(const TPointerEvent& event);
    void OnMouseMove(const TPointerEvent& event);
    void OnMouseUp();
    // The press in progress ends for the board: until the button is let go, dragging over further
    // fields does nothing.
    void StopDrag() { m_dragStopped = true; }
    bool IsDragStopped() const { return m_dragStopped; }
    void OnMouseWheel();
    // Applies the current tool to the field under the (axis-locked) pointer; true when it acted.
    virtual bool OnFieldMouseEvent(const TPointerEvent& event);
    void SelectTool(int32_t tool, bool quiet);
    // The command buttons of the tools ("hintbutton" only while owls are left).
    void OnToolCommand(const std::string& command);

    // Clock.
    void PauseClock() { m_clockPaused = true; }
    void ResumeClock() { m_clockPaused = false; }
    bool IsClockPaused() const { return m_clockPaused; }
    // The once-a-second work; processingInput is false while frames run inside another handler.
    void OnSecond(bool processingInput = true);
    // Takes the seconds off the clock; the display counts over the duration.
    void FastForwardTime(int32_t seconds, int32_t durationMs);
    // Gives seconds back.
    void RewindTime(int32_t durationMs, int32_t seconds);
    // Marks the queued cursed fields whose time has come (strictly before now).
    void ApplyDueAutoSolves(const GFX::TMyTime& now);
    // The automatic solving around a field whose uncover ended.
    void OnFieldUncovered(int32_t index);

    // Ends.
    TLevelEnd GetLevelEnd() const { return m_end; }
    bool IsSolved() const { return m_board->IsSolved(); }
    // Computes the tallies and writes the result into the profile and the player log; the caller
    // saves the profiles (AdvanceLevel does). Needs the game progress for the records.
    TLevelTallies CompleteLevel(class TGameProgress* progress, int32_t gemsShown);
    // After a loss by glue: the tutorial is offered again.
    bool ShouldOfferTutorialAgain() const { return m_offerTutorialAgain; }
    // Leaving now leaves a game to come back to: the level runs on, unsolved, with the player's marks.
    virtual bool HasGameToSuspend() const;

    // Score.
    void AddScore(int64_t amount, const TBoardField* field);

    // The rule constants the mode sub-states may answer differently.
    virtual int32_t GetMistakePenalty() const;
    virtual int32_t GetTimeWarningSeconds() const;
    virtual int32_t GetGemGoal() const;
    // The outcomes; the modes add to them.
    virtual void OnGemUncovered(TBoardField& field);
    virtual void OnTrapTriggered(TBoardField& field);
    virtual void OnGemSmashed(TBoardField& field);
    virtual void OnTrapSmashed(TBoardField& field);
    virtual void OnSolvedFieldClicked(TBoardField& field);
    virtual void OnTimeUp();
    virtual void OnGlueDepleted();

    // Explanations shown once per profile and once per level; true when shown.
    bool ShowExplanationOnce(int32_t kind, const std::string& text, TBoardField* field);
    void SetGuidedLine(std::shared_ptr<TBoardRow> line);
    bool IsGuidedLineDone() const;
    const std::shared_ptr<TBoardRow>& GetGuidedLine() const { return m_guidedLine; }

    // State.
    TBoard& GetBoard() { return *m_board; }
    const std::shared_ptr<TBoard>& GetSharedBoard() const { return m_board; }
    TCurrentLevelProgress& GetProgress() { return m_progress; }
    const TCurrentLevelProgress& GetProgress() const { return m_progress; }
    const TMoveHistory& GetHistory() const { return m_history; }
    const TPlacementMemo& GetPlacementMemo() const { return m_placementMemo; }
    const std::deque<TPendingAutoSolve>& GetPendingAutoSolves() const { return m_pendingAutoSolves; }
    TProfileState* GetProfile() const { return m_profile; }
    const TLevelPlayOptions& GetOptions() const { return m_options; }
    bool IsGameOver() const { return m_gameOver; }
    void SetGameOver(bool over) { m_gameOver = over; }
    bool IsToolSwitchedByMouse() const { return m_toolSwitchedByMouse; }
    bool GetDeveloperAutoTool() const { return m_developerAutoTool; }
    void SetDeveloperAutoTool(bool on) { m_developerAutoTool = on; }
    int32_t GetProfessorPatience() const { return m_professorPatience; }
    int32_t GetProfessorPatienceRefill() const { return m_professorPatienceRefill; }
    // The professor waits his full patience again before he offers help.
    void RefillProfessorPatience() { m_professorPatience = m_professorPatienceRefill; }
    int32_t GetProfessorCountdown() const { return m_professorCountdown; }
    void SetProfessorCountdown(int32_t seconds) { m_professorCountdown = seconds; }
    bool AreExplanationsSuppressed() const { return m_explanationsSuppressed; }
    void SetExplanationsSuppressed(bool suppressed) { m_explanationsSuppressed = suppressed; }
    int32_t GetStartGlue() const { return m_startGlue; }
    ILevelPlayView& GetView() { return m_view; }

protected:
    void UpdateHover(const TPointerEvent& event);
    bool UsesRightButton() const;
    void AutoSolveAround(TBoardField& field);
    void AutoSolveLine(TBoardField& field, int32_t direction);
    void AutoSolveTrapRun(TBoardField& field, int32_t direction);
    void AutoSolveNeighbour(int32_t direction, TBoardField& field);
    void QueueAutoSolve(const std::shared_ptr<TBoardField>& field, const GFX::TMyTime& due);
    void WarnGemField();
    void WarnCursedField();
    void SayProfessor(const std::string& source);
    void LoseLevel(TLevelEnd end);
    // A mode that plays board after board starts the next one without the moves of the last: no
    // history, no queued automatic marks, no guided line, no field still held by the pointer.
    void ForgetBoardMoves();
    // A mode that goes on after a finished board (the next stage) plays on with the clock it has.
    void ContinueRunning()
    {
        m_end = TLevelEnd::Running;
        m_gameOver = false;
    }

private:
    // One use of a tool on a field: what it came to, whether it was the right one, and whether the
    // automatic marks around the field follow at once (a gem's uncover animation calls them when it ends).
    struct TToolUse
    {
        TFieldOutcome outcome = TFieldOutcome::GemUncovered;
        bool correct = true;
        bool uncoverCallback = true;
    };

    // Room for the moves and the solver's search of the board at hand, made before its first click.
    void ReserveClickMemory();
    // The field the press acts on, or null: none there, off the guided line, handled already in this
    // press, or solved (its click is reported).
    std::shared_ptr<TBoardField> FieldToActOn(const TPointerEvent& event);
    // One handler per tool, chosen by the tool; none when the tool left the field alone.
    std::optional<TToolUse> UseTool(int32_t tool, TBoardField& field);
    std::optional<TToolUse> UseHand(TBoardField& field);
    std::optional<TToolUse> UseHammer(TBoardField& field);
    std::optional<TToolUse> UseOwl(TBoardField& field);
    // Sets the tool's mark; true when it was the field's own.
    bool MarkField(TBoardField& field, TFieldMark value, TToolUse& use);
    // What follows every use: the counters, the move history with its combos, the outcome's rules, the
    // automatic marks, the guidance and the level's end.
    void FinishToolUse(const std::shared_ptr<TBoardField>& field, const TToolUse& use, bool guess);

    std::shared_ptr<TBoard> m_board;
    TProfileState* m_profile;
    ILevelPlayView& m_view;
    TLevelPlayOptions m_options;
    TCurrentLevelProgress m_progress;
    TMoveHistory m_history;
    // The line solver's memory for the guess test and the combos, kept for the whole level.
    TPlacementMemo m_placementMemo;
    std::deque<TPendingAutoSolve> m_pendingAutoSolves;
    std::shared_ptr<TBoardField> m_lastHandledField;
    std::shared_ptr<TBoardRow> m_guidedLine;
    GFX::TMyTime m_lastRelease;
    int32_t m_anchorX = -1;
    int32_t m_anchorY = -1;
    int32_t m_dragChangeCount = 0;
    int32_t m_professorPatience = 0;
    int32_t m_professorPatienceRefill = 0;
    int32_t m_professorCountdown = -1;
    int32_t m_comboInfoCountdown = 0;
    int32_t m_startGlue = 0;
    TLevelEnd m_end = TLevelEnd::Running;
    bool m_clockPaused = true;
    bool m_gameOver = false;
    bool m_toolSwitchedByMouse = false;
    bool m_owlUsedInPress = false;
    bool m_developerAutoTool = false;
    bool m_explanationsSuppressed = false;
    bool m_allInfoSwitchedOff = false;
    bool m_offerTutorialAgain = false;
    bool m_autoSolving = false;
    bool m_dragStopped = false;
};

// The trap glow counter shared by every running level: a cursed field glows about every 8 seconds.

} // namespace NoNo
