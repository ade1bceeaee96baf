#pragma once

#include <string>

#include "engine/foundation/MyTime.h"
#include "engine/menus/ModalSimpleMenuState.h"

namespace NoNo {

// The game menu of the collapse modes: like the regular one, with the ways out of a run
// ("mr_abort_collapse", "mr_quit_mainmenu_collapse", "mr_quit_collapse").
class S77_CollapseMenu : public GFX::TModalSimpleMenuState
{
public:
    static constexpr const char* kScreenName = "s77_collapsemenu";

    // An empty name shows "s77_collapsemenu".
    explicit S77_CollapseMenu(const std::string& screenName = "");
    ~S77_CollapseMenu() override;

    void BuildScreen() override;
    void OnCheckBoxToggled(bool state, const TMyAnsiString& tag) override;
    void OnSliderChanged(const TMyAnsiString& tag, int value) override;
    // Escape closes the menu as "Play on" does.
    void OnKeyDown(GFX::TKeyEvent& event) override;

    // The last effect-volume sample of the collapse menus (the bonus level's included).
    static GFX::TMyTime& LastPreview();
};

} // namespace NoNo
