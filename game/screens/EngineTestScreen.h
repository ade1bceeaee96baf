#pragma once

#include <string>
#include <vector>

#include "engine/menus/S0_Test.h"

namespace NoNo {

// The engine's test screen as the game shows it: the screen script cannot give a list box its
// rows or an edit field its text, so they are filled here once the screen is built. Entering and
// leaving are logged ("Test screen entered", "Test screen left"), which the program's start and
// shut-down are checked by.
class TEngineTestScreen : public GFX::S0_Test
{
public:
    static const std::vector<std::string>& GetListRows();
    static const std::string& GetDefaultName();

    // Fills the list box "testlist" and the edit field "testedit" of a built test screen; either
    // may be missing.
    static void FillScreen(GFX::TCompositeBlitter& screen);

protected:
    void OnScreenBuilt() override;
    void OnEntered() override;
    void OnLeave(bool& keepScreen) override;
};

} // namespace NoNo
