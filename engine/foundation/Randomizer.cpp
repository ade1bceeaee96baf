#include "engine/foundation/Randomizer.h"

#include <cstdlib>
#include <ctime>

namespace GFX {

TRandomizer::TRandomizer()
{
    Fill(static_cast<unsigned int>(std::time(nullptr)));
}

TRandomizer::TRandomizer(unsigned int seed)
{
    Fill(seed);
}

void TRandomizer::Fill(unsigned int seed)
{
    std::srand(seed);
    m_size = kTableSize;
    m_items.assign(static_cast<std::size_t>(m_size), 0);
    // glibc's generator reaches 2^31 − 1; the table keeps the 15-bit range that every remainder
    // taken of it in the game is made for.
    for (int32_t& item : m_items)
        item = std::rand() % 32768;
    m_index = 0;
}

int32_t TRandomizer::GetNext()
{
    ++m_index;
    if (m_index >= m_size)
        m_index = 0;
    return m_items[static_cast<std::size_t>(m_index)];
}

int32_t TRandomizer::Jitter(int32_t a, int32_t p)
{
    if (p < 1)
        return a;
    const int64_t r = GetNext();
    // 64 bits so that large values cannot overflow; for every value the game uses this is the
    // same as 32-bit arithmetic, divisions truncating towards zero.
    const int64_t value = int64_t(a) - int64_t(a) * p / 100 + ((r % p) * 2 * int64_t(a)) / 100;
    return static_cast<int32_t>(value);
}

} // namespace GFX
