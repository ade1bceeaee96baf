#pragma once

#include "engine/foundation/Rect.h"
#include "game/boardview/BoardView.h"

namespace GFX {
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TBoard;
struct TGameScreenPlaces;
struct TRegularScreenElements;

// What the board's layer needs of the game screen it lies on.
class IRegularBoardScreen
{
public:
    virtual ~IRegularBoardScreen() = default;
    // Where the board and its gem pile are drawn: the board's own layer, else the whole screen; null
    // while the state has no screen.
    virtual GFX::TCompositeBlitter* BoardLayer() const = 0;
    // The whole screen, over the board's layer; null while the state has no screen.
    virtual GFX::TCompositeBlitter* BoardStage() const = 0;
    virtual TBoard& GetBoard() = 0;
    // Empty while the state has no screen.
    virtual const TRegularScreenElements& GetScreenElements() const = 0;
    // Null while the state has no screen.
    virtual const TGameScreenPlaces* Places() const = 0;
    virtual GFX::TMyRect GetBoardArea() const = 0;
    virtual TBoardDrawOptions GetBoardDrawOptions() const = 0;
};

} // namespace NoNo
