/*
 * Keeps one cell's solution state, player mark and solver bytes, and passes a change of state or
 * solver byte to the looks only in the display mode that shows it. The way to the looks runs
 * through one of the field's lines to the board, so a field without a live line changes silently.
 * Its indices and edge flags are a cache that UpdateLineIndices fills from the lines; neighbour
 * lookup and the flood fill rely on it, so it must be renewed when the grid changes. Breaking a
 * field leaves its state alone but makes it count as empty, which also changes the mark that is
 * right for it.
 */
#include "game/model/BoardField.h"

#include <array>
#include <cassert>

#include "game/model/Board.h"
#include "game/model/BoardLooks.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {
// Indexed by state number, so the order must follow the numbers of the states. An entry missing at
// the end would be a null pointer, from which no string can be made.
constexpr std::array<const char*, kFieldStateCount> kColourNames = {
    "lgreen", "red",    "orange", "yellow", "blue",   "white", "black", "empty", "empty",
    "lblue",  "purple", "pink",   "brown",  "dgreen", "empty", "lgrey", "dgrey", "vdgrey"};
} // namespace

TBoardField::~TBoardField()
{
    m_sprite.reset();
    m_rowLine.reset();
    m_columnLine.reset();
}

bool TBoardField::IsGemState(TFieldState state)
{
    switch (state) {
    case TFieldState::Unset:
    case TFieldState::Blank:
    case TFieldState::BlankDollar:
    case TFieldState::BlankStar:
        return false;
    // Numbers outside the known states count as gems too, which can happen after decoding an odd
    // file byte.
    default:
        return true;
    }
}

bool TBoardField::IsGem() const
{
    return IsGemState(m_state) && m_broken == 0;
}

std::string TBoardField::GetColourName(TFieldState state)
{
    if (state == TFieldState::Unset)
        return "empty";
    if (!IsKnownFieldState(state))
        return "";
    return kColourNames[static_cast<std::size_t>(FieldStateNumber(state))];
}

void TBoardField::SetState(TFieldState state)
{
    // Done before the comparison, so setting Unset on a blank field is no change and causes no
    // refresh.
    if (state == TFieldState::Unset)
        state = TFieldState::Blank;
    if (state == m_state)
        return;
    // The hints of the two lines are not rebuilt here; the caller does that after its changes,
    // once for a whole batch if it likes.
    m_state = state;
    if (m_displayMode == kDisplaySolution)
        RefreshVisual();
}

// Codes up to 10 are the state number itself, 11 to 30 are the number plus 10, and higher ones the
// number plus 28. So 3 and 13 both give state 3, and 35 gives state 7.
TFieldState TBoardField::DecodeStateFileCode(int8_t code)
{
    if (code == -1)
        return TFieldState::Blank;
    if (code <= 10)
        return FieldStateFromNumber(code);
    if (code <= 30)
        return FieldStateFromNumber(code - 10);
    return FieldStateFromNumber(code - 28);
}

void TBoardField::SetStateFromFile(int8_t code)
{
    SetState(DecodeStateFileCode(code));
}

int32_t TBoardField::GetStateFileCode() const
{
    const int32_t state = FieldStateNumber(m_state);
    // Blank is 7, so the lowest shifted code is 35, above the 30 where decoding switches to
    // subtracting 28. State 17 is written as 45 and read back as 17.
    return state < FieldStateNumber(TFieldState::Blank) ? state : state + 28;
}

bool TBoardField::IsRight() const
{
    // A covered or warning mark is never right, not even on an empty field.
    return m_mark == (IsGem() ? TFieldMark::Gem : TFieldMark::Empty);
}

bool TBoardField::SetMark(TFieldMark mark, std::unique_ptr<GFX::TTIFEventListenerStruct> binding, uint32_t context)
{
    // Repeating a mark returns true without judging it, even if the first call reported it as
    // wrong.
    if (mark == m_mark)
        return true;
    // Stored before the lines are asked below whether they are complete, so that they count this
    // mark. A wrong mark stays stored as well.
    m_mark = mark;
    if (m_displayMode != kDisplayPlay)
        return true;

    TBoard* board = GetBoard();
    TBoardLooks* looks = GetLooks();
    // While the tutorial runs, a mark that is not the right one fades no hint.
    const bool tutorialKeepsHints =
        looks != nullptr && looks->IsTutorialRunning() && mark != (IsGem() ? TFieldMark::Gem : TFieldMark::Empty);
    if (board != nullptr && board->GetFadeCompletedHints() && !tutorialKeepsHints) {
        for (int32_t which = 0; which <= 1; ++which) {
            const std::shared_ptr<TBoardRow> line = GetLine(which);
            if (line && line->IsComplete(false))
                line->GetHint()->FadeOut();
        }
    }

    switch (mark) {
    case TFieldMark::Covered:
        RefreshVisual();
        return true;
    case TFieldMark::Empty:
        if (IsGem())
            return false;
        if (looks != nullptr)
            looks->AnimateUncoverEmpty(*this);
        return true;
    case TFieldMark::Gem:
        if (!IsGem())
            return false;
        // Without looks there is no animation, but the answer is still true: the result judges the
        // mark, not its display.
        if (looks != nullptr)
            looks->AnimateUncoverGem(*this, GFX::TMyTime::Now(), std::move(binding), context);
        return true;
    // Other marks, such as a warning, are stored without a refresh; CheckWarningMark judges the
    // warning later.
    default:
        return true;
    }
}

