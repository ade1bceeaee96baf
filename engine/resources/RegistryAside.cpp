#include "engine/resources/RegistryAside.h"

#include "engine/foundation/Exceptions.h"
#include "engine/resources/ResourceDisposal.h"
#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

void TRegistryAside::Begin(const std::string& scriptName)
{
    if (m_aside)
        throw TGeneralException("A scratch registry stands already");
    TRegistry& aside = m_aside.emplace();
    aside.resources = std::move(m_live.resources);
    aside.values = m_live.values;
    aside.aliases = m_live.aliases;
    aside.removed = std::move(m_live.removed);
    m_live.resources.Clear();
    m_live.removed.clear();
    // The scratch registry lists the others' resources without owning them: a script may use what
    // another registered (a transformation's source). The script's own names stay free, so its new
    // resources never meet its registered ones, which may be locked by what is on the screen.
    for (const auto& [name, entry] : aside.resources)
        if (entry.resource->GetScriptName() != scriptName)
            m_live.resources.Put(name, *entry.resource, nullptr);
}

void TRegistryAside::HideScript(const std::string& scriptName)
{
    if (!m_aside)
        return;
    for (const std::string& name : m_live.resources.NamesOf(scriptName)) {
        const auto found = m_live.resources.find(name);
        if (!found->second.owned)
            m_live.resources.Take(found);
    }
}

void TRegistryAside::End()
{
    if (!m_aside)
        return;
    {
        // Resources deleted now leave the real registry alone: it holds others of their names.
        const bool wasDestroying = m_destroying;
        m_destroying = true;
        while (!m_live.resources.empty()) {
            TResourceTable::TEntry entry = m_live.resources.Take(m_live.resources.begin());
            // Listed only: the real registry's resources, or pictures their scratch owners delete.
            if (entry.owned)
                DisposeEntry(std::move(entry));
        }
        while (!m_live.removed.empty()) {
            std::unique_ptr<TVisResource> resource = std::move(m_live.removed.back());
            m_live.removed.pop_back();
            resource->Unload();
            resource.reset();
            NoteResourceDeleted();
        }
        m_destroying = wasDestroying;
    }
    m_live.resources = std::move(m_aside->resources);
    m_live.values = std::move(m_aside->values);
    m_live.aliases = std::move(m_aside->aliases);
    m_live.removed = std::move(m_aside->removed);
    m_aside.reset();
}

} // namespace GFX
