/*
 * Carries one pointer event through to its consequences. Act settles the tool and the field,
 * judges whether the move is a guess, and lets the tool handlers do the work. FinishToolUse then
 * updates the counters, records the move, pays the combos, informs the mode's rules, and starts
 * the automatic solving, in that order.
 */
#include "game/play/rules/FieldActions.h"

#include "game/model/NonoSolver.h"
#include "game/play/rules/AutoSolveQueue.h"
#include "game/play/rules/ComboRules.h"
#include "game/play/rules/GuidedLine.h"
#include "game/play/rules/LevelClock.h"
#include "game/play/rules/LevelEnding.h"
#include "game/play/rules/LevelModeRules.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/PointerInput.h"
#include "game/play/rules/ProfessorPatience.h"
#include "game/play/rules/ToolBox.h"
#include "game/play/rules/ToolHandlers.h"

namespace NoNo {

bool TFieldActions::Act(const TPointerEvent& event)
{
    TLevelState& state = m_parts.state;
    TToolBox& tools = m_parts.tools;
    TBoard& board = *state.board;
    if (state.gameOver || m_parts.input.IsDragStopped())
        return false;
    // Left and right stand for hand and hammer here, but the switch happens only between these
    // two; another selected tool stays selected.
    if (state.UsesRightButton()) {
        if (event.left && board.GetCurrentTool() == kToolHammer)
            tools.SelectTool(kToolHand, false);
        else if (event.right && board.GetCurrentTool() == kToolHand)
            tools.SelectTool(kToolHammer, false);
    }
    const std::shared_ptr<TBoardField> field = m_parts.input.FieldToActOn(event);
    if (!field)
        return false;
    m_parts.professor.HurryCountdown();
    m_parts.clock.ShowComboInfo();

    // This must be judged before the tool is used, because the use changes the marks that the
    // solver reads. The move is a guess when the solver finds no ground for it in the field's
    // lines.
    const bool guess = !TNonoSolver(&board, &state.placementMemo).InspectFieldLines(*field);

    // A field is either gem or trap, so at most one of the two switches takes effect.
    if (tools.GetDeveloperAutoTool()) {
        if (board.GetCurrentTool() == kToolHand && !field->IsGem())
            tools.SelectTool(kToolHammer, false);
        if (board.GetCurrentTool() == kToolHammer && field->IsGem())
            tools.SelectTool(kToolHand, false);
    }
    const std::optional<TToolUse> use = m_parts.handlers.Use(board.GetCurrentTool(), *field);
    if (!use)
        return false;
    FinishToolUse(field, *use, guess);
    return true;
}

void TFieldActions::CountMistakeAndGuess(const TToolUse& use, bool guess)
{
    TLevelState& state = m_parts.state;
    if (state.board->GetGameMode() != gmS41_Regular || state.options.tutorialRunning || state.profile == nullptr)
        return;
    // One move can raise both counters: a wrong mark that was also a guess is counted as a mistake
    // and as a guess.
    if (use.outcome == TFieldOutcome::TrapTriggered || use.outcome == TFieldOutcome::GemSmashed) {
        ++state.profile->mistakeCounter;
        state.view.CountersChanged();
    }
    if (guess) {
        ++state.profile->guessCounter;
        state.view.CountersChanged();
    }
}

void TFieldActions::FinishToolUse(const std::shared_ptr<TBoardField>& used, const TToolUse& use, bool guess)
{
    TLevelState& state = m_parts.state;
    ILevelModeRules& rules = m_parts.rules;
    TBoardField& field = *used;
    state.board->SetHoveredField(nullptr, false);
    CountMistakeAndGuess(use, guess);

    // Outcomes numbered above 3 stay out of the history, so they neither pay combos nor break a
    // running one.
    const bool recorded = static_cast<int32_t>(use.outcome) <= 3;
    if (recorded) {
        // The move goes to the front before the combos are evaluated, since they take entry 0 as
        // the newest move.
        state.history.push_front({used, GFX::TMyTime::Now(), use.correct});
        TComboRules combos(*state.board, state.history, state.progress, m_parts.input.GetLastRelease(),
                           &state.placementMemo);
        for (int32_t amount : combos.EvaluateAll())
            state.AddScore(amount, nullptr);
    }

    switch (use.outcome) {
    case TFieldOutcome::GemUncovered:
        rules.OnGemUncovered(field);
        break;
    case TFieldOutcome::TrapTriggered:
        rules.OnTrapTriggered(field);
        // A mistake ends the clean state after the mode's rules have reacted, so those still see
        // the earlier value.
        state.progress.clean = 0;
        break;
    case TFieldOutcome::GemSmashed:
        rules.OnGemSmashed(field);
        state.progress.clean = 0;
        break;
    case TFieldOutcome::TrapSmashed:
        rules.OnTrapSmashed(field);
        break;
    default:
        break;
    }
    // Only a correct, recorded move whose use asks for the callback starts the automatic solving
    // from here.
    if (recorded && use.correct && use.uncoverCallback)
        m_parts.autoSolve.OnFieldUncovered(state.board->GetFieldIndex(field));

    if (recorded && m_parts.guidedLine.Get() && m_parts.guidedLine.IsDone())
        state.view.DismissProfessor(true);
    // Checked last, when the mark, the score and the reactions of the mode's rules are all in
    // place.
    m_parts.ending.NoteSolvedBoard();
}

} // namespace NoNo
