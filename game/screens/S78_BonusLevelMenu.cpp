/*
 * Changes the screen name alone; all handling comes from the collapse menu.
 */
#include "game/screens/S78_BonusLevelMenu.h"

namespace NoNo {

S78_BonusLevelMenu::S78_BonusLevelMenu() : S77_CollapseMenu("s78_bonuslevelmenu") {}

S78_BonusLevelMenu::~S78_BonusLevelMenu() = default;

} // namespace NoNo
