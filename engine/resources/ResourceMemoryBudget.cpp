/*
 * Keeps the loaded bytes of the table's resources within a budget. Setting or shrinking the budget
 * enforces it at once: disposable resources are deleted first, then others are unloaded from a
 * heap. The eviction loop never lowers the byte count itself; it relies on the unloaded resources
 * reporting their bytes back through the manager.
 */
#include "engine/resources/ResourceMemoryBudget.h"

#include <algorithm>
#include <queue>
#include <string>
#include <vector>

#include "engine/resources/ResourceDisposal.h"

namespace GFX {

namespace {

constexpr uint64_t kMegabyte = 1048576;

} // namespace

uint32_t TResourceMemoryBudget::BudgetForMemory(uint64_t totalPhysicalBytes, uint64_t availablePhysicalBytes)
{
    uint64_t minimum = 64 * kMegabyte;
    uint64_t maximum = 140 * kMegabyte;
    if (totalPhysicalBytes < 135 * kMegabyte) {
        minimum = 22 * kMegabyte;
        maximum = 70 * kMegabyte;
    } else if (totalPhysicalBytes <= 500 * kMegabyte) {
        minimum = 40 * kMegabyte;
        maximum = 128 * kMegabyte;
    }
    // With 300 MB in total the limits are 40 and 128 MB: 100 MB available gives 50 MB, while 60 MB
    // available gives the 40 MB minimum instead of 30.
    return static_cast<uint32_t>(std::min(std::max(availablePhysicalBytes / 2, minimum), maximum));
}

bool TResourceMemoryBudget::Enforce()
{
    if (m_loadedBytes <= m_budget)
        return true;
    FreeDisposableResources();
    if (m_loadedBytes <= m_budget)
        return true;

    // The top of the heap is the resource evicted before every other.
    const auto evictedLater = [](const TVisResource* a, const TVisResource* b) { return b->IsEvictedBefore(*a); };
    std::priority_queue<TVisResource*, std::vector<TVisResource*>, decltype(evictedLater)> candidates(evictedLater);
    for (const auto& [name, entry] : m_resources) {
        const TVisResource& resource = *entry.resource;
        if (!resource.IsUnloaded() && resource.GetLockCount() == 0 && resource.MemorySize() > 0 &&
            resource.GetPriority() != TVisResource::kPriorityNeverEvicted)
            candidates.push(entry.resource);
    }

    // 64 bits: nine times a budget above 477 MB does not fit 32.
    const uint64_t target = uint64_t(m_budget) * 9 / 10;
    while (!candidates.empty()) {
        if (m_loadedBytes <= target)
            break;
        // Unloads between the budget and the 90 % target are not counted: for a budget of 100 MB,
        // those made at 100 MB or below.
        if (m_loadedBytes > m_budget)
            ++m_evictionsOverBudget;
        candidates.top()->Unload();
        candidates.pop();
    }
    // An empty heap alone is no failure, since the last unload may have brought the bytes within
    // budget.
    return !(candidates.empty() && m_loadedBytes > m_budget);
}

void TResourceMemoryBudget::FreeDisposableResources()
{
    // Names are gathered first because Take erases from the map being walked. Each is looked up
    // and checked again before disposal, so an entry gone or locked by then is skipped.
    std::vector<std::string> names;
    for (const auto& [name, entry] : m_resources) {
        if (entry.resource->IsDisposable() && entry.resource->GetLockCount() == 0)
            names.push_back(name);
    }
    for (const std::string& name : names) {
        const auto found = m_resources.find(name);
        if (found == m_resources.end() || !found->second.resource->IsDisposable() ||
            found->second.resource->GetLockCount() != 0)
            continue;
        DisposeEntry(m_resources.Take(found));
        ++m_namesGeneration;
    }
}

bool TResourceMemoryBudget::SetBudget(uint32_t bytes)
{
    m_budget = bytes;
    return Enforce();
}

bool TResourceMemoryBudget::Shrink()
{
    // Dividing first keeps the product within 32 bits; the result rounds down, so 100 becomes 66.
    m_budget = m_budget / 3 * 2;
    ++m_shrinkCount;
    return Enforce();
}

void TResourceMemoryBudget::SubtractLoadedBytes(uint32_t bytes)
{
    // A resource counted before this manager existed must not wrap the count to 4 GB, which would
    // evict everything on every enforcement.
    m_loadedBytes -= std::min(bytes, m_loadedBytes);
}

void TResourceMemoryBudget::ResetCounts()
{
    m_loadedBytes = 0;
    m_evictionsOverBudget = 0;
    m_shrinkCount = 0;
}

} // namespace GFX
