/*
 * Checks in which order state managers call the hooks of their states and when those states are
 * destroyed. The test states write each enter, exit and destruction into one global list, which
 * the tests compare with the expected sequence. A state dropped by its manager goes to a global
 * deferred list and lives until CollectDeferredStates runs, so it can be replaced from inside its
 * own code. Because both lists outlast a single test, the fixture empties them.
 */
#include "engine/foundation/StateManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
std::vector<std::string> g_calls;

class RecordingState : public TAbstractState
{
public:
    explicit RecordingState(std::string name) : m_name(std::move(name)) {}
    ~RecordingState() override { g_calls.push_back(m_name + ".~"); }

protected:
    void OnEnter() override { g_calls.push_back(m_name + ".OnEnter"); }
    void OnExit(const std::shared_ptr<TAbstractState>& next) override
    {
        // A cast of a null pointer gives null, so leaving without a successor is recorded with
        // empty brackets, as in "C.OnExit()".
        const auto* recorded = dynamic_cast<const RecordingState*>(next.get());
        const auto* complex = dynamic_cast<const TAbstractComplexState*>(next.get());
        g_calls.push_back(m_name + ".OnExit(" + (recorded ? recorded->m_name : complex ? "complex" : "") + ")");
    }

private:
    std::string m_name;
};

class RecordingComplexState : public TAbstractComplexState
{
public:
    RecordingComplexState(std::string name, std::shared_ptr<TAbstractState> initial) : m_name(std::move(name))
    {
        // The sub-state is set before the complex state is started; it is entered only after the
        // complex state's own OnEnter.
        SetInitialSubState(std::move(initial));
    }

protected:
    void OnEnter() override { g_calls.push_back(m_name + ".OnEnter"); }
    void OnExit(const std::shared_ptr<TAbstractState>& next) override
    {
        // The name of the next state is private to its class, so any RecordingState is written as
        // "D", which is the name used by the one test that needs it.
        const auto* recorded = dynamic_cast<const RecordingState*>(next.get());
        g_calls.push_back(m_name + ".OnExit(" + (recorded ? "D" : "") + ")");
    }

private:
    std::string m_name;
};

// A state that replaces itself from inside its own code, the way a button handler does.
class SelfReplacingState : public RecordingState
{
public:
    using RecordingState::RecordingState;
    void ReplaceWith(const std::shared_ptr<TAbstractState>& next)
    {
        ChangeState(next);
        // By now the manager may have given up this state, so reaching this line depends on
        // something else keeping the object alive.
        g_calls.push_back("still running");
    }
};

class StateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Collecting comes first because the destructors of leftover states write to the list; the
        // other way round, their entries would end up in the next test.
        GFX::CollectDeferredStates();
        g_calls.clear();
    }
    void TearDown() override { GFX::CollectDeferredStates(); }
};

std::shared_ptr<RecordingState> Make(const std::string& name)
{
    return std::make_shared<RecordingState>(name);
}
} // namespace

TEST_F(StateManagerTest, HistoryManagerCallOrders)
{
    THistoryStateManager manager;
    auto a = Make("A");
    auto b = Make("B");
    manager.Start(a);
    manager.ChangeState(b);
    EXPECT_EQ(manager.GetHistorySize(), 2u);
    manager.PopState();
    EXPECT_EQ(manager.GetCurrentState(), a);
    // The old state leaves before the new one enters, and each exit names its successor. Popping B
    // exits it towards A and then enters A again, though A was never destroyed in between.
    const std::vector<std::string> expected = {"A.OnEnter", "A.OnExit(B)", "B.OnEnter", "B.OnExit(A)", "A.OnEnter"};
    EXPECT_EQ(g_calls, expected);

    // The popped state waits in the deferred list until the frame tick collects.
    b.reset();
    // The local pointer is gone, so the deferred list is the last owner and collecting runs the
    // destructor.
    EXPECT_EQ(GFX::CountDeferredStates(), 1u);
    GFX::CollectDeferredStates();
    EXPECT_EQ(g_calls.back(), "B.~");
}

