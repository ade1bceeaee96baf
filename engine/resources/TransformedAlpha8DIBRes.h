#pragma once

#include <string>

#include "engine/resources/Alpha8DIBRes.h"
#include "engine/resources/TransformedDIBRes.h"
#include "engine/resources/TransformedImagePart.h"

namespace GFX {

// The 8-bit alpha channel of a transformed colour image, computed from the alpha mask of that
// image's source with the same rotation, scale and flips. It has no colour treatment.
class TTransformedAlpha8DIBRes : public TTransformedImagePart<TAlpha8DIBRes>, public TTransformedDIBRes
{
public:
    // Records the result's size from the source mask at once.
    TTransformedAlpha8DIBRes(const std::string& sourceName, float scale, float rotation, const std::string& flipMode);
    // Frees the pixels, uncounting them.
    ~TTransformedAlpha8DIBRes() override;

    // Computes the pixels.
    bool Load() override;
    using TAlpha8DIBRes::Load;
    // Computes the pixels when there are none.
    bool EnsureLoaded() override { return EnsureLoadedImage(); }
    void Unload() override { TAlpha8DIBRes::Unload(); }

    void SetImageSize(int width, int height, int depth) override { TAlpha8DIBRes::SetImageSize(width, height, depth); }
    uint8_t* GetBits() override { return GetDIB(); }
    int32_t GetWidth() const override { return TAlpha8DIBRes::GetWidth(); }
    int32_t GetHeight() const override { return TAlpha8DIBRes::GetHeight(); }
    int32_t GetPitch() const override { return TAlpha8DIBRes::GetPitch(); }
    bool IsUnloaded() const override { return TAlpha8DIBRes::IsUnloaded(); }
    bool Rotate(double degrees) override { return RotateCounted(degrees); }
    bool FlipHorizontal() override { return TAlpha8DIBRes::FlipHorizontal(); }
    bool FlipVertical() override { return TAlpha8DIBRes::FlipVertical(); }
    bool Rescale(int width, int height, FREE_IMAGE_FILTER filter) override
    {
        return RescaleCounted(width, height, filter);
    }
    void PostProcess() override {}
    void SetImageInfo(const TMyRect& rect, int depth) override;
    std::string GetName() const override { return TVisResource::GetName(); }
    std::string GetScriptName() const override { return TVisResource::GetScriptName(); }
};

} // namespace GFX
