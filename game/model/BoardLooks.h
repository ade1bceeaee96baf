#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/foundation/MyTime.h"

namespace NoNo {

class TBoard;
class TBoardField;
class TRowHint;
class THintBlockBase;

// The looks and effects of a board: what the rules report (a field changed, a gem was uncovered, a
// line collapsed), the board's resources, the frame ticks an effect needs to play out. The rules
// never draw; a board without looks (tools, tests, the solver) runs every rule and simply shows
// nothing. The game's board visuals (game/boardview) derive from this and are handed to the board
// (TBoard::SetLooks).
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
    // Smashes the gem of a collapsing line.
    virtual void BreakTile(TBoardField& field);
    // Moves the field's blitter by the offset (its stored position has moved already).
    virtual void AnimateMoveBy(TBoardField& field, int32_t dx, int32_t dy, int32_t milliseconds);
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

    // Spins the tile twice about one axis (horizontal: the "-h" spin) from start over the duration;
    // the time the spin ends.
    virtual GFX::TMyTime AnimateRotate360(TBoardField& field, const GFX::TMyTime& start, bool horizontal,
                                          int32_t easing, int32_t durationMs);

    // Loads one of the board's resource scripts at the scale, unloading what it loaded before; the
    // scale at which its images are available, 0 when none are. Looks without resources (tools,
    // tests) take the scale as given.
    virtual float LoadBoardScript(const std::string& script, float scale);
    // The scale the script's images are loaded at now; nothing when unknown (looks without resources).
    virtual std::optional<float> GetLoadedScale(const std::string& script) const;
    // Around a load of the board's scripts: the busy cursor while loading, then the loading display
    // hidden and the cursor given back.
    virtual void BeginBoardLoading();
    virtual void EndBoardLoading();
    // The surface scale of the screen (1.0, 0.78125 or 0.625); 1.0 for looks that know no screen.
    virtual float GetSurfaceScale() const;

    // Runs frame ticks for the time, so an effect plays out (input stays queued).
    virtual void RunFramesFor(int32_t milliseconds);
    // One frame tick, so a screen shows each step of a long computation (the solver's lines).
    virtual void RunFrameTick();
    // Whether a tutorial runs (it keeps completed hints on screen while a wrong mark stands).
    virtual bool IsTutorialRunning() const;
};

} // namespace NoNo
