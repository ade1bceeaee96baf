#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/Singleton.h"
#include "engine/render/LowMemoryHandler.h"
#include "engine/resources/LateScripts.h"
#include "engine/resources/RegistryAside.h"
#include "engine/resources/ResourceManagerLink.h"
#include "engine/resources/ResourceMemoryBudget.h"
#include "engine/resources/ResourceTable.h"
#include "engine/resources/ScriptValues.h"
#include "engine/resources/VisResource.h"

namespace GFX {

// The one registry of everything drawable, by name (case-sensitive, byte-wise), plus the scripts'
// aliases, strings and integers. It keeps the pixel data of the loaded resources within a memory
// budget (ResourceMemoryBudget.h). Unloaded resources stay registered and reload themselves when
// they are asked for again. When pixel memory runs out, it is the low-memory handler: each failed
// allocation cuts the budget to two thirds and enforces it, so the unlocked pictures are given back
// before the next try. Main thread only.
class TResManager : public Singleton<TResManager>, public TResourceManagerLink, public ILowMemoryHandler
{
public:
    // Shown in the missing-resource message; the application may set its own.
    static constexpr const char* kDefaultMakerWebAddress = "https://www.velmoor.example/";

    // The budget comes from the machine's physical memory.
    TResManager();
    // The same from a given memory status (bytes), so the budget rule can be checked anywhere.
    TResManager(uint64_t totalPhysicalBytes, uint64_t availablePhysicalBytes);
    ~TResManager() override;

    TResManager(const TResManager&) = delete;
    TResManager& operator=(const TResManager&) = delete;

    // Registers the resource under the name (it takes that name) and enforces the budget; the
    // result is the enforcement's. An unlocked resource of the same name is unlinked, not deleted:
    // whoever still draws it keeps a valid object until the manager is cleared. A locked one, or a
    // name that stays known as an alias, raises ParseException and the new resource is dropped.
    bool InsertResource(const std::string& name, std::unique_ptr<TVisResource> resource, bool loadNow);
    // The resource of that name or alias, stamped as used and, when asked, loaded (it cannot be
    // evicted by the enforcement its own load starts). An unknown name tells the user and ends the
    // process: a game missing its pictures cannot go on.
    TVisResource& GetResource(const std::string& name, bool loadIfUnloaded);
    // True for a resource or an alias, whether or not the alias leads anywhere.
    bool HasResource(const std::string& name) const;
    // Raises the lock count and stamps the use time; an unknown name ends the game like GetResource.
    TVisResource& LockResource(const std::string& name);
    // The new lock count; 0 for an unknown name.
    int32_t UnlockResource(const std::string& name);
    // Unloads and unlinks an unlocked resource; false when the name is no resource or it is locked.
    // The object lives on until the manager is cleared or its script's resources are destroyed.
    bool RemoveResource(const std::string& name);
    // Unloads the script's loaded, unlocked resources and returns the bytes given back. They stay
    // registered and load again when they are drawn or asked for.
    uint64_t UnloadScriptResources(const std::string& scriptName);
    // Unloads and deletes every resource of the script; a resource locked more than once is fatal.
    void DestroyScriptResources(const std::string& scriptName);
    void DestroyAllResources();

    // The scale a script's resources were last loaded at, whoever loaded them (the resource builder
    // records it); nothing once they are destroyed, or before any were loaded.
    void SetScriptScale(const std::string& scriptName, float scale);
    std::optional<float> GetScriptScale(const std::string& scriptName) const;

    // An existing alias of that name stays unchanged.
    void SetAlias(const std::string& alias, const std::string& resourceName);
    // The scripts' texts and integers are written only by the script being registered; the values
    // themselves are cleared only when the registry they belong to ends.
    void SetString(const std::string& name, const std::string& text) { m_values.SetString(name, text); }
    void SetInt(const std::string& name, int32_t value) { m_values.SetInt(name, value); }
    const TScriptValues& GetValues() const { return m_values; }

    // The pixel data's budget: its size, its enforcement and what it counted.
    TResourceMemoryBudget& GetMemoryBudget() { return m_memory; }
    const TResourceMemoryBudget& GetMemoryBudget() const { return m_memory; }

    // Once per frame: the use time that looks-ups and locks give resources, in calendar seconds.
    void StampTime();
    void StampTime(int64_t seconds);

    void SetMakerWebAddress(const std::string& address) { m_makerWebAddress = address; }

