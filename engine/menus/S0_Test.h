#pragma once

#include "engine/menus/SimpleMenuState.h"

namespace GFX {

// The engine's test screen: typed characters drive the LCD display "lcdtester" and fade the
// blitters "g1", "g2" and "g3".
class S0_Test : public TSimpleMenuState
{
public:
    static constexpr const char* kScreenName = "s0_test";

    S0_Test();
    ~S0_Test() override;

    void OnChar(TKeyEvent& event) override;

private:
    void FadeTestBlitters();
};

} // namespace GFX