bool TBoardField::CheckWarningMark()
{
    if (m_mark != TFieldMark::Warning || !IsGem())
        return true;
    if (TBoardLooks* looks = GetLooks())
        looks->ShowWarningMarkOnGem(*this);
    return false;
}

int32_t TBoardField::GetSolverState() const
{
    if (m_canBeEmpty != 0 && m_canBeGem == 0)
        return 0;
    if (m_canBeGem != 0 && m_canBeEmpty == 0)
        return 1;
    return -1;
}

void TBoardField::SetSolverState(int32_t value)
{
    // A field with both bytes set already reads as -1, so asking for -1 leaves it that way;
    // ClearSolverConflict is what empties that case.
    if (GetSolverState() == value)
        return;
    switch (value) {
    case -1:
        SetSolverMarkByte(0, 1);
        SetSolverMarkByte(0, 0);
        break;
    case 0:
        // The value comes first and the index second: this sets can-be-empty, and the next call
        // clears can-be-gem.
        SetSolverMarkByte(1, 0);
        SetSolverMarkByte(0, 1);
        break;
    case 1:
        SetSolverMarkByte(1, 1);
        SetSolverMarkByte(0, 0);
        break;
    default:
        break;
    }
}

void TBoardField::SetSolverMarkByte(uint8_t value, int32_t index)
{
    // Index 2 writes the fixed byte directly, without the counters and the check of SetFixed.
    // Other indices are ignored.
    uint8_t* byte = index == 0 ? &m_canBeEmpty : index == 1 ? &m_canBeGem : index == 2 ? &m_fixed : nullptr;
    if (byte == nullptr || *byte == value)
        return;
    *byte = value;
    if (m_displayMode == kDisplaySolver)
        RefreshVisual();
}

void TBoardField::ClearSolverConflict()
{
    if (m_canBeEmpty != 0 && m_canBeGem != 0) {
        m_canBeEmpty = 0;
        m_canBeGem = 0;
    }
}

// The solver bytes must be set before a field is fixed, since the assertion compares them with the
// solution.
void TBoardField::SetFixed(uint8_t value)
{
    if (value == m_fixed)
        return;
    // Only the step from 0 to a set value counts; clearing the byte does not lower the counters.
    if (m_fixed == 0) {
        for (int32_t which = 0; which <= 1; ++which)
            if (const std::shared_ptr<TBoardRow> line = GetLine(which))
                line->RaiseDecidedCount();
    }
    m_fixed = value;
    // A decided field must agree with the solution; only a faulty solver breaks this.
    assert(value == 0 || GetSolverState() == static_cast<int32_t>(IsGem()));
    if (m_displayMode == kDisplaySolver)
        RefreshVisual();
}

void TBoardField::SetDisplayMode(int32_t mode)
{
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    RefreshVisual();
}

void TBoardField::SetHovered(bool hovered)
{
    const uint8_t value = hovered ? 1 : 0;
    const bool changed = value != m_hovered;
    m_hovered = value;
    // Only a covered, enabled field in the play view is refreshed for hovering; otherwise the
    // value is just stored.
    if (changed && m_disabled == 0 && m_displayMode == kDisplayPlay && m_mark == TFieldMark::Covered)
        RefreshVisual();
}

void TBoardField::SetDisabled(bool disabled)
{
    m_disabled = disabled ? 1 : 0;
    if (TBoardLooks* looks = GetLooks())
        looks->FieldDisabledChanged(*this);
}

void TBoardField::SetFlag(uint32_t mask, bool on)
{
    if (on)
        m_flags |= mask;
    else
        m_flags = (m_flags & ~mask) & 0xFFFFu;
}

void TBoardField::RefreshVisual()
{
    if (TBoardLooks* looks = GetLooks())
        looks->FieldLookChanged(*this);
}

std::shared_ptr<TBoardRow> TBoardField::GetLine(int32_t which) const
{
    if (which == 0)
        return m_columnLine.lock();
    if (which == 1)
        return m_rowLine.lock();
    return nullptr;
}

