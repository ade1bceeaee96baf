#pragma once

#include "engine/menus/ModalSimpleMenuState.h"

namespace NoNo {

// The pause over the board: it waits for any key or mouse button and then ends with an empty
// result, on which the game screen plays on.
class S60_Break : public GFX::TModalSimpleMenuState
{
public:
    S60_Break();
    ~S60_Break() override;

    void ConnectCallbacks() override;

private:
    // A key and a click in the same pass end the pause once.
    void End();
    bool m_ended = false;
};

} // namespace NoNo
