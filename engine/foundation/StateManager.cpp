#include "engine/foundation/StateManager.h"

void TAbstractStateManager::Start(const std::shared_ptr<TAbstractState>& firstState)
{
    m_started = true;
    ChangeState(firstState);
}

void TAbstractStateManager::Stop()
{
    if (std::shared_ptr<TAbstractState> current = GetCurrentState())
        current->Exit(nullptr);
    ClearStates();
}

THistoryStateManager::~THistoryStateManager()
{
    if (!m_history.empty())
        m_history.back()->Exit(nullptr);
    ClearStates();
}

void THistoryStateManager::EnterState(const std::shared_ptr<TAbstractState>& state)
{
    if (!m_history.empty())
        m_history.back()->Exit(state);
    state->SetManager(this);
    m_history.push_back(state);
    state->Enter();
}

void THistoryStateManager::ClearStates()
{
    while (!m_history.empty()) {
        DeferStateDestruction(m_history.back());
        m_history.pop_back();
    }
}

std::shared_ptr<TAbstractState> THistoryStateManager::GetCurrentState() const
{
    return m_history.empty() ? nullptr : m_history.back();
}

void THistoryStateManager::PopState()
{
    if (m_history.size() < 2)
        return;
    const std::shared_ptr<TAbstractState> removed = m_history.back();
    DeferStateDestruction(removed);
    m_history.pop_back();
    removed->Exit(m_history.back());
    m_history.back()->Enter();
}

void THistoryStateManager::ClearHistory()
{
    if (m_history.empty())
        return;
    const std::shared_ptr<TAbstractState> current = m_history.back();
    m_history.pop_back();
    ClearStates();
    m_history.push_back(current);
}

TSimpleStateManager::~TSimpleStateManager()
{
    if (m_current)
        m_current->Exit(nullptr);
    if (m_current)
        DeferStateDestruction(m_current);
}

void TSimpleStateManager::EnterState(const std::shared_ptr<TAbstractState>& state)
{
    if (m_current)
        m_current->Exit(state);
    state->SetManager(this);
    if (m_current)
        DeferStateDestruction(m_current);
    m_current = state;
    state->Enter();
}

void TSimpleStateManager::ClearStates()
{
    // Parked, not released: a state that clears its own manager is still running its code.
    if (m_current)
        DeferStateDestruction(m_current);
    m_current.reset();
}
