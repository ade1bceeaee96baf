#pragma once

#include <cstdint>

namespace GFX {

// What the graphics cache's index records of one archived image. The field widths are those of the
// index file.
struct FIPImageDimensions
{
    uint32_t width = 0;
    uint32_t height = 0;
    // Bytes per row of the stored image.
    uint32_t pitch = 0;
    // Where the image's BMP file starts inside the archive file.
    uint32_t offset = 0;
    uint16_t bitsPerPixel = 0;
    // CRC-32 of the stored BMP file: a damaged cache is rebuilt instead of drawn.
    uint32_t checksum = 0;
};

} // namespace GFX
