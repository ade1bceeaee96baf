#include "game/model/RowHint.h"

#include <algorithm>

#include "engine/animation/EaseInOutTIF.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardLooks.h"
#include "game/model/BoardRow.h"
#include "game/model/HintPointer.h"

namespace NoNo {

namespace {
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

THintBlockBase::~THintBlockBase()
{
    m_coveredFields.clear();
}

GFX::TBlitter* THintBlockBase::CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor)
{
    TBoardLooks* looks = LooksOf(m_hint);
    return looks != nullptr ? looks->CreateBlockBlitter(*this, parent, depth, anchor) : nullptr;
}

void THintBlockBase::AddCoveredField(const std::shared_ptr<TBoardField>& field)
{
    m_coveredFields.push_back(field);
    ++m_length;
}

void THintBlockBase::SetEnabled(bool enabled)
{
    m_enabled = enabled ? 1 : 0;
    if (GetBlitter() != nullptr)
        Show(GetParentBlitter(), GetDepth(), GetAnchor());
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
                        [](const auto& field) { return field->GetMark() == kMarkNone; });
}

bool THintBlockBase::IsPartlyMarked() const
{
    const bool someMarked = std::any_of(m_coveredFields.begin(), m_coveredFields.end(),
                                        [](const auto& field) { return field->GetMark() != kMarkNone; });
    return someMarked && !IsFullyMarked();
}

bool THintBlockBase::HasClosedEnd() const
{
    if (m_kind != kBlockBlack || !IsPartlyMarked())
        return false;
    const bool row = m_orientation == kRowLine;
    const std::shared_ptr<TBoardField>& first = m_coveredFields.front();
    if (first->GetMark() != kMarkNone) {
        const std::shared_ptr<TBoardField> before = first->GetNeighbour(row ? 6 : 0);
        if (before && before->GetMark() == kMarkEmpty)
            return true;
    }
    const std::shared_ptr<TBoardField>& last = m_coveredFields.back();
    if (last->GetMark() != kMarkNone) {
        const std::shared_ptr<TBoardField> after = last->GetNeighbour(row ? 2 : 4);
        if (after && after->GetMark() == kMarkEmpty)
            return true;
    }
    return false;
}

TBlackBlock::TBlackBlock(TRowHint* hint, const std::shared_ptr<TBoardField>& firstField, bool enabled)
    : THintBlockBase(kBlockBlack, hint)
{
    AddCoveredField(firstField);
    m_enabled = enabled ? 1 : 0;
}

TRowHint::TRowHint(TBoardRow* line) : m_line(line) {}

TRowHint::~TRowHint()
{
    m_blocks.clear();
}

GFX::TBlitter* TRowHint::CreateBlitter(GFX::TCompositeBlitter* parent, int32_t depth, GFX::THotspot anchor)
{
    TBoardLooks* looks = LooksOf(this);
    return looks != nullptr ? looks->CreateHintBlitter(*this, parent, depth, anchor) : nullptr;
}

bool TRowHint::Hide()
{
    for (THintBlockBase& block : m_blocks)
        block.Hide();
    return TVisibleGameObject::Hide();
}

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
            if (gem)
                m_blocks.back().AddCoveredField(field);
            else
                m_blocks.push_back(TWhiteMandatoryBlock(this));
        } else if (gem) {
            m_blocks.push_back(TBlackBlock(this, field, m_enabled != 0));
        }
    }
    if (!m_blocks.empty()) {
        if (m_blocks.back().GetKind() == kBlockBlack)
            m_blocks.push_back(TWhiteOptionalBlock(this));
        else
            m_blocks.back().SetKind(kBlockWhiteOptional);
    }
    // A block looks along its own line for the fields before and after it.
    for (THintBlockBase& block : m_blocks)
        block.SetOrientation(m_line->GetOrientation());
    if (GetBlitter() != nullptr)
        Show(GetParentBlitter(), GetDepth(), GetAnchor());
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
    if (m_slack >= 0)
        return m_slack;
    THintPointer pointer(this);
    int32_t slack = 0;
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
    m_enabled = enabled ? 1 : 0;
    for (THintBlockBase& block : m_blocks) {
        block.SetEnabled(enabled);
    }
    if (enabled)
        RebuildBlocks();
    if (GetBlitter() != nullptr)
        Show(GetParentBlitter(), GetDepth(), GetAnchor());
}

void TRowHint::FadeOut()
{
    if (GetBlitter() == nullptr)
        return;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Eased out and played backwards: from opaque to invisible.
    GetBlitter()->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 350), 2,
                                                                     GFX::RepeatMode::PlayOnceBackwards, 0));
}

} // namespace NoNo
