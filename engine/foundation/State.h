#pragma once

#include <memory>

// Every screen, game mode and sub-step is a state. States are shared: a state that asks for
// its own replacement stays alive until the next collecting frame tick releases it.

class TAbstractStateManager;
class THistoryStateManager;

class TAbstractState
{
public:
    virtual ~TAbstractState() = default;

    virtual void Enter() { OnEnter(); }
    virtual void Exit(const std::shared_ptr<TAbstractState>& next) { OnExit(next); }

    // Asks the owning manager to change to the new state.
    void ChangeState(const std::shared_ptr<TAbstractState>& newState);

    TAbstractStateManager* GetManager() const { return m_manager; }
    void SetManager(TAbstractStateManager* manager) { m_manager = manager; }

protected:
    virtual void OnEnter() {}
    virtual void OnExit(const std::shared_ptr<TAbstractState>& /*next*/) {}

private:
    TAbstractStateManager* m_manager = nullptr;
};

// A state that runs its own manager of sub-states, starting with the initial sub-state that
// the derived constructor sets.
class TAbstractComplexState : public TAbstractState, public std::enable_shared_from_this<TAbstractComplexState>
{
public:
    TAbstractComplexState();
    ~TAbstractComplexState() override;

    void Enter() override;
    void Exit(const std::shared_ptr<TAbstractState>& next) override;

    THistoryStateManager& GetSubStateManager() { return *m_subStateManager; }

protected:
    void SetInitialSubState(std::shared_ptr<TAbstractState> state) { m_initialSubState = std::move(state); }

private:
    std::shared_ptr<TAbstractState> m_initialSubState;
    std::shared_ptr<THistoryStateManager> m_subStateManager;
};

// States that were left wait here until the frame tick collects them, so pointers held by
// their listeners stay valid until the frame ends.
void DeferStateDestruction(const std::shared_ptr<TAbstractState>& state);
namespace GFX {

// Releases every deferred state (the frame tick calls this when it collects).
void CollectDeferredStates();
size_t CountDeferredStates();

} // namespace GFX
