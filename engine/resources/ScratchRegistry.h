#pragma once

#include <string>

#include "engine/resources/ResManager.h"

namespace GFX {

// The resource manager's scratch registry for the scope (TResManager::BeginScratchRegistry): what
// is registered meanwhile is gone at the end of the scope, also when it ends by an exception.
class TScratchRegistry
{
public:
    TScratchRegistry(TResManager& manager, const std::string& scriptName) : m_manager(manager)
    {
        m_manager.BeginScratchRegistry(scriptName);
    }
    ~TScratchRegistry() { m_manager.EndScratchRegistry(); }
    TScratchRegistry(const TScratchRegistry&) = delete;
    TScratchRegistry& operator=(const TScratchRegistry&) = delete;

private:
    TResManager& m_manager;
};

} // namespace GFX
