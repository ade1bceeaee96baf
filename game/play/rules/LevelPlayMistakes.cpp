// The two mistakes: a trap sprung by the hand costs points and time, a gem smashed by the hammer costs
// points and a portion of glue (the level when none is left); the professor explains each the first time.
#include <string>

#include "engine/foundation/Translation.h"
#include "game/model/BoardRow.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/PlayRules.h"

namespace NoNo {

namespace {

constexpr int32_t kProfessorNoGlueSeconds = 20;

// Which line of the field decides the first-field explanation: the field is that line's first one
// and the line holds gems.
bool FirstOfLineWithGems(const TBoardField& field, int32_t which)
{
    // A field in the middle of a line, a missing line and a line without gems all give false.
    const std::shared_ptr<TBoardRow> line = field.GetLine(which);
    return line && line->IndexOfField(field) == 0 && line->GetGemMask() != 0;
}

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

// The sound, the score and the trap effect come at once. The lost time, the explanation and the
// trap count wait in the callback, which the view runs when its effect has played; the default
// view runs it immediately.
void TLevelPlay::OnTrapTriggered(TBoardField& field)
{
    m_view.PlaySound("traptriggeredfinal.ogg");
    AddScore(GetMistakePenalty(), &field);
    // The old value is kept and put back in the callback, so a level that already suppressed
    // explanations goes on doing so.
    const bool suppressed = m_explanationsSuppressed;
    m_explanationsSuppressed = true;
    m_gameOver = true;
    // A mistake ends the series of finds: the next gem is scored like the first one.
    m_progress.finds = 0;
    // Copied because the callback raises timePenalty for the next trap, while this trap still
    // costs the old amount.
    const int32_t penalty = m_progress.timePenalty;
    m_view.TrapTriggered(field, penalty);
    // The field is captured by reference and must outlive the delay until the view runs the
    // callback.
    m_view.AfterMishap([this, &field, penalty, suppressed] {
        // The next penalty grows only when more time is left than this one takes. With a penalty
        // of 120 and 100 seconds left, it stays at 120.
        if (m_progress.secondsLeft > penalty)
            m_progress.timePenalty = GetNextTimePenalty(penalty, m_board->GetSettings().TimePenaltyMultiplicator);
        FastForwardTime(penalty, 1000);
        m_explanationsSuppressed = suppressed;
        // With 10 seconds or fewer left, or the board solved, the player is not held up by an
        // explanation.
        if (m_progress.secondsLeft > 10 && !m_board->IsSolved()) {
            const std::string opening = GFX::TranslateText("Das war leider ein verfluchtes Feld.\n\n");
            bool shown = false;
            // The row is asked before the column, so the top left field gets the row's text when
            // its row holds gems. Both texts share kind 0. If that kind is not shown, the general
            // text of kind 1 below is tried, not the column's.
            if (FirstOfLineWithGems(field, 1) && LineHasGem(field, 1))
                shown = ShowExplanationOnce(
                    0,
                    opening + GFX::TranslateText("Denke daran, dass auch links vom dem ersten Edelstein jeder Zeile "
                                                 "beliebig viele Fallen sein k\xF6nnen!"),
                    &field);
            else if (FirstOfLineWithGems(field, 0) && LineHasGem(field, 0))
                shown =
                    ShowExplanationOnce(0,
                                        opening + GFX::TranslateText("Denke daran, dass auch \xFC"
                                                                     "ber dem ersten Edelstein einer Spalte beliebig "
                                                                     "viele Fallen sein k\xF6nnen!"),
                                        &field);
            if (!shown)
                ShowExplanationOnce(
                    1,
                    GFX::TranslateText("Dieses Feld war verflucht. Der Fluch hat Dir etwas Zeit abgezogen, "
                                       "und Dir bleibt weniger Zeit zum L\xF6sen des R\xE4tsels \xFC"
                                       "brig."),
                    &field);
        }
        ++m_progress.trapsTriggered;
        m_gameOver = false;
    });
}

void TLevelPlay::OnGemSmashed(TBoardField& field)
{
    const bool suppressed = m_explanationsSuppressed;
    m_explanationsSuppressed = true;
    m_view.PlaySound("shards2.ogg");
    AddScore(GetMistakePenalty(), &field);
    m_progress.finds = 0;
    m_view.GemBroken(field, m_progress.glueLeft);
    // Tested before a portion is taken: with 1 portion left the gem is still mended and 0 remain,
    // and only the next smashed gem loses the level. The suppression is put back here because this
    // path never reaches the callback.
    if (m_progress.glueLeft <= 0) {
        m_explanationsSuppressed = suppressed;
        LoseLevel(TLevelEnd::GlueUsedUp);
        return;
    }
    m_view.PlaySound("glue1.ogg");
    --m_progress.glueLeft;
    m_view.GlueUsed(m_progress.glueLeft);
    // The gem counts as found for the view only once the breaking has played. No score is added
    // for it.
    m_view.AfterMishap([this, &field, suppressed] {
        m_view.GemFound(field);
        m_explanationsSuppressed = suppressed;
        if (m_board->IsSolved())
            return;
        // Tested before the first-portion case, so a level that starts with a single portion gets
        // the last-glue warning. Starting with 3, the texts come at 2 left (kind 4) and at 0 (kind
        // 5), and nothing is said at 1.
        if (m_progress.glueLeft == 0) {
            ShowExplanationOnce(5,
                                GFX::TranslateText("Vorsicht, du hast keinen magischen Kleber mehr \xFC"
                                                   "brig. Wenn noch ein "
                                                   "Edelstein unter dem Hammer zerbricht, ist das Spiel vorbei!"),
                                &field);
            m_professorCountdown = kProfessorNoGlueSeconds;
        } else if (m_progress.glueLeft == m_startGlue - 1) {
            const bool shown = ShowExplanationOnce(
                4,
                GFX::TranslateText("Hinter diesem Feld war ein Edelstein, und er ist durch den Hammer "
                                   "kaputtgegangen. Der magische Kleber hat ihn wieder zusammengef\xFCgt, "
                                   "aber du hast nur noch ") +
                    std::to_string(m_startGlue - 1) +
                    GFX::TranslateText(" Portionen Kleber \xFC"
                                       "brig!"),
                &field);
            // The pots are pointed out only together with the explanation, so later smashed gems
            // do not repeat it.
            if (shown)
                m_view.PointOutGluePots(m_progress.glueLeft);
        }
    });
}

} // namespace NoNo
