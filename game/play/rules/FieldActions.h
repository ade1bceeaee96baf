#pragma once

#include <memory>

namespace NoNo {

class ILevelModeRules;
class TAutoSolveQueue;
class TBoardField;
class TGuidedLine;
class TLevelClock;
class TLevelEnding;
class TPointerInput;
class TProfessorPatience;
class TToolBox;
class TToolHandlers;
struct TLevelState;
struct TPointerEvent;
struct TToolUse;

// A click on a field from start to end: the field it acts on, the guess test, the tool's use, and
// what follows every use (the counters, the move history with its combos, the outcome's rules, the
// automatic marks, the guidance and the level's end).
class TFieldActions
{
public:
    struct TParts
    {
        TLevelState& state;
        TGuidedLine& guidedLine;
        TPointerInput& input;
        TToolBox& tools;
        TToolHandlers& handlers;
        TProfessorPatience& professor;
        TLevelClock& clock;
        TAutoSolveQueue& autoSolve;
        TLevelEnding& ending;
        ILevelModeRules& rules;
    };
    explicit TFieldActions(TParts parts) : m_parts(parts) {}

    // Applies the current tool to the field under the (axis-locked) pointer; true when it acted.
    bool Act(const TPointerEvent& event);

private:
    void FinishToolUse(const std::shared_ptr<TBoardField>& field, const TToolUse& use, bool guess);
    void CountMistakeAndGuess(const TToolUse& use, bool guess);

    TParts m_parts;
};

} // namespace NoNo
