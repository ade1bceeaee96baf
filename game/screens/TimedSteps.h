#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"
#include "game/screens/StepClock.h"

namespace NoNo {

// A sequence that spans many frames or the player's input, written down as a list: things to do,
// and waits between them. The host's frames drive it from the start on; each frame runs what is due
// and returns, so a screen that goes meanwhile only has to stop it (or let it go), and nothing waits
// on a screen that is no longer there.
class TTimedSteps : public GFX::TTrackableListener
{
public:
    using TAction = std::function<void()>;
    // A wait's length, read when the wait begins (a click may have shortened the waits to come).
    using TLength = std::function<int32_t()>;
    using TCondition = std::function<bool()>;

    TTimedSteps& Do(TAction action);
    TTimedSteps& Wait(int32_t milliseconds);
    TTimedSteps& Wait(TLength length);
    // Waits while the condition holds, at most the limit (read when the wait begins).
    TTimedSteps& WaitWhile(TCondition holds, int32_t limitMs);
    TTimedSteps& WaitWhile(TCondition holds, TLength limit);
    // The steps after it run in the next frame: what was done so far is drawn, and the host answers
    // the events that came meanwhile, before a long step that follows.
    TTimedSteps& NextFrame();
    // Asked before every step: true ends the sequence there (the player left).
    void StopWhen(TCondition stop) { m_stopWhen = std::move(stop); }
    // Told the length of every wait as it begins.
    void ReportWaits(std::function<void(int32_t)> report) { m_reportWait = std::move(report); }

    // Runs the first steps up to the first wait; the host's frames run the rest.
    void Start();
    // The frame clock's call: runs every step that is due, then asks the host for a frame by the
    // next due time.
    void Advance();
    // Runs the remaining steps at once and skips the waits, for a caller that drives no frames.
    void RunToEnd();
    // The wait under way ends now.
    void EndWait();
    // Nothing more happens.
    void Stop();
    // Stopped, and every step forgotten: a new list may be written.
    void Clear();

    bool IsRunning() const { return m_next < m_steps.size(); }

private:
    enum class TKind
    {
        Do,
        Wait,
        WaitWhile,
        NextFrame,
    };
    struct TStep
    {
        TKind kind = TKind::Do;
        TAction action;
        TLength length;
        TCondition holds;
    };

    bool Stopped();
    // One step; false when it began waiting on a condition that still holds.
    bool RunStep(bool skipWaits);

    std::vector<TStep> m_steps;
    std::size_t m_next = 0;
    TStepClock m_clock;
    TCondition m_stopWhen;
    std::function<void(int32_t)> m_reportWait;
    // The condition waited on, with its limit.
    TCondition m_holds;
    GFX::TMyTime m_limit;
    bool m_advancing = false;
};

} // namespace NoNo
