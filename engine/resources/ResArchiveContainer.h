#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/foundation/Singleton.h"
#include "engine/resources/ResArchiver.h"

namespace GFX {

// Keeps one open archive per resource script for the whole run. Releasing an archive saves its index,
// so the container goes first of the resource services at exit.
class TResArchiveContainer : public Singleton<TResArchiveContainer>
{
public:
    TResArchiveContainer() = default;
    ~TResArchiveContainer();

    // Null when the script has no archive.
    std::shared_ptr<TResArchiver> GetArchive(const std::string& scriptName) const;
    // An archive already held under the name stays.
    void AddArchive(const std::string& scriptName, std::shared_ptr<TResArchiver> archive);
    // Takes the script's archive out and hands it over (null when there was none).
    std::shared_ptr<TResArchiver> RemoveArchive(const std::string& scriptName);

private:
    std::map<std::string, std::shared_ptr<TResArchiver>> m_archives;
};

} // namespace GFX
