/*
 * Walks a hint's blocks cell by cell, counting the black and mandatory white cells passed and
 * those still to come.
 */
#include "game/model/HintPointer.h"

namespace NoNo {

namespace {
bool CountsAsStep(const THintBlockBase& block)
{
    return block.GetKind() == kBlockBlack || block.GetKind() == kBlockWhiteMandatory;
}
} // namespace

THintPointer::THintPointer(TRowHint* hint) : m_hint(hint), m_blocks(hint->GetBlocks())
{
    for (const THintBlockBase& block : m_blocks) {
        if (block.GetKind() == kBlockBlack)
            m_required += block.GetLength();
        else if (block.GetKind() == kBlockWhiteMandatory)
            ++m_required;
    }
    if (!m_blocks.empty()) {
        m_remaining = m_blocks.front().GetLength();
        m_onBlock = 1;
    }
}

THintPointer& THintPointer::operator=(const THintPointer& other)
{
    // m_blocks is a reference and stays bound to the hint given at construction, so it cannot be
    // copied here.
    m_hint = other.m_hint;
    m_remaining = other.m_remaining;
    m_index = other.m_index;
    m_onBlock = other.m_onBlock;
    m_notMandatory = other.m_notMandatory;
    m_steps = other.m_steps;
    m_required = other.m_required;
    return *this;
}

bool THintPointer::Advance()
{
    // Past the end the pointer stays there.
    if (m_onBlock == 0)
        return false;
    // Counts the cell being left, so it must run before the index moves.
    if (CountsAsStep(m_blocks[m_index]))
        ++m_steps;
    // Block lengths must be at least 1, as the count drops before it is compared with 0.
    --m_remaining;
    if (m_remaining != 0) {
        --m_required;
        return true;
    }
    ++m_index;
    // Entering a required block uses up its first cell. With blocks of 1 optional, 2 black and 1
    // mandatory white, m_required goes 3, 2, 1, 0.
    if (m_index < m_blocks.size() && CountsAsStep(m_blocks[m_index]))
        --m_required;
    if (m_index >= m_blocks.size()) {
        m_notMandatory = 1;
        m_remaining = 0;
        m_onBlock = 0;
        return false;
    }
    const THintBlockBase& block = m_blocks[m_index];
    m_notMandatory = block.GetKind() != kBlockWhiteMandatory ? 1 : 0;
    m_remaining = block.GetLength();
    m_onBlock = 1;
    return true;
}

} // namespace NoNo
