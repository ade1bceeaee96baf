/*
 * Tests the queue that runs time function users one after another and fires their events. The
 * front user is advanced by updates; once it stops running it finishes, is removed and gives way
 * to a successor or a generated follow-up. Fake users write each event to a shared log as their
 * name plus the event index: 0 for finished, 1 for started, 2 for removed. The order of log
 * entries and deletions is what the tests compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/TIFUserContainer.h"
#include "engine/foundation/TrackableListener.h"
#include "tests/engine/animation/AnimationTestClock.h"

using namespace GFX;

namespace {
// Users write to the log even in their destructor, so it has to outlive them. The tests therefore
// declare it before users and containers.
struct EventLog : TTrackableListener
{
    std::vector<std::string> entries;
    std::vector<std::string> deleted;
};

// The test sets the running flag directly to decide when a user finishes, so no time function is
// needed.
class FakeUser : public TTIFUser
{
public:
    FakeUser(std::string name, EventLog& log, bool running) : m_name(std::move(name)), m_log(log), running(running) {}
    ~FakeUser() override { m_log.deleted.push_back(m_name); }

    bool IsRunning() const override { return running; }
    void Advance(const TMyTime&) override { ++advanced; }

    // Every event of this user goes to the log as name + index.
    FakeUser& Listen()
    {
        // The handlers capture this user's address, so the object must stay where it is after the
        // call.
        for (int32_t i = 0; i < kTIFEventCount; ++i)
            ConnectEvent(i, &m_log,
                         [this](const TTIFEvent& e) { m_log.entries.push_back(m_name + std::to_string(e.index)); });
        return *this;
    }

    std::string m_name;
    EventLog& m_log;
    bool running;
    int advanced = 0;
};

class FakeContainer : public TTIFUserContainer
{
public:
    // The base constructor already fires the started event, before this class's log reference is
    // bound. That works because the users log through their own reference.
    FakeContainer(std::unique_ptr<TTIFUser> first, EventLog& log) : TTIFUserContainer(std::move(first)), m_log(log) {}

    int applied = 0;

protected:
    void ApplyFront() override { ++applied; }
    // The follow-up is finished from the start and asks for no follow-up itself, which keeps the
    // queue from extending forever.
    std::unique_ptr<TTIFUser> CreateFollowUp(TTIFUser&) override
    {
        auto followUp = std::make_unique<FakeUser>("F", m_log, false);
        followUp->SetNoFollowUp(true);
        followUp->Listen();
        return followUp;
    }

private:
    EventLog& m_log;
};

std::unique_ptr<FakeUser> MakeUser(const char* name, EventLog& log, bool running)
{
    auto user = std::make_unique<FakeUser>(name, log, running);
    user->Listen();
    return user;
}

using Log = std::vector<std::string>;
} // namespace

TEST(TIFUserContainerTest, FinishingWithASuccessorFiresFinishedRemovedAndStartedInOneUpdate)
{
    EventLog log;
    auto a = MakeUser("A", log, true);
    FakeUser* rawA = a.get();
    FakeContainer container(std::move(a), log);
    EXPECT_EQ(log.entries, (Log{"A1"}));

    auto b = MakeUser("B", log, true);
    FakeUser* rawB = b.get();
    container.Enqueue(std::move(b));
    EXPECT_EQ(log.entries, (Log{"A1"})) << "queuing fires nothing";

    container.Update(Ms(100));
    EXPECT_EQ(rawA->advanced, 1);
    rawA->running = false;
    container.Update(Ms(200));
    // One update carries the whole handover: A finishes, A is removed, B starts. B is advanced
    // only from the next update on.
    EXPECT_EQ(log.entries, (Log{"A1", "A0", "A2", "B1"}));
    EXPECT_EQ(log.deleted, (Log{"A"}));
    EXPECT_EQ(rawB->advanced, 0) << "the new front waits for the next update";
    // The front is applied once per update, also in the update that changes it.
    EXPECT_EQ(container.applied, 2);
    EXPECT_EQ(&container.GetFront(), rawB);
}

TEST(TIFUserContainerTest, FinishingAloneHandsOverToAFollowUpOneUpdateLater)
{
    EventLog log;
    auto a = MakeUser("A", log, false);
    FakeContainer container(std::move(a), log);
    container.Update(Ms(100));
    // With nobody queued, this update only fires the finished event and puts the follow-up behind
    // A. A stays at the front until the next update.
    EXPECT_EQ(log.entries, (Log{"A1", "A0"}));
    EXPECT_EQ(container.GetQueueLength(), 2u);

    container.Update(Ms(200));
    // The removal of A, the start of F and the end of F fall into one update because F never runs.
    EXPECT_EQ(log.entries, (Log{"A1", "A0", "A2", "F1", "F0"}));
    EXPECT_EQ(container.GetQueueLength(), 1u);
    EXPECT_FALSE(container.IsBusy());

    // A finished user without follow-up stays at the front; its events never repeat.
    for (int32_t t = 300; t < 1000; t += 100)
        container.Update(Ms(t));
    EXPECT_EQ(log.entries.size(), 5u);
    EXPECT_EQ(container.GetQueueLength(), 1u);
}

TEST(TIFUserContainerTest, ReplaceFiresOnlyTheRemovedEventOnceAndDropsTheQueueSilently)
{
    EventLog log;
    FakeContainer container(MakeUser("A", log, true), log);
    container.Enqueue(MakeUser("B", log, true));
    container.Enqueue(MakeUser("C", log, true));
    EXPECT_TRUE(container.IsBusy());

    container.Replace(MakeUser("D", log, true));
    // A was cut off while running, so no finished event appears. B and C never started, so they
    // leave without an event.
    EXPECT_EQ(log.entries, (Log{"A1", "A2", "D1"}));
    EXPECT_EQ(log.deleted, (Log{"C", "B", "A"})) << "from the back to the front";
    EXPECT_EQ(container.GetQueueLength(), 1u);

    container.Replace(MakeUser("E", log, true));
    EXPECT_EQ(log.entries, (Log{"A1", "A2", "D1", "D2", "E1"}));
}

TEST(TIFUserContainerTest, ALateListenerStillReceivesTheFinishedEvent)
{
    EventLog log;
    // No listener is connected yet, so the started event fired by the container's constructor goes
    // unheard.
    auto a = std::make_unique<FakeUser>("A", log, false);
    a->SetNoFollowUp(true);
    FakeUser* rawA = a.get();
    FakeContainer container(std::move(a), log);
    container.Update(Ms(100));
    // An event without a listener is not marked as fired, which is why a later update can still
    // deliver it.
    EXPECT_FALSE(rawA->HasFired(kTIFEventFinished)) << "nobody listened";

    rawA->Listen();
    container.Update(Ms(200));
    // Only the finished event is made up for, since the user is still found finished on update.
    // The missed started event does not return.
    EXPECT_EQ(log.entries, (Log{"A0"}));
    container.Update(Ms(300));
    EXPECT_EQ(log.entries, (Log{"A0"}));
}

TEST(TIFUserContainerTest, AHandlerMayReplaceTheUserWhoseEventItHandles)
{
    EventLog log;
    auto a = MakeUser("A", log, false);
    // S is only a placeholder. The handler for A needs an existing container, so A can enter only
    // after the container has been built.
    FakeContainer container(MakeUser("S", log, true), log);
    // When A finishes, its handler cuts the queue over to C; B never starts.
    a->ConnectEvent(
        kTIFEventFinished, &log, [&](const TTIFEvent&) { container.Replace(MakeUser("C", log, true)); }, 20);
    container.Replace(std::move(a));
    container.Enqueue(MakeUser("B", log, true));
    // The events of the setup are dropped, so the log holds just what the next update causes.
    log.entries.clear();
    log.deleted.clear();

    container.Update(Ms(100));
    // The replacement happens while A's finished event is being handled. A is still removed in
    // order and C starts, while B leaves without an event.
    EXPECT_EQ(log.entries, (Log{"A0", "A2", "C1"}));
    EXPECT_EQ(container.GetFront().IsRunning(), true);
    EXPECT_EQ(container.GetQueueLength(), 1u);
    EXPECT_EQ(log.deleted, (Log{"B", "A"})) << "deleted only after the update, never under the handler";
}

TEST(TIFUserContainerTest, EventsFireOnlyOncePerUserAndRejectNullUsers)
{
    EventLog log;
    auto a = MakeUser("A", log, true);
    a->EmitEvent(kTIFEventFinished);
    // The second call does nothing, as an event fires once per user.
    a->EmitEvent(kTIFEventFinished);
    EXPECT_EQ(log.entries, (Log{"A0"}));
    EXPECT_THROW(a->EmitEvent(3), std::out_of_range);
    EXPECT_THROW(FakeContainer(nullptr, log), std::invalid_argument);
    FakeContainer container(std::move(a), log);
    EXPECT_THROW(container.Enqueue(nullptr), std::invalid_argument);
    EXPECT_THROW(container.Replace(nullptr), std::invalid_argument);
    // The two refused calls left the queue as it was.
    EXPECT_EQ(container.GetQueueLength(), 1u);
}

TEST(TIFUserContainerTest, TheContainerKeepsTheContextForHandlers)
{
    EventLog log;
    auto a = std::make_unique<FakeUser>("A", log, true);
    a->SetContext(42);
    uint32_t seen = 0;
    // This has to be connected before the container is built, because the constructor fires the
    // started event.
    a->ConnectEvent(kTIFEventStarted, &log, [&](const TTIFEvent& e) { seen = e.user->GetContext(); });
    FakeContainer container(std::move(a), log);
    EXPECT_EQ(seen, 42u);
}
