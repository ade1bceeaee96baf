#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>

namespace GFX {

class TConnection;

// Base of every receiver of signals. It keeps a record of each of its connections so that they
// are cut when it dies; a receiver connects with itself as the listener and need do nothing else.
class TTrackableListener
{
public:
    TTrackableListener() = default;
    TTrackableListener(const TTrackableListener&) = delete;
    TTrackableListener& operator=(const TTrackableListener&) = delete;
    virtual ~TTrackableListener();

    virtual void AddConnection(const std::shared_ptr<TConnection>& connection);
    // Called just before a record leaves the set.
    virtual void OnConnectionRemoved(TConnection* connection);

    // Cuts every connection, or every one but the persistent ones. The cut records stay in the
    // set until the listener dies, so a walk over the set is never disturbed by its own cuts.
    void DisconnectAll(bool keepPersistent);
    // Takes one record out of the set; the disconnect paths use it.
    void RemoveConnection(TConnection* connection);

    std::size_t GetConnectionRecordCount() const { return m_connections.size(); }

private:
    // Ordered by address; the order carries no meaning, it only makes lookups by pointer cheap.
    struct AddressOrder
    {
        using is_transparent = void;
        bool operator()(const std::shared_ptr<TConnection>& a, const std::shared_ptr<TConnection>& b) const
        {
            return std::less<const TConnection*>()(a.get(), b.get());
        }
        bool operator()(const std::shared_ptr<TConnection>& a, const TConnection* b) const
        {
            return std::less<const TConnection*>()(a.get(), b);
        }
        bool operator()(const TConnection* a, const std::shared_ptr<TConnection>& b) const
        {
            return std::less<const TConnection*>()(a, b.get());
        }
    };

    std::set<std::shared_ptr<TConnection>, AddressOrder> m_connections;
};

} // namespace GFX
