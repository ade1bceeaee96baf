#include "engine/foundation/Signal.h"

#include <algorithm>

namespace GFX {

TConnection::~TConnection()
{
    // Only a connection whose listener was null can lose its last handle while connected: a
    // listener's record is itself a handle.
    if (!m_connected)
        return;
    TSignalBase* const signal = m_signal;
    TSlot* const slot = m_slot;
    TTrackableListener* const listener = m_listener;
    Cut();
    signal->RemoveSlot(slot);
    if (listener != nullptr)
        listener->RemoveConnection(this);
}

void TConnection::Cut()
{
    if (m_slot != nullptr)
        m_slot->m_connection = nullptr;
    m_signal = nullptr;
    m_slot = nullptr;
    m_listener = nullptr;
    m_connected = false;
}

void TConnection::Disconnect()
{
    if (!m_connected)
        return;
    TSignalBase* const signal = m_signal;
    TSlot* const slot = m_slot;
    TTrackableListener* const listener = m_listener;
    Cut();
    // Either step may free this connection (the slot's handler or the listener's record may hold
    // its last handle), so nothing of it is touched afterwards.
    signal->RemoveSlot(slot);
    if (listener != nullptr)
        listener->RemoveConnection(this);
}

TSlot::~TSlot()
{
    // Still connected only when the signal dies with its slots in place.
    TConnection* const connection = m_connection;
    if (connection == nullptr || !connection->m_connected)
        return;
    TTrackableListener* const listener = connection->m_listener;
    connection->Cut();
    if (listener != nullptr)
        listener->RemoveConnection(connection);
}

TSignalBase::~TSignalBase()
{
    // Detached first, so a connection freed while the slots go finds nothing left to remove.
    std::deque<std::shared_ptr<TSlot>> slots;
    slots.swap(m_slots);
    slots.clear();
}

std::shared_ptr<TConnection> TSignalBase::InsertSlot(std::shared_ptr<TSlot> slot, TTrackableListener* listener)
{
    TSlot* const raw = slot.get();
    std::shared_ptr<TConnection> connection(new TConnection(this, raw, listener));
    raw->m_connection = connection.get();
    const auto position = std::find_if(m_slots.begin(), m_slots.end(), [raw](const std::shared_ptr<TSlot>& other) {
        return other->m_priority >= raw->m_priority;
    });
    m_slots.insert(position, std::move(slot));
    m_changed = true;
    if (listener != nullptr)
        listener->AddConnection(connection);
    return connection;
}

void TSignalBase::RemoveSlot(TSlot* slot)
{
    const auto position = std::find_if(m_slots.begin(), m_slots.end(),
                                       [slot](const std::shared_ptr<TSlot>& other) { return other.get() == slot; });
    if (position == m_slots.end())
        return;
    // The slot dies once the list is consistent again: its handler's captures may reach back here.
    const std::shared_ptr<TSlot> removed = std::move(*position);
    m_slots.erase(position);
    m_changed = true;
}

} // namespace GFX
