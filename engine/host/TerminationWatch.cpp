/*
 * Turns a pending termination signal into an orderly end of the game, and quits outright if calls
 * still arrive after the grace time.
 */
#include "engine/host/TerminationWatch.h"

#include <SDL/SDL.h>
#include <string>

#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/GameControl.h"
#include "engine/foundation/Service.h"
#include "platform/TerminationSignal.h"

namespace GFX {

void TTerminationWatch::Notice(bool quitRequested)
{
    if (!platform::IsTerminationRequested() || quitRequested)
        return;
    const int64_t now = SDL_GetTicks();
    if (!m_seen) {
        m_seen = true;
        m_seenAt = now;
        WriteMainLogLine("Termination signal received: the game ends");
        if (IGameControl* control = TService<IGameControl>::Get())
            control->RequestTermination();
        else
            m_quit();
        return;
    }
    // Seen at tick 10000, a call at 14000 still waits and one at 14001 quits.
    if (now - m_seenAt > kGraceMs) {
        WriteMainLogLine("The game had not ended " + std::to_string(kGraceMs) +
                         " ms after the termination signal: it ends now");
        // Repeats on later calls until quitRequested is true.
        m_quit();
    }
}

} // namespace GFX
