#pragma once

#include <cstdint>

#include "engine/resources/ResourceTable.h"

namespace GFX {

// The memory budget for the pixel data of the registered resources. Over budget it deletes the
// unlocked disposable resources, then unloads the least important, least recently used, smallest
// resources first, down to 90 % of the budget, so the next few loads do not start another walk. It
// counts the loaded bytes, the unloads made over budget and the times the budget shrank.
class TResourceMemoryBudget
{
public:
    // Works on the table (whichever registry stands in it) and counts each disposable resource it
    // deletes as a change of what a name finds.
    TResourceMemoryBudget(TResourceTable& resources, uint64_t& namesGeneration)
        : m_resources(resources), m_namesGeneration(namesGeneration)
    {
    }

    // Half the available memory, kept between limits that grow with the total memory.
    static uint32_t BudgetForMemory(uint64_t totalPhysicalBytes, uint64_t availablePhysicalBytes);

    // False only when the loaded bytes stay above the budget with nothing left to unload.
    bool Enforce();
    // Unloads and deletes every unlocked disposable resource.
    void FreeDisposableResources();
    bool SetBudget(uint32_t bytes);
    // Two thirds of the budget, for when the system runs short of memory.
    bool Shrink();

    uint32_t GetLoadedBytes() const { return m_loadedBytes; }
    uint32_t GetBudget() const { return m_budget; }
    uint32_t GetEvictionsOverBudget() const { return m_evictionsOverBudget; }
    uint32_t GetShrinkCount() const { return m_shrinkCount; }

private:
    // The loaded bytes are counted by the resources themselves, through the manager that registers
    // them; whoever else holds the budget only sets, enforces and reads it.
    friend class TResManager;
    void AddLoadedBytes(uint32_t bytes) { m_loadedBytes += bytes; }
    void SubtractLoadedBytes(uint32_t bytes);
    // Nothing is registered any more: the loaded bytes and the counts start again from zero.
    void ResetCounts();

    TResourceTable& m_resources;
    uint64_t& m_namesGeneration;
    uint32_t m_evictionsOverBudget = 0;
    uint32_t m_shrinkCount = 0;
    uint32_t m_loadedBytes = 0;
    uint32_t m_budget = 0;
};

} // namespace GFX
