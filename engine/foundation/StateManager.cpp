/*
 * Switches states in a fixed order: the current state exits and learns its successor, then the new
 * one gets its manager, is stored, is logged and enters. The history manager keeps the states it
 * leaves so that PopState can return to them, while the simple one parks them at once through
 * DeferStateDestruction.
 */
#include "engine/foundation/StateManager.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/foundation/DeveloperLog.h"

namespace {
// The state's class without its namespace: what a developer or a scripted player follows in the main log.
std::string StateName(const TAbstractState& state)
{
    const char* mangled = typeid(state).name();
    int status = 0;
    // The demangler returns a buffer from malloc, so the deleter has to be free.
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                           std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "GFX::TMenu" becomes "TMenu"; a name without "::" is kept whole.
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void LogEntered(const TAbstractState& state, const TAbstractStateManager& manager)
{
    GFX::WriteMainLogLine(std::string(manager.GetParent() ? "Sub-state entered: " : "State entered: ") +
                          StateName(state));
}
} // namespace

void TAbstractStateManager::Start(const std::shared_ptr<TAbstractState>& firstState)
{
    // Set before the change, so the first state's Enter already finds IsStarted true.
    m_started = true;
    ChangeState(firstState);
}

void TAbstractStateManager::Stop()
{
    // The local pointer keeps the state alive through Exit, even if that hook clears the manager.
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
    // Stored before Enter: a state that asks for another change from its own Enter is then already
    // the current one and is exited like any other.
    m_history.push_back(state);
    LogEntered(*state, *this);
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
    // With A and B in the history, B is removed before its Exit runs, so the current state is
    // already A during that hook.
    m_history.pop_back();
    removed->Exit(m_history.back());
    LogEntered(*m_history.back(), *this);
    m_history.back()->Enter();
}

void THistoryStateManager::ClearHistory()
{
    if (m_history.empty())
        return;
    const std::shared_ptr<TAbstractState> current = m_history.back();
    // The current state is set aside so that ClearStates parks only the older ones: A, B, C
    // becomes C.
    m_history.pop_back();
    ClearStates();
    m_history.push_back(current);
}

TSimpleStateManager::~TSimpleStateManager()
{
    if (m_current)
        m_current->Exit(nullptr);
    // Tested again because Exit may have cleared this manager.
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
    LogEntered(*state, *this);
    state->Enter();
}

void TSimpleStateManager::ClearStates()
{
    // Parked, not released: a state that clears its own manager is still running its code.
    if (m_current)
        DeferStateDestruction(m_current);
    m_current.reset();
}
