#include "game/play/rules/SolutionReveal.h"

#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/play/rules/BoardEvents.h"

namespace NoNo {

void StartRevealingSolution(IBoardEvents& events)
{
    events.SolutionRevealing();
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

void StartFallingAway(IBoardEvents& events)
{
    events.BoardLeaving();
    events.HintsGoing();
}

} // namespace NoNo
