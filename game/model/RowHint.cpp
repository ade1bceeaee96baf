/*
 * Turns a line's fields into the blocks of its hint and answers questions about them.
 * RebuildBlocks walks the fields once and fills a deque with alternating white and black blocks;
 * length, text, slack and mark queries then read that deque. Blocks are stored by value as the
 * base class, so the kind rather than the C++ type tells them apart. Changes to what is shown
 * reach the view through the board's looks, when there are any.
 */
#include "game/model/RowHint.h"

#include <algorithm>

#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardLooks.h"
#include "game/model/BoardRow.h"
#include "game/model/HintPointer.h"

namespace NoNo {

namespace {
// Gives null as soon as a link from hint to line to board is missing, so a hint without a board
// still works and callers just skip the view.
TBoardLooks* LooksOf(const TRowHint* hint)
{
    if (hint == nullptr || hint->GetLine() == nullptr || hint->GetLine()->GetBoard() == nullptr)
        return nullptr;
    return hint->GetLine()->GetBoard()->GetLooks();
}
} // namespace

THintBlockBase::THintBlockBase(int32_t kind, TRowHint* hint)
    : m_kind(kind), m_length(kind == kBlockBlack ? 0 : 1), m_hint(hint)
{
}

THintBlockBase::THintBlockBase(const THintBlockBase& other)
    : m_kind(other.m_kind), m_length(other.m_length), m_position(other.m_position), m_orientation(other.m_orientation),
      m_hint(other.m_hint), m_coveredFields(other.m_coveredFields), m_enabled(other.m_enabled)
{
}

THintBlockBase& THintBlockBase::operator=(const THintBlockBase& other)
{
    if (this == &other)
        return *this;
    // The sprite shows the old block's number, so it is dropped rather than kept for the new
    // contents.
    m_sprite.reset();
    m_kind = other.m_kind;
    m_length = other.m_length;
    m_position = other.m_position;
    m_orientation = other.m_orientation;
    m_hint = other.m_hint;
    m_coveredFields = other.m_coveredFields;
    m_enabled = other.m_enabled;
    return *this;
}

THintBlockBase::~THintBlockBase()
{
    m_sprite.reset();
    m_coveredFields.clear();
}

void THintBlockBase::AddCoveredField(const std::shared_ptr<TBoardField>& field)
{
    m_coveredFields.push_back(field);
    // A black block starts at length 0, so its length stays equal to the number of covered fields.
    ++m_length;
}

void THintBlockBase::SetEnabled(bool enabled)
{
    m_enabled = enabled ? 1 : 0;
    if (TBoardLooks* looks = LooksOf(m_hint))
        looks->HintBlockChanged(*this);
}

std::string THintBlockBase::GetText() const
{
    if (m_kind == kBlockBlack)
        return std::to_string(m_length);
    return m_orientation == kRowLine ? " " : "\n";
}

bool THintBlockBase::IsFullyMarked() const
{
    return std::none_of(m_coveredFields.begin(), m_coveredFields.end(),
                        [](const auto& field) { return field->GetMark() == TFieldMark::Covered; });
}

bool THintBlockBase::IsPartlyMarked() const
{
    // Without covered fields this is false, which keeps white blocks from counting as partly
    // marked although IsFullyMarked is true for them.
    const bool someMarked = std::any_of(m_coveredFields.begin(), m_coveredFields.end(),
                                        [](const auto& field) { return field->GetMark() != TFieldMark::Covered; });
    return someMarked && !IsFullyMarked();
}

// Example in a row: a block covers cells 3 to 5 and only 3 is marked; if cell 2 is marked empty,
// the result is true. With only cell 4 marked neither end qualifies. A missing neighbour at the
// board's edge does not count as closed.
bool THintBlockBase::HasClosedEnd() const
{
    if (m_kind != kBlockBlack || !IsPartlyMarked())
        return false;
    const bool row = m_orientation == kRowLine;
    // Being partly marked implies at least one covered field, so front and back exist here.
    const std::shared_ptr<TBoardField>& first = m_coveredFields.front();
    if (first->GetMark() != TFieldMark::Covered) {
        const std::shared_ptr<TBoardField> before = first->GetNeighbour(row ? 6 : 0);
        if (before && before->GetMark() == TFieldMark::Empty)
            return true;
    }
    const std::shared_ptr<TBoardField>& last = m_coveredFields.back();
    if (last->GetMark() != TFieldMark::Covered) {
        const std::shared_ptr<TBoardField> after = last->GetNeighbour(row ? 2 : 4);
        if (after && after->GetMark() == TFieldMark::Empty)
            return true;
    }
    return false;
}

TBlackBlock::TBlackBlock(TRowHint* hint, const std::shared_ptr<TBoardField>& firstField, bool enabled)
    : THintBlockBase(kBlockBlack, hint)
{
    AddCoveredField(firstField);
    // Set directly instead of through SetEnabled, so the looks are not told of a block that is
    // still being built.
    m_enabled = enabled ? 1 : 0;
}

TRowHint::TRowHint(TBoardRow* line) : m_line(line) {}

TRowHint::~TRowHint()
{
    // The blocks' numbers go first, then the composite that holds them.
    m_blocks.clear();
    m_sprite.reset();
}

// Gem, gem, empty, gem gives optional, black 2, mandatory, black 1, optional. Pointers to the old
// blocks become invalid, and the new ones start without sprites or number positions.
void TRowHint::RebuildBlocks()
{
    if (m_enabled == 0)
        return;
    m_blocks.clear();
    bool first = true;
    for (const std::shared_ptr<TBoardField>& field : m_line->GetFields()) {
        const bool gem = field->IsGem();
        if (first) {
            m_blocks.push_back(TWhiteOptionalBlock(this));
            if (gem)
                m_blocks.push_back(TBlackBlock(this, field, m_enabled != 0));
            first = false;
        } else if (m_blocks.back().GetKind() == kBlockBlack) {
            // Further empty cells after a gap has begun match no branch: a white block keeps
            // length 1 however wide the gap is.
            if (gem)
                m_blocks.back().AddCoveredField(field);
            else
                m_blocks.push_back(TWhiteMandatoryBlock(this));
        } else if (gem) {
            m_blocks.push_back(TBlackBlock(this, field, m_enabled != 0));
        }
    }
    if (!m_blocks.empty()) {
        // A gap opened after the last run was added as mandatory; since no run follows, it becomes
        // the optional end margin.
        if (m_blocks.back().GetKind() == kBlockBlack)
            m_blocks.push_back(TWhiteOptionalBlock(this));
        else
            m_blocks.back().SetKind(kBlockWhiteOptional);
    }
    // A block looks along its own line for the fields before and after it.
    for (THintBlockBase& block : m_blocks)
        block.SetOrientation(m_line->GetOrientation());
    if (TBoardLooks* looks = LooksOf(this))
        looks->HintChanged(*this);
}

int32_t TRowHint::GetLongestBlock() const
{
    int32_t longest = 0;
    for (const THintBlockBase& block : m_blocks)
        longest = std::max(longest, block.GetLength());
    return longest;
}

int32_t TRowHint::GetSlack()
{
    // The initial -1 means not computed yet, as a sum of positive differences cannot be negative.
    if (m_slack >= 0)
        return m_slack;
    THintPointer pointer(this);
    int32_t slack = 0;
    // The pointer advances before the first reading, so its starting state adds nothing to the
    // sum.
    while (pointer.Advance()) {
        const int32_t difference = pointer.GetCurrentBlock()->GetLength() - pointer.GetRequired();
        if (difference > 0)
            slack += difference;
    }
    m_slack = slack;
    return m_slack;
}

std::shared_ptr<THintPointer> TRowHint::CreatePointer()
{
    return std::make_shared<THintPointer>(this);
}

std::string TRowHint::BuildHintText() const
{
    const char* separator = m_line != nullptr && m_line->GetOrientation() == kColumnLine ? "\n" : " ";
    std::string text;
    for (const THintBlockBase& block : m_blocks) {
        if (block.GetKind() != kBlockBlack)
            continue;
        if (!text.empty())
            text += separator;
        text += std::to_string(block.GetLength());
    }
    return text.empty() ? "0" : text;
}

void TRowHint::SetVisible(bool enabled)
{
    // Must come before RebuildBlocks, which returns at once while the flag is 0.
    m_enabled = enabled ? 1 : 0;
    for (THintBlockBase& block : m_blocks) {
        block.SetEnabled(enabled);
    }
    if (enabled)
        RebuildBlocks();
    // When disabling, the blocks stay and no rebuild runs, so this call is what reports the hint's
    // change.
    if (TBoardLooks* looks = LooksOf(this))
        looks->HintChanged(*this);
}

void TRowHint::FadeOut()
{
    if (TBoardLooks* looks = LooksOf(this))
        looks->HintFading(*this);
}

} // namespace NoNo
