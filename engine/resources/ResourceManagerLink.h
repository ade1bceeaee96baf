#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/Service.h"

namespace GFX {

class TVisResource;

// What visual resources need of the resource manager: its count of loaded bytes, its registry for
// looking up alpha channels by name, and its per-frame time stamp. The manager registers itself as
// a TService<TResourceManagerLink> while it lives; without it, loads and unloads are simply not counted and no alpha
// channel is found.
class TResourceManagerLink
{
public:
    virtual ~TResourceManagerLink() = default;

    virtual void AddLoadedBytes(uint32_t bytes) = 0;
    virtual void SubtractLoadedBytes(uint32_t bytes) = 0;
    // The registered resource or alias target of that name, not loaded by this call; null when
    // there is none (never ends the process).
    virtual TVisResource* FindResource(const std::string& name) = 0;
    // A name that is neither a resource nor an alias ("glow0", "glow0_4711", …).
    virtual std::string MakeUniqueName(const std::string& wanted) = 0;
    // Registers a resource that someone else owns and that takes itself out again with
    // UnregisterResource before it goes (a drawable surface's image); registration does not load it.
    virtual void RegisterResource(const std::string& name, TVisResource& resource) = 0;
    // Takes the name out of the registry when the manager still holds that very resource there.
    virtual void UnregisterResource(const std::string& name, const TVisResource& resource) = 0;
};

// The process-wide copy of the manager's time stamp (seconds); resources stamp their use time with
// it when they are locked or drawn, so eviction compares like with like.
void SetResourceTimeStamp(int64_t stamp);
int64_t GetResourceTimeStamp();

// Counts the resource objects the manager has deleted. Whoever keeps blit implementations of
// resources (particle frames) compares it with the count at its last load to learn that what it
// draws from may be gone.
void NoteResourceDeleted();
uint64_t GetResourceDeletionCount();

} // namespace GFX
