#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/play/rules/LineExplainer.h"

namespace NoNo {

class TBoard;
class TBoardRow;

// When the professor may offer help, and what he offers: an explanation of one line (the lowest
// kind first, columns before rows) or, once a level, the advice to use an owl.
class THelpOffer
{
public:
    static constexpr int32_t kMinimumSecondsLeft = 30;
    static constexpr int32_t kOwlTipCountdown = 20;

    struct TSituation
    {
        bool guidedLineSet = false;
        bool professorUp = false;
        int32_t secondsLeft = 0;
        int32_t owlsLeft = 0;
        int32_t gameMode = 0;
        // The current profile's current level.
        int32_t currentLevel = 0;
        bool helpOffered = false;
        int32_t currentTool = 1;
    };

    struct TDecision
    {
        std::shared_ptr<TBoardRow> line;
        std::optional<TLineExplanation> explanation;
        bool giveOwlTip = false;
    };

    // Never while a line is guided, while the professor is up or with less than 30 seconds left.
    static bool MaySearch(const TSituation& situation);
    // The owls a level starts with.
    static int32_t InitialOwls(int32_t gameMode, int32_t currentLevel);
    static bool MayGiveOwlTip(const TSituation& situation);
    static TDecision Decide(TBoard& board, const TSituation& situation, int32_t firstKind, int32_t lastKind,
                            bool owlTip);
    static std::string OwlTipText();
};

} // namespace NoNo
