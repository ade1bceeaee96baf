#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/TIFEventListenerStruct.h"
#include "game/model/FieldState.h"
#include "game/model/ViewSlot.h"

namespace NoNo {

class TBoard;
class TBoardRow;
class THintBlockBase;
class TBoardLooks;

// Edge flags of a field.
constexpr uint16_t kEdgeTop = 1;
constexpr uint16_t kEdgeBottom = 2;
constexpr uint16_t kEdgeLeft = 4;
constexpr uint16_t kEdgeRight = 8;

// Bits of the flags word.
constexpr uint32_t kFlagGuidedLine = 1; // part of the line the professor guides through
constexpr uint32_t kFlagRefilled = 2;   // added by the last line collapse

// Display modes.
constexpr int32_t kDisplaySolution = 0;
constexpr int32_t kDisplaySolver = 1;
constexpr int32_t kDisplayPlay = 2;
constexpr int32_t kDisplayTrapHint = 3;

// One cell of the puzzle: its hidden content, the player's mark, what the line solver knows about
// it, its place in its row and its column, and the flags of play. Lines and the grid hold it by
// shared pointer; it refers to its lines weakly. Its look comes from the board's looks, which hear
// of every change that shows; the view keeps the field's sprite in its slot, and holds on to a field
// whose report it plays later (a field of a collapsing line leaves the grid at once).
class TBoardField : public std::enable_shared_from_this<TBoardField>
{
public:
    TBoardField() = default;
    TBoardField(const TBoardField&) = delete;
    TBoardField& operator=(const TBoardField&) = delete;
    ~TBoardField();

    // A gem state, and not broken.
    bool IsGem() const;
    static bool IsGemState(TFieldState state);
    // "lgreen", "red", … ("empty" for the blank states and Unset, "" for anything else).
    static std::string GetColourName(TFieldState state);

    // Stores the state (Unset as Blank); in the solution view the look is refreshed.
    void SetState(TFieldState state);
    TFieldState GetState() const { return m_state; }
    // The state a level-file byte (taken as a signed 8-bit value) stands for, legacy codes included;
    // it may lie outside 0 … 17 for bytes no writer produces.
    static TFieldState DecodeStateFileCode(int8_t code);
    void SetStateFromFile(int8_t code);
    // The byte levels are written with: the state below 7, else the state + 28 ('#' … '-').
    int32_t GetStateFileCode() const;

    // Stores the mark; in the play view it uncovers the field or reports a wrong mark (false). The
    // binding always ends here: connected to the uncover animation when one starts, else dropped.
    bool SetMark(TFieldMark mark, std::unique_ptr<GFX::TTIFEventListenerStruct> binding = nullptr,
                 uint32_t context = 0);
    TFieldMark GetMark() const { return m_mark; }
    // False (and shown on the tile) when a warning mark sits on an unbroken gem.
    bool CheckWarningMark();

    // 1 must be a gem, 0 must be empty, -1 undecided (both or neither solver bytes set).
    int32_t GetSolverState() const;
    void SetSolverState(int32_t value);
    // Index 0 can-be-empty, 1 can-be-gem, 2 fixed.
    void SetSolverMarkByte(uint8_t value, int32_t index);
    void ClearSolverConflict();
    // The first setting raises the decided-field counters of both lines.
    void SetFixed(uint8_t value);
    bool CanBeEmpty() const { return m_canBeEmpty != 0; }
    bool CanBeGem() const { return m_canBeGem != 0; }
    bool IsFixed() const { return m_fixed != 0; }
    bool IsAutoSolvePending() const { return m_autoSolvePending != 0; }
    void SetAutoSolvePending() { m_autoSolvePending = 1; }

    void SetDisplayMode(int32_t mode);
    int32_t GetDisplayMode() const { return m_displayMode; }
    void SetHovered(bool hovered);
    bool IsHovered() const { return m_hovered != 0; }
    void SetDisabled(bool disabled);
    bool IsDisabled() const { return m_disabled != 0; }
    void SetFlag(uint32_t mask, bool on);
    uint32_t GetFlags() const { return m_flags; }
    bool IsBroken() const { return m_broken != 0; }
    void SetBroken(bool broken) { m_broken = broken ? 1 : 0; }
    bool IsTrapRevealed() const { return m_trapRevealed != 0; }
    void SetTrapRevealed(bool revealed) { m_trapRevealed = revealed ? 1 : 0; }
    // Tells the looks that the field shows another look now (they replace the running one).
    void RefreshVisual();

    void SetRowLine(const std::shared_ptr<TBoardRow>& line) { m_rowLine = line; }
    void SetColumnLine(const std::shared_ptr<TBoardRow>& line) { m_columnLine = line; }
    // 0 the column line, 1 the row line; empty for other numbers and for a line that is gone.
    std::shared_ptr<TBoardRow> GetLine(int32_t which) const;
    // The board of the field's lines (null for a field outside a board).
    TBoard* GetBoard() const;
    void UpdateLineIndices();
    uint16_t GetEdgeFlags() const { return m_edgeFlags; }
    void AddEdgeFlags(uint16_t flags) { m_edgeFlags = static_cast<uint16_t>(m_edgeFlags | flags); }
    int32_t GetColumnIndex() const { return m_columnIndex; }
    int32_t GetRowIndex() const { return m_rowIndex; }
    // 0 up, 2 right, 4 down, 6 left; empty at the edge and for other directions.
    std::shared_ptr<TBoardField> GetNeighbour(int32_t direction) const;
    bool SharesLineWith(const TBoardField& other, int32_t which) const;
    // The black block of that line's hint that covers this field, or null.
    THintBlockBase* FindCoveringBlock(int32_t which) const;

    // Depth-first flood fill: stamps the field and its neighbours (all of them, or only those that
    // share its rightness) and ORs their edge flags into the mask. Returns the number stamped.
    int32_t CountRegion(int32_t stamp, uint16_t& edgeMask, bool all);
    int32_t GetRegionStamp() const { return m_regionStamp; }
    void SetRegionStamp(int32_t stamp) { m_regionStamp = stamp; }

    // What the view keeps on the field (its sprite); it goes with the field.
    std::unique_ptr<TViewSlot>& SpriteSlot() { return m_sprite; }
    const TViewSlot* GetSpriteSlot() const { return m_sprite.get(); }

private:
    TBoardLooks* GetLooks() const;
    // Whether the gem content and the mark agree (both gem and marked 1, or neither).
    bool IsRight() const;

    TFieldState m_state = TFieldState::Blank;
    int32_t m_displayMode = kDisplaySolution;
    uint32_t m_flags = 0;
    uint8_t m_canBeEmpty = 0;
    uint8_t m_canBeGem = 0;
    uint8_t m_fixed = 0;
    uint8_t m_autoSolvePending = 0;
    TFieldMark m_mark = TFieldMark::Covered;
    std::weak_ptr<TBoardRow> m_rowLine;
    std::weak_ptr<TBoardRow> m_columnLine;
    uint16_t m_edgeFlags = 0;
    int32_t m_columnIndex = -1;
    int32_t m_rowIndex = -1;
    int32_t m_regionStamp = 0;
    uint8_t m_broken = 0;
    uint8_t m_disabled = 0;
    uint8_t m_trapRevealed = 0;
    uint8_t m_hovered = 0;
    std::unique_ptr<TViewSlot> m_sprite;
};

} // namespace NoNo
