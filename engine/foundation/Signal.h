#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/foundation/TrackableListener.h"

namespace GFX {

class TSignalBase;
class TSlot;

// Lower priorities run earlier; among equal priorities the newest handler runs first.
constexpr int32_t kDefaultSignalPriority = 10;

// The link between one slot of a signal and its listener. Shared by the handle that Connect
// returns and by the listener's record; it never owns the signal, the slot or the listener.
// When the last handle of a connection that is still connected goes, the connection is cut, so a
// connection made without a listener lives exactly as long as its handle.
class TConnection
{
public:
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
    ~TConnection();

    // Harmless when already cut. Once cut, a connection never connects again.
    void Disconnect();

    bool IsConnected() const { return m_connected; }
    // A persistent connection survives DisconnectAll(true) of its listener.
    bool IsPersistent() const { return m_persistent; }
    void SetPersistent(bool persistent) { m_persistent = persistent; }

private:
    friend class TSignalBase;
    friend class TSlot;
    friend class TTrackableListener;

    TConnection(TSignalBase* signal, TSlot* slot, TTrackableListener* listener)
        : m_signal(signal), m_slot(slot), m_listener(listener)
    {
    }

    // Clears every link, the slot's link back to this connection included.
    void Cut();

    TSignalBase* m_signal;
    TSlot* m_slot;
    TTrackableListener* m_listener;
    bool m_connected = true;
    bool m_persistent = false;
};

// One connected handler. Owned by the signal's slot list (and, for the time its handler runs, by
// the emission that calls it).
class TSlot
{
public:
    TSlot(int32_t priority, const void* target) : m_priority(priority), m_target(target) {}
    TSlot(const TSlot&) = delete;
    TSlot& operator=(const TSlot&) = delete;
    virtual ~TSlot();

    int32_t GetPriority() const { return m_priority; }
    // The object whose member function handles the signal; null for a plain callable.
    const void* GetTarget() const { return m_target; }
    TConnection* GetConnection() const { return m_connection; }

private:
    friend class TConnection;
    friend class TSignalBase;

    TConnection* m_connection = nullptr;
    int32_t m_priority;
    const void* m_target;
};

template <class... Args> class TTypedSlot : public TSlot
{
public:
    using TSlot::TSlot;
    virtual void Call(Args... args) = 0;
};

template <class Handler, class... Args> class THandlerSlot final : public TTypedSlot<Args...>
{
public:
    THandlerSlot(int32_t priority, const void* target, Handler handler)
        : TTypedSlot<Args...>(priority, target), m_handler(std::move(handler))
    {
    }

    void Call(Args... args) override { static_cast<void>(std::invoke(m_handler, std::forward<Args>(args)...)); }

private:
    Handler m_handler;
};

// Base of every signal. A signal is always owned through a shared pointer; while it emits it
// holds a reference to itself, so a handler may release the signal's last outside owner.
class TSignalBase : public std::enable_shared_from_this<TSignalBase>
{
public:
    TSignalBase() = default;
    TSignalBase(const TSignalBase&) = delete;
    TSignalBase& operator=(const TSignalBase&) = delete;
    // Cuts every connection and takes it out of its listener's set.
    virtual ~TSignalBase();

    std::size_t GetSlotCount() const { return m_slots.size(); }
    // Set by every connect and disconnect; an emission clears it for its own duration.
    bool IsChanged() const { return m_changed; }

protected:
    std::shared_ptr<TConnection> InsertSlot(std::shared_ptr<TSlot> slot, TTrackableListener* listener);

    // Calls `call(slot)` for each slot in priority order. Any connect or disconnect made while a
    // handler runs ends this emission after that handler; a nested emission of the same signal
    // keeps the flag of the outer one.
    template <class Call> void EmitToSlots(const Call& call);

private:
    friend class TConnection;
    friend class TSlot;
    friend class TTrackableListener;

    class ChangedFlagScope
    {
    public:
        explicit ChangedFlagScope(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = false; }
        ChangedFlagScope(const ChangedFlagScope&) = delete;
        ChangedFlagScope& operator=(const ChangedFlagScope&) = delete;
        // Also restores when a handler ends the emission with an exception.
        ~ChangedFlagScope() { m_flag = m_saved; }

    private:
        bool& m_flag;
        bool m_saved;
    };

    void RemoveSlot(TSlot* slot);

    std::deque<std::shared_ptr<TSlot>> m_slots;
    bool m_changed = false;
};

template <class Call> void TSignalBase::EmitToSlots(const Call& call)
{
    const std::shared_ptr<TSignalBase> self = weak_from_this().lock();
    const ChangedFlagScope scope(m_changed);
    // By position, reading the end anew each step: handlers may change the list. Walking stops
    // as soon as they do, so a position never skips or repeats a slot within one emission.
    for (std::size_t position = 0; position < m_slots.size(); ++position) {
        // Held while its handler runs: the handler may disconnect itself.
        const std::shared_ptr<TSlot> slot = m_slots[position];
        call(*slot);
        if (m_changed)
            break;
    }
}

template <class Method, class Target, class... Args>
concept MemberHandlerOf = std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, Target*, Args...>;

template <class Handler, class... Args>
concept CallableHandlerOf =
    !std::is_member_function_pointer_v<std::decay_t<Handler>> && std::is_invocable_v<std::decay_t<Handler>&, Args...>;

template <class... Args> class TTypedSignal : public TSignalBase
{
public:
    // `listener` is normally the target itself; when null, only the returned handle keeps the
    // connection alive. The handler's result is ignored.
    template <class Target, MemberHandlerOf<Target, Args...> Method>
    std::shared_ptr<TConnection> Connect(TTrackableListener* listener, Target* target, Method method,
                                         int32_t priority = kDefaultSignalPriority)
    {
        auto call = [target, method](Args... args) { std::invoke(method, target, std::forward<Args>(args)...); };
        using Slot = THandlerSlot<decltype(call), Args...>;
        return InsertSlot(std::make_shared<Slot>(priority, target, std::move(call)), listener);
    }

    // Any other callable (a lambda, a std::function) taking the signal's arguments.
    template <CallableHandlerOf<Args...> Handler>
    std::shared_ptr<TConnection> Connect(TTrackableListener* listener, Handler&& handler,
                                         int32_t priority = kDefaultSignalPriority)
    {
        using Slot = THandlerSlot<std::decay_t<Handler>, Args...>;
        return InsertSlot(std::make_shared<Slot>(priority, nullptr, std::forward<Handler>(handler)), listener);
    }

    // References stay references: every handler sees the same argument objects.
    void Emit(Args... args)
    {
        EmitToSlots([&](TSlot& slot) { static_cast<TTypedSlot<Args...>&>(slot).Call(args...); });
    }
};

class TSignal0 : public TTypedSignal<>
{
};

template <class T> class TSignal1 : public TTypedSignal<T>
{
};

template <class A, class B> class TSignal2 : public TTypedSignal<A, B>
{
};

} // namespace GFX
