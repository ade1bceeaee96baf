#include "game/play/states/RegularClock.h"

#include "engine/foundation/MyTime.h"
#include "engine/foundation/ReentryGuard.h"
#include "game/model/Board.h"
#include "game/play/effects/MishapPresenter.h"
#include "game/play/effects/ScreenDecorations.h"
#include "game/play/hud/TimeDisplay.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/GameMenuPresenter.h"
#include "game/play/states/RegularClockScreen.h"
#include "game/play/states/RegularLevelEnd.h"

namespace NoNo {

TRegularClock::TRegularClock(IRegularClockScreen& screen, TScreenDecorations& decorations, TTimeDisplay& time,
                             TGameMenuPresenter& menu, TMishapPresenter& mishaps, TRegularLevelEnd& end,
                             bool& handlerRunning)
    : m_screen(screen), m_decorations(decorations), m_time(time), m_menu(menu), m_mishaps(mishaps), m_end(end),
      m_handlerRunning(handlerRunning)
{
}

void TRegularClock::OnSecond()
{
    const GFX::TReentryGuard handler(m_handlerRunning);
    const bool outermost = handler.Entered();
    m_screen.GetPlay().OnSecond(outermost);
    m_end.OnSecond(outermost);
}

void TRegularClock::OnTimer(int timerId)
{
    if (m_decorations.OnTimer(timerId))
        return;
    TLevelPlay& play = m_screen.GetPlay();
    // The picture stands while the clock does (the professor, a menu, the level's end).
    m_time.SetPaused(play.IsClockPaused() || play.IsGameOver());
    // The board is going under the menu: nothing of play may start now.
    if (m_menu.IsOpening())
        return;
    // A tick that comes in frames another handler runs (the smashed gem's own effects among them)
    // starts no ending: that waits for the handler to finish.
    const GFX::TReentryGuard handler(m_handlerRunning);
    const bool inside = !handler.Entered();
    // A trap or the glue's flight still playing: the level ends once it has played out.
    const bool mishapPlaying = m_mishaps.IsPlaying();
    if (timerId != kClockTimer || m_end.OnClockTick(inside, mishapPlaying))
        return;
    // The guidance may be on its way in or out in the frames another handler runs.
    if (!inside)
        ReleaseFinishedGuidance();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    TBoard& board = m_screen.GetBoard();
    const bool solved = board.IsSolved();
    play.ApplyDueAutoSolves(now);
    if (!solved || board.GetGameMode() != gmS41_Regular || inside || mishapPlaying)
        return;
    m_end.Finish();
}

// The professor guides the player through a line's fields and holds the rest of the board meanwhile; the
// automatic marks may finish those fields instead of a click, and then he leaves as after the last click.
void TRegularClock::ReleaseFinishedGuidance()
{
    TLevelPlay& play = m_screen.GetPlay();
    if (!play.GetGuidedLine() || m_screen.IsProfessorLeaving() || !m_screen.IsProfessorUp() || !play.IsGuidedLineDone())
        return;
    m_screen.DismissProfessor(false);
}

} // namespace NoNo
