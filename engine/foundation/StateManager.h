#pragma once

#include <deque>
#include <memory>

#include "engine/foundation/State.h"

class TAbstractComplexState;

class TAbstractStateManager
{
public:
    virtual ~TAbstractStateManager() = default;

    virtual void EnterState(const std::shared_ptr<TAbstractState>& state) = 0;
    virtual void ClearStates() = 0;
    // Overridable: the game's top manager defers the switch to between frames.
    virtual void ChangeState(const std::shared_ptr<TAbstractState>& state) { EnterState(state); }
    virtual std::shared_ptr<TAbstractState> GetCurrentState() const = 0;

    void Start(const std::shared_ptr<TAbstractState>& firstState);
    // Exits the current state with no successor, then drops every state.
    void Stop();

    bool IsStarted() const { return m_started; }
    void SetParent(std::weak_ptr<TAbstractComplexState> parent) { m_parent = std::move(parent); }
    std::shared_ptr<TAbstractComplexState> GetParent() const { return m_parent.lock(); }

private:
    std::weak_ptr<TAbstractComplexState> m_parent;
    bool m_started = false;
};

// Keeps every state entered since the last clear; the back is the current state.
class THistoryStateManager : public TAbstractStateManager
{
public:
    ~THistoryStateManager() override;

    void EnterState(const std::shared_ptr<TAbstractState>& state) override;
    void ClearStates() override;
    std::shared_ptr<TAbstractState> GetCurrentState() const override;

    // Back to the previous state, which is entered again. Needs two states; with fewer it does nothing.
    void PopState();
    // Keeps only the current state, calling no hook.
    void ClearHistory();

    size_t GetHistorySize() const { return m_history.size(); }

private:
    std::deque<std::shared_ptr<TAbstractState>> m_history;
};

class TSimpleStateManager : public TAbstractStateManager
{
public:
    ~TSimpleStateManager() override;

    void EnterState(const std::shared_ptr<TAbstractState>& state) override;
    void ClearStates() override;
    std::shared_ptr<TAbstractState> GetCurrentState() const override { return m_current; }

private:
    std::shared_ptr<TAbstractState> m_current;
};
