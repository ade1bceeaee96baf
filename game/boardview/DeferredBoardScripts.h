#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/resources/LateScripts.h"
#include "game/boardview/BoardView.h"

namespace NoNo {

class TBoard;
class TBoardField;

// The scripts of a board's looks that its first frames do not show, built while it sweeps in and
// after it: pieces of the graphics cache's build ahead, for a short time each frame, each script
// loaded once its pictures are built. While any is pending, the resource manager asks these before
// it answers a look-up by name: whatever is about to show one of their pictures, by whatever path,
// has its script built and loaded at once, never a picture missing or at the scale before.
class TDeferredBoardScripts : public GFX::ILateScripts
{
public:
    explicit TDeferredBoardScripts(TBoard& board) : m_board(board) {}
    ~TDeferredBoardScripts() override;
    TDeferredBoardScripts(const TDeferredBoardScripts&) = delete;
    TDeferredBoardScripts& operator=(const TDeferredBoardScripts&) = delete;

    // The scripts to build from now on, in place of any still pending (they were for another scale).
    void Defer(std::vector<TBoardScriptLoad> loads);
    const std::vector<TBoardScriptLoad>& GetPending() const { return m_pending; }
    bool IsEmpty() const { return m_pending.empty(); }

    // One frame's step: pieces for a short time (the front script's plan, its source pictures, the
    // script built, the built script loaded, and on to the next). A piece is started only while the
    // board's tiles come in, or later while the board takes input; never one that would likely run
    // past the step's time, or into the landing of the tiles and the moment after it when the
    // player's first click comes. While something else holds the board (the professor, a menu, the
    // level's end) the player watches it play out: nothing is built then. False when nothing is left.
    bool Step(bool boardTakesInput);
    // The script, while it is pending, built and loaded now; the pictures its pieces made so far
    // are used, not made again.
    void Need(const std::string& script);
    // Every script still pending, built and loaded now.
    void Finish();

    // GFX::ILateScripts: what a look-up by name brings first.
    bool IsLate(const std::string& scriptName) const override;
    void Bring(const std::string& scriptName) override { Need(scriptName); }
    bool BringNext() override;

    // While one stands (a test's), the frames build nothing: only what a look-up asks for comes.
    class TStalled
    {
    public:
        TStalled() { ++s_stalled; }
        ~TStalled() { --s_stalled; }
        TStalled(const TStalled&) = delete;
        TStalled& operator=(const TStalled&) = delete;
    };

private:
    // Whether a piece of about the longest length seen may start now.
    bool MayStartPiece(int64_t stepElapsedMs, bool boardTakesInput) const;
    // One piece of the front script: a piece of its build, or its load.
    void StepFront();
    // Takes the front script out and loads it (from its pictures built ahead, or built now).
    void LoadFront();
    // The resource manager asks these while any is pending.
    void Publish();

    static inline int32_t s_stalled = 0;

    TBoard& m_board;
    std::vector<TBoardScriptLoad> m_pending;
    // The front script is being built in pieces, or built and waiting for its own piece to be loaded.
    bool m_underWay = false;
    bool m_built = false;
    // The longest piece measured on this board, in milliseconds of real time.
    int64_t m_longestPieceMs = 0;
};

// The next CreateVisuals of the board's view (only the next one, and not on a board that shows found
// fields already) loads only the scripts of what a fresh board shows while it sweeps in: the covered
// tiles and the hint numbers. The rest waits for StepDeferredScripts.
void DeferUnseenScripts(TBoard& board, bool defer);
// One frame's step of building and loading the scripts left for later (TDeferredBoardScripts::Step);
// false when none is left.
bool StepDeferredScripts(TBoard& board, bool boardTakesInput);
// The scripts, those of them left for later, built and loaded now: something is about to show their
// pictures (the score's digits, particles, a gem flying, a gem's fragments). A look-up of their
// resources would bring them all the same; this brings them before the frame that draws them.
void NeedBoardScripts(TBoard& board, std::initializer_list<const char*> scripts);
// The scripts whose pictures the field shows once it is uncovered or leaves (its colour's tiles, the
// empty cell), those of them left for later built and loaded now.
void NeedScriptsShownBy(const TBoardField& field);
// Every script left for later, built and loaded now: for whatever may show any of the board's
// pictures (a developer key, the level's end).
void FinishDeferredScripts(TBoard& board);
// The scripts left for later given up (the board leaves the screen); a script half built stays with
// the graphics cache's build ahead, whose next piece of another script starts anew.
void DropDeferredScripts(TBoard& board);
// The scripts left for later and not loaded yet, in their order.
std::vector<TBoardScriptLoad> GetDeferredScripts(TBoard& board);

} // namespace NoNo
