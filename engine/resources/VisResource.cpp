/*
 * Keeps the state by which the manager ranks, locks and counts a resource. Load and Unload go
 * through CountAsLoaded and UncountLoaded, where m_unloaded makes a repeated call do nothing, so
 * the same bytes are not counted twice.
 */
#include "engine/resources/VisResource.h"

#include "engine/render/BlitImp.h"
#include "engine/resources/ResourceManagerLink.h"

namespace GFX {

void TVisResource::ResetUsage()
{
    m_priority = kPriorityMiddle;
    m_lockCount = 0;
    m_useTime = 0;
    m_unloaded = true;
    m_disposable = false;
}

void TVisResource::Unload()
{
    UncountLoaded();
}

bool TVisResource::IsEvictedBefore(const TVisResource& other) const
{
    // Use time matters only between equal priorities, and size only when both are equal.
    if (m_priority != other.m_priority)
        return m_priority < other.m_priority;
    if (m_useTime != other.m_useTime)
        return m_useTime < other.m_useTime;
    return MemorySize() < other.MemorySize();
}

std::shared_ptr<TBlitImp> TVisResource::CreateBlitImp(TBlitSurface& /*surface*/, int32_t /*frameIndex*/)
{
    return {};
}

bool TVisResource::Load()
{
    CountAsLoaded();
    return true;
}

void TVisResource::Lock()
{
    ++m_lockCount;
    StampUse();
}

int32_t TVisResource::Unlock()
{
    if (m_lockCount > 0)
        --m_lockCount;
    return m_lockCount;
}

void TVisResource::CountAsLoaded()
{
    if (!m_unloaded)
        return;
    m_unloaded = false;
    if (TResourceManagerLink* link = TService<TResourceManagerLink>::Get())
        link->AddLoadedBytes(MemorySize());
}

void TVisResource::UncountLoaded()
{
    if (m_unloaded)
        return;
    // Subtracts what MemorySize gives now, so a subclass must call this before it frees or resizes
    // its pixels, or the total would drift.
    if (TResourceManagerLink* link = TService<TResourceManagerLink>::Get())
        link->SubtractLoadedBytes(MemorySize());
    m_unloaded = true;
}

int64_t TVisResource::GetCurrentStamp()
{
    return GetResourceTimeStamp();
}

} // namespace GFX
