#include "engine/foundation/Timer.h"

#include <utility>

namespace GFX {

TTimer::TTimer(const std::shared_ptr<TSignal0>& frameSignal, const TMyTime& period, int id, bool catchUp,
               TFrameRequest frameRequest)
    : m_tickSignal(std::make_shared<TTickSignal>()), m_frameSignal(frameSignal),
      m_period(3, period.GetWhole(), period.GetAfterPoint()), m_lastTick(TMyTime::Now()), m_id(id), m_catchUp(catchUp),
      m_frameRequest(std::move(frameRequest))
{
    Start();
}

TTimer::~TTimer()
{
    // Cut before the members go, so no frame can reach a half-destroyed timer.
    DisconnectAll(false);
    m_frameConnection.reset();
    m_tickSignal.reset();
}

void TTimer::Start()
{
    if (!IsStarted()) {
        m_frameConnection.reset();
        if (const std::shared_ptr<TSignal0> frameSignal = m_frameSignal.lock())
            m_frameConnection = frameSignal->Connect(this, this, &TTimer::OnFrame);
    }
    m_lastTick = TMyTime::Now();
}

void TTimer::OnFrame()
{
    RunDueTicks();
    // A tick is due once more than a period has passed since the last one.
    if (m_frameRequest && IsStarted())
        m_frameRequest(TMyTime::PlusMilliseconds(m_lastTick + m_period, 1));
}

void TTimer::RunDueTicks()
{
    const TMyTime now = TMyTime::Now();
    if (!(now - m_lastTick > m_period))
        return;
    const int64_t periodMs = m_period.ToMilliseconds();
    // A period of zero would never move the last tick on; such a timer ticks once a frame.
    if (!m_catchUp || periodMs <= 0) {
        if (periodMs < now.ToMilliseconds() - m_lastTick.ToMilliseconds()) {
            m_lastTick = now;
            const TMyTime tick = m_lastTick;
            m_tickSignal->Emit(tick, m_id);
        }
        return;
    }
    while (periodMs < now.ToMilliseconds() - m_lastTick.ToMilliseconds()) {
        if (!(m_lastTick < TMyTime::Now()))
            break;
        m_lastTick = m_lastTick + m_period;
        const TMyTime tick = m_lastTick;
        m_tickSignal->Emit(tick, m_id);
    }
}

} // namespace GFX
