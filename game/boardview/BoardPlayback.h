#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/TrackableListener.h"

namespace NoNo {

// What the board's playback needs of the host's frames; each part may be empty.
struct TBoardFrames
{
    // Calls the advance on every frame of the host for as long as the listener lives (or until it
    // cuts its connections).
    std::function<void(GFX::TTrackableListener& listener, std::function<void()> advance)> connect;
    // Asks the host for a frame by the time, so a resting host wakes for the next step.
    std::function<void(const GFX::TMyTime& due)> requestFrameBy;
};

// The board's own sequence of what it shows: things to do and waits between them. A report of the
// rules that comes while earlier ones still play waits its turn (a collapsing line's gems break 50 ms
// apart, and the line goes after them), so the rules report everything at once and never wait. The
// host's frames advance it; what is to follow the playback is its last step (Do). With no frames the
// waits pass and every step runs at once.
class TBoardPlayback : public GFX::TTrackableListener
{
public:
    using TAction = std::function<void()>;
    using TCondition = std::function<bool()>;

    void SetFrames(TBoardFrames frames);

    // Runs the action now when nothing plays, else after what plays.
    void Do(TAction action);
    void Wait(int32_t milliseconds);
    // Waits while the condition holds, at most the limit.
    void WaitWhile(TCondition holds, int32_t limitMs);

    // Whether a step or a wait is still to come.
    bool IsPlaying() const;
    // The frame clock's call: runs every step that is due.
    void Advance();
    // Runs what is left at once, the waits skipped (the grid is replaced, the board goes).
    void Finish();

private:
    enum class TKind
    {
        Do,
        Wait,
        WaitWhile,
    };
    struct TStep
    {
        TKind kind = TKind::Do;
        TAction action;
        int32_t milliseconds = 0;
        TCondition holds;
    };

    void Append(TStep step);
    // Runs the step; false when it began waiting on a condition that still holds.
    bool RunStep(const TStep& step, bool skipWaits);
    bool IsDue() const;
    void Listen();

    TBoardFrames m_frames;
    std::deque<TStep> m_steps;
    // Steps a running step adds: they come next, before the ones queued already.
    std::vector<TStep> m_added;
    bool m_inStep = false;
    bool m_advancing = false;
    bool m_listening = false;
    // The due time of the next step; a wait moves it on from the last due time, not from the frame
    // that ran it, so a sequence takes as long as its waits add up to.
    GFX::TMyTime m_due;
    // A wait has moved the due time on and it has not come yet.
    bool m_waiting = false;
    TCondition m_holds;
    GFX::TMyTime m_limit;
};

} // namespace NoNo
