/*
 * Carries out one use of the hand, the hammer or the owl on a field and reports what came of it,
 * or nothing when the use does not count. The handler is picked by tool number, sets the field's
 * mark, mostly through MarkField, and then updates the level's progress and the professor. On a
 * guided line the hand, and the hammer where traps score, look at the field first and warn before
 * a mistake is made. The owl picks the right mark itself, gives the tool back to the hand and is
 * spent last.
 */
#include "game/play/rules/ToolHandlers.h"

#include <memory>
#include <string>

#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Translation.h"
#include "game/play/rules/AutoSolveQueue.h"
#include "game/play/rules/GuidedLine.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/PointerInput.h"
#include "game/play/rules/ProfessorPatience.h"
#include "game/play/rules/ToolBox.h"

namespace NoNo {

namespace {

constexpr int32_t kProfessorOwlSeconds = 4;

} // namespace

std::optional<TToolUse> TToolHandlers::Use(int32_t tool, TBoardField& field)
{
    switch (tool) {
    case kToolHand:
        return UseHand(field);
    case kToolHammer:
        return UseHammer(field);
    // Every number other than the hand's and the hammer's is taken as the owl.
    default:
        return UseOwl(field);
    }
}

bool TToolHandlers::MarkField(TBoardField& field, TFieldMark value, TToolUse& use)
{
    TBoard& board = *m_parts.state.board;
    // The log line splits the index by the board's height: on a board 10 high, index 23 is written
    // as 2 and 3.
    const int32_t index = board.GetFieldIndex(field);
    // A scripted player checks that every click of its reached the board.
    if (GFX::WritesDeveloperLogLines())
        GFX::WriteMainLogLine("Field marked: " + std::to_string(index / board.GetHeight()) + " " +
                              std::to_string(index % board.GetHeight()) + " " + std::to_string(FieldMarkNumber(value)));
    // A wrong mark, or a board without looks, takes the plain SetMark below and leaves
    // uncoverCallback true, so the marks around the field can follow at once.
    if (value == TFieldMark::Gem && board.GetLooks() != nullptr && field.IsGem()) {
        // The automatic solving waits for the gem's uncover animation.
        TAutoSolveQueue& autoSolve = m_parts.autoSolve;
        auto binding = std::make_unique<GFX::TTIFEventListenerStruct>();
        binding->listener = &autoSolve;
        // The handler can run long after this call has returned. It therefore holds the index by
        // value and not the field, while the queue is held by reference and must still exist when
        // the event arrives.
        binding->handler = [&autoSolve, index](const GFX::TTIFEvent&) { autoSolve.OnFieldUncovered(index); };
        use.uncoverCallback = false;
        return field.SetMark(value, std::move(binding), uint32_t(index));
    }
    return field.SetMark(value);
}

std::optional<TToolUse> TToolHandlers::UseHand(TBoardField& field)
{
    // The check comes before any mark is set, so a cursed field on a guided line costs nothing: no
    // mark, no outcome, only the warning.
    if (m_parts.guidedLine.Get()) {
        if (!field.IsGem()) {
            WarnCursedField();
            return std::nullopt;
        }
        m_parts.state.SayProfessor(GFX::TranslateText("Sehr gut, nur weiter so!"));
    }
    TToolUse use;
    if (MarkField(field, TFieldMark::Gem, use)) {
        use.outcome = TFieldOutcome::GemUncovered;
        // Counts the hand's gems alone; those the owl uncovers are not added in UseOwl.
        ++m_parts.state.progress.gemsDugByHand;
        m_parts.professor.Refill();
    } else {
        use.outcome = TFieldOutcome::TrapTriggered;
        use.correct = false;
    }
    return use;
}

std::optional<TToolUse> TToolHandlers::UseHammer(TBoardField& field)
{
    TLevelState& state = m_parts.state;
    const bool guided = m_parts.guidedLine.Get() != nullptr;
    // Set before the result is known, so placing a warning mark counts as using the hammer too.
    // Uses on a guided line leave the flag alone.
    if (!guided)
        state.progress.hammerUsed = 1;
    TToolUse use;
    // A level that scores no traps has the hammer set and clear warning marks instead.
    if (state.board->GetSettings().ScorePerTrap <= 0) {
        // Read before SetMark overwrites it, since it decides both the new mark and the outcome. A
        // covered field becomes Warning, and the next hit turns it back to Covered. This branch
        // returns ahead of the guided check, so no gem warning is given here.
        const bool warned = field.GetMark() == TFieldMark::Warning;
        field.SetMark(warned ? TFieldMark::Covered : TFieldMark::Warning);
        use.outcome = warned ? TFieldOutcome::WarningRemoved : TFieldOutcome::WarningSet;
        use.uncoverCallback = false;
        return use;
    }
    if (guided) {
        if (field.IsGem()) {
            WarnGemField();
            return std::nullopt;
        }
        state.SayProfessor(GFX::TranslateText("Sehr gut, nur weiter so!"));
    }
    if (MarkField(field, TFieldMark::Empty, use)) {
        use.outcome = TFieldOutcome::TrapSmashed;
        m_parts.professor.Refill();
        return use;
    }
    // With the developers' switch on, a gem hit by the hammer is neither counted nor reported as a
    // mistake, though SetMark has already been called.
    if (m_parts.tools.GetDeveloperAutoTool())
        return std::nullopt;
    ++state.progress.gemsSmashed;
    use.outcome = TFieldOutcome::GemSmashed;
    use.correct = false;
    return use;
}

std::optional<TToolUse> TToolHandlers::UseOwl(TBoardField& field)
{
    TLevelState& state = m_parts.state;
    // The owl costs one owl; none left, it does nothing.
    if (state.progress.owlsLeft <= 0)
        return std::nullopt;
    TToolUse use;
    // The field itself decides the mark, so MarkField's result is not needed and the use keeps its
    // default of correct.
    const bool gem = field.IsGem();
    MarkField(field, gem ? TFieldMark::Gem : TFieldMark::Empty, use);
    use.outcome = gem ? TFieldOutcome::GemUncovered : TFieldOutcome::TrapSmashed;
    state.SayProfessor(gem ? GFX::TranslateText("Hinter diesem Feld war ein Edelstein.")
                           : GFX::TranslateText("Hinter diesem Feld war eine Falle."));
    state.view.OwlRevealed(field);
    state.view.PlaySound("owl.ogg");
    // Must come before SelectTool: the owl is still the current tool there, and with no seconds on
    // the countdown SelectTool would dismiss the professor and the words he has just said.
    m_parts.professor.SetCountdown(kProfessorOwlSeconds);
    m_parts.tools.SelectTool(kToolHand, false);
    // The owl is paid for here, on the field, and not when the tool was chosen, so putting it back
    // is free. With 3 left, the view is told 2.
    --state.progress.owlsLeft;
    state.view.OwlsChanged(state.progress.owlsLeft);
    m_parts.input.NoteOwlUsed();
    return use;
}

// The advice follows the controls in use: with the right button in play it names the left mouse
// button, otherwise it names the hand button and makes it pulse.
void TToolHandlers::WarnGemField()
{
    TLevelState& state = m_parts.state;
    if (state.UsesRightButton()) {
        state.SayProfessor(GFX::TranslateText(
            "Hinter diesem Feld ist ein Edelstein.\nDu musst das Feld daher mit dem <STRONG>linken</STRONG> "
            "Mausknopf ausgraben!"));
        return;
    }
    state.SayProfessor(GFX::TranslateText("Nicht mit dem Hammer, Du w\xFCrdest den Edelstein hinter dem Feld besch\xE4"
                                          "digen!\nKlicke erst auf den "
                                          "Hand-Knopf und dann auf das Feld, um den Edelstein auszugraben."));
    state.view.PulseHandButton();
}

// The counterpart of WarnGemField for the hand on a cursed field: it points to the right mouse
// button, or else to the hammer button, which then pulses.
void TToolHandlers::WarnCursedField()
{
    TLevelState& state = m_parts.state;
    if (state.UsesRightButton()) {
        state.SayProfessor(GFX::TranslateText(
            "Vorsicht, dieses Feld ist verflucht!\nKlicke es mit dem <STRONG>rechten</STRONG> mausknopf an, "
            "um es zu zerschlagen."));
        return;
    }
    state.SayProfessor(GFX::TranslateText(
        "Vorsicht, dieses Feld ist verflucht!\nKlicke zuerst auf den Hammer-Knopf und dann auf das Feld, "
        "um es zu zerschlagen."));
    state.view.PulseHammerButton();
}

} // namespace NoNo
