#pragma once

#include <cstdint>
#include <memory>

#include "game/play/states/S40_GameMain.h"

namespace NoNo {

class TBoard;

// The two-part tutorial that leads a new player into the quest: its first part before the first
// level, its second once three levels are done (chosen when it is made).
class S14_RealTutorial : public S40_GameMain
{
public:
    // replay: 1 when the tutorial is offered again after failures. board: the first tutorial board;
    // null reads it from the level set.
    explicit S14_RealTutorial(int32_t replay, std::shared_ptr<TBoard> board = nullptr);
};

} // namespace NoNo
