/*
 * Copies 32-bit pixels row by row; CopyRect32 clips and derives the pitches, then leaves the
 * copying to CopyRows32, which does no clipping itself.
 */
#include "engine/render/BlitRows.h"

#include <cstddef>

#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/RasterOpKind.h"

namespace GFX {

void CopyRows32(const uint8_t* source, int32_t sourcePitch, uint8_t* destination, int32_t destinationPitch,
                const TMyRect& rect, const TMyPoint& offset)
{
    if (IsRectEmpty(rect))
        return;
    AbstractVectorCFuncsImpl& copy = GetRasterOp(TRasterOpKind::Copy);
    copy.SetPixelCount(rect.width);
    // The column shift is the same for every row: with rect.x 10 and offset.x 4, reading starts at
    // pixel 6, byte 24.
    const std::ptrdiff_t sourceX = std::ptrdiff_t(rect.origin.x - offset.x) * 4;
    for (int32_t y = rect.origin.y; y < rect.origin.y + rect.height; ++y) {
        const uint8_t* sourceRow = source + std::ptrdiff_t(y - offset.y) * sourcePitch + sourceX;
        uint8_t* destinationRow =
            destination + std::ptrdiff_t(y) * destinationPitch + std::ptrdiff_t(rect.origin.x) * 4;
        copy.Copy(sourceRow, destinationRow);
    }
}

void CopyRect32(const uint8_t* source, uint8_t* destination, const TMyPoint& sourceSize,
                const TMyPoint& destinationSize, const TMyRect& rect, const TMyPoint& offset)
{
    TMyRect clipped = IntersectRects(rect, TMyRect(0, 0, destinationSize.x, destinationSize.y));
    // A 100-pixel-wide source at offset -20 leaves destination columns 0 to 79, read from source
    // column 20 on. A rectangle clipped to nothing ends at the empty check in CopyRows32.
    clipped = IntersectRects(clipped, TMyRect(offset, sourceSize.x, sourceSize.y));
    CopyRows32(source, sourceSize.x * 4, destination, destinationSize.x * 4, clipped, offset);
}

} // namespace GFX
