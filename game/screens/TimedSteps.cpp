/*
 * Plays a written list of actions and waits across the host's frames. Do, Wait, WaitWhile and
 * NextFrame append steps; Start connects to the frames and runs the first ones; after that each
 * Advance runs steps until the clock is not due, a condition still holds or the list ends. m_next
 * is the position in the list and m_holds the condition being waited on. RunToEnd walks the same
 * list without waiting.
 */
#include "game/screens/TimedSteps.h"

#include <utility>

#include "engine/foundation/ReentryGuard.h"
#include "engine/host/GameBase.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

TTimedSteps& TTimedSteps::Do(TAction action)
{
    m_steps.push_back({TKind::Do, std::move(action), nullptr, nullptr});
    return *this;
}

TTimedSteps& TTimedSteps::Wait(int32_t milliseconds)
{
    return Wait([milliseconds] { return milliseconds; });
}

TTimedSteps& TTimedSteps::Wait(TLength length)
{
    m_steps.push_back({TKind::Wait, nullptr, std::move(length), nullptr});
    return *this;
}

TTimedSteps& TTimedSteps::WaitWhile(TCondition holds, int32_t limitMs)
{
    return WaitWhile(std::move(holds), [limitMs] { return limitMs; });
}

TTimedSteps& TTimedSteps::WaitWhile(TCondition holds, TLength limit)
{
    m_steps.push_back({TKind::WaitWhile, nullptr, std::move(limit), std::move(holds)});
    return *this;
}

TTimedSteps& TTimedSteps::NextFrame()
{
    m_steps.push_back({TKind::NextFrame, nullptr, nullptr, nullptr});
    return *this;
}

void TTimedSteps::Start()
{
    m_next = 0;
    m_holds = nullptr;
    m_clock.Restart();
    // An earlier connection goes first, so that a restarted sequence does not listen twice.
    DisconnectAll(false);
    if (GFX::TGameBase* host = GetScreenHost())
        host->ConnectFrameListener(this, [this] { Advance(); });
    Advance();
}

void TTimedSteps::Stop()
{
    // Standing at the end means not running; the steps stay, so Start can play them again.
    m_next = m_steps.size();
    m_holds = nullptr;
    DisconnectAll(false);
}

void TTimedSteps::Clear()
{
    Stop();
    m_steps.clear();
    // Back from the old end: after a list of 5 steps, a new one of 3 would otherwise count as
    // finished.
    m_next = 0;
}

bool TTimedSteps::Stopped()
{
    if (m_stopWhen && m_stopWhen())
        Stop();
    return !IsRunning();
}

void TTimedSteps::Advance()
{
    // A step may run frames of its own (the professor's words), whose frame calls come back here.
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    while (IsRunning() && m_clock.IsDue()) {
        if (m_holds) {
            // The condition turning false or the limit ends the wait, whichever comes first.
            if (m_holds() && GFX::TMyTime::Now() < m_limit)
                break;
            m_holds = nullptr;
            m_clock.Restart();
        }
        if (Stopped() || !RunStep(false))
            break;
    }
    if (GFX::TGameBase* host = GetScreenHost(); host != nullptr && IsRunning())
        host->RequestFrameBy(m_clock.Due());
}

void TTimedSteps::RunToEnd()
{
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    m_holds = nullptr;
    while (!Stopped())
        RunStep(true);
}

void TTimedSteps::EndWait()
{
    m_holds = nullptr;
    m_clock.Restart();
}

bool TTimedSteps::RunStep(bool skipWaits)
{
    // m_next moves on before the step runs, so during a wait it already names the step after it.
    const TStep& step = m_steps[m_next++];
    switch (step.kind) {
    case TKind::Do:
        step.action();
        return true;
    case TKind::Wait: {
        const int32_t length = step.length();
        // A positive length is reported even when RunToEnd skips the wait.
        if (length > 0 && m_reportWait)
            m_reportWait(length);
        if (!skipWaits)
            m_clock.WaitFor(length);
        return true;
    }
    case TKind::WaitWhile: {
        if (skipWaits)
            return true;
        const int32_t limit = step.length();
        // With no time allowed or a condition already false, the next step follows within the same
        // frame.
        if (limit <= 0 || !step.holds())
            return true;
        m_holds = step.holds;
        m_limit = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), limit);
        return false;
    }
    case TKind::NextFrame:
        if (skipWaits)
            return true;
        // Due at once, but only the next frame runs what follows.
        m_clock.Restart();
        return false;
    }
    return true;
}

} // namespace NoNo
