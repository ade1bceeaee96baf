/*
 * Carries out the two mistakes a player can make: uncovering a trap, which costs time, and
 * smashing a gem, which costs glue or the level. Both take the score penalty, reset the finds and
 * suppress explanations at once, then leave the rest to a callback given to the view's
 * AfterMishap. The callbacks restore the earlier suppression before they try to show an
 * explanation. The level state is shared with the clock, the ending, the explanations and the
 * professor.
 */
#include "game/play/rules/Mishaps.h"

#include <string>

#include "engine/foundation/Translation.h"
#include "game/model/BoardRow.h"
#include "game/play/rules/LevelClock.h"
#include "game/play/rules/LevelEnding.h"
#include "game/play/rules/LevelModeRules.h"
#include "game/play/rules/LevelState.h"
#include "game/play/rules/OnceExplanations.h"
#include "game/play/rules/PlayRules.h"
#include "game/play/rules/ProfessorPatience.h"

namespace NoNo {

namespace {

constexpr int32_t kProfessorNoGlueSeconds = 20;

// Which line of the field decides the first-field explanation: the field is that line's first one
// and the line holds gems.
bool FirstOfLineWithGems(const TBoardField& field, int32_t which)
{
    // A field without a line in this direction counts as not being its first.
    const std::shared_ptr<TBoardRow> line = field.GetLine(which);
    return line && line->IndexOfField(field) == 0 && line->GetGemMask() != 0;
}

// Looks at the contents and ignores the marks, so hidden gems count as well.
bool LineHasGem(const TBoardField& field, int32_t which)
{
    const std::shared_ptr<TBoardRow> line = field.GetLine(which);
    if (!line)
        return false;
    for (const auto& other : line->GetFields())
        if (other->IsGem())
            return true;
    return false;
}

} // namespace

void TMishaps::TrapTriggered(TBoardField& field)
{
    TLevelState& state = m_parts.state;
    state.view.PlaySound("traptriggeredfinal.ogg");
    state.AddScore(m_parts.rules.GetMistakePenalty(), &field);
    // The old value is carried along instead of assuming false, since explanations may have been
    // suppressed before the mishap.
    const bool suppressed = state.explanationsSuppressed;
    state.explanationsSuppressed = true;
    state.gameOver = true;
    state.progress.finds = 0;
    // The penalty is copied so that the view and AfterTrap use the same amount, even though
    // AfterTrap raises the stored one for the next trap.
    const int32_t penalty = state.progress.timePenalty;
    state.view.TrapTriggered(field, penalty);
    // The callback holds the field by reference and this object by pointer, so both must still
    // exist when it runs.
    state.view.AfterMishap([this, &field, penalty, suppressed] { AfterTrap(field, penalty, suppressed); });
}

void TMishaps::AfterTrap(TBoardField& field, int32_t penalty, bool suppressed)
{
    TLevelState& state = m_parts.state;
    TCurrentLevelProgress& progress = state.progress;
    TOnceExplanations& explanations = m_parts.explanations;
    // This must come before FastForward, because it compares the time left before the penalty is
    // taken. A penalty that uses up the remaining time does not raise the next one.
    if (progress.secondsLeft > penalty)
        progress.timePenalty = GetNextTimePenalty(penalty, state.board->GetSettings().TimePenaltyMultiplicator);
    m_parts.clock.FastForward(penalty, 1000);
    state.explanationsSuppressed = suppressed;
    if (progress.secondsLeft > 10 && !state.board->IsSolved()) {
        const std::string opening = GFX::TranslateText("Das war leider ein verfluchtes Feld.\n\n");
        bool shown = false;
        // The row is tried before the column, so a field that is first in both gets the row's
        // advice.
        if (FirstOfLineWithGems(field, 1) && LineHasGem(field, 1))
            shown = explanations.Show(
                0,
                opening + GFX::TranslateText("Denke daran, dass auch links vom dem ersten Edelstein jeder Zeile "
                                             "beliebig viele Fallen sein k\xF6nnen!"),
                &field);
        else if (FirstOfLineWithGems(field, 0) && LineHasGem(field, 0))
            shown = explanations.Show(0,
                                      opening + GFX::TranslateText("Denke daran, dass auch \xFC"
                                                                   "ber dem ersten Edelstein einer Spalte beliebig "
                                                                   "viele Fallen sein k\xF6nnen!"),
                                      &field);
        // Also reached when explanation 0 applied but Show returned false, which makes the general
        // text the fallback.
        if (!shown)
            explanations.Show(1,
                              GFX::TranslateText("Dieses Feld war verflucht. Der Fluch hat Dir etwas Zeit abgezogen, "
                                                 "und Dir bleibt weniger Zeit zum L\xF6sen des R\xE4tsels \xFC"
                                                 "brig."),
                              &field);
    }
    ++progress.trapsTriggered;
    // gameOver stays set while the clock runs forward and the explanations are shown, and is
    // released last.
    state.gameOver = false;
}

void TMishaps::GemSmashed(TBoardField& field)
{
    TLevelState& state = m_parts.state;
    const bool suppressed = state.explanationsSuppressed;
    state.explanationsSuppressed = true;
    state.view.PlaySound("shards2.ogg");
    state.AddScore(m_parts.rules.GetMistakePenalty(), &field);
    state.progress.finds = 0;
    state.view.GemBroken(field, state.progress.glueLeft);
    // Tested before the decrement: with 1 portion left the gem is still mended, and with 0 the
    // level is lost. This path never reaches the callback, so it has to restore the suppression
    // itself.
    if (state.progress.glueLeft <= 0) {
        state.explanationsSuppressed = suppressed;
        m_parts.ending.LoseLevel(TLevelEnd::GlueUsedUp);
        return;
    }
    state.view.PlaySound("glue1.ogg");
    --state.progress.glueLeft;
    state.view.GlueUsed(state.progress.glueLeft);
    // GemFound comes first, so the mended gem is reported before AfterMendedGem asks whether the
    // board is solved.
    state.view.AfterMishap([this, &field, suppressed] {
        m_parts.state.view.GemFound(field);
        m_parts.state.explanationsSuppressed = suppressed;
        AfterMendedGem(field);
    });
}

void TMishaps::AfterMendedGem(TBoardField& field)
{
    TLevelState& state = m_parts.state;
    const int32_t glueLeft = state.progress.glueLeft;
    if (state.board->IsSolved())
        return;
    // Tested before the first-break case: with a starting stock of 1 the first break already
    // leaves 0, and the last warning matters more. From a stock of 3, the second break leaves 1
    // and shows neither text.
    if (glueLeft == 0) {
        m_parts.explanations.Show(5,
                                  GFX::TranslateText("Vorsicht, du hast keinen magischen Kleber mehr \xFC"
                                                     "brig. Wenn noch ein "
                                                     "Edelstein unter dem Hammer zerbricht, ist das Spiel vorbei!"),
                                  &field);
        m_parts.professor.SetCountdown(kProfessorNoGlueSeconds);
    } else if (glueLeft == state.startGlue - 1) {
        const bool shown = m_parts.explanations.Show(
            4,
            GFX::TranslateText("Hinter diesem Feld war ein Edelstein, und er ist durch den Hammer "
                               "kaputtgegangen. Der magische Kleber hat ihn wieder zusammengef\xFCgt, "
                               "aber du hast nur noch ") +
                std::to_string(state.startGlue - 1) +
                GFX::TranslateText(" Portionen Kleber \xFC"
                                   "brig!"),
            &field);
        // The pots are pointed out only along with the text that mentions them.
        if (shown)
            state.view.PointOutGluePots(glueLeft);
    }
}

} // namespace NoNo
