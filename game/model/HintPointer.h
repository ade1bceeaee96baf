#pragma once

#include <cstdint>
#include <deque>

#include "game/model/RowHint.h"

namespace NoNo {

// The solver's cursor over a hint's blocks, one cell at a time. A small record: copy it to save a
// position and assign it back to restore it (both copies must refer to the same hint).
class THintPointer
{
public:
    explicit THintPointer(TRowHint* hint);
    THintPointer(const THintPointer&) = default;
    THintPointer& operator=(const THintPointer& other);

    // Moves on by one cell; false once the pointer has left the last block (and from then on).
    bool Advance();

    // The kind of the current block, or kPastLastBlock.
    int32_t GetBlockKind() const { return m_onBlock != 0 ? m_blocks[m_index].GetKind() : kPastLastBlock; }
    static constexpr int32_t kPastLastBlock = 999;
    void SetNotMandatory(bool notMandatory) { m_notMandatory = notMandatory ? 1 : 0; }

    const THintBlockBase* GetCurrentBlock() const { return m_onBlock != 0 ? &m_blocks[m_index] : nullptr; }
    TRowHint* GetHint() const { return m_hint; }
    // Cells left in the current block, the current one included.
    int32_t GetRemaining() const { return m_remaining; }
    uint32_t GetIndex() const { return m_index; }
    bool IsOnBlock() const { return m_onBlock != 0; }
    bool IsNotMandatory() const { return m_notMandatory != 0; }
    int32_t GetSteps() const { return m_steps; }
    // Cells the hint still requires after the current one.
    int32_t GetRequired() const { return m_required; }

private:
    TRowHint* m_hint;
    int32_t m_remaining = 0;
    std::deque<THintBlockBase>& m_blocks;
    uint32_t m_index = 0;
    uint8_t m_onBlock = 0;
    uint8_t m_notMandatory = 1;
    int32_t m_steps = 0;
    int32_t m_required = 0;
};

} // namespace NoNo
