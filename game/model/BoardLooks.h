#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/foundation/MyTime.h"

namespace NoNo {

class TBoard;
class TBoardField;
class TRowHint;
class THintBlockBase;

// What the rules report to the board's looks: a field changed, a gem was uncovered, a gem of a
// collapsing line broke, a line collapsed, a field fell. The rules never draw and never wait: each
// report comes at once, and the looks play it on their own clock. A board without looks (tools,
// tests, the solver) runs every rule and simply shows nothing. The game's board visuals
// (game/boardview) derive from this and are handed to the board (TBoard::SetLooks).
class TBoardLooks
{
public:
    virtual ~TBoardLooks() = default;

    // The field shows another look now: the running one gives way to it.
    virtual void FieldLookChanged(TBoardField& field);
    // The field was disabled or enabled: its new look follows the running one.
    virtual void FieldDisabledChanged(TBoardField& field);
    // The hint's blocks or their switch changed, or one block's: what shows of them is built anew.
    virtual void HintChanged(TRowHint& hint);
    virtual void HintBlockChanged(THintBlockBase& block);
    // The hint's line is complete: its numbers fade out.
    virtual void HintFading(TRowHint& hint);

    // Uncovers a gem: the turn starts at the start time, its sound plays now; the binding (may be
    // null) hears the turn.
    virtual void AnimateUncoverGem(TBoardField& field, const GFX::TMyTime& start,
                                   std::unique_ptr<GFX::TTIFEventListenerStruct> binding, uint32_t context);
    // Uncovers a cursed field.
    virtual void AnimateUncoverEmpty(TBoardField& field);
    // Smashes the field's tile.
    virtual void BreakTile(TBoardField& field);
    // A gem of a collapsing line broke: the gems of a line break one after another, what the
    // rules report after them waits its turn. Without a player of its own, the tile just breaks.
    virtual void CollapsingGemBroke(TBoardField& field);
    // The field slid by whole cells (columns right, rows down) as a line collapsed.
    virtual void FieldShifted(TBoardField& field, int32_t columns, int32_t rows);
    // Lets a broken-off field fall.
    virtual void AnimateFall(TBoardField& field);
    // Shows that a warning mark sits on a gem.
    virtual void ShowWarningMarkOnGem(TBoardField& field);

    // What happened to the board, for the looks to show. The rules report; they never wait for it.
    // The grid is about to be replaced by new fields: what shows of the old one goes.
    virtual void GridReplacing(TBoard& board);
    // The editor added or took away an edge: what shows is built anew for the new grid.
    virtual void GridReshaped(TBoard& board);
    // A line is about to collapse: its hints and the others' go until the board stands again.
    virtual void LineCollapsing(TBoard& board);
    // A field has left the board (its line collapsed, the editor took its edge away).
    virtual void FieldRemoved(TBoardField& field);
    // A line away from the board's edge has collapsed: one of two rumbles (variant 0 or 1).
    virtual void LineCollapsed(int32_t soundVariant);
    // A field was on a piece that broke off the board: it drops away.
    virtual void FieldBrokeOff(TBoardField& field);

    // Whether a tutorial runs (it keeps completed hints on screen while a wrong mark stands).
    virtual bool IsTutorialRunning() const;
};

} // namespace NoNo
