#pragma once

#include <cstdint>
#include <string>

#include "game/model/FieldState.h"

namespace GFX {
class TAbstractMouseEvent;
}

namespace NoNo {

class TBoard;
class TBoardField;

// What a stroke of the brush changed on the board.
enum class TBrushStroke
{
    None,  // no button that paints
    Field, // the one field
    Board  // fields anywhere on the board
};

// The field state the editor paints with, chosen by the brush commands ("brush_N"), and what a
// mouse button does with it: left puts it on the field, right puts the field back to blank, middle
// replaces every field of the clicked field's state.
class TEditorBrush
{
public:
    // True when the command is a brush command; it chooses its state only when a field can hold it.
    bool Choose(const std::string& command);
    TBrushStroke Paint(TBoard& board, TBoardField& field, const GFX::TAbstractMouseEvent& event) const;
    TFieldState GetState() const { return m_state; }

private:
    TFieldState m_state = TFieldState::Red;
};

// Whether a brush command's number names a field state a board can hold.
bool IsValidBrush(int32_t state);

} // namespace NoNo
