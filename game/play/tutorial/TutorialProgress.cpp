/*
 * Moves a cursor of direction, line and block over the board's hint numbers, rows first and then
 * columns. Advance steps the cursor before testing it with GetCurrentBlock, so the first call
 * starts at block 1 of row 0, and block 0 of that row is reached only after a wrap. Blocks of a
 * kind other than black are passed over.
 */
#include "game/play/tutorial/TutorialProgress.h"

#include "game/model/Board.h"
#include "game/model/RowHint.h"

namespace NoNo {

bool TTutorialProgress::Advance()
{
    if (!m_board)
        return false;
    int64_t steps = 0;
    // One cycle visits every block of every line once.
    int64_t cycle = 0;
    for (const bool rows : {true, false})
        for (const auto& line : rows ? m_board->GetRowLines() : m_board->GetColumnLines())
            cycle += line && line->GetHint() ? int64_t(line->GetHint()->GetBlockCount()) : 0;
    // A line without blocks still costs one step, so each line adds one: 2 rows and 2 columns of 3
    // blocks give 12 + 4 = 16.
    cycle += m_board->GetLineCount(true) + m_board->GetLineCount(false);
    do {
        if (++steps > cycle)
            return false;
        ++m_blockIndex;
        const int32_t lines = m_board->GetLineCount(m_onRows);
        const auto& line = m_lineIndex < lines ? m_board->GetLine(m_lineIndex, m_onRows) : nullptr;
        const int64_t blocks = line && line->GetHint() ? int64_t(line->GetHint()->GetBlockCount()) : 0;
        if (m_blockIndex >= blocks) {
            m_blockIndex = 0;
            ++m_lineIndex;
            if (m_lineIndex >= lines) {
                m_lineIndex = 0;
                m_onRows = !m_onRows;
            }
        }
    } while (!GetCurrentBlock() || GetCurrentBlock()->GetKind() != kBlockBlack);
    return true;
}

THintBlockBase* TTutorialProgress::GetCurrentBlock() const
{
    if (!m_board || m_lineIndex >= m_board->GetLineCount(m_onRows))
        return nullptr;
    const auto& line = m_board->GetLine(m_lineIndex, m_onRows);
    if (!line || !line->GetHint() || std::size_t(m_blockIndex) >= line->GetHint()->GetBlockCount())
        return nullptr;
    return line->GetHint()->GetBlock(std::size_t(m_blockIndex));
}

} // namespace NoNo
