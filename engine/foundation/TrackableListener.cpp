#include "engine/foundation/TrackableListener.h"

#include "engine/foundation/Signal.h"

namespace GFX {

TTrackableListener::~TTrackableListener()
{
    // The records are released with the set afterwards; all of them are cut by then, so
    // freeing them touches no signal.
    DisconnectAll(false);
}

void TTrackableListener::AddConnection(const std::shared_ptr<TConnection>& connection)
{
    m_connections.insert(connection);
}

void TTrackableListener::OnConnectionRemoved(TConnection* /*connection*/) {}

void TTrackableListener::DisconnectAll(bool keepPersistent)
{
    // Each record is cut before its slot goes, so the slot's destruction does not come back
    // into this set while it is walked.
    for (const std::shared_ptr<TConnection>& connection : m_connections) {
        if (keepPersistent && connection->IsPersistent())
            continue;
        if (!connection->m_connected)
            continue;
        TSignalBase* const signal = connection->m_signal;
        TSlot* const slot = connection->m_slot;
        connection->Cut();
        signal->RemoveSlot(slot);
    }
}

void TTrackableListener::RemoveConnection(TConnection* connection)
{
    const auto position = m_connections.find(connection);
    if (position == m_connections.end())
        return;
    OnConnectionRemoved(connection);
    // This may be the connection's last handle; it is freed only once the set is consistent again.
    const std::shared_ptr<TConnection> record = *position;
    m_connections.erase(position);
}

} // namespace GFX
