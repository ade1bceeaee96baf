/*
 * Decides from a snapshot of the situation whether help may be offered, then searches the board's
 * lines for one that can be explained. The owl tip is considered only when that search finds
 * nothing.
 */
#include "game/play/rules/HelpOffer.h"

#include "engine/foundation/Translation.h"
#include "game/model/Board.h"
#include "game/model/LevelSettings.h"

namespace NoNo {

bool THelpOffer::MaySearch(const TSituation& situation)
{
    return !situation.guidedLineSet && !situation.professorUp && situation.secondsLeft >= kMinimumSecondsLeft;
}

int32_t THelpOffer::InitialOwls(int32_t gameMode, int32_t currentLevel)
{
    if (gameMode != gmS41_Regular)
        return 4;
    // Regular levels 0 to 14 start with 2 owls, 15 to 999 with 4, and from 1000 on there are none.
    if (currentLevel < 15)
        return 2;
    return currentLevel <= 999 ? 4 : 0;
}

bool THelpOffer::MayGiveOwlTip(const TSituation& situation)
{
    // An owl count still at its starting value means the player has not drawn on the owls so far.
    return !situation.helpOffered && situation.owlsLeft == InitialOwls(situation.gameMode, situation.currentLevel);
}

THelpOffer::TDecision THelpOffer::Decide(TBoard& board, const TSituation& situation, int32_t firstKind,
                                         int32_t lastKind, bool owlTip)
{
    TDecision decision;
    if (!MaySearch(situation))
        return decision;
    // The kind is the outermost loop, so a lower kind found in a row wins over a higher kind in a
    // column.
    for (int32_t kind = firstKind; kind <= lastKind; ++kind)
        for (const bool rows : {false, true})
            for (const std::shared_ptr<TBoardRow>& line : rows ? board.GetRowLines() : board.GetColumnLines())
                if (auto explanation = TLineExplainer::Explain(*line, kind, situation.currentTool)) {
                    decision.line = line;
                    decision.explanation = std::move(explanation);
                    return decision;
                }
    decision.giveOwlTip = owlTip && MayGiveOwlTip(situation);
    return decision;
}

std::string THelpOffer::OwlTipText()
{
    return GFX::TranslateText(
        "Falls Du nicht mehr weiter weisst, dann klicke einfach auf den \"Tipp\"-Knopf rechts oben");
}

} // namespace NoNo
