// The board's placement on screen and its sweeps; the rules live in Board.cpp.

#include "game/model/Board.h"

#include <algorithm>
#include <string>

#include "engine/animation/BlitMotorContainer.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/render/Blitter.h"
#include "game/model/BoardLooks.h"
#include "game/model/BoardSweep.h"
#include "game/model/RowHint.h"

namespace NoNo {

TBoardLayout TBoard::GetLayout() const
{
    return TBoardLayout(GetWidth(), GetHeight(), m_cellSize, m_gapWidth, m_gaps, m_position);
}

std::shared_ptr<TBoardField> TBoard::GetFieldAt(int32_t x, int32_t y) const
{
    const auto found = GetLayout().GetFieldAt(x, y);
    return found ? GetField(found->x, found->y) : nullptr;
}

GFX::TMyPoint TBoard::GetHintOrigin(const TBoardRow& line) const
{
    const TBoardLayout layout = GetLayout();
    const bool row = line.GetOrientation() == 1;
    const TLines& lines = row ? m_rowLines : m_columnLines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].get() == &line)
            return row ? layout.GetRowHintOrigin(int32_t(i)) : layout.GetColumnHintOrigin(int32_t(i));
    return {};
}

int32_t TBoard::GetGapOffset(int32_t index) const
{
    return GetLayout().GetGapOffset(index);
}

int32_t TBoard::GetHintRevealDelay() const
{
    return HintRevealDelayMs(GetWidth(), GetHeight());
}

void TBoard::PlaceFields()
{
    const TBoardLayout layout = GetLayout();
    // Where a scripted player clicks a field: the layout gives every field's centre.
    if (GFX::WritesDeveloperLogLines())
        GFX::WriteMainLogLine("Board layout: " + std::to_string(layout.GetColumns()) + " " +
                              std::to_string(layout.GetRows()) + " " + std::to_string(layout.GetCell()) + " " +
                              std::to_string(layout.GetGap()) + " " + (layout.HasGaps() ? "1" : "0") + " " +
                              std::to_string(layout.GetPosition().x) + " " + std::to_string(layout.GetPosition().y));
    for (int32_t x = 0; x < GetWidth(); ++x)
        for (int32_t y = 0; y < GetHeight(); ++y)
            GetField(x, y)->SetFieldPosition(layout.GetFieldCentre(x, y));
}

void TBoard::ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step, TSweepPlayer& player)
{
    m_lastChangeAnimation = RunFieldSweep(*this, type, start, step, player);
}

} // namespace NoNo

namespace NoNo {

namespace {

constexpr int32_t kWaitLimitMs = 2000;
constexpr int32_t kWaitStepMs = 50;
constexpr int32_t kFocusSpreadMs = 500;
constexpr int32_t kRevealRowMs = 175;

void RefreshHoverLook(TBoardField& field)
{
    if (!field.IsDisabled() && field.GetDisplayMode() == kDisplayPlay && field.GetMark() == kMarkNone &&
        field.GetBlitter() != nullptr)
        field.RefreshVisual();
}

bool IsFieldBusy(const TBoardField& field)
{
    const GFX::TBlitter* blitter = field.GetBlitter();
    if (blitter == nullptr)
        return false;
    if (field.IsAnimating())
        return true;
    const GFX::TBlitMotorContainer& motors = blitter->GetMotorContainer();
    return motors.GetQueueLength() > 0 && motors.IsBusy();
}

} // namespace

void TBoard::SetHoveredField(const std::shared_ptr<TBoardField>& field, bool force)
{
    if (field == m_hoveredField && !force)
        return;
    if (m_hoveredField != nullptr && m_hoveredField->IsHovered()) {
        m_hoveredField->SetHovered(false);
        RefreshHoverLook(*m_hoveredField);
    }
    if (field != nullptr && !field->IsHovered()) {
        field->SetHovered(true);
        RefreshHoverLook(*field);
    }
    m_hoveredField = field;
}

bool TBoard::HasRunningFieldAnimations()
{
    SetHoveredField(nullptr, false);
    for (const auto& column : m_grid)
        for (const auto& field : column)
            if (IsFieldBusy(*field))
                return true;
    return false;
}

bool TBoard::WaitForFieldAnimations()
{
    const GFX::TMyTime deadline = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), kWaitLimitMs);
    bool busy = HasRunningFieldAnimations();
    // Bounded by rounds as well as by the clock: looks whose frames do not move the clock (a
    // resting host, a tool) would otherwise keep the board waiting for ever.
    for (int32_t round = 0; busy && GFX::TMyTime::Now() < deadline && round < kWaitLimitMs / kWaitStepMs; ++round) {
        SetHoveredField(nullptr, false);
        if (m_looks == nullptr)
            break;
        m_looks->RunFramesFor(kWaitStepMs);
        busy = HasRunningFieldAnimations();
    }
    return busy;
}

void TBoard::HideHintsStepwise()
{
    const int32_t lines = std::max(GetWidth(), GetHeight());
    for (int32_t i = 0; i < lines; ++i) {
        if (i < GetWidth())
            m_columnLines[std::size_t(i)]->RemoveHintVisual();
        if (i < GetHeight())
            m_rowLines[std::size_t(i)]->RemoveHintVisual();
        if (m_looks != nullptr)
            m_looks->RunFramesFor(GetHintRevealDelay());
    }
}

void TBoard::SetHintsVisible(bool focus, const TBoardRow* line, const TBoardField* field)
{
    const bool column = line != nullptr && line->GetOrientation() == 0;
    TLines& others = column ? m_rowLines : m_columnLines;
    TLines& walked = column ? m_columnLines : m_rowLines;
    for (const auto& other : others)
        other->GetHint()->SetVisible(!focus);
    const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(walked.size()));
    for (const auto& each : walked) {
        if (each.get() != line)
            each->SetFieldsDisabled(field, focus);
        if (m_looks != nullptr)
            m_looks->RunFramesFor(kFocusSpreadMs / count);
    }
}

void TBoard::RevealMarkedFields()
{
    const int32_t rows = GetHeight();
    if (rows <= 0)
        return;
    const int32_t perRow = std::min(kRevealRowMs * rows, kWaitLimitMs) / rows;
    for (int32_t y = 0; y < rows; ++y) {
        for (const auto& field : m_rowLines[std::size_t(y)]->GetFields()) {
            if (field->GetMark() == kMarkNone || m_looks == nullptr)
                continue;
            if (!field->IsGem() || field->IsBroken())
                m_looks->BreakTile(*field);
            else
                m_looks->AnimateUncoverGem(*field, GFX::TMyTime::Now(), nullptr, 0);
        }
        if (m_looks != nullptr)
            m_looks->RunFramesFor(perRow);
    }
}

} // namespace NoNo
