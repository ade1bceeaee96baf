/*
 * Keeps two maps in step: the entries by name, and the set of names under each script. Put and
 * Take change both, using Unindex to drop a name. The script stored in the entry is the key, so a
 * resource whose script changes later still leaves the right set.
 */
#include "engine/resources/ResourceTable.h"

namespace GFX {

void TResourceTable::Put(const std::string& name, TVisResource& resource, std::unique_ptr<TVisResource> owned)
{
    TEntry entry{&resource, std::move(owned), resource.GetScriptName()};
    const auto existing = m_slots.find(name);
    if (existing != m_slots.end()) {
        Unindex(name, existing->second.script);
        m_slots.erase(existing);
    }
    m_namesByScript[entry.script].insert(name);
    m_slots.emplace(name, std::move(entry));
}

TResourceTable::TEntry TResourceTable::Take(iterator at)
{
    TEntry entry = std::move(at->second);
    // The name lives in the slot, so it must be unindexed before the erase destroys it.
    Unindex(at->first, entry.script);
    m_slots.erase(at);
    return entry;
}

void TResourceTable::Clear()
{
    m_slots.clear();
    m_namesByScript.clear();
}

std::vector<std::string> TResourceTable::NamesOf(const std::string& script) const
{
    const auto found = m_namesByScript.find(script);
    if (found == m_namesByScript.end())
        return {};
    return {found->second.begin(), found->second.end()};
}

void TResourceTable::Unindex(const std::string& name, const std::string& script)
{
    const auto bucket = m_namesByScript.find(script);
    if (bucket == m_namesByScript.end())
        return;
    bucket->second.erase(name);
    // A script without names keeps no empty set behind.
    if (bucket->second.empty())
        m_namesByScript.erase(bucket);
}

} // namespace GFX
