/*
 * Turns mouse, key and button events into calls on the level's rules, the screen, the tally and
 * the menu. The mouse, key and command handlers each put a guard on the shared flag first, and
 * Entered() tells the outermost handler from one nested in its frames. Opening the menu and
 * leaving after the tally depend on that answer.
 */
#include "game/play/states/RegularInput.h"

#include "engine/foundation/InputEvents.h"
#include "engine/foundation/ReentryGuard.h"
#include "engine/host/GameBase.h"
#include "game/model/Board.h"
#include "game/play/rules/GameKeys.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/PointerInput.h"
#include "game/play/states/GameMenuPresenter.h"
#include "game/play/states/RegularInputScreen.h"
#include "game/play/states/RegularLevelEnd.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TRegularInput::OnMouseEvent(GFX::TAbstractMouseEvent& event)
{
    // Entered() is not asked here: nested mouse events reach the play too, and the guard only
    // marks the flag for handlers that come in meanwhile.
    const GFX::TReentryGuard handler(m_handlerRunning);
    const TPointerEvent pointer{event.position.x, event.position.y, event.left, event.right};
    TLevelPlay& play = m_screen.GetPlay();
    switch (event.kind) {
    case GFX::MouseDown:
        play.OnMouseDown(pointer);
        break;
    case GFX::MouseMove:
        play.OnMouseMove(pointer);
        break;
    case GFX::MouseUp:
        play.OnMouseUp();
        break;
    case GFX::MouseWheel:
        play.OnMouseWheel();
        break;
    default:
        break;
    }
}

void TRegularInput::OnActivation(bool active)
{
    // Becoming active again does nothing here, so it resumes no paused game.
    if (!active)
        m_screen.Pause();
}

void TRegularInput::OnKey(GFX::TKeyEvent& event)
{
    // A key that comes in frames another handler runs neither pauses nor opens the menu.
    const GFX::TReentryGuard handler(m_handlerRunning);
    GFX::TGameBase* host = GetScreenHost();
    TGameKeyContext context;
    context.developer = host != nullptr && host->GetInput().GetHiddenWord().WasFound();
    context.gameMode = m_screen.GetBoard().GetGameMode();
    context.tutorialRunning = m_screen.GetPlay().GetOptions().tutorialRunning;
    // Depth 1 is the outermost handler and 2 any nested one: a key three handlers deep still gets
    // 2.
    context.frameDepth = handler.Entered() ? 1 : 2;
    const TGameKey key = ClassifyGameKey(event.keyCode, context);
    if (key.action == TGameKeyAction::OpenMenu) {
        // A menu key in a nested handler is dropped here and does not go on to the developer's
        // keys.
        if (handler.Entered())
            m_screen.OpenGameMenu();
    } else if (key.action == TGameKeyAction::Pause) {
        m_screen.Pause();
    } else {
        // Whatever is neither menu nor pause ends up here; the returned bool is not needed, as
        // nothing else would take the key.
        m_screen.PlayDeveloperKey(key);
    }
}

// Tags are compared as whole strings, and an unknown one does nothing. Tool choices and the
// professor's dismissal go through in nested frames as well.
void TRegularInput::OnCommand(const std::string& command)
{
    // A click that comes in frames another handler runs opens no menu and leaves no tally.
    const GFX::TReentryGuard handler(m_handlerRunning);
    TLevelPlay& play = m_screen.GetPlay();
    if (command == "menu") {
        if (handler.Entered())
            m_screen.OpenGameMenu();
    } else if (command == "hintbutton" || command == "hammer" || command == "hand") {
        play.OnToolCommand(command);
    } else if (command == "hintclose0" || command == "hintclose1" || command == "hintclose2" ||
               command == "professorbutton") {
        m_screen.DismissProfessor(false);
    } else if (command == "additionabort" || command == "additionabort-menu") {
        m_end.AbortTally();
    } else if (command == "backtomainmenu" || command == "showrank") {
        // While the tally counts, the relabelled menu button waits for it.
        if (handler.Entered() && !m_end.IsTallyRunning())
            m_menu.LeaveAfterTally(command);
    } else if (command == "skip" || command == "skip10") {
        // Only the two skip tags get this far, so anything but "skip" means ten levels.
        m_screen.SkipLevels(command == "skip" ? 1 : 10);
    } else if (command == "restartsun") {
        play.RewindTime(1000, 100);
    } else if (command == "fforward-sun") {
        play.FastForwardTime(100, 1000);
    }
}

} // namespace NoNo
