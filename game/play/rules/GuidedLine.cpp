/*
 * Keeps the guided line and tells the view when guidance ends or begins; setting null ends it.
 */
#include "game/play/rules/GuidedLine.h"

#include "game/model/Board.h"
#include "game/play/rules/LevelPlayView.h"

namespace NoNo {

void TGuidedLine::Set(std::shared_ptr<TBoardRow> line)
{
    if (line)
        m_board.SetHoveredField(nullptr, false);
    if (line == m_line)
        return;
    // The old line's end is announced before the new line's beginning, so the two never overlap
    // for the listeners.
    if (m_line)
        m_view.GetBoardEvents().GuidedLineEnds();
    m_line = std::move(line);
    if (m_line)
        m_view.GetBoardEvents().GuidedLineBegins(*m_line);
}

bool TGuidedLine::IsDone() const
{
    if (!m_line)
        return true;
    for (const auto& field : m_line->GetFields())
        if (field->GetMark() == TFieldMark::Covered && (field->GetFlags() & 1u) != 0)
            return false;
    return true;
}

} // namespace NoNo
