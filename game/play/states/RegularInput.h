#pragma once

#include <string>

namespace GFX {
class TAbstractMouseEvent;
class TKeyEvent;
} // namespace GFX

namespace NoNo {

class IRegularInputScreen;
class TGameMenuPresenter;
class TRegularLevelEnd;

// The player's mouse, keys and clicks on the game screen, routed to the level's rules, the menu, the
// level's end and the developer's keys. Each handler holds the screen's handler flag while it runs: one
// that comes in frames another handler runs opens no menu and leaves no tally.
class TRegularInput
{
public:
    TRegularInput(IRegularInputScreen& screen, TRegularLevelEnd& end, TGameMenuPresenter& menu, bool& handlerRunning)
        : m_screen(screen), m_end(end), m_menu(menu), m_handlerRunning(handlerRunning)
    {
    }

    void OnMouseEvent(GFX::TAbstractMouseEvent& event);
    void OnActivation(bool active);
    void OnKey(GFX::TKeyEvent& event);
    // A click on one of the screen's buttons; the button's tag is the command.
    void OnCommand(const std::string& command);

private:
    IRegularInputScreen& m_screen;
    TRegularLevelEnd& m_end;
    TGameMenuPresenter& m_menu;
    bool& m_handlerRunning;
};

} // namespace NoNo
