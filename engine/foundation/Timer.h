#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Signal.h"
#include "engine/foundation/TrackableListener.h"

namespace GFX {

// A periodic tick with an id, driven by the game's per-frame signal and measured on the frame
// clock. A catching-up timer ticks once for every whole period that has passed and keeps its
// phase; the other ticks at most once a frame and restarts its period from that frame.
// The tick handlers must not destroy the timer that calls them.
class TTimer : public TTrackableListener
{
public:
    using TTickSignal = TSignal2<const TMyTime&, int>;

    // Asks a resting main loop for a frame tick no later than the time.
    using TFrameRequest = std::function<void(const TMyTime&)>;

    // Starts at once. The frame signal is not kept alive by the timer. With a frame request, every
    // frame tells the host when the next tick is due, so the timer ticks on time while the screen
    // rests.
    TTimer(const std::shared_ptr<TSignal0>& frameSignal, const TMyTime& period, int id, bool catchUp,
           TFrameRequest frameRequest = {});
    ~TTimer() override;

    // Connects to the frame signal when not connected (again after a DisconnectAll) and restarts
    // the period from the current frame.
    void Start();

    // Emits (time of the tick, id).
    const std::shared_ptr<TTickSignal>& GetTickSignal() const { return m_tickSignal; }
    const TMyTime& GetPeriod() const { return m_period; }
    // Counts from the last tick: the next tick comes one new period after it.
    void SetPeriod(const TMyTime& period) { m_period = period; }
    const TMyTime& GetLastTick() const { return m_lastTick; }
    int GetId() const { return m_id; }
    bool GetCatchUp() const { return m_catchUp; }
    bool IsStarted() const { return m_frameConnection && m_frameConnection->IsConnected(); }

private:
    void OnFrame();
    void RunDueTicks();

    std::shared_ptr<TTickSignal> m_tickSignal;
    std::shared_ptr<TConnection> m_frameConnection;
    std::weak_ptr<TSignal0> m_frameSignal;
    TMyTime m_period;
    TMyTime m_lastTick;
    int m_id;
    bool m_catchUp;
    TFrameRequest m_frameRequest;
};

} // namespace GFX
