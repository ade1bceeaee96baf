#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "game/boardview/BoardView.h"

namespace NoNo {

// The scripts of a board's looks that its first frames do not show, built while it sweeps in and
// after it: pieces of the graphics cache's build ahead, for a short time each frame, each script
// loaded once its pictures are built. A script something is about to show is built and loaded at
// once; the others go on in pieces, so the player's moves never wait for them.
class TDeferredBoardScripts
{
public:
    // The scripts to build from now on, in place of any still pending (they were for another scale).
    void Defer(std::vector<TBoardScriptLoad> loads);
    const std::vector<TBoardScriptLoad>& GetPending() const { return m_pending; }
    bool IsEmpty() const { return m_pending.empty(); }

    // Scripts come into the view's looks at their scale (TBoardView::LoadBoardScript).
    // Pieces for about a frame's short step: the front script's plan, its source pictures, the
    // script built, the built script loaded, and on to the next. False when nothing is left.
    bool Step(TBoardView& view);
    // The script, while it is pending, built and loaded now; the pictures its pieces made so far
    // are used, not made again.
    void Need(TBoardView& view, const std::string& script);
    // Every script still pending, built and loaded now.
    void Finish(TBoardView& view);

private:
    // One piece of the front script: a piece of its build, or its load.
    void StepFront(TBoardView& view);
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
// One frame's step of building and loading the scripts left for later; false when none is left.
bool StepDeferredScripts(TBoard& board);
// The scripts, those of them left for later, built and loaded now: something is about to show their
// pictures (the score's digits, particles, a gem flying, a gem's fragments).
void NeedBoardScripts(TBoard& board, std::initializer_list<const char*> scripts);
// The scripts whose pictures the field shows once it is uncovered or leaves (its colour's tiles, the
// empty cell), those of them left for later built and loaded now.
void NeedScriptsShownBy(const TBoardField& field);
// Every script left for later, built and loaded now: for whatever may show any of the board's
// pictures (a developer key, a tutorial).
void FinishDeferredScripts(TBoard& board);
// The scripts left for later given up (the board leaves the screen); a script half built stays with
// the graphics cache's build ahead, whose next piece of another script starts anew.
void DropDeferredScripts(TBoard& board);
// The scripts left for later and not loaded yet, in their order.
std::vector<TBoardScriptLoad> GetDeferredScripts(TBoard& board);

} // namespace NoNo
