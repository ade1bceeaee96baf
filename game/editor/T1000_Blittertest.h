#pragma once

#include "engine/menus/SimpleMenuState.h"

namespace NoNo {

// A developer's screen that shows the blitters, motors and animators at work: sixteen pointing
// professors gliding to and fro on an otherwise empty screen.
class T1000_Blittertest : public GFX::TSimpleMenuState
{
public:
    T1000_Blittertest();

    void OnScreenBuilt() override;
};

} // namespace NoNo
