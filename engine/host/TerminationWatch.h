#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace GFX {

// Looks for a termination signal (SIGTERM, SIGINT): the first one seen asks the game control to end the
// game in order; when that has not ended the main loop after a few seconds (something took the farewell's
// place), the host quits by itself. Every pump and every frame loop asks it.
class TTerminationWatch
{
public:
    static constexpr int64_t kGraceMs = 4000;

    // quit: how the host quits, when there is no game control or the grace time has passed.
    explicit TTerminationWatch(std::function<void()> quit) : m_quit(std::move(quit)) {}

    // Does nothing once the host was asked to quit.
    void Notice(bool quitRequested);
    bool WasSeen() const { return m_seen; }

private:
    std::function<void()> m_quit;
    bool m_seen = false;
    int64_t m_seenAt = 0;
};

} // namespace GFX
