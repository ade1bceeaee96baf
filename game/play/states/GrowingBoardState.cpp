#include "game/play/states/GrowingBoardState.h"

#include "engine/foundation/MyTime.h"
#include "engine/render/CompositeBlitter.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/play/hud/HudCounters.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

constexpr int kClockTimer = 0;

S41_Regular::TPlayMaker GrowingRulesMaker(bool breaksBoard)
{
    return [breaksBoard](std::shared_ptr<TBoard> board, TProfileState* profile, ILevelPlayView& view,
                         TLevelPlayOptions options) {
        return std::make_unique<TGrowingPlay>(std::move(board), profile, view, std::move(options), breaksBoard);
    };
}

} // namespace

TGrowingBoardState::TGrowingBoardState(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed,
                                       bool breaksBoard)
    // A resumed run goes on with the board it was left on.
    : S41_Regular(owner, resumed ? std::move(board) : GenerateModeBoard(std::move(board)), resumed,
                  GrowingRulesMaker(breaksBoard))
{
}

void TGrowingBoardState::OnTimer(const GFX::TMyTime& time, int timerId)
{
    S41_Regular::OnTimer(time, timerId);
    if (timerId != kClockTimer)
        return;
    // Not inside frames that another handler runs (a board change already under way among them).
    if (IsHandlerRunning())
        return;
    TGrowingPlay& play = GetGrowingPlay();
    if (play.IsBoardDone())
        OnBoardSolved();
}

bool TGrowingBoardState::PlaceGrownBoard()
{
    TBoard& board = GetBoard();
    GFX::TCompositeBlitter* parent = TBoardView(board).GetParentBlitter();
    if (parent == nullptr || GetScreen() == nullptr)
        return false;
    // The grown board is fitted into the board's area anew: at the old scale it would spill over
    // the panel beside it and off the screen after a few boards. A new scale repaints the board's
    // pictures, gems included, so whatever the last board left on its layer (the gems on the
    // counter, glitter, shards, falling pieces) goes first; where the board shares its layer with
    // the rest of the screen it keeps its scale.
    GFX::TCompositeBlitter* jewels = GetScreenElements().jewels;
    const bool ownLayer = jewels != nullptr && jewels == parent;
    if (ownLayer)
        ClearBoardLayer();
    TBoardView(board).Draw(GetBoardArea(), parent, {.colourSet = GetBoardKind(), .keepScale = !ownLayer});
    CreateGemCounter();
    GetHud().ShowBoardSize(board.GetWidth(), board.GetHeight());
    return true;
}

} // namespace NoNo
