#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/FieldState.h"

namespace NoNo {

class TBoard;
class TBoardField;
class TRowHint;

// Orientation of a line.
constexpr int32_t kColumnLine = 0;
constexpr int32_t kRowLine = 1;

// One row (orientation 1, fields left to right) or column (orientation 0, top to bottom) of the
// board: its fields, its hint, and the per-line questions of play and of the solver. Always held
// by a shared pointer (TBoardRow::Create); the board owns it.
class TBoardRow : public std::enable_shared_from_this<TBoardRow>
{
public:
    // The gem a set bit of SetFromGemMask writes.
    static constexpr TFieldState kMaskGemState = TFieldState::Red;

    static std::shared_ptr<TBoardRow> Create(TBoard* board, int32_t orientation);
    ~TBoardRow();
    TBoardRow(const TBoardRow&) = delete;
    TBoardRow& operator=(const TBoardRow&) = delete;

    // Appends the field and links it to this line (its row link in a row, its column link in a column).
    void AddField(const std::shared_ptr<TBoardField>& field);
    void ReserveFields(std::size_t count) { m_fields.reserve(count); }
    // The field's position in the line (by identity), or -1.
    int32_t IndexOfField(const TBoardField& field) const;
    // Without the option a line is complete when every
    // field carries a mark, with it when every gem does.
    bool IsComplete(bool gemsOnly) const;
    bool AllUnmarkedAreGems() const;
    bool AllUnmarkedAreEmpty() const;
    bool HasMarkedGem() const;
    // Bit i set when field i is a gem (the first field is the lowest bit); lines of up to 32 fields.
    uint32_t GetGemMask() const;
    // The last field takes the lowest bit: state 1 for a set bit, 7 otherwise; then the hint is rebuilt.
    void SetFromGemMask(uint32_t mask);
    void SetFieldsHighlighted(bool on);
    void SetFieldsDisplayMode2();
    // Every field but the kept one (may be null) gets the disabled flag; the hint hides while disabled.
    void SetFieldsDisabled(const TBoardField* kept, bool disabled);
    void RebuildHintBlocks();
    // n² / (slack + 1), or with fixed cells n² / ((slack + 1) × √k); lower is more attractive.
    double GetSolverScore(bool withFixedCells) const;
    std::shared_ptr<TRowHint>& GetHint() { return m_hint; }
    const std::shared_ptr<TRowHint>& GetHint() const { return m_hint; }
    std::shared_ptr<TBoardField>& GetFieldSlot(std::size_t index) { return m_fields[index]; }
    const std::shared_ptr<TBoardField>& GetFieldSlot(std::size_t index) const { return m_fields[index]; }
    const std::vector<std::shared_ptr<TBoardField>>& GetFields() const { return m_fields; }
    std::size_t GetFieldCount() const { return m_fields.size(); }
    int32_t GetOrientation() const { return m_orientation; }
    TBoard* GetBoard() const { return m_board; }

    int32_t GetDecidedCount() const { return m_decidedCount; }
    void RaiseDecidedCount() { ++m_decidedCount; }
    void ResetDecidedCount() { m_decidedCount = 0; }

private:
    TBoardRow(TBoard* board, int32_t orientation);

    std::shared_ptr<TRowHint> m_hint;
    int32_t m_orientation;
    std::vector<std::shared_ptr<TBoardField>> m_fields;
    int32_t m_decidedCount = 0;
    TBoard* m_board;
};

} // namespace NoNo
