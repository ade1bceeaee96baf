#include "engine/resources/ResManager.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Randomizer.h"
#include "engine/foundation/StringUtils.h"
#include "engine/resources/ResourceDisposal.h"
#include "platform/SystemInfo.h"

namespace GFX {

namespace {

void WriteMainLog(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

} // namespace

TResManager::TResManager()
{
    // The system reports the share in use; what is left of the total is the available memory.
    const platform::MemoryStatus status = platform::ReadMemoryStatus();
    const uint64_t available = status.totalPhysicalBytes / 100 * (100 - std::min<uint64_t>(status.loadPercent, 100));
    Start(TResourceMemoryBudget::BudgetForMemory(status.totalPhysicalBytes, available));
}

TResManager::TResManager(uint64_t totalPhysicalBytes, uint64_t availablePhysicalBytes)
{
    Start(TResourceMemoryBudget::BudgetForMemory(totalPhysicalBytes, availablePhysicalBytes));
}

void TResManager::Start(uint32_t budget)
{
    m_memory.SetBudget(budget);
    TService<TResourceManagerLink>::Register(*this);
    TService<ILowMemoryHandler>::Register(*this);
    WriteMainLog("Reserving " + IntToString(m_memory.GetBudget() >> 20) + " MB RAM for Graphics resources");
    m_memory.Enforce();
    StampTime();
}

TResManager::~TResManager()
{
    EndScratchRegistry();
    // From here on nothing is given back: resources being deleted leave the manager alone.
    m_destroying = true;
    DestroyAllResources();
    m_values.Clear();
    m_aliases.clear();
    TService<ILowMemoryHandler>::Withdraw(*this);
    TService<TResourceManagerLink>::Withdraw(*this);
}

bool TResManager::InsertResource(const std::string& name, std::unique_ptr<TVisResource> resource, bool loadNow)
{
    resource->SetName(name);
    auto existing = m_resources.find(name);
    // In a scratch registry another script's resource is only lent for reading: one of the same name
    // built there shadows it for the scope, and the lender's, perhaps on the screen, stays as it is.
    if (m_scratch.IsActive() && existing != m_resources.end() && !existing->second.owned) {
        m_resources.Take(existing);
        existing = m_resources.end();
    }
    if (existing != m_resources.end()) {
        const std::string text = "Resource with already existing name " + name +
                                 " inserted in TResManager::InsertResource. Previous ressource's script: " +
                                 existing->second.resource->GetScriptName();
        WriteMainLog(text);
        if (existing->second.resource->GetLockCount() > 0) {
            resource->Unload();
            throw ParseException(text);
        }
        RemoveResource(name);
        if (IsKnown(name)) {
            resource->Unload();
            throw ParseException("Resource with already existing name " + name +
                                 " still exists even after trying to remove it explicitly.");
        }
    }

    TVisResource& registered = *resource;
    m_resources.Put(name, registered, std::move(resource));
    ++m_namesGeneration;
    PublishTimeStamp();
    if (registered.IsUnloaded() && loadNow)
        registered.Load();
    return m_memory.Enforce();
}

TVisResource& TResManager::GetResource(const std::string& name, bool loadIfUnloaded)
{
    std::string missing;
    TEntry* entry = ResolveBringingLate(name, &missing);
    if (entry == nullptr)
        EndForMissingResource(missing);

    TVisResource& resource = *entry->resource;
    resource.SetUseTime(m_timeStamp);
    if (resource.IsUnloaded() && loadIfUnloaded) {
        resource.Load();
        // Locked for the enforcement only, so the load that started it cannot evict this resource.
        struct TLoadLock
        {
            TVisResource& resource;
            ~TLoadLock() { resource.Unlock(); }
        };
        resource.Lock();
        resource.SetUseTime(m_timeStamp);
        const TLoadLock lock{resource};
        m_memory.Enforce();
    }
    return resource;
}

bool TResManager::HasResource(const std::string& name) const
{
    // A name registered answers at once, even at the scale before: whoever takes its picture then asks
    // for it by name and brings its script. A name not registered may be one a late script brings. The
    // manager is never an object made const, and what a name finds stays what the scripts say.
    if (m_late != nullptr && !IsKnown(name))
        const_cast<TResManager*>(this)->ResolveBringingLate(name, nullptr);
    return IsKnown(name);
}

TVisResource& TResManager::LockResource(const std::string& name)
{
    std::string missing;
    TEntry* entry = ResolveBringingLate(name, &missing);
    if (entry == nullptr)
        EndForMissingResource(missing);
    entry->resource->Lock();
    entry->resource->SetUseTime(m_timeStamp);
    return *entry->resource;
}

int32_t TResManager::UnlockResource(const std::string& name)
{
    TEntry* entry = ResolveEntry(name, nullptr);
    return entry != nullptr ? entry->resource->Unlock() : 0;
}

bool TResManager::RemoveResource(const std::string& name)
{
    const auto found = m_resources.find(name);
    if (found == m_resources.end() || found->second.resource->GetLockCount() > 0)
        return false;
    TEntry entry = m_resources.Take(found);
    ++m_namesGeneration;
    entry.resource->Unload();
    RetireRemoved(std::move(entry));
    return true;
}

namespace {

// Marks the manager as destroying for one destroy operation. Afterwards it is back to what it was,
// so resources unloaded later (a transformed image letting go of its alpha copy) talk to it again.
class TDestroyingScope
{
public:
    explicit TDestroyingScope(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
    ~TDestroyingScope() { m_flag = m_previous; }
    TDestroyingScope(const TDestroyingScope&) = delete;
    TDestroyingScope& operator=(const TDestroyingScope&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

} // namespace

void TResManager::SetScriptScale(const std::string& scriptName, float scale)
{
    m_scriptScales[scriptName] = scale;
}

std::optional<float> TResManager::GetScriptScale(const std::string& scriptName) const
{
    const auto found = m_scriptScales.find(scriptName);
    if (found == m_scriptScales.end())
        return std::nullopt;
    return found->second;
}

uint64_t TResManager::UnloadScriptResources(const std::string& scriptName)
{
    uint64_t released = 0;
    for (const std::string& name : m_resources.NamesOf(scriptName)) {
        TVisResource& resource = *m_resources.find(name)->second.resource;
        if (resource.IsUnloaded() || resource.GetLockCount() != 0)
            continue;
        released += resource.MemorySize();
        resource.Unload();
    }
    return released;
}

void TResManager::DestroyScriptResources(const std::string& scriptName)
{
    const TDestroyingScope destroying(m_destroying);
    m_scriptScales.erase(scriptName);
    ++m_namesGeneration;

    // Deleting one resource may take others out (a transformed image lets go of its source), so each
    // name is looked up again.
    for (const std::string& name : m_resources.NamesOf(scriptName)) {
        const auto found = m_resources.find(name);
        if (found == m_resources.end() || found->second.script != scriptName)
            continue;
        found->second.resource->Unload();
        if (found->second.resource->GetLockCount() > 1)
            throw TFatalException("Trying to destroy locked resource");
        DisposeEntry(m_resources.Take(found));
    }

    std::vector<std::unique_ptr<TVisResource>> removed;
    for (auto& resource : m_removed) {
        if (resource->GetScriptName() == scriptName)
            removed.push_back(std::move(resource));
    }
    std::erase(m_removed, nullptr);
    for (auto& resource : removed) {
        resource->Unload();
        resource.reset();
        NoteResourceDeleted();
    }
}

void TResManager::DestroyAllResources()
{
    const TDestroyingScope destroying(m_destroying);
    m_scriptScales.clear();
    ++m_namesGeneration;
    while (!m_resources.empty())
        DisposeEntry(m_resources.Take(m_resources.begin()));
    while (!m_removed.empty()) {
        std::unique_ptr<TVisResource> resource = std::move(m_removed.back());
        m_removed.pop_back();
        resource->Unload();
        NoteResourceDeleted();
    }
    m_aliases.clear();
    m_memory.ResetCounts();
}

void TResManager::SetAlias(const std::string& alias, const std::string& resourceName)
{
    m_aliases.emplace(alias, resourceName);
    ++m_namesGeneration;
}

void TResManager::FreeMemory()
{
    m_memory.Shrink();
}

void TResManager::StampTime()
{
    StampTime(static_cast<int64_t>(std::time(nullptr)));
}

void TResManager::StampTime(int64_t seconds)
{
    m_timeStamp = seconds;
    if (!m_resources.empty())
        PublishTimeStamp();
}

TVisResource* TResManager::FindResource(const std::string& name)
{
    TEntry* entry = ResolveBringingLate(name, nullptr);
    return entry != nullptr ? entry->resource : nullptr;
}

std::string TResManager::MakeUniqueName(const std::string& wanted)
{
    std::string result = wanted;
    if (!IsKnown(result))
        return result;
    TRandomizer* randomizer = TRandomizer::GetSingleton();
    const int32_t random = randomizer != nullptr ? randomizer->GetNext() : std::rand();
    result += "_" + IntToString(random % 100000);
    while (IsKnown(result)) {
        const std::size_t underscore = result.rfind('_');
        const long long number = std::strtoll(result.c_str() + underscore + 1, nullptr, 10);
        result = result.substr(0, underscore + 1) + IntToString(number + 1);
    }
    return result;
}

void TResManager::RegisterResource(const std::string& name, TVisResource& resource)
{
    resource.SetName(name);
    const auto existing = m_resources.find(name);
    if (existing != m_resources.end() && existing->second.resource != &resource) {
        // Names of such resources come from MakeUniqueName; should one clash anyway, the old resource
        // is unlinked like a replaced one rather than deleted under whoever holds it.
        TEntry old = m_resources.Take(existing);
        old.resource->Unload();
        RetireRemoved(std::move(old));
    }
    m_resources.Put(name, resource, nullptr);
    ++m_namesGeneration;
    PublishTimeStamp();
}

void TResManager::UnregisterResource(const std::string& name, const TVisResource& resource)
{
    const auto found = m_resources.find(name);
    if (found != m_resources.end() && found->second.resource == &resource && !found->second.owned) {
        m_resources.Take(found);
        ++m_namesGeneration;
    }
}

std::map<std::string, uint64_t> TResManager::GetLoadedBytesByScript() const
{
    std::map<std::string, uint64_t> bytes;
    for (const auto& [name, entry] : m_resources)
        if (!entry.resource->IsUnloaded())
            bytes[entry.resource->GetScriptName()] += entry.resource->MemorySize();
    return bytes;
}

bool TResManager::IsKnown(const std::string& name) const
{
    return m_resources.count(name) != 0 || m_aliases.count(name) != 0;
}

TResManager::TEntry* TResManager::ResolveEntry(const std::string& name, std::string* missing)
{
    std::string current = name;
    // Aliases may chain; a chain longer than the alias table runs in a circle and resolves to nothing.
    for (std::size_t step = 0; step <= m_aliases.size(); ++step) {
        const auto resource = m_resources.find(current);
        if (resource != m_resources.end())
            return &resource->second;
        const auto alias = m_aliases.find(current);
        if (alias == m_aliases.end()) {
            if (missing != nullptr)
                *missing = current;
            return nullptr;
        }
        current = alias->second;
    }
    if (missing != nullptr)
        *missing = name;
    return nullptr;
}

TResManager::TEntry* TResManager::ResolveBringingLate(const std::string& name, std::string* missing)
{
    TEntry* entry = ResolveEntry(name, missing);
    if (m_late == nullptr || m_lateHeld > 0 || m_scratch.IsActive())
        return entry;
    const TLateScriptsHeld held(this);
    if (entry != nullptr) {
        // Registered at the scale before: the script comes at the scale in use first.
        const std::string script = entry->resource->GetScriptName();
        if (!m_late->IsLate(script))
            return entry;
        m_late->Bring(script);
        return ResolveEntry(name, missing);
    }
    // Bringing the last late script forgets the source.
    while (entry == nullptr && m_late != nullptr && m_late->BringNext())
        entry = ResolveEntry(name, missing);
    return entry;
}

void TResManager::ForgetLateScripts(const ILateScripts& late)
{
    if (m_late == &late)
        m_late = nullptr;
}

TResManager::TLateScriptsHeld::TLateScriptsHeld(TResManager* manager) : m_manager(manager)
{
    if (m_manager != nullptr)
        ++m_manager->m_lateHeld;
}

TResManager::TLateScriptsHeld::~TLateScriptsHeld()
{
    if (m_manager != nullptr)
        --m_manager->m_lateHeld;
}

void TResManager::EndForMissingResource(const std::string& name) const
{
    ShowMessageBox("Could not find resource " + name + ". Please try to get a newer version of this game at " +
                       m_makerWebAddress +
                       ". If this is the latest version, report this error to our support team so that we can fix it "
                       "as soon as possible. You can find the contact information on our website " +
                       m_makerWebAddress + ". Thanks in advance for your help!",
                   "A fatal error occurred while loading a Bitmap resource",
                   GFX::MessageBoxButtons::Ok | GFX::MessageBoxIcon::Warning);
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        // The box may have been a window that logged nothing: the log must say why the game ended.
        log->WriteLine("Missing resource " + name + ": the game ends (exit code " + std::to_string(EXIT_FAILURE) + ")");
        log->Flush();
    }
    // Nothing else may run on a game whose pictures are missing; the program ends at its top with a
    // failure code, after saving what the player has.
    throw TDamagedDataException("the resource " + name + " does not exist");
}

void TResManager::RetireRemoved(TEntry entry)
{
    if (entry.owned)
        m_removed.push_back(std::move(entry.owned));
}

void TResManager::PublishTimeStamp()
{
    SetResourceTimeStamp(m_timeStamp);
}

} // namespace GFX
