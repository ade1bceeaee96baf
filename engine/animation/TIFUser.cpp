#include "engine/animation/TIFUser.h"

#include <stdexcept>

#include "engine/animation/TIFEventListenerStruct.h"

namespace GFX {

namespace {
std::size_t CheckedIndex(int32_t index)
{
    if (index < 0 || index >= kTIFEventCount)
        throw std::out_of_range("time-interval user event index out of range");
    return static_cast<std::size_t>(index);
}
} // namespace

void TTIFUser::Advance(const TMyTime&) {}

TTIFEventSignal& TTIFUser::GetEventSignal(int32_t index)
{
    std::shared_ptr<TTIFEventSignal>& signal = m_signals[CheckedIndex(index)];
    if (!signal)
        signal = std::make_shared<TTIFEventSignal>();
    return *signal;
}

std::shared_ptr<TConnection> TTIFUser::ConnectEvent(const TTIFEventListenerStruct& binding)
{
    TTIFEventSignal& signal = GetEventSignal(binding.eventIndex);
    if (!binding.handler)
        return nullptr;
    return signal.Connect(binding.listener, binding.handler, binding.priority);
}

void TTIFUser::EmitEvent(int32_t index)
{
    const std::size_t slot = CheckedIndex(index);
    // Held for the emission: a handler may end this user's life through its queue.
    const std::shared_ptr<TTIFEventSignal> signal = m_signals[slot];
    if (!signal || m_fired[slot] || signal->GetSlotCount() == 0)
        return;
    // Marked before the handlers run, so a handler that re-enters the queue cannot fire it twice.
    m_fired[slot] = 1;
    const TTIFEvent event{this, index};
    signal->Emit(event);
}

bool TTIFUser::HasFired(int32_t index) const
{
    return m_fired[CheckedIndex(index)] != 0;
}

} // namespace GFX
