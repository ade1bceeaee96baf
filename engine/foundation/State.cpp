/*
 * Passes a state's change request to its manager, nests a second manager inside complex states,
 * and parks left states in one shared list. The managers fill that list and CollectDeferredStates
 * empties it in batches.
 */
#include "engine/foundation/State.h"

#include <vector>

#include "engine/foundation/StateManager.h"

namespace {
std::vector<std::shared_ptr<TAbstractState>>& DeferredStates()
{
    static std::vector<std::shared_ptr<TAbstractState>> states;
    return states;
}
} // namespace

void TAbstractState::ChangeState(const std::shared_ptr<TAbstractState>& newState)
{
    if (m_manager != nullptr)
        m_manager->ChangeState(newState);
}

TAbstractComplexState::TAbstractComplexState() : m_subStateManager(std::make_shared<THistoryStateManager>()) {}

TAbstractComplexState::~TAbstractComplexState() = default;

void TAbstractComplexState::Enter()
{
    OnEnter();
    // The parent must be set before Start: the log line tells sub-states from top states by it.
    m_subStateManager->SetParent(weak_from_this());
    m_subStateManager->Start(m_initialSubState);
}

void TAbstractComplexState::Exit(const std::shared_ptr<TAbstractState>& next)
{
    // The current sub-state exits before the parent runs its own OnExit.
    m_subStateManager->Stop();
    OnExit(next);
}

void DeferStateDestruction(const std::shared_ptr<TAbstractState>& state)
{
    DeferredStates().push_back(state);
}

void GFX::CollectDeferredStates()
{
    // Releasing a state may defer further states (its own managers): keep collecting until none are left.
    while (!DeferredStates().empty()) {
        // Swapped out first, so states deferred by the running destructors land in a list that is
        // not being destroyed.
        std::vector<std::shared_ptr<TAbstractState>> releasing;
        releasing.swap(DeferredStates());
    }
}

size_t GFX::CountDeferredStates()
{
    return DeferredStates().size();
}
