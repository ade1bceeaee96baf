/*
 * Keeps what the placement search found at each position in one flat table with linear probing.
 * Find and Insert start at the slot SlotOf picks and step on until they meet the key or a slot of
 * an older round. Clear raises the round, which empties all slots at once, and Insert grows the
 * table before it gets more than half full.
 */
#include "game/model/PlacementMemo.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace NoNo {

namespace {

constexpr std::size_t kSmallestTable = 64;

} // namespace

void TPlacementMemo::Reserve(std::size_t positions)
{
    // At most half full, so that a probe ends soon.
    const std::size_t wanted = std::bit_ceil(std::max(positions * 2, kSmallestTable));
    if (wanted > m_slots.size())
        Grow(wanted);
}

void TPlacementMemo::Clear()
{
    m_size = 0;
    // After the counter wraps, a stale slot could carry the new round and pass as filled, so all
    // slots go back to 0 first.
    if (m_round == std::numeric_limits<uint32_t>::max()) {
        for (TSlot& slot : m_slots)
            slot.round = 0;
        m_round = 0;
    }
    ++m_round;
}

std::size_t TPlacementMemo::SlotOf(uint64_t key) const
{
    // Fibonacci hashing spreads the packed keys, whose low bits vary least.
    const uint64_t mixed = key * 0x9E3779B97F4A7C15ull;
    // The top bits of the product pick the slot: 64 slots give a shift of 58 and an index of 0 to
    // 63. The slot count must be a power of two.
    return static_cast<std::size_t>(mixed >> (64 - std::countr_zero(m_slots.size())));
}

const TVisitedPosition* TPlacementMemo::Find(uint64_t key) const
{
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = SlotOf(key);; at = (at + 1) & mask) {
        const TSlot& slot = m_slots[at];
        if (slot.round != m_round)
            return nullptr;
        if (slot.key == key)
            return &slot.position;
    }
}

void TPlacementMemo::Insert(uint64_t key, const TVisitedPosition& position)
{
    // Staying half empty also guarantees that the probe loops meet a free slot and end.
    if ((m_size + 1) * 2 > m_slots.size())
        Grow(std::max(m_slots.size() * 2, kSmallestTable));
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = SlotOf(key);
    while (m_slots[at].round == m_round && m_slots[at].key != key)
        at = (at + 1) & mask;
    TSlot& slot = m_slots[at];
    if (slot.round == m_round)
        return;
    ++m_size;
    slot = {key, m_round, position};
}

void TPlacementMemo::Grow(std::size_t slots)
{
    std::vector<TSlot> old(slots);
    old.swap(m_slots);
    const uint32_t oldRound = m_round;
    m_size = 0;
    m_round = 1;
    for (const TSlot& slot : old)
        if (slot.round == oldRound)
            Insert(slot.key, slot.position);
}

} // namespace NoNo
