// The board's placement on screen and its sweeps; the rules live in Board.cpp.

#include "game/model/Board.h"
#include "game/model/BoardSweep.h"

namespace NoNo {

TBoardLayout TBoard::GetLayout() const
{
    return TBoardLayout(GetWidth(), GetHeight(), m_cellSize, m_gapWidth, m_gaps, m_position);
}

std::shared_ptr<TBoardField> TBoard::GetFieldAt(int32_t x, int32_t y) const
{
    const auto found = GetLayout().GetFieldAt(x, y);
    return found ? GetField(found->x, found->y) : nullptr;
}

GFX::TMyPoint TBoard::GetHintOrigin(const TBoardRow& line) const
{
    const TBoardLayout layout = GetLayout();
    const bool row = line.GetOrientation() == 1;
    const TLines& lines = row ? m_rowLines : m_columnLines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].get() == &line)
            return row ? layout.GetRowHintOrigin(int32_t(i)) : layout.GetColumnHintOrigin(int32_t(i));
    return {};
}

int32_t TBoard::GetGapOffset(int32_t index) const
{
    return GetLayout().GetGapOffset(index);
}

int32_t TBoard::GetHintRevealDelay() const
{
    return HintRevealDelayMs(GetWidth(), GetHeight());
}

void TBoard::PlaceFields()
{
    const TBoardLayout layout = GetLayout();
    for (int32_t x = 0; x < GetWidth(); ++x)
        for (int32_t y = 0; y < GetHeight(); ++y)
            GetField(x, y)->SetFieldPosition(layout.GetFieldCentre(x, y));
}

void TBoard::ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step, TSweepPlayer& player)
{
    m_lastChangeAnimation = RunFieldSweep(*this, type, start, step, player);
}

} // namespace NoNo
