/*
 * Answers questions about one line by walking its fields on each call, and passes changes on to
 * the fields and the hint. Fields enter through AddField, which also links them back to the line.
 * Writing a mask rebuilds the hint here; after other changes to the fields' content the caller has
 * RebuildHintBlocks.
 */
#include "game/model/BoardRow.h"

#include <cmath>

#include "game/model/BoardField.h"
#include "game/model/RowHint.h"

namespace NoNo {

// The constructor is private, which rules out make_shared. AddField needs a shared owner, since
// shared_from_this throws without one.
std::shared_ptr<TBoardRow> TBoardRow::Create(TBoard* board, int32_t orientation)
{
    return std::shared_ptr<TBoardRow>(new TBoardRow(board, orientation));
}

// The hint is built first, in declaration order, so its constructor gets a line whose orientation
// and board are not set yet.
TBoardRow::TBoardRow(TBoard* board, int32_t orientation)
    : m_hint(std::make_shared<TRowHint>(this)), m_orientation(orientation), m_board(board)
{
}

TBoardRow::~TBoardRow()
{
    m_fields.clear();
    m_hint.reset();
}

void TBoardRow::AddField(const std::shared_ptr<TBoardField>& field)
{
    m_fields.push_back(field);
    if (m_orientation != kColumnLine)
        field->SetRowLine(shared_from_this());
    else
        field->SetColumnLine(shared_from_this());
}

int32_t TBoardRow::IndexOfField(const TBoardField& field) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].get() == &field)
            return static_cast<int32_t>(i);
    return -1;
}

// A covered empty field holds the line open only without gemsOnly. A line without fields is
// complete.
bool TBoardRow::IsComplete(bool gemsOnly) const
{
    for (const std::shared_ptr<TBoardField>& field : m_fields) {
        if (field->GetMark() != TFieldMark::Covered)
            continue;
        if (field->IsGem() || !gemsOnly)
            return false;
    }
    return true;
}

// With no covered field left, this and AllUnmarkedAreEmpty both answer true.
bool TBoardRow::AllUnmarkedAreGems() const
{
    for (const std::shared_ptr<TBoardField>& field : m_fields)
        if (field->GetMark() == TFieldMark::Covered && !field->IsGem())
            return false;
    return true;
}

bool TBoardRow::AllUnmarkedAreEmpty() const
{
    for (const std::shared_ptr<TBoardField>& field : m_fields)
        if (field->GetMark() == TFieldMark::Covered && field->IsGem())
            return false;
    return true;
}

bool TBoardRow::HasMarkedGem() const
{
    for (const std::shared_ptr<TBoardField>& field : m_fields)
        if (field->GetMark() != TFieldMark::Covered && field->IsGem())
            return true;
    return false;
}

// The bound of 32 keeps the shift within the mask's width; later fields are left out.
uint32_t TBoardRow::GetGemMask() const
{
    uint32_t mask = 0;
    for (std::size_t i = 0; i < m_fields.size() && i < 32; ++i)
        if (m_fields[i]->IsGem())
            mask |= 1u << i;
    return mask;
}

// Fills from the last field back, the reverse of GetGemMask's order: a mask of 1 read from gem,
// blank, blank writes blank, blank, gem. Beyond 32 fields the mask has run out and the rest turn
// blank.
void TBoardRow::SetFromGemMask(uint32_t mask)
{
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it) {
        (*it)->SetState((mask & 1u) != 0 ? kMaskGemState : TFieldState::Blank);
        mask >>= 1;
    }
    m_hint->RebuildBlocks();
}

void TBoardRow::SetFieldsHighlighted(bool on)
{
    for (const std::shared_ptr<TBoardField>& field : m_fields)
        field->SetFlag(kFlagGuidedLine, on);
}

void TBoardRow::SetFieldsDisplayMode2()
{
    for (const std::shared_ptr<TBoardField>& field : m_fields)
        field->SetDisplayMode(kDisplayPlay);
}

void TBoardRow::SetFieldsDisabled(const TBoardField* kept, bool disabled)
{
    for (const std::shared_ptr<TBoardField>& field : m_fields)
        if (field.get() != kept)
            field->SetDisabled(disabled);
    m_hint->SetVisible(!disabled);
}

void TBoardRow::RebuildHintBlocks()
{
    m_hint->RebuildBlocks();
}

// With 3 blocks and slack 2 the score is 9 / 3 = 3; counting 4 fixed cells it is 9 / (3 * 2) =
// 1.5. The added 1 keeps a line without slack from dividing by zero.
double TBoardRow::GetSolverScore(bool withFixedCells) const
{
    const double n = static_cast<double>(m_hint->GetBlockCount());
    const int32_t slack = m_hint->GetSlack();
    if (!withFixedCells)
        return n * n / (static_cast<double>(slack) + 1.0);
    int32_t fixedCount = 0;
    for (const std::shared_ptr<TBoardField>& field : m_fields)
        if (field->IsFixed())
            ++fixedCount;
    const float nf = static_cast<float>(n);
    return static_cast<double>(nf * nf /
                               ((static_cast<float>(slack) + 1.0f) * std::sqrt(static_cast<float>(fixedCount))));
}

} // namespace NoNo
