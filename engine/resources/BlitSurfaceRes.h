#pragma once

#include <cstdint>

#include "engine/render/BlitSurface.h"
#include "engine/resources/ColorDIBRes.h"

namespace GFX {

// A surface whose draw buffer is the pixels of a colour resource: what blitters draw into it can be
// drawn elsewhere as an image (the buffered blitter's buffer). Registered with the resource manager
// under a unique name made from "blitsurfaceres", priority 3 so it is never evicted; it takes its
// name out of the manager when it goes. Nothing is presented: it has no screen.
class TBlitSurfaceRes : public TBlitSurface, public TColorDIBRes
{
public:
    TBlitSurfaceRes(int32_t width, int32_t height);
    ~TBlitSurfaceRes() override;

    void Present(int32_t /*x*/, int32_t /*y*/) override {}
    bool PresentDirty(int32_t /*x*/, int32_t /*y*/) override { return false; }
    uint8_t* GetBits() override { return GetDIB(); }
    uint8_t* GetBackBits() override { return nullptr; }
    void Clear(uint8_t /*grey*/) override {}
    void SwapBuffers() override {}

    int32_t GetWidth() const override { return TColorDIBRes::GetWidth(); }
    int32_t GetHeight() const override { return TColorDIBRes::GetHeight(); }
    int32_t GetPitch() const override { return TColorDIBRes::GetPitch(); }
};

} // namespace GFX
