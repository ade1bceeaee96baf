#pragma once

#include "engine/foundation/MyTime.h"
#include "engine/menus/ModalSimpleMenuState.h"

namespace NoNo {

// The game menu of the regular modes, over the board: the two volumes, the right-button option and
// the ways out ("mr_abort", "mr_quit_mainmenu", "mr_quit"); any other "mr_" button plays on. The
// game screen acts on the result; this menu only reports it.
class S75_MainGameMenu : public GFX::TModalSimpleMenuState
{
public:
    S75_MainGameMenu();
    ~S75_MainGameMenu() override;

    void BuildScreen() override;
    void OnCheckBoxToggled(bool state, const TMyAnsiString& tag) override;
    void OnSliderChanged(const TMyAnsiString& tag, int value) override;
    // Escape closes the menu as "Play on" does.
    void OnKeyDown(GFX::TKeyEvent& event) override;

    // The last effect-volume sample of this menu, kept for the whole run.
    static GFX::TMyTime& LastPreview();
};

} // namespace NoNo
