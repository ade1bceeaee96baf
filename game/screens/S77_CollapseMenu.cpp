/*
 * Passes the widgets' events on to TInGameMenuWidgets and ends with kPlayOn on a closing key. A
 * derived menu hands over a screen name and inherits all the handling.
 */
#include "game/screens/S77_CollapseMenu.h"

#include "game/model/GameRun.h"
#include "game/screens/InGameMenuWidgets.h"

namespace NoNo {

// "s78_bonuslevelmenu" reaches the base as given, while "" becomes kScreenName.
S77_CollapseMenu::S77_CollapseMenu(const std::string& screenName)
    : TModalSimpleMenuState(screenName.empty() ? kScreenName : screenName)
{
}

S77_CollapseMenu::~S77_CollapseMenu() = default;

GFX::TMyTime& S77_CollapseMenu::LastPreview()
{
    // One time for this menu and those derived from it, apart from the regular menu's.
    return CurrentGameRun().volumePreviews.bonusMenus;
}

void S77_CollapseMenu::BuildScreen()
{
    TModalSimpleMenuState::BuildScreen();
    TInGameMenuWidgets::Fill(*this);
}

void S77_CollapseMenu::OnCheckBoxToggled(bool state, const TMyAnsiString& tag)
{
    TInGameMenuWidgets::ApplyCheckBox(tag, state);
}

void S77_CollapseMenu::OnSliderChanged(const TMyAnsiString& tag, int value)
{
    TInGameMenuWidgets::ApplySlider(tag, value, LastPreview());
}

void S77_CollapseMenu::OnKeyDown(GFX::TKeyEvent& event)
{
    if (TInGameMenuWidgets::ClosesMenu(event) && GetScreen() != nullptr)
        EndModal(TInGameMenuWidgets::kPlayOn);
}

} // namespace NoNo
