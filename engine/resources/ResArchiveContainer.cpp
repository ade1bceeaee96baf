/*
 * Maps script names to shared archives; dropping an entry closes its archive only when no other
 * holder is left.
 */
#include "engine/resources/ResArchiveContainer.h"

namespace GFX {

TResArchiveContainer::~TResArchiveContainer()
{
    // An archive nobody else holds saves its index and closes its file here.
    m_archives.clear();
}

std::shared_ptr<TResArchiver> TResArchiveContainer::GetArchive(const std::string& scriptName) const
{
    const auto entry = m_archives.find(scriptName);
    return entry != m_archives.end() ? entry->second : nullptr;
}

void TResArchiveContainer::AddArchive(const std::string& scriptName, std::shared_ptr<TResArchiver> archive)
{
    // Null is never stored, so a null from GetArchive means there is no entry.
    if (archive)
        m_archives.emplace(scriptName, std::move(archive));
}

std::shared_ptr<TResArchiver> TResArchiveContainer::RemoveArchive(const std::string& scriptName)
{
    const auto entry = m_archives.find(scriptName);
    if (entry == m_archives.end())
        return nullptr;
    // Moved out before the erase, so the caller's pointer keeps the archive open.
    std::shared_ptr<TResArchiver> archive = std::move(entry->second);
    m_archives.erase(entry);
    return archive;
}

} // namespace GFX
