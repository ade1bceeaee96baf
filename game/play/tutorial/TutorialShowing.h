#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "engine/foundation/TrackableListener.h"
#include "game/screens/StepClock.h"

namespace NoNo {

// What the tutorial screen shows over time: a page's text sweeping in, a line greying out field by
// field, its menu fading away. Each step waits, then acts; the host's frames run them, and a step may
// add further steps. When the last one has run, the screen is told (the step script goes on, the
// clicks held meanwhile are answered). Without a host nothing waits: every step runs at once.
class TTutorialShowing : public GFX::TTrackableListener
{
public:
    using TAction = std::function<void()>;

    // shown: called from the frame that ran the last step; it may add steps, which then run on.
    explicit TTutorialShowing(TAction shown) : m_shown(std::move(shown)) {}

    // The action, once the steps added before it have run and then the milliseconds have passed.
    // A step with nothing before it and no wait runs at once.
    void After(int32_t milliseconds, TAction action);
    bool IsRunning() const { return !m_steps.empty(); }
    // The frame clock's call.
    void Advance();
    // Every step forgotten, none run (the screen is gone).
    void Stop();

private:
    struct TStep
    {
        int32_t waitMs = 0;
        TAction action;
    };

    // Runs the steps that are due; false when none is left.
    bool RunDue();
    void RequestFrame();

    std::deque<TStep> m_steps;
    TStepClock m_clock;
    TAction m_shown;
    // The wait of the first step has begun.
    bool m_waiting = false;
    bool m_advancing = false;
    // Counts the stops, so a frame that ran a step which stopped the showing ends there.
    uint32_t m_stops = 0;
};

} // namespace NoNo
