/*
 * Turns a seed and coordinates into repeatable numbers for painting textures. Value blends hashed
 * lattice corners into one smooth layer, and Fbm and Ridged stack such layers at rising frequency,
 * then divide by the summed weights. Random goes through the stronger integer hash instead. The
 * object holds nothing but its seed, so the order of calls has no effect on the results.
 */
#include "tools/imagegen/Noise.h"

#include <cmath>
#include <initializer_list>

namespace ImageGen {

std::uint32_t Noise::Hash(std::uint32_t seed, std::int32_t a, std::int32_t b, std::int32_t c)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    for (const std::uint32_t v : {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)}) {
        h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

float Noise::Random(std::int32_t a, std::int32_t b, std::int32_t c) const
{
    // Dropping 8 bits leaves 24, which a float holds exactly, so the result can reach 0 but not 1.
    return float(Hash(m_seed, a, b, c) >> 8) / float(1u << 24);
}

namespace {

// A cheap lattice hash for the noise's inner loop; Hash mixes more thoroughly for the few calls
// that pick sizes and tones.
inline float Lattice(std::uint32_t seed, std::int32_t x, std::int32_t y)
{
    std::uint32_t h = seed ^ (std::uint32_t(x) * 0x27D4EB2Du) ^ (std::uint32_t(y) * 0x165667B1u);
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h = (h ^ (h >> 12)) * 0x297A2D39u;
    h ^= h >> 15;
    return float(h >> 8) / float(1u << 24);
}

} // namespace

float Noise::Value(float x, float y) const
{
    // Rounding down, not towards zero, keeps cells whole across the origin: -0.25 lies in cell -1
    // at 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const std::int32_t ix = std::int32_t(fx), iy = std::int32_t(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float v00 = Lattice(m_seed, ix, iy), v10 = Lattice(m_seed, ix + 1, iy);
    const float v01 = Lattice(m_seed, ix, iy + 1), v11 = Lattice(m_seed, ix + 1, iy + 1);
    const float top = v00 + (v10 - v00) * tx;
    const float bottom = v01 + (v11 - v01) * tx;
    return top + (bottom - top) * ty;
}

float Noise::Fbm(float x, float y, int octaves, float gain) const
{
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so the lattices do not line up.
        sum += amplitude * Value(x + float(i) * 17.31f, y - float(i) * 9.77f);
        total += amplitude;
        amplitude *= gain;
        x *= 2.03f;
        y *= 2.03f;
    }
    // Needs at least one octave, since with none this divides zero by zero.
    return sum / total;
}

float Noise::Ridged(float x, float y, int octaves) const
{
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // A value of 0.5 peaks at 1, while 0 and 1 fall to 0. Squaring then narrows the crest, so
        // 0.75 gives 0.25.
        const float v = 1.0f - std::fabs(Value(x + float(i) * 5.13f, y + float(i) * 11.7f) * 2.0f - 1.0f);
        sum += amplitude * v * v;
        total += amplitude;
        amplitude *= 0.5f;
        x *= 2.07f;
        y *= 2.07f;
    }
    return sum / total;
}

} // namespace ImageGen
