// Where the board's fields stand on the screen and which one the pointer is over; the view
// (game/boardview) fits the placement to the screen and draws it.

#include "game/model/Board.h"

#include <algorithm>
#include <string>

#include "engine/foundation/DeveloperLog.h"

namespace NoNo {

// Built anew from the board's current size and measures on each call, so no stored layout has to
// be kept in step with them.
TBoardLayout TBoard::GetLayout() const
{
    return TBoardLayout(GetWidth(), GetHeight(), m_cellSize, m_gapWidth, m_gaps, m_position);
}

std::shared_ptr<TBoardField> TBoard::GetFieldAt(int32_t x, int32_t y) const
{
    const auto found = GetLayout().GetFieldAt(x, y);
    return found ? GetField(found->x, found->y) : nullptr;
}

// The line is found by identity among the board's rows or columns, as its orientation says; one
// that is not among them gets a default point.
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

// A single layout serves both the log line and the fields, so the logged numbers describe exactly
// the centres handed out.
void TBoard::PlaceFields()
{
    const TBoardLayout layout = GetLayout();
    // Where a scripted player clicks a field: the layout gives every field's centre.
    if (GFX::WritesDeveloperLogLines())
        GFX::WriteMainLogLine("Board layout: " + std::to_string(layout.GetColumns()) + " " +
                              std::to_string(layout.GetRows()) + " " + std::to_string(layout.GetCell()) + " " +
                              std::to_string(layout.GetGap()) + " " + (layout.HasGaps() ? "1" : "0") + " " +
                              std::to_string(layout.GetPosition().x) + " " + std::to_string(layout.GetPosition().y));
    for (int32_t x = 0; x < GetWidth(); ++x)
        for (int32_t y = 0; y < GetHeight(); ++y)
            GetField(x, y)->SetFieldPosition(layout.GetFieldCentre(x, y));
}

namespace {

// Only an enabled, covered field in play mode is refreshed for the pointer; for others the hover
// flag changes without a new look.
void RefreshHoverLook(TBoardField& field)
{
    if (!field.IsDisabled() && field.GetDisplayMode() == kDisplayPlay && field.GetMark() == TFieldMark::Covered)
        field.RefreshVisual();
}

} // namespace

// The old field is cleared before the new one is set, and that order matters when force passes the
// same field again: its flag goes off and on, its look is refreshed both times, and it ends
// hovered. A null field just clears the old one.
void TBoard::SetHoveredField(const std::shared_ptr<TBoardField>& field, bool force)
{
    if (field == m_hoveredField && !force)
        return;
    if (m_hoveredField != nullptr && m_hoveredField->IsHovered()) {
        m_hoveredField->SetHovered(false);
        RefreshHoverLook(*m_hoveredField);
    }
    if (field != nullptr && !field->IsHovered()) {
        field->SetHovered(true);
        RefreshHoverLook(*field);
    }
    m_hoveredField = field;
}

} // namespace NoNo
