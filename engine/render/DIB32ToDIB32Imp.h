#pragma once

#include <memory>

#include "engine/render/DIBBlitImp.h"

namespace GFX {

// 32-bit sources on 32-bit surfaces. Every variant sets the pixel count of its kind's routine
// object to the rectangle width and calls the routine once per row:
//   BlitMasked        kind 3  BlendMasked
//   BlitMaskedOpacity kind 8  BlendMaskedOpacity, opacity trunc(opacity × 256)
//   BlitConstant      kind 2  BlendConstant
//   BlitAdditive      kind 12 AddSaturated at strength exactly 1, else kind 15 AddSaturatedScaled
//                             with the factor trunc(strength × 255)
//   BlitHardLight     kind 14 Multiply
//   BlitCopy          kind 1  Copy, then the surface's hook after a copy into the draw buffer
// Source rows advance by the source pitch, alpha rows by the alpha pitch, target rows by the
// surface pitch.
class TDIB32ToDIB32Imp : public TDIBBlitImp
{
public:
    TDIB32ToDIB32Imp(TBlitMode mode, TBlitSurface& surface, TBlitSource& source, TBlitSource* alpha);

    void BlitMasked(const TMyRect& rect, const TMyPoint& position) override;
    void BlitMaskedOpacity(const TMyRect& rect, const TMyPoint& position, float opacity) override;
    void BlitConstant(const TMyRect& rect, const TMyPoint& position, uint8_t alpha) override;
    void BlitAdditive(const TMyRect& rect, const TMyPoint& position, uint8_t* targetBuffer, float strength) override;
    void BlitHardLight(const TMyRect& rect, const TMyPoint& position, uint8_t* targetBuffer) override;
    void BlitCopy(const TMyRect& rect, const TMyPoint& position) override;

private:
    // Start of the source row (or of the alpha row, one byte a pixel) for target row y.
    const uint8_t* SourceRow(const TMyRect& rect, const TMyPoint& position, int32_t y);
    const uint8_t* AlphaRow(const TMyRect& rect, const TMyPoint& position, int32_t y);
    uint8_t* TargetRow(uint8_t* buffer, const TMyRect& rect, int32_t y) const;
};

std::shared_ptr<TBlitImp> MakeDIB32ToDIB32Imp(TBlitMode mode, TBlitSurface& surface, TBlitSource& source,
                                              TBlitSource* alpha);

} // namespace GFX
