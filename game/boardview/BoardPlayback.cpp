/*
 * Plays a queue of actions and waits against the host's frames. An action runs at once when
 * nothing plays; otherwise steps queue up, and Advance takes them from the front until one has to
 * wait, then asks the host for the next frame. Advance and Finish share one reentry guard, so a
 * step that calls either gets no nested run.
 */
#include "game/boardview/BoardPlayback.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/ReentryGuard.h"

namespace NoNo {

void TBoardPlayback::SetFrames(TBoardFrames frames)
{
    m_frames = std::move(frames);
}

void TBoardPlayback::Do(TAction action)
{
    Append({TKind::Do, std::move(action), 0, nullptr});
}

void TBoardPlayback::Wait(int32_t milliseconds)
{
    Append({TKind::Wait, nullptr, milliseconds, nullptr});
}

void TBoardPlayback::WaitWhile(TCondition holds, int32_t limitMs)
{
    Append({TKind::WaitWhile, nullptr, limitMs, std::move(holds)});
}

bool TBoardPlayback::IsPlaying() const
{
    // A wait whose time has come no longer counts as playing, even before a frame has run Advance.
    return !m_steps.empty() || !m_added.empty() || m_holds || (m_waiting && !IsDue());
}

bool TBoardPlayback::IsDue() const
{
    return !(GFX::TMyTime::Now() < m_due);
}

void TBoardPlayback::Append(TStep step)
{
    const bool isDo = step.kind == TKind::Do;
    if (!isDo && !m_frames.connect)
        return;
    if (m_inStep) {
        // What a running step reports happens in its moment, unless it waits first.
        if (isDo && m_added.empty())
            step.action();
        else
            m_added.push_back(std::move(step));
        return;
    }
    if (!IsPlaying()) {
        if (isDo) {
            step.action();
            return;
        }
        // A new sequence counts from now; the old due time may lie far in the past and would
        // swallow its first waits.
        m_due = GFX::TMyTime::Now();
    }
    m_steps.push_back(std::move(step));
    if (isDo)
        return;
    Listen();
    Advance();
}

void TBoardPlayback::Listen()
{
    if (m_listening)
        return;
    m_listening = true;
    m_frames.connect(*this, [this] { Advance(); });
}

bool TBoardPlayback::RunStep(const TStep& step, bool skipWaits)
{
    bool goesOn = true;
    m_inStep = true;
    switch (step.kind) {
    case TKind::Do:
        step.action();
        break;
    case TKind::Wait:
        if (!skipWaits) {
            // Two waits of 50 from 1000 fall due at 1050 and 1100, even when the first is noticed
            // only at 1060.
            m_due = GFX::TMyTime::PlusMilliseconds(m_due, std::max(step.milliseconds, 0));
            m_waiting = true;
        }
        break;
    case TKind::WaitWhile:
        if (!skipWaits && step.milliseconds > 0 && step.holds()) {
            m_holds = step.holds;
            m_limit = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), step.milliseconds);
            goesOn = false;
        }
        break;
    }
    m_inStep = false;
    // Put in front in the order they were added, so a step's own follow-ups play before what was
    // queued earlier.
    m_steps.insert(m_steps.begin(), std::make_move_iterator(m_added.begin()), std::make_move_iterator(m_added.end()));
    m_added.clear();
    return goesOn;
}

void TBoardPlayback::Advance()
{
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    for (;;) {
        if (m_holds) {
            if (m_holds() && GFX::TMyTime::Now() < m_limit)
                break;
            m_holds = nullptr;
            // How long a condition held is not known ahead, so the waits after it count from its
            // end.
            m_due = GFX::TMyTime::Now();
        }
        if (m_waiting && !IsDue())
            break;
        m_waiting = false;
        if (m_steps.empty())
            break;
        TStep step = std::move(m_steps.front());
        m_steps.pop_front();
        if (!RunStep(step, false))
            break;
    }
    // A condition has no due time and is asked again on the next frame.
    if (IsPlaying() && m_frames.requestFrameBy)
        m_frames.requestFrameBy(m_holds ? GFX::TMyTime::Now() : m_due);
}

void TBoardPlayback::Finish()
{
    const GFX::TReentryGuard guard(m_advancing);
    if (!guard.Entered())
        return;
    m_holds = nullptr;
    // Steps added by the ones run here land in the same queue and are run too.
    while (!m_steps.empty()) {
        TStep step = std::move(m_steps.front());
        m_steps.pop_front();
        RunStep(step, true);
    }
    m_waiting = false;
    m_due = GFX::TMyTime::Now();
}

} // namespace NoNo
