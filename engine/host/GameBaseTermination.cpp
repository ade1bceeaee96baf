/*
 * Turns a termination signal into an end of the game: the first call that sees it asks the game
 * control, or quits directly when there is none, and later calls force Quit after the grace time.
 */
#include <SDL/SDL.h>

#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "engine/host/GameBase.h"
#include "platform/TerminationSignal.h"

namespace GFX {

void TGameBase::NoticeTermination()
{
    // Quit sets m_quitRequested, so later calls stop here and the forced end happens once.
    if (!platform::IsTerminationRequested() || m_quitRequested)
        return;
    const int64_t now = SDL_GetTicks();
    if (!m_terminationSeen) {
        m_terminationSeen = true;
        m_terminationSeenAt = now;
        WriteMainLogLine("Termination signal received: the game ends");
        if (IGameControl* control = TService<IGameControl>::Get())
            control->RequestTermination();
        else
            Quit();
        return;
    }
    if (now - m_terminationSeenAt > kTerminationGraceMs) {
        WriteMainLogLine("The game had not ended " + std::to_string(kTerminationGraceMs) +
                         " ms after the termination signal: it ends now");
        Quit();
    }
}

} // namespace GFX
