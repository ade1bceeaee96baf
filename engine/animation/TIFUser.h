#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/foundation/MyTime.h"
#include "engine/foundation/Signal.h"

namespace GFX {

class TTIFUser;
struct TTIFEventListenerStruct;

// Events of a time-interval user; each fires at most once per user.
constexpr int32_t kTIFEventFinished = 0; // the queue finds it at the front and no longer running
constexpr int32_t kTIFEventStarted = 1;  // it became the front of its queue
constexpr int32_t kTIFEventRemoved = 2;  // taken off the front by a successor, or cut short by Replace
constexpr int32_t kTIFEventCount = 3;

struct TTIFEvent
{
    TTIFUser* user;
    int32_t index;
};

using TTIFEventSignal = TSignal1<const TTIFEvent&>;

// Something that plays out over time and is played in a per-blitter queue (motors, blit
// animators). The queue owns its users and fires their events; game code listens to them.
class TTIFUser
{
public:
    TTIFUser() = default;
    TTIFUser(const TTIFUser&) = delete;
    TTIFUser& operator=(const TTIFUser&) = delete;
    // Deleting the signals cuts every connection to them.
    virtual ~TTIFUser() = default;

    // Whether the user still plays at now (the frame clock).
    virtual bool IsRunning() const = 0;
    // Called on the front user at every queue update before anything else.
    virtual void Advance(const TMyTime& time);

    // The event's signal, created on first use. An index outside 0 … 2 throws std::out_of_range.
    TTIFEventSignal& GetEventSignal(int32_t index);

    // Connects a member function of the listener to the event. The connection ends when either
    // side is destroyed.
    template <class Listener, class Method>
    requires std::is_member_function_pointer_v<Method> std::shared_ptr<TConnection>
    ConnectEvent(int32_t index, Listener* listener, Method method, int32_t priority = kDefaultSignalPriority)
    {
        return GetEventSignal(index).Connect(listener, listener, method, priority);
    }

    // Connects any callable taking const TTIFEvent&; the listener (may be null) tracks it.
    template <class Handler>
    requires(!std::is_member_function_pointer_v<std::decay_t<Handler>>) std::shared_ptr<TConnection> ConnectEvent(
        int32_t index, TTrackableListener* listener, Handler&& handler, int32_t priority = kDefaultSignalPriority)
    {
        return GetEventSignal(index).Connect(listener, std::forward<Handler>(handler), priority);
    }

    // Connects an event binding (its listener, handler, event and priority). A binding without a
    // handler connects nothing; an event index outside 0 … 2 throws std::out_of_range.
    std::shared_ptr<TConnection> ConnectEvent(const TTIFEventListenerStruct& binding);

    // Emits the event unless it has fired already. An event that nobody listens to at this moment
    // is not marked as fired, so a listener that connects later still receives it.
    void EmitEvent(int32_t index);
    bool HasFired(int32_t index) const;

    // A word that the code which queues the user attaches, kept for the event handlers.
    uint32_t GetContext() const { return m_context; }
    void SetContext(uint32_t context) { m_context = context; }

    // When set, a queue does not create a follow-up user after this one.
    bool IsNoFollowUp() const { return m_noFollowUp != 0; }
    void SetNoFollowUp(bool noFollowUp) { m_noFollowUp = noFollowUp ? 1 : 0; }

private:
    std::array<uint8_t, kTIFEventCount> m_fired{};
    std::array<std::shared_ptr<TTIFEventSignal>, kTIFEventCount> m_signals;
    uint32_t m_context = 0;
    uint8_t m_noFollowUp = 0;
};

} // namespace GFX
