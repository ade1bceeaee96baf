/*
 * Reads the field state to paint with out of a brush command and later applies it to one field or
 * the whole board, telling the caller how far the change reached.
 */
#include "game/editor/EditorBrush.h"

#include <cstdlib>

#include "engine/foundation/InputEvents.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {

bool IsValidBrush(int32_t state)
{
    return state >= 0 && state < kFieldStateCount;
}

bool TEditorBrush::Choose(const std::string& command)
{
    if (command.find("brush_") == std::string::npos)
        return false;
    // The number starts right after the six characters of "brush_", so "brush_3" reads 3; a bare
    // "brush_" keeps the state chosen before, although atoi would read 0 from it.
    const std::size_t at = command.find("brush_") + 6;
    const int32_t state = std::atoi(command.c_str() + at);
    // Only a state a field can hold: anything else would reach the level file.
    if (IsValidBrush(state) && at < command.size())
        m_state = FieldStateFromNumber(state);
    return true;
}

TBrushStroke TEditorBrush::Paint(TBoard& board, TBoardField& field, const GFX::TAbstractMouseEvent& event) const
{
    if (event.left) {
        field.SetState(m_state);
    } else if (event.right) {
        if (field.GetState() != TFieldState::Blank)
            field.SetState(TFieldState::Blank);
    } else if (event.middle) {
        board.ReplaceFieldState(field.GetState(), m_state);
        return TBrushStroke::Board;
    } else {
        return TBrushStroke::None;
    }
    return TBrushStroke::Field;
}

} // namespace NoNo
