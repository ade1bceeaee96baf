#pragma once

#include <cstdint>
#include <vector>

#include "engine/foundation/Singleton.h"

namespace GFX {

// A table of random numbers (0 … 32767) drawn once and then read cyclically: cheap enough for
// particle effects that need thousands of numbers a second. Main thread only.
class TRandomizer : public Singleton<TRandomizer>
{
public:
    static constexpr int32_t kTableSize = 8192;

    // Seeds the C library's generator with the calendar time and draws the table from it.
    TRandomizer();
    // The same from a given seed, for reproducible tables.
    explicit TRandomizer(unsigned int seed);

    // Draws a new table from the C library's generator seeded with `seed`; the index restarts.
    void Fill(unsigned int seed);

    // Advances the index first, so the first number read after filling is the table's second.
    int32_t GetNext();
    // The value a varied by up to p percent: from a − a·p/100 to a + a·(p − 2)/100. A percentage
    // below 1 leaves the value unchanged and reads no number.
    int32_t Jitter(int32_t a, int32_t p);

    const std::vector<int32_t>& GetItems() const { return m_items; }
    int32_t GetIndex() const { return m_index; }
    int32_t GetSize() const { return m_size; }

private:
    std::vector<int32_t> m_items;
    int32_t m_index = 0;
    int32_t m_size = kTableSize;
};

} // namespace GFX
