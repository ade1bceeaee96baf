#pragma once

#include <string>

#include "engine/render/BlitSource.h"
#include "engine/resources/DIBResource.h"
#include "engine/resources/VisResource.h"

namespace GFX {

// An alpha mask: one weight a pixel, the colour image's size. Rows advance by the image pitch.
class TAlphaDIBRes : public TDIBResource, public TVisResource, public TBlitSource
{
public:
    TAlphaDIBRes() = default;
    TAlphaDIBRes(const std::string& name, TImageArchive* archive);

    using TDIBResource::Load;
    // Reads the pixels when needed and counts them; TFatalException when they cannot be read.
    bool Load() override;
    // Uncounts and frees the pixels; the size stays known.
    void Unload() override;
    uint32_t MemorySize() const override { return ImageBytes(); }
    int32_t GetFrameCount() const override { return 1; }
    std::string GetFrameName(int32_t /*index*/) const override { return TVisResource::GetName(); }
    bool IsUnloaded() const override { return TVisResource::IsUnloaded(); }

    // Resizes, keeping the loaded-bytes count exact; the resource is loaded afterwards.
    void SetImageSize(int width, int height, int depth);

    void LockForBlit() override { Lock(); }
    void UnlockForBlit() override { Unlock(); }
    void StampUseTime() override { StampUse(); }
    // TFatalException "GetDIB called on disposed resource" while the pixels are not in memory.
    uint8_t* GetDIB() override;
    int32_t GetWidth() const override { return TDIBResource::GetWidth(); }
    int32_t GetHeight() const override { return TDIBResource::GetHeight(); }
    int32_t GetPitch() const override { return TDIBResource::GetPitch(); }
};

} // namespace GFX
