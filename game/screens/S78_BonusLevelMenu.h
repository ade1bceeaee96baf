#pragma once

#include "game/screens/S77_CollapseMenu.h"

namespace NoNo {

// The collapse menu under the bonus level's heading.
class S78_BonusLevelMenu : public S77_CollapseMenu
{
public:
    S78_BonusLevelMenu();
    ~S78_BonusLevelMenu() override;
};

} // namespace NoNo
