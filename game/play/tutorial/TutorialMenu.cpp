/*
 * Puts the tutorial's menu over its screen and holds the game still beneath it. Opening saves the
 * board's lock, locks the board and tells the step machine; closing undoes this in Close, after
 * the menu has faded. While the menu is open, Answer takes every command, so none reaches the
 * tutorial behind it.
 */
#include "game/play/tutorial/TutorialMenu.h"

#include <utility>

#include "engine/audio/SoundPlayer.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/SliderBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/model/GameRun.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/tutorial/TutorialNotes.h"
#include "game/play/tutorial/TutorialShowing.h"
#include "game/play/tutorial/TutorialStepMachine.h"
#include "game/screens/InGameMenuWidgets.h"

namespace NoNo {
namespace {

// The last sample of the effect slider of the tutorial menu, program-wide.
GFX::TMyTime& LastVolumePreview()
{
    return CurrentGameRun().volumePreviews.tutorialMenu;
}

} // namespace

void TTutorialMenu::OnSliderChanged(const TMyAnsiString& tag, int value)
{
    TInGameMenuWidgets::ApplySlider(tag, value, LastVolumePreview());
}

bool TTutorialMenu::Open()
{
    // Not while a page is being put up: it would lock and unlock the board under the menu.
    if (m_screen.GetMachine().IsStepRunning() || m_screen.IsLeaving())
        return false;
    GFX::TCompositeBlitter* screen = m_screen.MenuStage();
    GFX::TScreenFactory* screens = GFX::TScreenFactory::GetSingleton();
    // These refusals come before the lock and the step machine are touched, so they leave nothing
    // to undo.
    if (screen == nullptr || screens == nullptr || screens->FindIndexedElement(kMenuScreen) == nullptr)
        return false;
    // Must be read before the next line locks the board, or Close would put back the menu's own
    // lock.
    m_savedInputLock = m_play.IsGameOver();
    m_play.SetGameOver(true);
    m_screen.GetMachine().OpenMenu();
    GFX::TCompositeBlitter* menu = screens->CreateScreen(kMenuScreen, *screen, 1);
    // The board is locked and the machine halted by now, so both are set back; otherwise the
    // tutorial would stand still with no menu to resume it.
    if (menu == nullptr) {
        m_play.SetGameOver(m_savedInputLock);
        m_screen.GetMachine().ResumeFromMenu();
        return false;
    }
    const TTutorialMenuElements elements = TTutorialMenuElements::From(*menu, kMenuScreen);
    menu->SetTag(kMenuTag);
    menu->FadeInDelayed(kMenuFadeMs, 0);
    m_menu = menu;
    m_menuOpen = true;
    m_screen.ConnectMenu(*menu);
    ShowMenuButtonOpen(true);
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton()) {
        elements.sfx->SetValue(TInGameMenuWidgets::SliderValue(sound->GetSfxVolume()), false);
        elements.music->SetValue(TInGameMenuWidgets::SliderValue(sound->GetMusicVolume()), false);
    }
    return true;
}

bool TTutorialMenu::Answer(const std::string& command)
{
    if (command == "mr_resume" || command == "mr_abort" || command == "mr_restart") {
        // A menu button's command is used up even when no menu is open, and then does nothing.
        if (!m_menuOpen)
            return true;
        if (command == "mr_resume")
            Resume();
        else if (command == "mr_abort")
            m_screen.LeaveTutorial(false);
        else
            m_screen.LeaveTutorial(true);
        return true;
    }
    if (m_menuOpen) {
        // Under its menu the tutorial stands still; only a note may still be closed.
        if (command.rfind("hintclose", 0) == 0 && m_notes.GetOpen() != nullptr) {
            // Closing the note goes through the step machine, so the menu's hold is set up again
            // afterwards. The saved lock becomes false because the note is gone: resuming then
            // leaves the board unlocked.
            m_notes.Close();
            m_screen.GetMachine().OnHintClose();
            m_screen.GetMachine().OpenMenu();
            m_play.SetGameOver(true);
            m_savedInputLock = false;
        }
        return true;
    }
    return false;
}

void TTutorialMenu::Forget()
{
    // Only the menu's own state is dropped; the lock and the step machine stay as they are.
    m_menuOpen = false;
    m_menu = nullptr;
}

void TTutorialMenu::Resume()
{
    // The tutorial stands still until its menu has faded away.
    if (GFX::TCompositeBlitter* menu = std::exchange(m_menu, nullptr)) {
        menu->Hide(kMenuFadeMs);
        // The pointer travels in the capture because m_menu is already null. m_menuOpen stays true
        // during the 400 ms fade, so Answer goes on taking commands until Close runs.
        m_showing.After(kMenuFadeMs, [this, menu] {
            menu->MarkObsolete();
            Close();
        });
        return;
    }
    Close();
}

void TTutorialMenu::Close()
{
    m_menuOpen = false;
    ShowMenuButtonOpen(false);
    m_screen.GetMachine().ResumeFromMenu();
    m_play.SetGameOver(m_savedInputLock);
}

void TTutorialMenu::ShowMenuButtonOpen(bool open)
{
    if (m_elements.menu == nullptr)
        return;
    GFX::TIconButtonBlitter& button = m_elements.menu->GetIconButton();
    if (open)
        button.ShowHoverState();
    else
        button.ShowNormalState();
}

} // namespace NoNo
