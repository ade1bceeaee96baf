/*
 * Draws 32-bit pixels row by row onto a 32-bit surface. Each blend method fetches a routine
 * object, sets its pixel count to the width and runs it for every target row, while SourceRow,
 * AlphaRow and TargetRow turn target coordinates into addresses. BlitCopy hands its rows to
 * CopyRows32 instead. None of the methods clips, so the caller must pass a rectangle that lies
 * within the surface, the source and any alpha plane used.
 */
#include "engine/render/DIB32ToDIB32Imp.h"

#include <cstddef>

#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/BlitRows.h"
#include "engine/render/BlitSource.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

namespace {

// Scales a factor to a routine parameter, truncating toward zero and held to its range, so an
// opacity a little above 1 or below 0 cannot wrap around to the opposite strength.
int32_t ScaleFactor(float factor, float scale, int32_t maximum)
{
    const float scaled = factor * scale;
    // Written as a negation so that NaN also gives 0, since comparing NaN this way is false.
    if (!(scaled > 0.0f))
        return 0;
    // Tested before the cast, because converting a float too large for the integer is undefined.
    // With scale 256, a factor of 0.999 gives 255 (255.744 truncated) and 1.2 gives 307.2, held to
    // 256.
    if (scaled >= float(maximum))
        return maximum;
    return static_cast<int32_t>(scaled);
}

} // namespace

TDIB32ToDIB32Imp::TDIB32ToDIB32Imp(TBlitMode mode, TBlitSurface& surface, TBlitSource& source, TBlitSource* alpha)
    : TDIBBlitImp(mode, surface, source, alpha)
{
}

const uint8_t* TDIB32ToDIB32Imp::SourceRow(const TMyRect& rect, const TMyPoint& position, int32_t y)
{
    TBlitSource& source = GetSource();
    // position is where the source's top left pixel falls on the target. With position (10, 20)
    // and a rect starting at x 14, row 23 begins 3 pitches plus 16 bytes into the source.
    return source.GetDIB() + std::ptrdiff_t(y - position.y) * source.GetPitch() +
           std::ptrdiff_t(rect.origin.x - position.x) * 4;
}

const uint8_t* TDIB32ToDIB32Imp::AlphaRow(const TMyRect& rect, const TMyPoint& position, int32_t y)
{
    TBlitSource& alpha = *GetAlpha();
    // The alpha plane shares the source's position, so its first pixel lies on the source's first
    // pixel.
    return alpha.GetDIB() + std::ptrdiff_t(y - position.y) * alpha.GetPitch() +
           std::ptrdiff_t(rect.origin.x - position.x);
}

uint8_t* TDIB32ToDIB32Imp::TargetRow(uint8_t* buffer, const TMyRect& rect, int32_t y) const
{
    // Steps by the surface's pitch whatever the buffer, so a separate target buffer must have the
    // same row layout as the surface.
    return buffer + std::ptrdiff_t(y) * GetSurface().GetPitch() + std::ptrdiff_t(rect.origin.x) * 4;
}

void TDIB32ToDIB32Imp::BlitMasked(const TMyRect& rect, const TMyPoint& position)
{
    // AlphaRow dereferences the alpha pointer without a test, so a missing plane has to be turned
    // away here.
    if (IsRectEmpty(rect) || GetAlpha() == nullptr)
        return;
    AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::BlendMasked);
    routine.SetPixelCount(rect.width);
    uint8_t* target = GetSurface().GetBits();
    for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
        routine.BlendMasked(SourceRow(rect, position, y), TargetRow(target, rect, y), AlphaRow(rect, position, y));
}

void TDIB32ToDIB32Imp::BlitMaskedOpacity(const TMyRect& rect, const TMyPoint& position, float opacity)
{
    if (IsRectEmpty(rect) || GetAlpha() == nullptr)
        return;
    AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::BlendMaskedOpacity);
    routine.SetPixelCount(rect.width);
    // Full opacity is 256 here, not 255; 0.25 gives 64.
    routine.SetOpacity(ScaleFactor(opacity, 256.0f, 256));
    uint8_t* target = GetSurface().GetBits();
    for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
        routine.BlendMaskedOpacity(SourceRow(rect, position, y), TargetRow(target, rect, y),
                                   AlphaRow(rect, position, y));
}

void TDIB32ToDIB32Imp::BlitConstant(const TMyRect& rect, const TMyPoint& position, uint8_t alpha)
{
    if (IsRectEmpty(rect))
        return;
    AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::BlendConstant);
    routine.SetPixelCount(rect.width);
    uint8_t* target = GetSurface().GetBits();
    for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
        routine.BlendConstant(SourceRow(rect, position, y), TargetRow(target, rect, y), alpha);
}

void TDIB32ToDIB32Imp::BlitAdditive(const TMyRect& rect, const TMyPoint& position, uint8_t* targetBuffer,
                                    float strength)
{
    if (IsRectEmpty(rect))
        return;
    // Null selects the surface's own bits.
    uint8_t* target = targetBuffer != nullptr ? targetBuffer : GetSurface().GetBits();
    // Only exactly 1 takes the unscaled routine. A strength of 0.5 goes to the scaled one with
    // factor 127 (127.5 truncated), and 1.5 goes there with the factor held at 255.
    if (strength == 1.0f) {
        AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::AddSaturated);
        routine.SetPixelCount(rect.width);
        for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
            routine.AddSaturated(SourceRow(rect, position, y), TargetRow(target, rect, y));
        return;
    }
    AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::AddSaturatedScaled);
    routine.SetPixelCount(rect.width);
    const uint8_t factor = static_cast<uint8_t>(ScaleFactor(strength, 255.0f, 255));
    for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
        routine.AddSaturatedScaled(SourceRow(rect, position, y), TargetRow(target, rect, y), factor);
}

void TDIB32ToDIB32Imp::BlitHardLight(const TMyRect& rect, const TMyPoint& position, uint8_t* targetBuffer)
{
    if (IsRectEmpty(rect))
        return;
    uint8_t* target = targetBuffer != nullptr ? targetBuffer : GetSurface().GetBits();
    AbstractVectorCFuncsImpl& routine = GetRasterOp(TRasterOpKind::Multiply);
    routine.SetPixelCount(rect.width);
    for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y)
        routine.Multiply(SourceRow(rect, position, y), TargetRow(target, rect, y));
}

void TDIB32ToDIB32Imp::BlitCopy(const TMyRect& rect, const TMyPoint& position)
{
    if (IsRectEmpty(rect))
        return;
    TBlitSurface& surface = GetSurface();
    CopyRows32(GetSource().GetDIB(), GetSource().GetPitch(), surface.GetBits(), surface.GetPitch(), rect, position);
    // Called once the rows are in place; an empty rectangle has returned earlier and skips it.
    surface.AfterDrawBufferCopy();
}

std::shared_ptr<TBlitImp> MakeDIB32ToDIB32Imp(TBlitMode mode, TBlitSurface& surface, TBlitSource& source,
                                              TBlitSource* alpha)
{
    return std::make_shared<TDIB32ToDIB32Imp>(mode, surface, source, alpha);
}

} // namespace GFX
