#include "game/model/NonoSolverBits.h"

#include <algorithm>
#include <bit>

namespace NoNo {

namespace {

uint64_t ReverseBits(uint64_t bits)
{
    bits = ((bits >> 1) & 0x5555555555555555ull) | ((bits & 0x5555555555555555ull) << 1);
    bits = ((bits >> 2) & 0x3333333333333333ull) | ((bits & 0x3333333333333333ull) << 2);
    bits = ((bits >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((bits & 0x0F0F0F0F0F0F0F0Full) << 4);
    return __builtin_bswap64(bits);
}

uint64_t ShiftUp(uint64_t bits, std::size_t by)
{
    return by < 64 ? bits << by : 0;
}

// Bit c of heads[j]: the first j blocks fit into cells [0, c) of a line of n <= 63 cells, every
// other cell there empty. Bit c of ends[j]: block j can end at boundary c with the blocks before
// it fitting. A bit of notGem / notEmpty is a cell not known to be a gem / to be empty.
void FitHeads(uint64_t notGem, uint64_t notEmpty, const std::vector<int32_t>& blocks, std::size_t n,
              std::vector<uint64_t>& heads, std::vector<uint64_t>& ends)
{
    const uint64_t boundaries = n == 63 ? ~0ull : (1ull << (n + 1)) - 1;
    const uint64_t gems = ~notGem & ((1ull << n) - 1);
    heads.resize(blocks.size() + 1);
    ends.resize(blocks.size());
    heads[0] = (2ull << (gems != 0 ? std::countr_zero(gems) : int(n))) - 1;
    for (std::size_t j = 1; j <= blocks.size(); ++j) {
        const auto b = std::size_t(blocks[j - 1]);
        uint64_t fit = boundaries;
        for (std::size_t t = 1; t <= b; ++t)
            fit &= notEmpty << t;
        const uint64_t start = ShiftUp(heads[j - 1] & notGem, b + 1) | (j == 1 ? 1ull << b : 0);
        const uint64_t seeds = fit & start;
        ends[j - 1] = seeds;
        // A block may be followed by empty cells: each seed runs on through cells not known gems
        // (the carry of the addition does it for every run at once).
        heads[j] = (((notGem + (seeds & notGem)) ^ notGem) | seeds) & boundaries;
    }
}

} // namespace

void TLineFitBits::Fit(uint64_t notGem, uint64_t notEmpty, const std::vector<int32_t>& blocks, std::size_t cells,
                       uint64_t& canBeEmpty, uint64_t& canBeGem)
{
    const std::size_t n = cells;
    const std::size_t k = blocks.size();
    m_reversedBlocks.assign(blocks.rbegin(), blocks.rend());
    // The tails are the heads of the line read backwards.
    FitHeads(ReverseBits(notGem) >> (64 - n), ReverseBits(notEmpty) >> (64 - n), m_reversedBlocks, n, m_tails, m_ends);
    for (uint64_t& bits : m_tails)
        bits = ReverseBits(bits) >> (63 - n);
    std::reverse(m_tails.begin(), m_tails.end());
    FitHeads(notGem, notEmpty, blocks, n, m_heads, m_ends);

    canBeEmpty = 0;
    for (std::size_t j = 0; j <= k; ++j)
        canBeEmpty |= m_heads[j] & (m_tails[j] >> 1);
    canBeEmpty &= notGem;
    canBeGem = 0;
    for (std::size_t j = 0; j < k; ++j) {
        const uint64_t restFits = (notGem & (m_tails[j + 1] >> 1)) | (j + 1 == k ? 1ull << n : 0);
        const uint64_t ends = m_ends[j] & restFits;
        for (std::size_t t = 1; t <= std::size_t(blocks[j]); ++t)
            canBeGem |= ends >> t;
    }
    canBeGem &= notEmpty & ((1ull << n) - 1);
}

} // namespace NoNo
