#include "engine/foundation/Exceptions.h"
#include "engine/resources/ResManager.h"

namespace GFX {

void TResManager::BeginScratchRegistry(const std::string& scriptName)
{
    if (m_aside)
        throw TGeneralException("A scratch registry stands already");
    TRegistry& aside = m_aside.emplace();
    aside.resources = std::move(m_resources);
    aside.values = m_values;
    aside.aliases = m_aliases;
    aside.removed = std::move(m_removed);
    m_resources.Clear();
    m_removed.clear();
    // The scratch registry lists the others' resources without owning them: a script may use what
    // another registered (a transformation's source). The script's own names stay free, so its new
    // resources never meet its registered ones, which may be locked by what is on the screen.
    for (const auto& [name, entry] : aside.resources)
        if (entry.resource->GetScriptName() != scriptName)
            m_resources.Put(name, *entry.resource, nullptr);
}

void TResManager::HideScriptInScratch(const std::string& scriptName)
{
    if (!m_aside)
        return;
    for (const std::string& name : m_resources.NamesOf(scriptName)) {
        const auto found = m_resources.find(name);
        if (!found->second.owned)
            m_resources.Take(found);
    }
}

void TResManager::EndScratchRegistry()
{
    if (!m_aside)
        return;
    {
        // Resources deleted now leave the real registry alone: it holds others of their names.
        const bool wasDestroying = m_destroying;
        m_destroying = true;
        while (!m_resources.empty()) {
            TEntry entry = m_resources.Take(m_resources.begin());
            // Listed only: the real registry's resources, or pictures their scratch owners delete.
            if (entry.owned)
                Dispose(std::move(entry));
        }
        while (!m_removed.empty()) {
            std::unique_ptr<TVisResource> resource = std::move(m_removed.back());
            m_removed.pop_back();
            resource->Unload();
            resource.reset();
            NoteResourceDeleted();
        }
        m_destroying = wasDestroying;
    }
    m_resources = std::move(m_aside->resources);
    m_values = std::move(m_aside->values);
    m_aliases = std::move(m_aside->aliases);
    m_removed = std::move(m_aside->removed);
    m_aside.reset();
}

} // namespace GFX
