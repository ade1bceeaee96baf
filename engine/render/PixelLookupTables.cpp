#include "engine/render/PixelLookupTables.h"

#include <algorithm>
#include <cmath>

namespace GFX {

void FillClampTable(std::span<uint8_t, ClampTableSize> table)
{
    std::fill(table.begin(), table.end(), uint8_t{0});
    for (std::size_t i = 0; i < 512; ++i)
        table[i] = static_cast<uint8_t>(std::min<std::size_t>(i, 255));
}

void FillAttenuationTable(std::span<uint8_t, AttenuationTableSize> table)
{
    for (std::size_t i = 0; i < AttenuationTableSize; ++i) {
        // The darkening is rounded to single precision (0.02 being a float) before it is scaled;
        // entry 0 comes out as 256 cut to a byte, which nothing reads.
        const float f = std::min(static_cast<float>(std::sqrt(double(i)) * double(0.02f)), 4.0f);
        const auto scaled = static_cast<int32_t>((1.0 - double(f)) * 256.0);
        table[i] = static_cast<uint8_t>(scaled & 0xFF);
    }
}

TPixelLookupTables::TPixelLookupTables()
{
    FillClampTable(clamp);
    FillAttenuationTable(attenuation);
}

} // namespace GFX
