/*
 * Pins down the order in which signals run their handlers, and what happens when slots, listeners
 * or the signal itself go away. The tests build a signal in a shared pointer, connect handlers
 * that append to a local call list, emit, and compare the list with the expected one. How long a
 * connection lasts depends on its owner: with a listener it lives until that listener or the
 * signal dies or it is cut, and with nullptr it lives only as long as the returned handle. Several
 * tests change the signal from inside a running handler, so they check the current emission and
 * the next one separately.
 */
#include "engine/foundation/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/TrackableListener.h"

using GFX::TConnection;
using GFX::TSignal0;
using GFX::TSignal1;
using GFX::TSignal2;
using GFX::TTrackableListener;

namespace {

using Calls = std::vector<std::string>;

// A receiver that records its calls by name.
class Recorder : public TTrackableListener
{
public:
    // The call list is held by reference, so it must outlive the recorder; the tests declare it
    // first for that reason.
    Recorder(std::string name, Calls& calls) : m_name(std::move(name)), m_calls(calls) {}
    void OnSignal() { m_calls.push_back(m_name); }
    // The result is ignored by the signal.
    int OnValue(int& value)
    {
        // The change goes through the reference, so two handlers called with 0 leave 2 in the
        // caller's variable only if both got the same object.
        ++value;
        m_calls.push_back(m_name);
        return value;
    }

private:
    std::string m_name;
    Calls& m_calls;
};

TEST(SignalTest, HandlersRunInPriorityOrderNewestFirstAmongEquals)
{
    struct Case
    {
        std::vector<int> priorities; // connected in this order, named "0", "1", …
        Calls expected;
    };
    // Lower numbers run first, and among equals the latest connected. In {5, 10, 5} handlers 0 and
    // 2 share the lowest priority, so 2 runs before 0 and 1 comes last. The final row emits a
    // signal that has no handler at all.
    const Case cases[] = {
        {{20, 1, 10}, {"1", "2", "0"}},
        {{10, 10}, {"1", "0"}},
        {{5, 10, 5}, {"2", "0", "1"}},
        {{-3, 0, 15000}, {"0", "1", "2"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        Calls calls;
        auto signal = std::make_shared<TSignal0>();
        // These connections have no listener, so the handles must be kept until after Emit; a
        // dropped handle would take its slot with it.
        std::vector<std::shared_ptr<TConnection>> handles;
        for (std::size_t i = 0; i < c.priorities.size(); ++i)
            handles.push_back(signal->Connect(
                nullptr, [&calls, i] { calls.push_back(std::to_string(i)); }, c.priorities[i]));
        signal->Emit();
        EXPECT_EQ(calls, c.expected) << ::testing::PrintToString(c.priorities);
    }
}

TEST(SignalTest, MemberHandlersGetTheArgumentsAsTyped)
{
    Calls calls;
    Recorder first("first", calls);
    Recorder second("second", calls);
    auto signal = std::make_shared<TSignal1<int&>>();
    // The returned handle is dropped at once, yet the handler stays connected because the listener
    // tracks the connection. The first pointer is that listener, the second the object the member
    // function is called on.
    signal->Connect(&first, &first, &Recorder::OnValue, 1);
    signal->Connect(&second, &second, &Recorder::OnValue, 2);
    int value = 0;
    signal->Emit(value);
    // Both saw the same object.
    EXPECT_EQ(value, 2);
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    // One connection gives one record in the listener.
    EXPECT_EQ(first.GetConnectionRecordCount(), 1u);
}

TEST(SignalTest, EmittingWithoutSlotsKeepsTheChangedFlag)
{
    auto fresh = std::make_shared<TSignal0>();
    // With no slot to run, the emission leaves the flag at false here and at true for the used
    // signal below, so both values are covered.
    fresh->Emit();
    EXPECT_FALSE(fresh->IsChanged());

    auto used = std::make_shared<TSignal0>();
    // Connecting sets the flag. The temporary handle dies at the end of this statement, which
    // removes the slot again but does not clear the flag.
    used->Connect(nullptr, [] {});
    EXPECT_TRUE(used->IsChanged());
    EXPECT_EQ(used->GetSlotCount(), 0u); // the dropped handle disconnected it
    used->Emit();
    EXPECT_TRUE(used->IsChanged());
}

// Three handlers A, B, C (priorities 1, 2, 3). During the first emission B does something to the
// signal, and only then records its own name (reading its captures after the change).
TEST(SignalTest, AChangeDuringEmissionEndsItAndTakesEffectNextTime)
{
    enum class Action
    {
        None,
        DisconnectSelf,
        DisconnectLater,
        DisconnectEarlier,
        ConnectFirst,
        ConnectLast,
    };
    struct Case
    {
        const char* name;
        Action action;
        Calls firstEmission;
        Calls secondEmission;
    };
    // A change stops the emission after B, even when C was not touched by it: cutting A still
    // keeps C from running the first time. The second emission shows the new set of slots, with D
    // in front at priority 0 or at the end at priority 100.
    const Case cases[] = {
        {"nothing", Action::None, {"A", "B", "C"}, {"A", "B", "C"}},
        {"disconnect self", Action::DisconnectSelf, {"A", "B"}, {"A", "C"}},
        {"disconnect later", Action::DisconnectLater, {"A", "B"}, {"A", "B"}},
        {"disconnect earlier", Action::DisconnectEarlier, {"A", "B"}, {"B", "C"}},
        {"connect before all", Action::ConnectFirst, {"A", "B"}, {"D", "A", "B", "C"}},
        {"connect after all", Action::ConnectLast, {"A", "B"}, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        Calls calls;
        auto signal = std::make_shared<TSignal0>();
        // B's handler reaches the handles by reference, because they are assigned only after or
        // while it is connected. The handle d must live out here as well: kept inside the handler,
        // it would die on return and disconnect D before the second emission.
        std::shared_ptr<TConnection> a, b, cHandle, d;
        bool acted = false;
        a = signal->Connect(
            nullptr, [&calls] { calls.push_back("A"); }, 1);
        b = signal->Connect(
            nullptr,
            [&, name = std::string("B")] {
                // B acts only once. Otherwise the second emission would be changed too and could
                // not show the settled order.
                if (!acted) {
                    acted = true;
                    switch (c.action) {
                    case Action::None:
                        break;
                    case Action::DisconnectSelf:
                        // This removes the slot whose lambda is running. The captured name is read
                        // afterwards, so the callable has to stay alive until it returns.
                        b->Disconnect();
                        break;
                    case Action::DisconnectLater:
                        cHandle->Disconnect();
                        break;
                    case Action::DisconnectEarlier:
                        a->Disconnect();
                        break;
                    case Action::ConnectFirst:
                        d = signal->Connect(
                            nullptr, [&calls] { calls.push_back("D"); }, 0);
                        break;
                    case Action::ConnectLast:
                        d = signal->Connect(
                            nullptr, [&calls] { calls.push_back("D"); }, 100);
                        break;
                    }
                }
                calls.push_back(name);
            },
            2);
        cHandle = signal->Connect(
            nullptr, [&calls] { calls.push_back("C"); }, 3);

        signal->Emit();
        EXPECT_EQ(calls, c.firstEmission) << c.name;
        // The list is emptied so that the second emission is compared alone.
        calls.clear();
        signal->Emit();
        EXPECT_EQ(calls, c.secondEmission) << c.name;
    }
}

TEST(SignalTest, AChangeInANestedEmissionEndsOnlyTheNestedOne)
{
    Calls calls;
    auto signal = std::make_shared<TSignal1<int>>();
    std::shared_ptr<TConnection> d;
    auto a = signal->Connect(
        nullptr,
        [&](int depth) {
            calls.push_back("A" + std::to_string(depth));
            // Only the outer call emits again; without the test on depth the handler would recurse
            // without end.
            if (depth == 0)
                signal->Emit(1);
        },
        1);
    auto b = signal->Connect(
        nullptr,
        [&](int depth) {
            calls.push_back("B" + std::to_string(depth));
            if (depth == 1)
                d = signal->Connect(
                    nullptr, [&](int level) { calls.push_back("D" + std::to_string(level)); }, 100);
        },
        2);
    auto c = signal->Connect(
        nullptr, [&](int depth) { calls.push_back("C" + std::to_string(depth)); }, 3);

    // A0 starts the nested emission, which runs A1 and B1. B1 connects D, so the nested run ends
    // before C1. The outer run has its own state and goes on with B0 and C0, then also reaches D,
    // because D was added behind its current position.
    signal->Emit(0);
    EXPECT_EQ(calls, (Calls{"A0", "A1", "B1", "B0", "C0", "D0"}));
}

TEST(SignalTest, DisconnectingTwiceOrAfterTheSignalDiedDoesNothing)
{
    Calls calls;
    Recorder listener("L", calls);
    auto signal = std::make_shared<TSignal0>();
    auto connection = signal->Connect(&listener, &listener, &Recorder::OnSignal);
    auto other = signal->Connect(&listener, &listener, &Recorder::OnSignal);
    EXPECT_EQ(listener.GetConnectionRecordCount(), 2u);

    // Both connections belong to the same listener and signal, so the counts fall from 2 to 1. The
    // repeated call below must not take away the record or the slot of the other connection.
    connection->Disconnect();
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(listener.GetConnectionRecordCount(), 1u);
    EXPECT_EQ(signal->GetSlotCount(), 1u);
    connection->Disconnect();
    EXPECT_EQ(listener.GetConnectionRecordCount(), 1u);
    EXPECT_EQ(signal->GetSlotCount(), 1u);

    // This is the last shared pointer, so the signal dies while a handle to it is still held. The
    // handle must notice this and not reach for the dead signal when it is told to disconnect.
    signal.reset();
    EXPECT_FALSE(other->IsConnected());
    other->Disconnect();
    EXPECT_EQ(listener.GetConnectionRecordCount(), 0u);
}

TEST(SignalTest, DestroyingAListenerCutsAllItsConnections)
{
    Calls calls;
    auto frame = std::make_shared<TSignal0>();
    auto value = std::make_shared<TSignal1<int&>>();
    auto listener = std::make_unique<Recorder>("L", calls);
    auto frameConnection = frame->Connect(listener.get(), listener.get(), &Recorder::OnSignal);
    value->Connect(listener.get(), listener.get(), &Recorder::OnValue);
    Recorder survivor("S", calls);
    frame->Connect(&survivor, &survivor, &Recorder::OnSignal, 20);

    // The listener is connected to two signals of different types, and its death has to cut both.
    // A handle that is still held does not keep the connection alive, and the other listener of
    // the same signal is left alone.
    listener.reset();
    EXPECT_FALSE(frameConnection->IsConnected());
    EXPECT_EQ(frame->GetSlotCount(), 1u);
    EXPECT_EQ(value->GetSlotCount(), 0u);
    frame->Emit();
    int number = 0;
    value->Emit(number);
    EXPECT_EQ(calls, (Calls{"S"}));
}

TEST(SignalTest, AListenerDestroyedByItsOwnHandlerEndsTheEmission)
{
    Calls calls;
    auto signal = std::make_shared<TSignal0>();
    auto doomed = std::make_unique<Recorder>("D", calls);
    Recorder later("later", calls);
    signal->Connect(
        doomed.get(),
        [&] {
            calls.push_back("D");
            // Destroying the listener cuts the very connection whose handler is running. That
            // counts as a change, so "later" is not called in this emission and runs only in the
            // next one. The lambda itself refers only to locals of the test, not to the destroyed
            // recorder.
            doomed.reset();
        },
        1);
    signal->Connect(&later, &later, &Recorder::OnSignal, 2);

    signal->Emit();
    EXPECT_EQ(calls, (Calls{"D"}));
    signal->Emit();
    EXPECT_EQ(calls, (Calls{"D", "later"}));
}

TEST(SignalTest, DestroyingASignalLeavesItsListenersWithoutRecords)
{
    Calls calls;
    Recorder listener("L", calls);
    auto kept = std::make_shared<TSignal0>();
    auto dying = std::make_shared<TSignal2<const std::string&, bool&>>();
    kept->Connect(&listener, &listener, &Recorder::OnSignal);
    auto cut = dying->Connect(&listener, [&](const std::string&, bool&) { calls.push_back("dying"); });
    EXPECT_EQ(listener.GetConnectionRecordCount(), 2u);

    // The dying signal has to remove its record from the listener, so the count drops from 2 to 1
    // and the later DisconnectAll meets only the connection to the kept signal.
    dying.reset();
    EXPECT_FALSE(cut->IsConnected());
    EXPECT_EQ(listener.GetConnectionRecordCount(), 1u);
    listener.DisconnectAll(false);
    EXPECT_EQ(kept->GetSlotCount(), 0u);
}

TEST(SignalTest, DisconnectAllKeepingPersistentCutsOnlyTheOthers)
{
    Calls calls;
    Recorder listener("L", calls);
    auto signal = std::make_shared<TSignal0>();
    auto persistent = signal->Connect(
        &listener, [&] { calls.push_back("persistent"); }, 1);
    // The flag is set on the handle after connecting; DisconnectAll(true) spares connections
    // marked this way.
    persistent->SetPersistent(true);
    auto plain = signal->Connect(
        &listener, [&] { calls.push_back("plain"); }, 2);

    listener.DisconnectAll(true);
    EXPECT_TRUE(persistent->IsConnected());
    EXPECT_FALSE(plain->IsConnected());
    EXPECT_TRUE(persistent->IsPersistent());
    // Cut records stay until the listener dies.
    EXPECT_EQ(listener.GetConnectionRecordCount(), 2u);
    signal->Emit();
    EXPECT_EQ(calls, (Calls{"persistent"}));

    // With false, persistent connections are cut too. The flag itself stays set, so it tells
    // nothing about whether the connection still exists.
    listener.DisconnectAll(false);
    EXPECT_FALSE(persistent->IsConnected());
    EXPECT_TRUE(persistent->IsPersistent());
    signal->Emit();
    EXPECT_EQ(calls, (Calls{"persistent"}));
}

TEST(SignalTest, DroppingTheOnlyHandleOfAListenerlessConnectionDisconnects)
{
    Calls calls;
    auto signal = std::make_shared<TSignal0>();
    auto handle = signal->Connect(nullptr, [&] { calls.push_back("x"); });
    signal->Emit();
    EXPECT_EQ(calls, (Calls{"x"}));

    // No listener tracks this connection, so its slot goes with the handle and the list stays at
    // one "x".
    handle.reset();
    EXPECT_EQ(signal->GetSlotCount(), 0u);
    signal->Emit();
    EXPECT_EQ(calls, (Calls{"x"}));
}

TEST(SignalTest, AHandlerMayDropItsOwnHandleWhileRunning)
{
    int runs = 0;
    auto signal = std::make_shared<TSignal0>();
    // The handle sits in a shared box that the handler captures by copy, so the handler can drop
    // it from inside without relying on a local of the test.
    auto holder = std::make_shared<std::shared_ptr<TConnection>>();
    *holder = signal->Connect(nullptr, [&runs, holder, tag = std::string("once")] {
        holder->reset(); // the last handle: disconnects this very slot
        // The captured tag is read after the slot has gone. It has four letters, so one run adds
        // 4; a second run would make 8.
        runs += static_cast<int>(tag.size());
    });
    signal->Emit();
    signal->Emit();
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(signal->GetSlotCount(), 0u);
}

TEST(SignalTest, AnExceptionFromAHandlerLeavesTheSignalUsable)
{
    Calls calls;
    auto signal = std::make_shared<TSignal1<int>>();
    // A weak pointer sees whether the aborted emission left a shared pointer to the signal behind;
    // in that case it would not expire at the end.
    std::weak_ptr<TSignal1<int>> watch = signal;
    auto thrower = signal->Connect(
        nullptr,
        [&](int value) {
            calls.push_back("thrower");
            if (value == 0)
                throw GFX::EventProcessingAbortException();
        },
        1);
    auto behind = signal->Connect(
        nullptr, [&](int) { calls.push_back("behind"); }, 2);
    // The exception passes through Emit to the caller, and the handler behind the thrower is not
    // reached.
    EXPECT_THROW(signal->Emit(0), GFX::EventProcessingAbortException);
    EXPECT_EQ(calls, (Calls{"thrower"}));
    EXPECT_TRUE(signal->IsChanged()); // restored to its value before the emission

    signal->Emit(1);
    EXPECT_EQ(calls, (Calls{"thrower", "thrower", "behind"}));
    thrower.reset();
    behind.reset();
    signal.reset();
    EXPECT_TRUE(watch.expired());
}

// A handler that destroys the signal's owner (and so its last outside shared pointer) may do so;
// the signal lives until its emission ends.
template <class Signal, class... Args> void ExpectOwnerMayDieDuringEmission(Args&&... args)
{
    // The owner holds the only lasting shared pointer to the signal. Everything else in this
    // function watches it weakly or through a raw pointer.
    struct Owner
    {
        // Allocated apart from its control block, so a memory checker sees a use after the end.
        std::shared_ptr<Signal> signal{std::make_unique<Signal>()};
    };
    auto owner = std::make_unique<Owner>();
    std::weak_ptr<Signal> watch = owner->signal;
    Calls calls;
    std::shared_ptr<TConnection> dropper = owner->signal->Connect(
        nullptr,
        [&owner, &calls](auto&&...) {
            owner.reset();
            calls.push_back("dropper");
        },
        1);
    // It runs after the owner is gone. Seeing "alive" proves that the emission holds the signal
    // itself, and that losing the owner, unlike a change of slots, does not end the emission.
    std::shared_ptr<TConnection> witness = owner->signal->Connect(
        nullptr, [&calls, watch](auto&&...) { calls.push_back(watch.expired() ? "dead" : "alive"); }, 2);

    // Emitting through a raw pointer keeps the call site from prolonging the signal's life. The
    // owner is null after the first handler, so it must not be used again.
    Signal* const raw = owner->signal.get();
    raw->Emit(std::forward<Args>(args)...);
    EXPECT_EQ(calls, (Calls{"dropper", "alive"}));
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(dropper->IsConnected());
    EXPECT_FALSE(witness->IsConnected());
}

TEST(SignalTest, TheOwnerOfAnySignalMayDieDuringEmission)
{
    // The calls cover signals with no argument, a reference, a plain value and two arguments, as
    // each signal type has to keep itself alive while it emits.
    ExpectOwnerMayDieDuringEmission<TSignal0>();
    int number = 3;
    ExpectOwnerMayDieDuringEmission<TSignal1<int&>>(number);
    ExpectOwnerMayDieDuringEmission<TSignal1<bool>>(true);
    bool flag = false;
    ExpectOwnerMayDieDuringEmission<TSignal2<const std::string&, bool&>>(std::string("cmd"), flag);
}

} // namespace

// Four and five handlers, one of which disconnects another while the signal is emitted: the emission
// ends after the disconnecting handler, and the next one calls every handler left exactly once.
TEST(SignalTest, ADisconnectDuringEmissionAmongManyHandlersSkipsNoneAtTheNext)
{
    struct Case
    {
        int count; // handlers "0" … run in this order (priorities 0, 1, …)
        int disconnecter;
        int disconnected;
        Calls first;
        Calls second;
    };
    // In {4, 2, 0} handler 2 cuts handler 0, so 3 is not reached and the next emission runs 1, 2
    // and 3. In {4, 3, 1} the last handler does the cutting, so nothing is left to skip the first
    // time.
    const Case cases[] = {
        {4, 2, 0, {"0", "1", "2"}, {"1", "2", "3"}},      {4, 3, 1, {"0", "1", "2", "3"}, {"0", "2", "3"}},
        {4, 1, 3, {"0", "1"}, {"0", "1", "2"}},           {5, 3, 0, {"0", "1", "2", "3"}, {"1", "2", "3", "4"}},
        {5, 2, 1, {"0", "1", "2"}, {"0", "2", "3", "4"}}, {5, 4, 2, {"0", "1", "2", "3", "4"}, {"0", "1", "3", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " handlers, " << c.disconnecter << " cuts " << c.disconnected);
        Calls calls;
        auto signal = std::make_shared<TSignal0>();
        // The vector has its full size from the start, so handlers can index it by reference while
        // later handles are still being filled in.
        std::vector<std::shared_ptr<TConnection>> handles(std::size_t(c.count));
        for (int i = 0; i < c.count; ++i)
            handles[std::size_t(i)] = signal->Connect(
                nullptr,
                [&, i] {
                    calls.push_back(std::to_string(i));
                    // The condition holds again in the second emission, but the handle is already
                    // cut by then. Disconnecting it once more changes nothing, so that emission
                    // runs to its end.
                    if (i == c.disconnecter)
                        handles[std::size_t(c.disconnected)]->Disconnect();
                },
                i);
        signal->Emit();
        EXPECT_EQ(calls, c.first);
        calls.clear();
        signal->Emit();
        EXPECT_EQ(calls, c.second);
        EXPECT_EQ(signal->GetSlotCount(), std::size_t(c.count - 1));
    }
}