TBoard* TBoardField::GetBoard() const
{
    // Either line leads to the same board, so the row line serves when the column line is gone.
    for (int32_t which = 0; which <= 1; ++which)
        if (const std::shared_ptr<TBoardRow> line = GetLine(which))
            return line->GetBoard();
    return nullptr;
}

TBoardLooks* TBoardField::GetLooks() const
{
    TBoard* board = GetBoard();
    return board != nullptr ? board->GetLooks() : nullptr;
}

// If a line is gone, its two edge flags are cleared but the old index stays. A line of one field
// sets both flags, as index 0 is also its last.
void TBoardField::UpdateLineIndices()
{
    m_edgeFlags = static_cast<uint16_t>(m_edgeFlags & ~(kEdgeLeft | kEdgeRight));
    if (const std::shared_ptr<TBoardRow> row = m_rowLine.lock()) {
        m_columnIndex = row->IndexOfField(*this);
        if (m_columnIndex == 0)
            m_edgeFlags |= kEdgeLeft;
        // A field not found has index -1, which would equal the last index of an empty line; the
        // first test rules that out.
        if (m_columnIndex >= 0 && m_columnIndex == static_cast<int32_t>(row->GetFieldCount()) - 1)
            m_edgeFlags |= kEdgeRight;
    }
    m_edgeFlags = static_cast<uint16_t>(m_edgeFlags & ~(kEdgeTop | kEdgeBottom));
    if (const std::shared_ptr<TBoardRow> column = m_columnLine.lock()) {
        m_rowIndex = column->IndexOfField(*this);
        if (m_rowIndex == 0)
            m_edgeFlags |= kEdgeTop;
        if (m_rowIndex >= 0 && m_rowIndex == static_cast<int32_t>(column->GetFieldCount()) - 1)
            m_edgeFlags |= kEdgeBottom;
    }
}

std::shared_ptr<TBoardField> TBoardField::GetNeighbour(int32_t direction) const
{
    std::shared_ptr<TBoardRow> line;
    int32_t index = 0;
    switch (direction) {
    // Moving up or down walks along the column line, where the field's position is its row index.
    case 0:
        line = m_columnLine.lock();
        index = m_rowIndex - 1;
        break;
    case 4:
        line = m_columnLine.lock();
        index = m_rowIndex + 1;
        break;
    case 2:
        line = m_rowLine.lock();
        index = m_columnIndex + 1;
        break;
    case 6:
        line = m_rowLine.lock();
        index = m_columnIndex - 1;
        break;
    default:
        return nullptr;
    }
    if (!line || index < 0 || index >= static_cast<int32_t>(line->GetFieldCount()))
        return nullptr;
    return line->GetFieldSlot(static_cast<std::size_t>(index));
}

bool TBoardField::SharesLineWith(const TBoardField& other, int32_t which) const
{
    const std::shared_ptr<TBoardRow> line = GetLine(which);
    return line && line->IndexOfField(other) >= 0;
}

THintBlockBase* TBoardField::FindCoveringBlock(int32_t which) const
{
    const std::shared_ptr<TBoardRow> line = GetLine(which);
    if (!line)
        return nullptr;
    TRowHint& hint = *line->GetHint();
    for (std::size_t i = 0; i < hint.GetBlockCount(); ++i) {
        THintBlockBase* block = hint.GetBlock(i);
        // Only black blocks cover gems of the line; blocks of other kinds are passed over.
        if (block->GetKind() != kBlockBlack)
            continue;
        for (const std::shared_ptr<TBoardField>& covered : block->GetCoveredFields())
            if (covered.get() == this)
                return block;
    }
    return nullptr;
}

// Stamps must be reset to 0 beforehand and the new stamp must not be 0. Broken fields are neither
// counted nor stamped, so they also separate regions.
int32_t TBoardField::CountRegion(int32_t stamp, uint16_t& edgeMask, bool all)
{
    if (m_regionStamp != 0 || m_broken != 0)
        return 0;
    // Stamped before the recursion, or two neighbours would call each other without end.
    m_regionStamp = stamp;
    edgeMask = static_cast<uint16_t>(edgeMask | m_edgeFlags);
    int32_t count = 1;
    for (const int32_t direction : {6, 2, 0, 4}) {
        const std::shared_ptr<TBoardField> neighbour = GetNeighbour(direction);
        // Each field compares with its own rightness, so the whole region agrees with the starting
        // field.
        if (neighbour && (all || neighbour->IsRight() == IsRight()))
            count += neighbour->CountRegion(stamp, edgeMask, all);
    }
    return count;
}

} // namespace NoNo
