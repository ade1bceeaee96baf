#include "game/play/rules/SolutionReveal.h"

#include "engine/foundation/MyTime.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {

namespace {

// Sweep types of the board: the covered tiles lift, and every tile falls away.
constexpr int32_t kLiftCoveredTiles = 18;
constexpr int32_t kFallAway = 16;
constexpr int32_t kDefaultStep = -1;

} // namespace

void LiftCoveredTiles(TBoard& board)
{
    TBoardView(board).ChangeFieldStatesAnimated(kLiftCoveredTiles, GFX::TMyTime::Now(), kDefaultStep);
}

void ShowSolution(TBoard& board)
{
    board.ForEachField([](const std::shared_ptr<TBoardField>& field) {
        // Lines the professor was guiding through leave the others dimmed; the solution is shown whole.
        if (field->IsDisabled())
            field->SetDisabled(false);
        field->SetDisplayMode(kDisplaySolution);
    });
}

void StartFallingAway(TBoard& board)
{
    TBoardView(board).ChangeFieldStatesAnimated(kFallAway, GFX::TMyTime::Now(), kDefaultStep);
    TBoardView(board).PlayHintsGoing();
}

} // namespace NoNo
