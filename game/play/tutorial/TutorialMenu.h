#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/StringUtils.h"
#include "game/play/tutorial/TutorialScreenElements.h"

namespace GFX {
class TCompositeBlitter;
} // namespace GFX

namespace NoNo {

class TLevelPlay;
class TTutorialNotes;
class TTutorialShowing;
class TTutorialStepMachine;

// What the tutorial's menu needs of the screen it comes over.
class ITutorialMenuScreen
{
public:
    virtual ~ITutorialMenuScreen() = default;
    // The screen; null while the tutorial has none.
    virtual GFX::TCompositeBlitter* MenuStage() const = 0;
    virtual TTutorialStepMachine& GetMachine() = 0;
    // The tutorial is on its way out (finished or left).
    virtual bool IsLeaving() const = 0;
    // The menu's buttons and sliders reach the screen's handlers.
    virtual void ConnectMenu(GFX::TCompositeBlitter& menu) = 0;
    // To the main menu, or into the same tutorial from its start.
    virtual void LeaveTutorial(bool restart) = 0;
};

// The tutorial's own menu, opened from its "menu" button: the tutorial stands still under it until it
// is resumed, restarted or left by its three buttons.
class TTutorialMenu
{
public:
    static constexpr const char* kMenuScreen = TTutorialMenuElements::kScreen;
    static constexpr const char* kMenuTag = "tutorialmenu";
    static constexpr int32_t kMenuFadeMs = 400;

    // The elements belong to the screen, which fills them anew whenever it is built.
    TTutorialMenu(ITutorialMenuScreen& screen, const TTutorialScreenElements& elements, TTutorialShowing& showing,
                  TTutorialNotes& notes, TLevelPlay& play)
        : m_screen(screen), m_elements(elements), m_showing(showing), m_notes(notes), m_play(play)
    {
    }

    bool IsOpen() const { return m_menuOpen; }
    // False when the menu cannot come now.
    bool Open();
    // The menu's buttons, and every command while it is open; true when the menu took the command.
    bool Answer(const std::string& command);
    // The screen is built anew: no menu lies on it.
    void Forget();
    // The effect and music sliders of the menu.
    static void OnSliderChanged(const TMyAnsiString& tag, int value);

private:
    void Resume();
    void Close();
    // The menu button shows whether its menu is open.
    void ShowMenuButtonOpen(bool open);

    ITutorialMenuScreen& m_screen;
    const TTutorialScreenElements& m_elements;
    TTutorialShowing& m_showing;
    TTutorialNotes& m_notes;
    TLevelPlay& m_play;
    GFX::TCompositeBlitter* m_menu = nullptr;
    bool m_menuOpen = false;
    // Whether the board was locked when the menu came.
    bool m_savedInputLock = true;
};

} // namespace NoNo
