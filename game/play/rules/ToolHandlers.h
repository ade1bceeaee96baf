#pragma once

#include <cstdint>
#include <optional>

#include "game/model/Board.h"

namespace NoNo {

class TAutoSolveQueue;
class TGuidedLine;
class TPointerInput;
class TProfessorPatience;
class TToolBox;
struct TLevelState;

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

// One use of a tool on a field: what it came to, whether it was the right one, and whether the
// automatic marks around the field follow at once (a gem's uncover animation calls them when it ends).
struct TToolUse
{
    TFieldOutcome outcome = TFieldOutcome::GemUncovered;
    bool correct = true;
    bool uncoverCallback = true;
};

// The tools on a field: one handler each for the hand, the hammer and the owl, chosen by the tool the
// board holds, and the professor's warnings when the player uses the wrong one on a guided line.
class TToolHandlers
{
public:
    struct TParts
    {
        TLevelState& state;
        const TGuidedLine& guidedLine;
        TToolBox& tools;
        TProfessorPatience& professor;
        TPointerInput& input;
        TAutoSolveQueue& autoSolve;
    };
    explicit TToolHandlers(TParts parts) : m_parts(parts) {}

    // None when the tool left the field alone.
    std::optional<TToolUse> Use(int32_t tool, TBoardField& field);

private:
    std::optional<TToolUse> UseHand(TBoardField& field);
    std::optional<TToolUse> UseHammer(TBoardField& field);
    std::optional<TToolUse> UseOwl(TBoardField& field);
    // Sets the tool's mark; true when it was the field's own.
    bool MarkField(TBoardField& field, TFieldMark value, TToolUse& use);
    void WarnGemField();
    void WarnCursedField();

    TParts m_parts;
};

} // namespace NoNo
