/*
 * Tests bindings that tie a listener's method to one event of a time function user. A binding
 * carries the listener, the event index, a handler and a priority. Connecting it to a user makes
 * the handler run when that user emits the event. The connection lasts only as long as the
 * listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/animation/TIFEventListenerStruct.h"
#include "engine/animation/TIFUser.h"

using namespace GFX;

namespace {
// Supplies the one override needed to create a user. The tests emit events by hand, so it never
// has to run.
class StillUser : public TTIFUser
{
public:
    bool IsRunning() const override { return false; }
};

// The tracked base class is what lets a connection end when the listener is destroyed.
struct Listener : TTrackableListener
{
    void OnEvent(const TTIFEvent& event) { heard.push_back(event.index); }
    std::vector<int32_t> heard;
};
} // namespace

TEST(TIFEventListenerStructTest, ABindingHearsOnlyItsOwnEvent)
{
    struct Case
    {
        int32_t bound;
        int32_t emitted;
        bool heard;
    };
    const Case cases[] = {{kTIFEventFinished, kTIFEventFinished, true},
                          {kTIFEventStarted, kTIFEventStarted, true},
                          {kTIFEventRemoved, kTIFEventRemoved, true},
                          {kTIFEventFinished, kTIFEventRemoved, false},
                          {kTIFEventRemoved, kTIFEventStarted, false}};
    for (const Case& c : cases) {
        Listener listener;
        StillUser user;
        const auto binding = MakeTIFEventBinding(&listener, &Listener::OnEvent, c.bound);
        user.ConnectEvent(*binding);
        user.EmitEvent(c.emitted);
        EXPECT_EQ(listener.heard.size(), c.heard ? 1u : 0u) << c.bound << " " << c.emitted;
    }
}

TEST(TIFEventListenerStructTest, TheConnectionEndsWithTheListenerAndRunsInPriorityOrder)
{
    StillUser user;
    std::vector<int> order;
    Listener late;
    auto first = std::make_unique<Listener>();
    auto lateBinding = MakeTIFEventBinding(&late, &Listener::OnEvent, kTIFEventFinished, 20);
    // The handler is exchanged before connecting, so a call leaves its mark in the shared order
    // list instead of in the listener.
    lateBinding->handler = [&order](const TTIFEvent&) { order.push_back(2); };
    auto firstBinding = MakeTIFEventBinding(first.get(), &Listener::OnEvent, kTIFEventFinished, 5);
    firstBinding->handler = [&order](const TTIFEvent&) { order.push_back(1); };
    user.ConnectEvent(*lateBinding);
    user.ConnectEvent(*firstBinding);
    // The listener dies before the event. Its handler would have added 1, so an order holding only
    // 2 shows that the connection is gone.
    first.reset();
    user.EmitEvent(kTIFEventFinished);
    EXPECT_EQ(order, std::vector<int>{2});

    StillUser other;
    Listener a;
    Listener b;
    auto bindA = MakeTIFEventBinding(&a, &Listener::OnEvent, kTIFEventStarted, 30);
    bindA->handler = [&order](const TTIFEvent&) { order.push_back(30); };
    auto bindB = MakeTIFEventBinding(&b, &Listener::OnEvent, kTIFEventStarted, 3);
    bindB->handler = [&order](const TTIFEvent&) { order.push_back(3); };
    other.ConnectEvent(*bindA);
    // Connected second, but its priority of 3 comes before 30: lower numbers run first, whatever
    // the order of connecting.
    other.ConnectEvent(*bindB);
    order.clear();
    other.EmitEvent(kTIFEventStarted);
    EXPECT_EQ(order, (std::vector<int>{3, 30}));
}

TEST(TIFEventListenerStructTest, AnEventIndexOutOfRangeIsRefused)
{
    StillUser user;
    Listener listener;
    // The events have indices 0 to 2. Creating the binding with 3 succeeds, and the check happens
    // on connecting.
    auto binding = MakeTIFEventBinding(&listener, &Listener::OnEvent, 3);
    EXPECT_THROW(user.ConnectEvent(*binding), std::out_of_range);
}
