#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace NoNo {

// What every placement of a line's blocks that agrees with the known cells allows, for lines of
// up to 63 cells held in the bits of one word (bit c is cell c). The same knowledge as the line
// solver's walk through the placements, without counting them: a pass per block over the word.
class TLineFitBits
{
public:
    static constexpr std::size_t kMaxCells = 63;

    // notGem / notEmpty: the cells not known to be a gem / to be empty. blocks: the lengths of the
    // line's runs of gems, in order. A cell's bit in canBeEmpty / canBeGem is set when some
    // placement leaves it empty / puts a gem on it; both stay clear when no placement fits.
    void Fit(uint64_t notGem, uint64_t notEmpty, const std::vector<int32_t>& blocks, std::size_t cells,
             uint64_t& canBeEmpty, uint64_t& canBeGem);

private:
    std::vector<int32_t> m_reversedBlocks;
    std::vector<uint64_t> m_heads;
    std::vector<uint64_t> m_ends;
    std::vector<uint64_t> m_tails;
};

} // namespace NoNo
