/*
 * Runs delayed actions one after another from a queue, on the host's frames. After starts an idle
 * queue, Advance carries it on each frame, and RunDue runs steps until one must still wait.
 * m_shown is called from Advance alone, not for steps that finish inside After.
 */
#include "game/play/tutorial/TutorialShowing.h"

#include <utility>

#include "engine/foundation/ReentryGuard.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

void TTutorialShowing::After(int32_t milliseconds, TAction action)
{
    const bool idle = m_steps.empty();
    m_steps.push_back({milliseconds, std::move(action)});
    // Inside a frame's run the steps go on from there.
    if (!idle || m_advancing)
        return;
    const GFX::TReentryGuard guard(m_advancing);
    m_clock.Restart();
    m_waiting = false;
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr) {
        // An action may add steps here: m_advancing makes After only append them, and this loop
        // picks them up.
        while (!m_steps.empty()) {
            TAction next = std::move(m_steps.front().action);
            m_steps.pop_front();
            next();
        }
        return;
    }
    if (RunDue()) {
        DisconnectAll(false);
        host->ConnectFrameListener(this, [this] { Advance(); });
        RequestFrame();
    }
}

void TTutorialShowing::Advance()
{
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    // Compared after the run, since an empty queue alone would not tell a stop from a normal end.
    const uint32_t stops = m_stops;
    bool left = RunDue();
    // Stopped by a step: the screen is gone, and nothing is told.
    if (m_stops != stops)
        return;
    while (!left && m_shown) {
        m_shown();
        if (m_steps.empty())
            break;
        // What the screen added counts from this frame, as it would have waited from here.
        m_clock.Restart();
        left = RunDue();
    }
    if (left)
        RequestFrame();
    else
        DisconnectAll(false);
}

void TTutorialShowing::Stop()
{
    m_steps.clear();
    m_waiting = false;
    ++m_stops;
    DisconnectAll(false);
}

bool TTutorialShowing::RunDue()
{
    while (!m_steps.empty()) {
        if (!m_waiting) {
            m_clock.WaitFor(m_steps.front().waitMs);
            m_waiting = true;
        }
        if (!m_clock.IsDue())
            return true;
        // Taken out of the queue before it runs, because the action may add steps or call Stop,
        // which clears the queue.
        TAction next = std::move(m_steps.front().action);
        m_steps.pop_front();
        m_waiting = false;
        next();
    }
    return false;
}

void TTutorialShowing::RequestFrame()
{
    if (GFX::TGameBase* host = GetScreenHost())
        host->RequestFrameBy(m_clock.Due());
}

} // namespace NoNo
