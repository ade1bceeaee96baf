#pragma once

#include <deque>
#include <memory>

#include "engine/foundation/MyTime.h"
#include "game/model/BoardField.h"

namespace NoNo {

// One recorded move of the player: the field acted on, the frame time and whether it was right.
struct TMoveRecord
{
    std::shared_ptr<TBoardField> field;
    GFX::TMyTime time;
    bool correct = true;
};

// Newest move first; nothing removes entries during a level.
using TMoveHistory = std::deque<TMoveRecord>;

// A cursed field that the trap autosolve marks once its time has come.
struct TPendingAutoSolve
{
    GFX::TMyTime due;
    std::shared_ptr<TBoardField> field;
};

} // namespace NoNo
