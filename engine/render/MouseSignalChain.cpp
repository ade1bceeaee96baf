/*
 * Builds the path that mouse input takes down the blitter tree. Making a signal connects the
 * owner's DispatchInteraction to the parent's signal of the same kind, which may in turn be made
 * and connected, up to the root. Dispatch then filters an event by the owner's state and hit rect
 * before emitting it to the owner's own signal. Chain and Cut redo or drop the links to the
 * parent, while the signals and their listeners stay.
 */
#include "engine/render/MouseSignalChain.h"

#include <stdexcept>
#include <string>

#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"

namespace GFX {

namespace {

// Restores the event's source when the dispatch ends, also when a handler ends it with an exception.
class TEventSourceScope
{
public:
    // The old source is saved in the initialiser list, before the body overwrites it. The event
    // must outlive this object.
    TEventSourceScope(TUserInteractionEvent& event, TBlitter* source) : m_event(event), m_saved(event.source)
    {
        m_event.source = source;
    }
    TEventSourceScope(const TEventSourceScope&) = delete;
    TEventSourceScope& operator=(const TEventSourceScope&) = delete;
    ~TEventSourceScope() { m_event.source = m_saved; }

private:
    TUserInteractionEvent& m_event;
    TBlitter* m_saved;
};

} // namespace

bool TMouseSignalChain::Has(int32_t kind) const
{
    // The range is tested first, as event kinds outside the array reach here from Dispatch.
    return kind >= 0 && kind < kMouseEventKinds && m_signals[std::size_t(kind)] != nullptr;
}

TInteractionSignal& TMouseSignalChain::GetOrCreate(TBlitter& owner, int32_t kind)
{
    if (kind < 0 || kind >= kMouseEventKinds)
        throw std::out_of_range("no interaction signal of kind " + std::to_string(kind));
    std::shared_ptr<TInteractionSignal>& signal = m_signals[std::size_t(kind)];
    if (!signal) {
        signal = std::make_shared<TInteractionSignal>();
        // Without a parent the signal stands alone until Chain links it.
        if (owner.GetParent() != nullptr)
            m_chainConnections[std::size_t(kind)] = owner.GetParent()->GetOrCreateInteractionSignal(kind).Connect(
                &owner, &owner, &TBlitter::DispatchInteraction, 2 * owner.GetDepth());
    }
    return *signal;
}

void TMouseSignalChain::Chain(TBlitter& owner)
{
    // Old links go first, so that a blitter with a new parent, or none, no longer gets input
    // through the former one.
    Cut();
    if (owner.GetParent() == nullptr)
        return;
    for (int32_t kind = 0; kind < kMouseEventKinds; ++kind) {
        // Kinds nobody asked for stay without a signal, here and in the parent.
        if (m_signals[std::size_t(kind)])
            m_chainConnections[std::size_t(kind)] = owner.GetParent()->GetOrCreateInteractionSignal(kind).Connect(
                &owner, &owner, &TBlitter::DispatchInteraction, 2 * owner.GetDepth());
    }
}

void TMouseSignalChain::Cut()
{
    for (auto& connection : m_chainConnections) {
        if (connection)
            connection->Disconnect();
        connection.reset();
    }
}

void TMouseSignalChain::Dispatch(TBlitter& owner, TUserInteractionEvent& event)
{
    // Taken out blitters keep their chain until they are deleted; they must not act on input any more.
    if (!owner.IsVisible() || owner.IsStale() || owner.IsObsolete() || !Has(event.kind))
        return;
    // The position counts as a 1 × 1 rect.
    if (event.kind != MouseLeaveWindow && !RectsOverlap(TMyRect(event.position, 1, 1), owner.GetHitRect()))
        return;
    // Held locally: a handler may delete the owner, and this chain with it.
    const std::shared_ptr<TInteractionSignal> signal = m_signals[std::size_t(event.kind)];
    // Scopes nest with the tree: when a child's dispatch returns, the source is this owner again
    // for the handlers that follow. The restore touches only the event, so it works after the
    // owner is deleted.
    const TEventSourceScope source(event, &owner);
    signal->Emit(event);
}

void TMouseSignalChain::Reset()
{
    for (auto& connection : m_chainConnections)
        connection.reset();
    for (auto& signal : m_signals)
        signal.reset();
}

} // namespace GFX