TEST_F(StateManagerTest, ComplexStateRunsItsSubStates)
{
    THistoryStateManager manager;
    auto s = Make("S");
    auto c = std::make_shared<RecordingComplexState>("C", s);
    manager.Start(c);
    EXPECT_EQ(c->GetSubStateManager().GetCurrentState(), s);
    EXPECT_EQ(c->GetSubStateManager().GetParent(), c);
    manager.ChangeState(Make("D"));
    // Leaving the complex state works from the inside out: S exits first and gets no successor,
    // since nothing replaces it in the sub-state manager, then C exits towards D.
    const std::vector<std::string> expected = {"C.OnEnter", "S.OnEnter", "S.OnExit()", "C.OnExit(D)", "D.OnEnter"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(StateManagerTest, AStateThatReplacesItselfStaysAliveUntilCollected)
{
    for (const bool history : {true, false}) {
        SCOPED_TRACE(history);
        g_calls.clear();
        std::unique_ptr<TAbstractStateManager> manager;
        if (history)
            manager = std::make_unique<THistoryStateManager>();
        else
            manager = std::make_unique<TSimpleStateManager>();
        auto self = std::make_shared<SelfReplacingState>("A");
        manager->Start(self);
        SelfReplacingState* raw = self.get();
        // With the local pointer dropped, the manager is the only owner while the state replaces
        // itself; a raw pointer is enough to make the call without extending its life.
        self.reset();
        raw->ReplaceWith(Make("B"));
        EXPECT_EQ(g_calls.back(), "still running");
        // The history manager still keeps A as an earlier entry, so the manager has to go before
        // collecting can destroy A. The count of 1 also rules out a second destruction.
        manager.reset();
        GFX::CollectDeferredStates();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.~"), 1);
    }
}

// Clearing a manager from inside the current state's own code must not destroy that state under it.
TEST_F(StateManagerTest, ClearedStatesLiveUntilCollected)
{
    for (const bool history : {true, false}) {
        SCOPED_TRACE(history);
        g_calls.clear();
        std::unique_ptr<TAbstractStateManager> manager;
        if (history)
            manager = std::make_unique<THistoryStateManager>();
        else
            manager = std::make_unique<TSimpleStateManager>();
        // The temporary pointer leaves the manager as sole owner, so only the deferred list can
        // keep A alive after the clear.
        manager->Start(Make("A"));
        manager->ClearStates();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.~"), 0);
        GFX::CollectDeferredStates();
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.~"), 1);
        EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "A.OnExit()"), 0); // no Exit, as before
        manager.reset();
    }
}

TEST_F(StateManagerTest, EdgeCasesCallNoHooks)
{
    THistoryStateManager manager;
    manager.Stop(); // no current state
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(manager.GetHistorySize(), 0u);

    manager.Start(Make("A"));
    g_calls.clear();
    manager.ClearHistory(); // a single state
    manager.PopState();     // the last state is never popped
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(manager.GetHistorySize(), 1u);

    manager.ChangeState(Make("B"));
    manager.ChangeState(Make("C"));
    g_calls.clear();
    // The history shrinks from three entries to one without any hook, as the replaced states had
    // their OnExit when they were left.
    manager.ClearHistory();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(manager.GetHistorySize(), 1u);
}

TEST_F(StateManagerTest, DestroyingAHistoryManagerExitsOnlyTheCurrentState)
{
    {
        THistoryStateManager manager;
        manager.Start(Make("A"));
        manager.ChangeState(Make("B"));
        manager.ChangeState(Make("C"));
        g_calls.clear();
    }
    // A and B were exited when they were replaced, so only C is exited now, with no successor. No
    // destructor has run yet, although the manager is gone.
    EXPECT_EQ(g_calls, std::vector<std::string>{"C.OnExit()"});
    GFX::CollectDeferredStates();
    EXPECT_EQ(g_calls.size(), 4u); // three destructors followed
}

TEST_F(StateManagerTest, ExceptionsFromHooksLeaveTheHistoryAsTheyFoundIt)
{
    struct ThrowingState : TAbstractState
    {
        // One flag picks the hook that throws: OnEnter while it is false, OnExit while it is true.
        bool throwOnExit = false;
        void OnEnter() override
        {
            if (!throwOnExit)
                throw std::runtime_error("enter");
        }
        void OnExit(const std::shared_ptr<TAbstractState>&) override
        {
            if (throwOnExit)
                throw std::runtime_error("exit");
        }
    };
    THistoryStateManager manager;
    auto first = std::make_shared<ThrowingState>();
    // This must be set before Start, or entering the state would throw.
    first->throwOnExit = true;
    manager.Start(first);
    // The exit fails before B is added, so the history still has its single entry.
    EXPECT_THROW(manager.ChangeState(Make("B")), std::runtime_error);
    EXPECT_EQ(manager.GetHistorySize(), 1u);
    // An exception leaving a destructor would end the program, so the exit must not throw again.
    first->throwOnExit = false; // let the manager's destructor exit it

    THistoryStateManager other;
    auto failing = std::make_shared<ThrowingState>();
    EXPECT_THROW(other.Start(failing), std::runtime_error);
    // The state becomes current before its OnEnter is called and stays so when that throws.
    EXPECT_EQ(other.GetCurrentState(), failing);
}
