#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace GFX {

class TBlitImp;
class TBlitSurface;

// Anything drawable that the resource manager holds by name: images, alpha channels, animations,
// fonts. The manager sees priority, locks, last use and memory size, and loads and unloads the
// pixel data to keep within its budget. Every load and unload changes the manager's count of loaded
// bytes by exactly MemorySize (see ResourceManagerLink.h).
class TVisResource
{
public:
    // Eviction classes: lower ones go first; a resource of priority 3 is never evicted.
    static constexpr int32_t kPriorityLow = 0;
    static constexpr int32_t kPriorityMiddle = 1;
    static constexpr int32_t kPriorityHigh = 2;
    static constexpr int32_t kPriorityNeverEvicted = 3;

    TVisResource() = default;
    TVisResource(const TVisResource&) = delete;
    TVisResource& operator=(const TVisResource&) = delete;
    virtual ~TVisResource() = default;

    // Priority 1, unlocked, never used, unloaded, not disposable.
    virtual void ResetUsage();
    // Reserved: false in every resource class.
    virtual bool IsReservedQuery() const { return false; }
    // Reserved: does nothing in every resource class.
    virtual void ReservedHook() {}
    // When loaded: uncounts MemorySize and becomes unloaded.
    virtual void Unload();
    virtual uint32_t MemorySize() const = 0;
    // Lower priority first, then older use, then smaller size; equal sizes are not before.
    virtual bool IsEvictedBefore(const TVisResource& other) const;
    // The shared implementation that draws this resource on the surface; none here.
    virtual std::shared_ptr<TBlitImp> CreateBlitImp(TBlitSurface& surface, int32_t frameIndex);
    virtual int32_t GetFrameCount() const = 0;
    virtual int32_t GetSubframes() const { return m_subframes; }
    virtual std::string GetFrameName(int32_t index) const = 0;
    virtual bool IsUnloaded() const { return m_unloaded; }
    // Becomes loaded and counts MemorySize; true.
    virtual bool Load();

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetScriptName() const { return m_scriptName; }
    void SetScriptName(const std::string& name) { m_scriptName = name; }
    int32_t GetPriority() const { return m_priority; }
    void SetPriority(int32_t priority) { m_priority = priority; }
    bool IsDisposable() const { return m_disposable; }
    void SetDisposable(bool disposable) { m_disposable = disposable; }
    int64_t GetUseTime() const { return m_useTime; }
    void SetUseTime(int64_t time) { m_useTime = time; }
    // Stamps the use time with the manager's current time stamp.
    void StampUse() { m_useTime = GetCurrentStamp(); }
    int32_t GetLockCount() const { return m_lockCount; }
    // Raises the lock count and stamps the use time.
    void Lock();
    // Lowers the lock count unless it is 0; returns the new count.
    int32_t Unlock();

protected:
    void SetSubframes(int32_t subframes) { m_subframes = subframes; }
    // The bookkeeping of a load: clears unloaded and adds MemorySize to the loaded bytes.
    void CountAsLoaded();
    // When counted as loaded: subtracts MemorySize and sets unloaded.
    void UncountLoaded();

private:
    static int64_t GetCurrentStamp();

    bool m_disposable = false;
    std::string m_name;
    std::string m_scriptName;
    int32_t m_priority = kPriorityMiddle;
    int32_t m_lockCount = 0;
    int64_t m_useTime = 0;
    int32_t m_subframes = 0;
    bool m_unloaded = true;
};

} // namespace GFX
