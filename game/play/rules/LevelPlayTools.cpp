// The tools on a field: one handler each for the hand, the hammer and the owl, chosen by the tool the
// board holds, and the professor's warnings when the player uses the wrong one on a guided line.
#include <memory>
#include <optional>
#include <string>

#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Translation.h"
#include "game/play/rules/LevelPlay.h"

namespace NoNo {

namespace {

constexpr int32_t kProfessorOwlSeconds = 4;

} // namespace

// An empty result means the use has no outcome: a wrong tool held back on a guided line, an owl
// with none left, or a gem hit while the developer auto tool is on. A tool number other than hand
// or hammer is taken as the owl.
std::optional<TLevelPlay::TToolUse> TLevelPlay::UseTool(int32_t tool, TBoardField& field)
{
    switch (tool) {
    case kToolHand:
        return UseHand(field);
    case kToolHammer:
        return UseHammer(field);
    default:
        return UseOwl(field);
    }
}

bool TLevelPlay::MarkField(TBoardField& field, TFieldMark value, TToolUse& use)
{
    // Fields are numbered down the columns, so the log line gives column, then row. On a board 10
    // high, index 23 is written as 2 3.
    const int32_t index = m_board->GetFieldIndex(field);
    // A scripted player checks that every click of its reached the board.
    if (GFX::WritesDeveloperLogLines())
        GFX::WriteMainLogLine("Field marked: " + std::to_string(index / m_board->GetHeight()) + " " +
                              std::to_string(index % m_board->GetHeight()) + " " + std::to_string(value));
    // Only a real gem on a board with looks has an animation to wait for. A wrong guess, or a
    // board without looks, is marked directly and leaves uncoverCallback as it was.
    if (value == kMarkGem && m_board->GetLooks() != nullptr && field.IsGem()) {
        // The automatic solving waits for the gem's uncover animation.
        auto binding = std::make_unique<GFX::TTIFEventListenerStruct>();
        binding->listener = this;
        // The handler keeps the index and not the field, and OnFieldUncovered checks its range
        // before using it. As the listener makes this call, uncoverCallback is cleared.
        binding->handler = [this, index](const GFX::TTIFEvent&) { OnFieldUncovered(index); };
        use.uncoverCallback = false;
        return field.SetMark(value, std::move(binding), uint32_t(index));
    }
    return field.SetMark(value);
}

std::optional<TLevelPlay::TToolUse> TLevelPlay::UseHand(TBoardField& field)
{
    if (m_guidedLine) {
        // On a guided line the cursed field is refused before it is marked, so the slip costs
        // neither points nor time.
        if (!field.IsGem()) {
            WarnCursedField();
            return std::nullopt;
        }
        SayProfessor(GFX::TranslateText("Sehr gut, nur weiter so!"));
    }
    TToolUse use;
    // The result of setting the mark decides the outcome: true means the guess was right. Only
    // then is the professor's patience refilled.
    if (MarkField(field, kMarkGem, use)) {
        use.outcome = TFieldOutcome::GemUncovered;
        ++m_progress.gemsDugByHand;
        m_professorPatience = m_professorPatienceRefill;
    } else {
        use.outcome = TFieldOutcome::TrapTriggered;
        use.correct = false;
    }
    return use;
}

std::optional<TLevelPlay::TToolUse> TLevelPlay::UseHammer(TBoardField& field)
{
    // Noted before the outcome is known, so a wrong blow or a mere warning mark counts as using
    // the hammer too. On a guided line it does not count.
    if (!m_guidedLine)
        m_progress.hammerUsed = 1;
    TToolUse use;
    // A level that scores no traps has the hammer set and clear warning marks instead.
    if (m_board->GetSettings().ScorePerTrap <= 0) {
        // A second blow takes the warning away again. This branch returns before the guided line
        // is looked at, so the professor does not object to warning marks, and nothing is
        // uncovered.
        const bool warned = field.GetMark() == kMarkWarning;
        field.SetMark(warned ? kMarkNone : kMarkWarning);
        use.outcome = warned ? TFieldOutcome::WarningRemoved : TFieldOutcome::WarningSet;
        use.uncoverCallback = false;
        return use;
    }
    if (m_guidedLine) {
        // As with the hand, the wrong tool is stopped before the mark, so the gem stays whole and
        // no glue is used.
        if (field.IsGem()) {
            WarnGemField();
            return std::nullopt;
        }
        SayProfessor(GFX::TranslateText("Sehr gut, nur weiter so!"));
    }
    if (MarkField(field, kMarkEmpty, use)) {
        use.outcome = TFieldOutcome::TrapSmashed;
        m_professorPatience = m_professorPatienceRefill;
        return use;
    }
    // With the developer auto tool a blow on a gem ends here, before it is counted as smashed or
    // reported as a mistake.
    if (m_developerAutoTool)
        return std::nullopt;
    ++m_progress.gemsSmashed;
    use.outcome = TFieldOutcome::GemSmashed;
    use.correct = false;
    return use;
}

std::optional<TLevelPlay::TToolUse> TLevelPlay::UseOwl(TBoardField& field)
{
    // The owl costs one owl; none left, it does nothing.
    if (m_progress.owlsLeft <= 0)
        return std::nullopt;
    TToolUse use;
    // The owl picks the mark from what the field holds, so its use cannot be a mistake, and the
    // result of MarkField is not needed. It leaves the professor's patience and the count of gems
    // dug by hand alone.
    const bool gem = field.IsGem();
    MarkField(field, gem ? kMarkGem : kMarkEmpty, use);
    use.outcome = gem ? TFieldOutcome::GemUncovered : TFieldOutcome::TrapSmashed;
    SayProfessor(gem ? GFX::TranslateText("Hinter diesem Feld war ein Edelstein.")
                     : GFX::TranslateText("Hinter diesem Feld war eine Falle."));
    m_view.OwlRevealed(field);
    m_view.PlaySound("owl.ogg");
    // Set after the professor has spoken, so the countdown of 4 belongs to the message just shown.
    m_professorCountdown = kProfessorOwlSeconds;
    // One owl reveals one field: the hand is taken up again, and another owl has to be chosen
    // anew.
    SelectTool(kToolHand, false);
    --m_progress.owlsLeft;
    m_view.OwlsChanged(m_progress.owlsLeft);
    m_owlUsedInPress = true;
    return use;
}

void TLevelPlay::WarnGemField()
{
    // With the right button option the other mouse button does the job, so the text names the
    // button. Otherwise the player has to change tools, and the hand button pulses to show where.
    if (UsesRightButton()) {
        SayProfessor(GFX::TranslateText(
            "Hinter diesem Feld ist ein Edelstein.\nDu musst das Feld daher mit dem <STRONG>linken</STRONG> "
            "Mausknopf ausgraben!"));
        return;
    }
    SayProfessor(GFX::TranslateText("Nicht mit dem Hammer, Du w\xFCrdest den Edelstein hinter dem Feld besch\xE4"
                                    "digen!\nKlicke erst auf den "
                                    "Hand-Knopf und dann auf das Feld, um den Edelstein auszugraben."));
    m_view.PulseHandButton();
}

void TLevelPlay::WarnCursedField()
{
    // The counterpart of WarnGemField: the text names the right button, or the hammer button
    // pulses.
    if (UsesRightButton()) {
        SayProfessor(GFX::TranslateText(
            "Vorsicht, dieses Feld ist verflucht!\nKlicke es mit dem <STRONG>rechten</STRONG> mausknopf an, "
            "um es zu zerschlagen."));
        return;
    }
    SayProfessor(GFX::TranslateText(
        "Vorsicht, dieses Feld ist verflucht!\nKlicke zuerst auf den Hammer-Knopf und dann auf das Feld, "
        "um es zu zerschlagen."));
    m_view.PulseHammerButton();
}

} // namespace NoNo
