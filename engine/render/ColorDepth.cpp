/*
 * Tells the two 16-bit pixel layouts apart by their green mask and converts bitmaps between depths
 * through FreeImage.
 */
#include "engine/render/ColorDepth.h"

#include <FreeImage.h>
#include <string>

#include "engine/foundation/Exceptions.h"

namespace GFX {

int ColorDepthOf(FIBITMAP* dib)
{
    const int bpp = static_cast<int>(FreeImage_GetBPP(dib));
    // Only the exact 5-6-5 green mask counts as 16; any other, zero included, gives 15.
    if (bpp == 16 && FreeImage_GetGreenMask(dib) != FI16_565_GREEN_MASK)
        return 15;
    return bpp;
}

FIBITMAP* ConvertedToColorDepth(FIBITMAP* dib, int depth)
{
    // Checked before the null test, so a bad depth throws even without a bitmap.
    if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
        throw TFatalException("Unexpected Color depth " + std::to_string(depth) +
                              " encountered in TMyFIPImage::ConvertToColorDepth");
    if (dib == nullptr)
        return nullptr;
    switch (depth) {
    case 15:
        return FreeImage_ConvertTo16Bits555(dib);
    case 16:
        return FreeImage_ConvertTo16Bits565(dib);
    case 24:
        return FreeImage_ConvertTo24Bits(dib);
    default:
        return FreeImage_ConvertTo32Bits(dib);
    }
}

} // namespace GFX
