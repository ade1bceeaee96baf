// The level's opening on the game screen: the board comes in (and uncovers again what a resumed game
// had found) on the host's frames, and the level starts once it has.

#include "engine/host/GameBase.h"
#include "game/boardview/BoardView.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/UsageReminders.h"
#include "game/play/states/S40_GameMain.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void S41_Regular::PlayOpeningOn()
{
    m_opening = TOpening::Playing;
    const std::weak_ptr<bool> alive = m_alive;
    TBoardView(*m_board).AfterPlayback([this, alive] {
        if (!alive.expired())
            OpeningPlayed();
    });
}

void S41_Regular::OpeningPlayed()
{
    // Left meanwhile, or a box over the level holds it until the player is back.
    if (m_opening != TOpening::Playing)
        return;
    m_opening = TOpening::None;
    m_play->ResumeClock();
    m_professor.GreetAtEntry(m_owner != nullptr && m_owner->TakeUnreadableSuspensionNotice());
    // The reminder holds the board until the player closes it.
    const bool reminded = TUsageReminders::OfferAtEntry(*m_play, TUsageReminders::ReadLevels());
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    m_play->SetGameOver(reminded);
}

} // namespace NoNo
