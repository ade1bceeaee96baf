#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace GFX {

// Entries 0 to 511 hold min(i, 255); the rest stays 0. No routine indexes it beyond 510.
constexpr std::size_t ClampTableSize = 1024;
// Entry i darkens by (1 - sqrt(i) * 0.02) for a source whose three channels sum to i (1 to 765).
constexpr std::size_t AttenuationTableSize = 768;

void FillClampTable(std::span<uint8_t, ClampTableSize> table);
void FillAttenuationTable(std::span<uint8_t, AttenuationTableSize> table);

// Both tables, filled; for owners that want them as one value.
struct TPixelLookupTables
{
    TPixelLookupTables();

    std::array<uint8_t, ClampTableSize> clamp{};
    std::array<uint8_t, AttenuationTableSize> attenuation{};
};

} // namespace GFX
