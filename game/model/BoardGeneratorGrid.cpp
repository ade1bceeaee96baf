/*
 * Solves a puzzle from its block lengths alone, one line at a time, until no line yields anything
 * new. Solve wipes the knowledge, queues every line and works the queue off; InspectLine finds the
 * undecided cells that can hold just one content, and Decide records each and queues the line
 * crossing there. The true gem content enters only as lengths of runs, not as an answer for a
 * cell. The scratch vectors belong to the line under inspection, so on long lines ReadLine has to
 * run before FitBlocks, and both before the placements are counted.
 */
#include "game/model/BoardGeneratorGrid.h"

#include <algorithm>
#include <bit>

namespace NoNo {

// The factors are cast before the product, so it is formed in size_t. m_known takes its size from
// m_gem, which therefore has to stay declared ahead of it.
TBoardGeneratorGrid::TBoardGeneratorGrid(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_gem(std::size_t(width) * std::size_t(height), 0),
      m_known(m_gem.size(), kUnknown), m_dirty(std::size_t(width + height), 0)
{
}

bool TBoardGeneratorGrid::IsUniform() const
{
    // Comparing with the first field is enough because SetGem stores just 0 or 1. Without fields
    // all_of answers true and front() is not called.
    return std::all_of(m_gem.begin(), m_gem.end(), [this](uint8_t gem) { return gem == m_gem.front(); });
}

std::size_t TBoardGeneratorGrid::LineLength(std::size_t line) const
{
    return line < std::size_t(m_width) ? std::size_t(m_height) : std::size_t(m_width);
}

std::size_t TBoardGeneratorGrid::FieldOf(std::size_t line, std::size_t cell) const
{
    if (line < std::size_t(m_width))
        return line * std::size_t(m_height) + cell;
    return cell * std::size_t(m_height) + (line - std::size_t(m_width));
}

void TBoardGeneratorGrid::ReadLine(std::size_t line)
{
    const std::size_t n = LineLength(line);
    m_cells.resize(n);
    m_blocks.clear();
    bool inBlock = false;
    for (std::size_t c = 0; c < n; ++c) {
        const std::size_t field = FieldOf(line, c);
        m_cells[c] = m_known[field];
        // Blocks come from the true content, m_cells from the knowledge: gems 1 1 0 1 give blocks
        // 2 and 1 however little is known yet.
        if (m_gem[field] == 0) {
            inBlock = false;
        } else if (inBlock) {
            ++m_blocks.back();
        } else {
            m_blocks.push_back(1);
            inBlock = true;
        }
    }
    m_emptyBefore.resize(n + 1);
    m_emptyBefore[0] = 0;
    for (std::size_t c = 0; c < n; ++c)
        m_emptyBefore[c + 1] = m_emptyBefore[c] + (m_cells[c] == kEmpty ? 1 : 0);
}

void TBoardGeneratorGrid::FitBlocks()
{
    const std::size_t n = m_cells.size();
    const std::size_t k = m_blocks.size();
    const std::size_t stride = n + 1;
    m_head.assign((k + 1) * stride, 0);
    m_tail.assign((k + 1) * stride, 0);
    // Equal counts at both ends mean that no known-empty cell lies between, so a block's span is
    // tested without walking it.
    auto noEmpty = [this](std::size_t from, std::size_t to) { return m_emptyBefore[to] == m_emptyBefore[from]; };

    m_head[0] = 1;
    for (std::size_t c = 1; c <= n && m_cells[c - 1] != kGem; ++c)
        m_head[c] = 1;
    // The first j blocks fit into c cells either because cell c - 1 may stay empty and they
    // already fit into c - 1, or because block j ends exactly at c, with a cell before it that may
    // be empty and the earlier blocks fitting ahead of that cell.
    for (std::size_t j = 1; j <= k; ++j) {
        const auto b = std::size_t(m_blocks[j - 1]);
        uint8_t* head = &m_head[j * stride];
        const uint8_t* before = &m_head[(j - 1) * stride];
        for (std::size_t c = b; c <= n; ++c) {
            const bool gapFits = head[c - 1] != 0 && m_cells[c - 1] != kGem;
            const std::size_t s = c - b;
            const bool blockEnds = noEmpty(s, c) && (s == 0 ? j == 1 : (m_cells[s - 1] != kGem && before[s - 1] != 0));
            head[c] = (c > b && gapFits) || blockEnds ? 1 : 0;
        }
    }

    m_tail[k * stride + n] = 1;
    for (std::size_t c = n; c > 0 && m_cells[c - 1] != kGem; --c)
        m_tail[k * stride + c - 1] = 1;
    // The mirror image of the pass above, from the last block back, since row j reads row j + 1.
    for (std::size_t j = k; j-- > 0;) {
        const auto b = std::size_t(m_blocks[j]);
        uint8_t* tail = &m_tail[j * stride];
        const uint8_t* after = &m_tail[(j + 1) * stride];
        for (std::size_t c = n - b + 1; c-- > 0;) {
            const std::size_t e = c + b;
            const bool gapFits = m_cells[c] != kGem && tail[c + 1] != 0;
            const bool blockStarts = noEmpty(c, e) && (e == n ? j + 1 == k : (m_cells[e] != kGem && after[e + 1] != 0));
            tail[c] = gapFits || blockStarts ? 1 : 0;
        }
    }
}

void TBoardGeneratorGrid::Decide(std::size_t line, std::size_t cell, bool gem)
{
    m_known[FieldOf(line, cell)] = gem ? kGem : kEmpty;
    const std::size_t crossing = line < std::size_t(m_width) ? std::size_t(m_width) + cell : cell;
    // A set flag means the crossing line still waits in the queue and will see this cell then, so
    // a second entry would be wasted work.
    if (m_dirty[crossing] == 0) {
        m_dirty[crossing] = 1;
        m_queue.push_back(crossing);
    }
}

void TBoardGeneratorGrid::InspectShortLine(std::size_t line)
{
    const std::size_t n = LineLength(line);
    uint64_t notGem = 0;
    uint64_t notEmpty = 0;
    m_blocks.clear();
    bool inBlock = false;
    for (std::size_t c = 0; c < n; ++c) {
        const std::size_t field = FieldOf(line, c);
        notGem |= uint64_t(m_known[field] != kGem) << c;
        notEmpty |= uint64_t(m_known[field] != kEmpty) << c;
        if (m_gem[field] == 0)
            inBlock = false;
        else if (inBlock)
            ++m_blocks.back();
        else
            m_blocks.push_back(1);
        inBlock = m_gem[field] != 0;
    }
    uint64_t canBeEmpty = 0;
    uint64_t canBeGem = 0;
    m_fit.Fit(notGem, notEmpty, m_blocks, n, canBeEmpty, canBeGem);
    // Take 5 cells, one block of 3 and nothing known: cells 0, 1, 3 and 4 can go either way, cell
    // 2 is a gem in every placement, so the xor leaves bit 2 alone.
    const uint64_t unknown = notGem & notEmpty;
    // A line without any fitting placement decides nothing.
    for (uint64_t decided = unknown & (canBeEmpty ^ canBeGem); decided != 0; decided &= decided - 1) {
        const auto cell = std::size_t(std::countr_zero(decided));
        Decide(line, cell, ((canBeGem >> cell) & 1) != 0);
    }
}

void TBoardGeneratorGrid::InspectLine(std::size_t line)
{
    if (LineLength(line) <= TLineFitBits::kMaxCells) {
        InspectShortLine(line);
        return;
    }
    ReadLine(line);
    FitBlocks();
    const std::size_t n = m_cells.size();
    const std::size_t k = m_blocks.size();
    const std::size_t stride = n + 1;
    m_gemCover.assign(n + 1, 0);
    for (std::size_t j = 0; j < k; ++j) {
        const auto b = std::size_t(m_blocks[j]);
        for (std::size_t s = 0; s + b <= n; ++s) {
            const std::size_t e = s + b;
            if (m_emptyBefore[e] != m_emptyBefore[s])
                continue;
            // Only the first block may start at the line's edge and only the last may end there;
            // elsewhere the neighbouring cell must be free to stay empty as a separator, and the
            // other blocks must fit beyond it.
            const bool left = s == 0 ? j == 0 : (m_cells[s - 1] != kGem && m_head[j * stride + s - 1] != 0);
            const bool right = e == n ? j + 1 == k : (m_cells[e] != kGem && m_tail[(j + 1) * stride + e + 1] != 0);
            if (left && right) {
                // Only the ends of the span are marked; the running sum below turns them into the
                // number of placements covering each cell. Starts 0, 1 and 2 of a block of 3 in 5
                // cells give 1, 2, 3, 2, 1.
                ++m_gemCover[s];
                --m_gemCover[e];
            }
        }
    }
    int32_t cover = 0;
    for (std::size_t c = 0; c < n; ++c) {
        cover += m_gemCover[c];
        if (m_cells[c] != kUnknown)
            continue;
        bool canBeEmpty = false;
        for (std::size_t j = 0; j <= k && !canBeEmpty; ++j)
            canBeEmpty = m_head[j * stride + c] != 0 && m_tail[j * stride + c + 1] != 0;
        const bool canBeGem = cover > 0;
        // A line without any fitting placement decides nothing.
        if (canBeEmpty == canBeGem)
            continue;
        Decide(line, c, canBeGem);
    }
}

bool TBoardGeneratorGrid::Solve(std::vector<std::size_t>& undecided)
{
    std::fill(m_known.begin(), m_known.end(), kUnknown);
    m_queue.clear();
    for (std::size_t line = 0; line < m_dirty.size(); ++line) {
        m_dirty[line] = 1;
        m_queue.push_back(line);
    }
    // The queue grows at its end while it is worked off from the front.
    for (std::size_t next = 0; next < m_queue.size(); ++next) {
        // Read by index, because Decide may append and move the queue's storage. The loop ends
        // because a field is decided at most once and adds at most one entry: a 10 by 8 board
        // queues no more than 18 + 80 lines.
        const std::size_t line = m_queue[next];
        m_dirty[line] = 0;
        InspectLine(line);
    }
    undecided.clear();
    for (std::size_t field = 0; field < m_known.size(); ++field)
        if (m_known[field] == kUnknown)
            undecided.push_back(field);
    return undecided.empty();
}

} // namespace NoNo
