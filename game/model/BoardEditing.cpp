// The level editor's operations on the board: its edges, and the fields it paints, flips and marks.

#include "game/model/Board.h"

#include <algorithm>

#include "game/model/BoardLooks.h"
#include "game/model/RowHint.h"

namespace NoNo {

// The grid is a list of columns, so a new row adds one field to each column while a new column is
// one insertion. At kMaxEditorSide the grid stays as it is, but the lines are still rebuilt and
// the looks still told.
void TBoard::AddGridEdge(int32_t direction)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    switch (direction) {
    case kDirectionUp:
    case kDirectionDown:
        if (height < kMaxEditorSide)
            for (auto& column : m_grid) {
                if (direction == kDirectionUp)
                    column.insert(column.begin(), std::make_shared<TBoardField>());
                else
                    column.push_back(std::make_shared<TBoardField>());
            }
        break;
    case kDirectionRight:
    case kDirectionLeft:
        if (width < kMaxEditorSide) {
            std::vector<std::shared_ptr<TBoardField>> column;
            // The new column takes the current height, which keeps all columns equally long.
            for (int32_t y = 0; y < height; ++y)
                column.push_back(std::make_shared<TBoardField>());
            if (direction == kDirectionRight)
                m_grid.push_back(std::move(column));
            else
                m_grid.insert(m_grid.begin(), std::move(column));
        }
        break;
    default:
        break;
    }
    // The new fields belong to no line until the lines are rebuilt, so this comes before the looks
    // are told.
    RebuildLines();
    if (m_looks)
        m_looks->GridReshaped(*this);
}

void TBoard::RemoveGridEdge(int32_t direction)
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    switch (direction) {
    case kDirectionUp:
    case kDirectionDown:
        // The last row is kept, and likewise the last column below, so the board never shrinks to
        // nothing.
        if (height >= 2)
            for (auto& column : m_grid) {
                // Reported before the erase, because the grid may hold the last reference to the
                // field.
                if (m_looks)
                    m_looks->FieldRemoved(*column.at(direction == kDirectionUp ? 0 : column.size() - 1));
                if (direction == kDirectionUp)
                    column.erase(column.begin());
                else
                    column.pop_back();
            }
        break;
    case kDirectionRight:
    case kDirectionLeft:
        if (width >= 2) {
            if (direction == kDirectionRight)
                m_grid.pop_back();
            else
                m_grid.erase(m_grid.begin());
        }
        break;
    default:
        break;
    }
    RebuildLines();
    if (m_looks)
        m_looks->GridReshaped(*this);
}

void TBoard::ReplaceFieldState(TFieldState from, TFieldState to)
{
    // A field never stores Unset, so replacing from Unset matches nothing, and replacing to Unset
    // gives Blank.
    ForEachField([from, to](const std::shared_ptr<TBoardField>& field) {
        if (field->GetState() != from)
            return;
        field->SetState(to);
        // Outside the solution view SetState is silent and this switch refreshes the look; inside
        // it SetState has already done so and this returns early.
        field->SetDisplayMode(kDisplaySolution);
    });
    RefreshAllLines();
}

void TBoard::FlipAllFields(bool random)
{
    ForEachField([this, random](const std::shared_ptr<TBoardField>& field) {
        if (random)
            InvertField(*field);
        else
            ToggleFieldBlack(*field);
    });
}

// Leaves the hints of both lines untouched, so they have to be refreshed after a pass of
// inversions, as the generator does.
void TBoard::InvertField(TBoardField& field)
{
    if (field.GetState() != TFieldState::Blank) {
        field.SetState(TFieldState::Blank);
        return;
    }
    // A draw past the table (18) becomes black, as the states beyond the table always did.
    const int32_t drawn = DrawRandomNumber() % (kFieldStateCount + 1);
    // The table includes the blank states, so a blank field can come out blank again.
    field.SetState(drawn < kFieldStateCount ? FieldStateFromNumber(drawn) : TFieldState::Black);
}

void TBoard::ToggleFieldBlack(TBoardField& field)
{
    // Only plain Blank turns black; the dollar and star blanks become Blank, as the colours do.
    field.SetState(field.GetState() == TFieldState::Blank ? TFieldState::Black : TFieldState::Blank);
    for (int32_t which = 0; which <= 1; ++which)
        if (const std::shared_ptr<TBoardRow> line = field.GetLine(which))
            line->RebuildHintBlocks();
}

void TBoard::AutoMarkAllExceptOne()
{
    // Column 2, row 3 exists from 3 columns and 4 rows upwards; on a smaller board no field is
    // spared.
    const TBoardField* spared = GetWidth() > 2 && GetHeight() > 3 ? GetField(2, 3).get() : nullptr;
    ForEachField([spared](const std::shared_ptr<TBoardField>& field) {
        // This is the right mark for each field; a broken gem counts as empty here.
        if (field.get() != spared)
            field->SetMark(field->IsGem() ? TFieldMark::Gem : TFieldMark::Empty);
    });
}

} // namespace NoNo
