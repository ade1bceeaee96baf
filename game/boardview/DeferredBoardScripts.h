#pragma once

#include <vector>

#include "game/boardview/BoardView.h"

namespace NoNo {

// The scripts of a board's looks that its first frames do not show, built while it sweeps in: one
// short piece of the graphics cache's build ahead a frame, each script loaded once its pictures are
// built. What is still pending when the board is wanted whole is built and loaded at once.
class TDeferredBoardScripts
{
public:
    // The scripts to build from now on, in place of any still pending (they were for another scale).
    void Defer(std::vector<TBoardScriptLoad> loads);
    const std::vector<TBoardScriptLoad>& GetPending() const { return m_pending; }
    bool IsEmpty() const { return m_pending.empty(); }

    // Scripts come into the view's looks at their scale (TBoardView::LoadBoardScript).
    // One piece: the front script's plan, a few of its source pictures, the script built, or the
    // built script loaded. False when nothing is left.
    bool Step(TBoardView& view);
    // Every script still pending, built and loaded now.
    void Finish(TBoardView& view);

private:
    // Takes the front script out and loads it (from its pictures built ahead, or built now).
    void LoadFront(TBoardView& view);

    std::vector<TBoardScriptLoad> m_pending;
    // The front script is being built in pieces, or built and waiting for its own piece to be loaded.
    bool m_underWay = false;
    bool m_built = false;
};

// The next CreateVisuals of the board's view (only the next one, and not on a board that shows found
// fields already) loads only the scripts of what a fresh board shows while it sweeps in: the covered
// tiles and the hint numbers. The rest waits for StepDeferredScripts.
void DeferUnseenScripts(TBoard& board, bool defer);
// One piece of building and loading the scripts left for later (one frame's work); false when none is
// left.
bool StepDeferredScripts(TBoard& board);
// Every script left for later, built and loaded now: before the board is played, or whenever anything
// may show what they hold.
void FinishDeferredScripts(TBoard& board);
// The scripts left for later and not loaded yet, in their order.
std::vector<TBoardScriptLoad> GetDeferredScripts(TBoard& board);

// A field about to show what a fresh board's first frames do not (a gem, an empty field, a tile
// breaking): its board's scripts left for later are built and loaded now.
void FinishDeferredScriptsFor(const TBoardField& field);

} // namespace NoNo
