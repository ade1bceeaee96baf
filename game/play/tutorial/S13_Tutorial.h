#pragma once

#include <memory>

#include "game/play/states/S40_GameMain.h"

namespace NoNo {

class TBoard;

// The full tutorial: the whole course in one go, from its first board on.
class S13_Tutorial : public S40_GameMain
{
public:
    // board: the first tutorial board; null reads it from the level set.
    explicit S13_Tutorial(std::shared_ptr<TBoard> board = nullptr);
};

} // namespace NoNo
