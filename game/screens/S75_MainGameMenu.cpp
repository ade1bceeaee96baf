/*
 * Passes the events of the menu's widgets on to TInGameMenuWidgets, which fills them and applies
 * each change as it comes, so leaving the menu has nothing to confirm or store.
 */
#include "game/screens/S75_MainGameMenu.h"

#include "game/model/GameRun.h"
#include "game/screens/InGameMenuWidgets.h"

namespace NoNo {

S75_MainGameMenu::S75_MainGameMenu() : TModalSimpleMenuState("s75_maingamemenu") {}

S75_MainGameMenu::~S75_MainGameMenu() = default;

GFX::TMyTime& S75_MainGameMenu::LastPreview()
{
    // The time lives in the current run, not in the menu, so opening the menu again does not reset
    // it.
    return CurrentGameRun().volumePreviews.mainGameMenu;
}

void S75_MainGameMenu::BuildScreen()
{
    TModalSimpleMenuState::BuildScreen();
    TInGameMenuWidgets::Fill(*this);
}

void S75_MainGameMenu::OnCheckBoxToggled(bool state, const TMyAnsiString& tag)
{
    TInGameMenuWidgets::ApplyCheckBox(tag, state);
}

void S75_MainGameMenu::OnSliderChanged(const TMyAnsiString& tag, int value)
{
    TInGameMenuWidgets::ApplySlider(tag, value, LastPreview());
}

void S75_MainGameMenu::OnKeyDown(GFX::TKeyEvent& event)
{
    if (TInGameMenuWidgets::ClosesMenu(event) && GetScreen() != nullptr)
        EndModal(TInGameMenuWidgets::kPlayOn);
}

} // namespace NoNo
