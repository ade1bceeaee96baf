#pragma once

namespace GFX {

// Asked when pixel memory cannot be had, before each retry: whoever holds memory it can give back
// (the resource manager, by cutting its budget) registers itself as a TService<ILowMemoryHandler>.
// Without one nothing is freed.
class ILowMemoryHandler
{
public:
    virtual ~ILowMemoryHandler() = default;

    virtual void FreeMemory() = 0;
};

} // namespace GFX
