#include "game/play/states/RegularOpening.h"

#include "engine/host/GameBase.h"
#include "game/boardview/BoardView.h"
#include "game/play/professor/ProfessorPresenter.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/rules/UsageReminders.h"
#include "game/play/states/RegularOpeningScreen.h"
#include "game/play/states/S40_GameMain.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TRegularOpening::PlayOn()
{
    m_opening = TOpening::Playing;
    const std::weak_ptr<bool> alive = m_alive;
    TBoardView(m_screen.GetBoard()).AfterPlayback([this, alive] {
        if (!alive.expired())
            Played();
    });
}

void TRegularOpening::Played()
{
    // Left meanwhile, or a box over the level holds it until the player is back.
    if (m_opening != TOpening::Playing)
        return;
    m_opening = TOpening::None;
    TLevelPlay& play = m_screen.GetPlay();
    play.ResumeClock();
    S40_GameMain* owner = m_screen.GetOwner();
    m_professor.GreetAtEntry(owner != nullptr && owner->TakeUnreadableSuspensionNotice());
    // The reminder holds the board until the player closes it.
    const bool reminded = TUsageReminders::OfferAtEntry(play, TUsageReminders::ReadLevels());
    if (GFX::TGameBase* host = GetScreenHost())
        host->PumpEventsWithoutDispatch();
    play.SetGameOver(reminded);
}

} // namespace NoNo
