#pragma once

// Seeded value noise for stone grain, moss and light. The seed is the only source of variation:
// no clock and no global random state, so every run paints the same picture.

#include <cstdint>

namespace ImageGen {

class Noise
{
public:
    explicit Noise(std::uint32_t seed) : m_seed(seed) {}

    // A well-mixed hash of the seed and up to three integers.
    static std::uint32_t Hash(std::uint32_t seed, std::int32_t a, std::int32_t b = 0, std::int32_t c = 0);
    // The hash as a number in 0..1.
    float Random(std::int32_t a, std::int32_t b = 0, std::int32_t c = 0) const;

    // Smooth value noise in 0..1 with a lattice spacing of one unit.
    float Value(float x, float y) const;
    // Fractal sum of octaves of Value, normalised to 0..1.
    float Fbm(float x, float y, int octaves, float gain = 0.5f) const;
    // Ridged variant (sharp creases), 0..1: veins and cracks.
    float Ridged(float x, float y, int octaves) const;

private:
    std::uint32_t m_seed;
};

} // namespace ImageGen
