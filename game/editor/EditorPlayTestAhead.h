#pragma once

#include <memory>

#include "engine/foundation/Rect.h"

namespace GFX {
class TAbstractMouseEvent;
class TCompositeBlitter;
class TTimer;
} // namespace GFX

namespace NoNo {

class TBoard;

// The editor's board's play-test pictures, built ahead a piece a tick once the board has rested from
// the player's hand; the editor rests again when they are ready. The editor owns the timer (its ticks
// come to the editor's OnTimer) and hands over its board and screen at each call.
class TEditorPlayTestAhead
{
public:
    // A new timer of the editor's, resting until the board changes.
    void Adopt(std::shared_ptr<GFX::TTimer> timer);
    // Its ticks are cut: the editor is left.
    void Stop();
    // After a change of the board: its play test's pictures are built ahead once it rests.
    void PrepareWhenIdle(const TBoard* board, const GFX::TCompositeBlitter* screen);
    // The player's hand (a button, a move over the board, a key) puts off the pieces still to come.
    void NoticeInput(const GFX::TAbstractMouseEvent& event, const GFX::TMyRect& boardArea);
    void NoticeInput();
    // Whether the play test's pictures are still being built ahead (the editor does not rest yet).
    bool IsPreparing() const;
    // A tick of the timer: the next piece, or the rest once all is ready.
    void OnTick(TBoard* board, GFX::TCompositeBlitter* screen);

private:
    // The next piece waits until the board has rested kBoardAheadRestMs.
    void WaitForRest();

    std::shared_ptr<GFX::TTimer> m_aheadTimer;
};

} // namespace NoNo
