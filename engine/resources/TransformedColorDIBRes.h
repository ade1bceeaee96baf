#pragma once

#include <cstdint>
#include <string>

#include "engine/resources/ColorDIBRes.h"
#include "engine/resources/TransformedDIBRes.h"
#include "engine/resources/TransformedImagePart.h"

namespace GFX {

// A colour image computed from a colour source: rotated, scaled, shifted in hue, saturation and
// value, shifted per channel, flipped. When the source has an alpha mask, loading also makes a
// transformed copy of that mask, registered under a free "transalpha" name and used as this image's
// alpha channel. The copy keeps its name for this image's life: unloading this image unlocks it and
// frees its pixels, the next load computes them again, and only when this image goes does the copy
// become disposable. Blit implementations made earlier keep pointing at the mask, so it must not be
// deleted under them.
class TTransformedColorDIBRes : public TTransformedDIBRes, public TTransformedImagePart<TColorDIBRes>
{
public:
    // Shifts: hue in degrees (only its low 8 bits as a whole number act), saturation and value as
    // additions on 0..1, colour channels −255..255 each (ParseException outside). Records the result's
    // size from the source at once.
    TTransformedColorDIBRes(float rotation, const std::string& sourceName, float scale, float saturationShift,
                            float hueShift, float valueShift, int32_t redShift, int32_t greenShift, int32_t blueShift,
                            const std::string& flipMode);
    // Frees the pixels (uncounting them) and lets go of the alpha copy.
    ~TTransformedColorDIBRes() override;

    // Computes the pixels and, for a source with an alpha mask, the alpha copy.
    bool Load() override;
    using TColorDIBRes::Load;
    // Computes the pixels when there are none.
    bool EnsureLoaded() override { return EnsureLoadedImage(); }
    // Uncounts and frees the pixels; the alpha copy is unlocked and its pixels freed.
    void Unload() override;

    void SetImageSize(int width, int height, int depth) override;
    uint8_t* GetBits() override { return GetDIB(); }
    int32_t GetWidth() const override { return TColorDIBRes::GetWidth(); }
    int32_t GetHeight() const override { return TColorDIBRes::GetHeight(); }
    int32_t GetPitch() const override { return TColorDIBRes::GetPitch(); }
    bool IsUnloaded() const override { return TColorDIBRes::IsUnloaded(); }
    bool Rotate(double degrees) override { return RotateCounted(degrees); }
    bool FlipHorizontal() override { return TColorDIBRes::FlipHorizontal(); }
    bool FlipVertical() override { return TColorDIBRes::FlipVertical(); }
    bool Rescale(int width, int height, FREE_IMAGE_FILTER filter) override
    {
        return RescaleCounted(width, height, filter);
    }
    // Hue, saturation and value first (when any is not 0), then the channel shifts (when any is not 0),
    // each in one pass over the whole image.
    void PostProcess() override;
    void SetImageInfo(const TMyRect& rect, int depth) override;
    std::string GetName() const override { return TVisResource::GetName(); }
    std::string GetScriptName() const override { return TVisResource::GetScriptName(); }

    float GetSaturationShift() const { return m_saturationShift; }
    float GetHueShift() const { return m_hueShift; }
    float GetValueShift() const { return m_valueShift; }
    int32_t GetRedShift() const { return m_redShift; }
    int32_t GetGreenShift() const { return m_greenShift; }
    int32_t GetBlueShift() const { return m_blueShift; }
    // The number the surface factory stores with a transformed resource for the resource builder.
    int32_t GetFinalValue() const { return m_finalValue; }
    void SetFinalValue(int32_t value) { m_finalValue = value; }

private:
    // Makes the alpha copy of the source's mask, or brings the one made before back.
    void AttachAlphaCopy(const std::string& sourceAlphaName);
    // Gives back this image's lock on the alpha copy; `forGood` leaves it to the manager to delete,
    // otherwise its pixels are freed and it stays for the next load.
    void ReleaseAlphaCopy(bool forGood);

    float m_saturationShift;
    float m_hueShift;
    float m_valueShift;
    int32_t m_redShift;
    int32_t m_greenShift;
    int32_t m_blueShift;
    int32_t m_finalValue = 0;
    // The name of the alpha copy this image made (empty: none) and whether it holds a lock on it.
    std::string m_alphaCopyName;
    bool m_alphaCopyLocked = false;
};

} // namespace GFX