    // The scripts left for later (LateScripts.h): from now on every look-up by name (GetResource,
    // LockResource, FindResource; HasResource for a name not registered) brings those it needs before
    // it answers. One source at a
    // time; null for none. Forgetting a source that is no longer the one set changes nothing.
    void SetLateScripts(ILateScripts* late) { m_late = late; }
    void ForgetLateScripts(const ILateScripts& late);
    // While one stands, look-ups answer from what is registered and bring nothing: a script's parse
    // asks for names it is about to register, and a script being brought must not bring another
    // under it.
    class TLateScriptsHeld
    {
    public:
        explicit TLateScriptsHeld(TResManager* manager);
        ~TLateScriptsHeld();
        TLateScriptsHeld(const TLateScriptsHeld&) = delete;
        TLateScriptsHeld& operator=(const TLateScriptsHeld&) = delete;

    private:
        TResManager* m_manager;
    };

    // A registry for building a script's pictures at another scale while its registered resources
    // stay as they are (RegistryAside.h).
    void BeginScratchRegistry(const std::string& scriptName) { m_scratch.Begin(scriptName); }
    void EndScratchRegistry() { m_scratch.End(); }
    void HideScriptInScratch(const std::string& scriptName) { m_scratch.HideScript(scriptName); }
    bool HasScratchRegistry() const { return m_scratch.IsActive(); }

    // True while a destroy operation runs and from the start of the manager's own destruction:
    // resources being deleted then leave the manager alone.
    bool IsDestroying() const { return m_destroying; }
    int64_t GetTimeStamp() const { return m_timeStamp; }
    std::size_t GetResourceCount() const { return m_resources.size(); }
    // Counts the changes of what a name finds (a resource inserted, replaced, removed or aliased), so
    // that whoever keeps what it found can tell when to look again.
    uint64_t GetNamesGeneration() const { return m_namesGeneration; }
    // The pixel data of the loaded resources, by the script that made them.
    std::map<std::string, uint64_t> GetLoadedBytesByScript() const;

    // TResourceManagerLink
    void AddLoadedBytes(uint32_t bytes) override { m_memory.AddLoadedBytes(bytes); }
    void SubtractLoadedBytes(uint32_t bytes) override { m_memory.SubtractLoadedBytes(bytes); }
    TVisResource* FindResource(const std::string& name) override;
    std::string MakeUniqueName(const std::string& wanted) override;
    void RegisterResource(const std::string& name, TVisResource& resource) override;
    void UnregisterResource(const std::string& name, const TVisResource& resource) override;

    // ILowMemoryHandler: shrinks the memory budget.
    void FreeMemory() override;

private:
    // A registered resource: the manager owns it, or (a drawable surface's image) only lists it.
    using TEntry = TResourceTable::TEntry;

    // Installs the manager for the resources, logs the budget, enforces it and takes the time stamp.
    void Start(uint32_t budget);
    bool IsKnown(const std::string& name) const;
    // Follows aliases to the registry entry; the name that was not found goes to `missing`.
    TEntry* ResolveEntry(const std::string& name, std::string* missing);
    // ResolveEntry once the late scripts the name may need have come: its resource's own script, or,
    // for a name not registered, each late script in turn until the name is found.
    TEntry* ResolveBringingLate(const std::string& name, std::string* missing);
    // Tells the player and raises TDamagedDataException.
    [[noreturn]] void EndForMissingResource(const std::string& name) const;
    void RetireRemoved(TEntry entry);
    void PublishTimeStamp();

    bool m_destroying = false;
    uint64_t m_namesGeneration = 0;
    int64_t m_timeStamp = 0;
    TResourceTable m_resources;
    TScriptValues m_values;
    std::map<std::string, float> m_scriptScales;
    std::map<std::string, std::string> m_aliases;
    // Resources unlinked while owned by the manager (replaced or removed), kept alive for those that
    // still hold them.
    std::vector<std::unique_ptr<TVisResource>> m_removed;
    std::string m_makerWebAddress = kDefaultMakerWebAddress;
    ILateScripts* m_late = nullptr;
    int32_t m_lateHeld = 0;
    TResourceMemoryBudget m_memory{m_resources, m_namesGeneration};
    TRegistryAside m_scratch{{m_resources, m_values, m_aliases, m_removed}, m_destroying};
};

} // namespace GFX
