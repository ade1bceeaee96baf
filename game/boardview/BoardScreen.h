#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/DeferredBoardScripts.h"
#include "game/model/BoardField.h"
#include "game/model/ViewSlot.h"

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoard;

// What the view keeps on a board from one call to the next: where the board is shown, the colours
// its tiles come in beyond the board's own, and the bindings of the sweep that runs over it (an
// edge field that has arrived lets its lines' hints appear). It lives in the board's screen slot
// and goes first when the board goes, taking what shows of the board with it.
class TBoardScreen : public TViewSlot, public GFX::TTrackableListener
{
public:
    explicit TBoardScreen(TBoard& board) : deferredScripts(board), m_board(board) {}
    ~TBoardScreen() override;

    // The board's slot, made on first use.
    static TBoardScreen& Of(TBoard& board);
    // Null while the board has none.
    static const TBoardScreen* Find(const TBoard& board);

    // A binding for a sweep's edge field: when its animation ends, the hint of each line whose last
    // field it is appears. The slot keeps a copy until the next sweep.
    std::unique_ptr<GFX::TTIFEventListenerStruct> MakeCompletionBinding();

    TBoardGeometry geometry;
    GFX::TCompositeBlitter* parent = nullptr;
    int32_t depth = 1000;
    std::vector<TFieldState> extraColourStates;
    std::vector<std::shared_ptr<GFX::TTIFEventListenerStruct>> completionBindings;
    // The next building of the board's looks leaves what its first frames do not show for later.
    bool deferUnseenScripts = false;
    TDeferredBoardScripts deferredScripts;
    // When the last of the board's tiles coming in lands (a sweep, a refill): the player's clicks come
    // from then on.
    GFX::TMyTime tilesLandAt;

private:
    void OnFieldAnimationDone(const GFX::TTIFEvent& event);

    TBoard& m_board;
};

} // namespace NoNo
