#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/model/GameRun.h"
#include "game/play/rules/LineExplainer.h"
#include "game/play/tutorial/TutorialMistakes.h"
#include "game/play/tutorial/TutorialOp.h"
#include "game/play/tutorial/TutorialPages.h"
#include "game/play/tutorial/TutorialProgress.h"
#include "game/play/tutorial/TutorialTexts.h"

namespace NoNo {

class TBoard;
class TBoardField;
class TBoardRow;
class THintBlockBase;

// The screen side of a tutorial: the sub-state, or a recording stand-in in the tests.
class ITutorialStage
{
public:
    virtual ~ITutorialStage() = default;
    virtual void Perform(const TTutorialOp& op) = 0;
    // Whether the screen is still showing what an operation began (a text sweeping in): the script
    // waits for it and goes on when the screen calls Resume.
    virtual bool IsShowing() const { return false; }
};

// The step script of a tutorial and its rules: which page a step shows, how the script advances,
// when a task is done, and the answers to the player's moves. Driven by abstract events (next
// pressed, timers, field outcomes, commands) from the tutorial sub-state.
class TTutorialStepMachine
{
public:
    static constexpr int32_t kFlashMilliseconds = 300;
    static constexpr int64_t kNextHighlightDelayMs = 9000;

    TTutorialStepMachine(TTutorialKind kind, ITutorialStage& stage, std::shared_ptr<TBoard> board, int32_t firstStep,
                         bool replay, TDemonstrationCounters& counters = TDemonstrationCounters::ProgramWide());

    // The first step of a tutorial: the two-part one starts its second part once three levels are done.
    // The board the second part of the two-part tutorial reads on its first page.
    static constexpr const char* kSecondPartBoard = "tutorial4.lv";
    static int32_t FirstStep(TTutorialKind kind, int32_t completedLevels);
    static int32_t NextStep(TTutorialKind kind, int32_t step, bool mistakeMade);
    // The step numbers whose page ends the tutorial.
    static bool EndsTutorial(TTutorialKind kind, int32_t step);

    // When the screen is built: the first page.
    void Start();
    // When the board has been shown.
    void Entered();
    // False when the command goes on to the inherited handler.
    bool OnNext();
    // False when the inherited timer handling does not run.
    bool OnTimer(int32_t id);
    void OnGemUncovered(TBoardField& field);
    void OnTrapSmashed(TBoardField& field);
    void OnGemSmashed(TBoardField& field);
    void OnTrapTriggered(TBoardField& field);
    void OnSolvedFieldClicked(TBoardField& field);
    void OnHintClose();
    void OnSkip();
    void OpenMenu();
    void ResumeFromMenu();
    // A click on the board while it is locked.
    bool ShouldHighlightNext(int64_t millisecondsSinceStart, bool nextFullyVisible) const;

    void RunStep(bool advance);
    void CheckTaskDone();
    // The screen has shown what it began: the page goes on.
    void Resume();

    int32_t GetStep() const { return m_step; }
    int32_t GetTaskKind() const { return m_taskKind; }
    TTutorialLine GetTaskLine() const { return m_taskLine; }
    bool IsLocked() const { return m_locked; }
    bool IsMistakeMade() const { return m_mistakeMade; }
    bool IsFinished() const { return m_finished; }
    // A page is being put up: from "next" (or the task done) until its last operation has been shown.
    bool IsStepRunning() const { return m_stepRunning; }
    bool IsPopupOpen() const { return m_popupOpen; }
    const std::string& GetText() const { return m_text; }
    TTutorialKind GetKind() const { return m_kind; }
    std::shared_ptr<TBoardRow> ResolveLine(const TTutorialLine& line) const;

private:
    std::vector<TTutorialOp> Page(int32_t step) const;
    std::vector<TTutorialOp> Ops(const TTutorialPage& page) const;
    TTutorialOp ToOp(const TPageEntry& entry) const;
    void Execute(const TTutorialOp& op);
    void Do(const TTutorialOp& op) { Execute(op); }
    // The operations in turn, each once the screen has shown the one before.
    void Queue(const std::vector<TTutorialOp>& ops);
    void RunQueued();
    void EndStep();
    void Finish();
    void Demonstrate();
    void AnswerMistake(TBoardField& field, const std::optional<TTutorialMistakes::TAnswer>& answer);
    void AnswerCorrectMove();

    TTutorialKind m_kind;
    ITutorialStage& m_stage;
    std::shared_ptr<TBoard> m_board;
    TDemonstrationCounters& m_counters;
    TTutorialProgress m_progress;
    int32_t m_step;
    bool m_replay;
    TTutorialLine m_taskLine{TTutorialLine::kRow, -1};
    TTutorialLine m_secondLine{TTutorialLine::kRow, -1};
    int32_t m_taskKind = ttUncoverGems;
    bool m_taskSet = false;
    bool m_locked = true;
    bool m_savedLock = true;
    bool m_stepRunning = false;
    bool m_nextPressed = false;
    bool m_mistakeMade = false;
    bool m_popupOpen = false;
    bool m_finished = false;
    bool m_runningQueued = false;
    // What is still to come of the page (and of the end of the step) while the screen shows.
    std::deque<std::function<void()>> m_queued;
    std::string m_text;
};

} // namespace NoNo
