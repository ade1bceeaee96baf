#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Point.h"
#include "game/model/ViewSlot.h"

namespace NoNo {

class TBoardField;
class TBoardRow;
class TRowHint;
class THintPointer;

// Kinds of hint blocks.
constexpr int32_t kBlockWhiteOptional = 0;  // the possibly empty margin at either end of the line
constexpr int32_t kBlockBlack = 1;          // a run of gems
constexpr int32_t kBlockWhiteMandatory = 2; // the gap of at least one cell between two runs

// One block of a hint. Blocks are records of one size, held and copied by value; the kind tells
// the class. Only black blocks cover fields (shared, in line order).
class THintBlockBase
{
public:
    // Length 1 for white blocks, 0 for a black one (its fields make its length).
    THintBlockBase(int32_t kind, TRowHint* hint);
    // A copy has no sprite of its own yet: it starts hidden.
    THintBlockBase(const THintBlockBase& other);
    THintBlockBase& operator=(const THintBlockBase& other);
    ~THintBlockBase();

    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }
    int32_t GetLength() const { return m_length; }
    // A black block grows by one covered field.
    void AddCoveredField(const std::shared_ptr<TBoardField>& field);
    const std::vector<std::shared_ptr<TBoardField>>& GetCoveredFields() const { return m_coveredFields; }
    TRowHint* GetHint() const { return m_hint; }
    const GFX::TMyPoint& GetNumberPosition() const { return m_position; }
    void SetNumberPosition(const GFX::TMyPoint& position) { m_position = position; }
    int32_t GetOrientation() const { return m_orientation; }
    void SetOrientation(int32_t orientation) { m_orientation = orientation; }
    bool IsEnabled() const { return m_enabled != 0; }
    // The looks build the number again in the new look.
    void SetEnabled(bool enabled);
    // The text of the number: the length of a black block, a blank (" " in a row, "\n" in a column)
    // for a white one.
    std::string GetText() const;

    // No covered field is unmarked (true without covered fields).
    bool IsFullyMarked() const;
    // Some covered field is marked and some is not.
    bool IsPartlyMarked() const;
    // A partly marked black block whose marked end borders a field declared empty.
    bool HasClosedEnd() const;

    // What the view keeps on the block (its number's sprite); it goes with the block.
    std::unique_ptr<TViewSlot>& SpriteSlot() { return m_sprite; }
    const TViewSlot* GetSpriteSlot() const { return m_sprite.get(); }

protected:
    int32_t m_kind;
    int32_t m_length;
    GFX::TMyPoint m_position;
    int32_t m_orientation = 0;
    TRowHint* m_hint;
    std::vector<std::shared_ptr<TBoardField>> m_coveredFields;
    uint8_t m_enabled = 1;
    std::unique_ptr<TViewSlot> m_sprite;
};

class TBlackBlock : public THintBlockBase
{
public:
    TBlackBlock(TRowHint* hint, const std::shared_ptr<TBoardField>& firstField, bool enabled);
};

class TWhiteMandatoryBlock : public THintBlockBase
{
public:
    explicit TWhiteMandatoryBlock(TRowHint* hint) : THintBlockBase(kBlockWhiteMandatory, hint) {}
};

class TWhiteOptionalBlock : public THintBlockBase
{
public:
    explicit TWhiteOptionalBlock(TRowHint* hint) : THintBlockBase(kBlockWhiteOptional, hint) {}
};

// The hint of a line: the runs of gems in it as black blocks, separated by mandatory white blocks
// and framed by optional ones. The view's sprite holds the numbers; the solver walks the blocks with
// a THintPointer.
class TRowHint
{
public:
    explicit TRowHint(TBoardRow* line);
    ~TRowHint();
    TRowHint(const TRowHint&) = delete;
    TRowHint& operator=(const TRowHint&) = delete;

    // Builds the blocks from the line's fields again (nothing while the hint is disabled).
    void RebuildBlocks();
    // The i-th block; the index must be below GetBlockCount.
    THintBlockBase* GetBlock(std::size_t index) { return &m_blocks[index]; }
    const THintBlockBase* GetBlock(std::size_t index) const { return &m_blocks[index]; }
    std::size_t GetBlockCount() const { return m_blocks.size(); }
    std::deque<THintBlockBase>& GetBlocks() { return m_blocks; }
    const std::deque<THintBlockBase>& GetBlocks() const { return m_blocks; }
    // White blocks count 1; 0 without blocks.
    int32_t GetLongestBlock() const;
    // How freely the blocks can move in the line (the solver's weight). Computed once and kept for
    // the hint's lifetime, as the solver's order of lines expects.
    int32_t GetSlack();
    std::shared_ptr<THintPointer> CreatePointer();
    // The black lengths separated by " " (a row) or "\n" (a column); "0" for a line without gems.
    std::string BuildHintText() const;
    // Enables or disables the hint and its blocks, rebuilding what is shown.
    void SetVisible(bool enabled);
    bool IsEnabled() const { return m_enabled != 0; }
    // The looks fade the numbers out.
    void FadeOut();

    TBoardRow* GetLine() const { return m_line; }
    // What the view keeps on the hint (its sprite); it goes with the hint.
    std::unique_ptr<TViewSlot>& SpriteSlot() { return m_sprite; }
    const TViewSlot* GetSpriteSlot() const { return m_sprite.get(); }

private:
    TBoardRow* m_line;
    std::deque<THintBlockBase> m_blocks;
    int32_t m_slack = -1;
    uint8_t m_enabled = 1;
    std::unique_ptr<TViewSlot> m_sprite;
};

} // namespace NoNo
