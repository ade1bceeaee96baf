#pragma once

#include <string>

#include "engine/resources/ColorDIBResInterface.h"
#include "engine/resources/DIBResource.h"

namespace GFX {

// A 32-bit colour image resource. Pixels start at the picture's top row (the resource builder
// stores images flipped), 4 bytes a pixel, rows GetPitch() bytes apart.
class TColorDIBRes : public TDIBResource, public TColorDIBResInterface
{
public:
    // An image that owns its pixels (its creator sizes it) and has no archive.
    TColorDIBRes() = default;
    // An archived image, unloaded, its size taken from the archive's index.
    TColorDIBRes(const std::string& name, TImageArchive* archive);

    using TDIBResource::Load;
    // Reads the pixels when needed and counts them. TFatalException "invalid color depth!" when the
    // image is not of the surface depth (32 bits), or when it cannot be read.
    bool Load() override;
    void Unload() override;
    uint32_t MemorySize() const override { return ImageBytes(); }
    int32_t GetFrameCount() const override { return 1; }
    std::string GetFrameName(int32_t /*index*/) const override { return TVisResource::GetName(); }
    // The cached implementation when it was made for this surface, else a new one (loading the
    // resource first) that draws through the alpha channel the manager knows under the alpha name.
    std::shared_ptr<TBlitImp> CreateBlitImp(TBlitSurface& surface, int32_t frameIndex) override;

    // Resizes, keeping the loaded-bytes count exact; the resource is loaded afterwards.
    void SetImageSize(int width, int height, int depth);

    int32_t GetWidth() const override { return TDIBResource::GetWidth(); }
    int32_t GetHeight() const override { return TDIBResource::GetHeight(); }
    int32_t GetPitch() const override { return TDIBResource::GetPitch(); }
    // TFatalException "GetDIB called on disposed resource" while the pixels are not in memory.
    uint8_t* GetDIB() override;
    // The mask the manager knows under the alpha name; null without one, and for a name that finds
    // no mask (this image itself, another colour image).
    TBlitSource* FindAlphaSource() override;
};

} // namespace GFX
