// The board's sweeps and waits on the screen: the fields coming and going, the hints going line by
// line, the focus on one line, and the frames that let each play out.

#include <algorithm>

#include "engine/animation/BlitMotorContainer.h"
#include "engine/render/Blitter.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardSweep.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardLooks.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

constexpr int32_t kHideTilesType = 18;
constexpr int32_t kWaitLimitMs = 2000;
constexpr int32_t kWaitStepMs = 50;
constexpr int32_t kFocusSpreadMs = 500;
constexpr int32_t kRevealRowMs = 175;

bool IsFieldBusy(const TBoardField& field)
{
    const GFX::TBlitter* blitter = Sprite(field).GetBlitter();
    if (blitter == nullptr)
        return false;
    if (Sprite(field).IsAnimating())
        return true;
    const GFX::TBlitMotorContainer& motors = blitter->GetMotorContainer();
    return motors.GetQueueLength() > 0 && motors.IsBusy();
}

} // namespace

void TBoardView::ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step)
{
    TBoardScreen::Of(m_board).completionBindings.clear();
    if (auto* player = dynamic_cast<TSweepPlayer*>(m_board.GetLooks()))
        ChangeFieldStatesAnimated(type, start, step, *player);
    else
        m_board.SetLastChangeAnimation(type);
}

void TBoardView::ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step, TSweepPlayer& player)
{
    m_board.SetLastChangeAnimation(RunFieldSweep(m_board, type, start, step, player));
}

void TBoardView::PlayChangeSequence(int32_t type, bool hideFirst, bool waitAtEnd)
{
    if (hideFirst) {
        ChangeFieldStatesAnimated(kHideTilesType, GFX::TMyTime::Now(), -1);
        WaitForFieldAnimations();
    }
    ChangeFieldStatesAnimated(type, GFX::TMyTime::Now(), -1);
    HideHintsStepwise();
    if (waitAtEnd)
        WaitForFieldAnimations();
    Looks().RunFrameTick();
}

bool TBoardView::HasRunningFieldAnimations()
{
    m_board.SetHoveredField(nullptr, false);
    for (const auto& column : m_board.GetGrid())
        for (const auto& field : column)
            if (IsFieldBusy(*field))
                return true;
    return false;
}

bool TBoardView::WaitForFieldAnimations()
{
    const GFX::TMyTime deadline = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), kWaitLimitMs);
    bool busy = HasRunningFieldAnimations();
    // Bounded by rounds as well as by the clock: looks whose frames do not move the clock (a
    // resting host, a tool) would otherwise keep the board waiting for ever.
    for (int32_t round = 0; busy && GFX::TMyTime::Now() < deadline && round < kWaitLimitMs / kWaitStepMs; ++round) {
        m_board.SetHoveredField(nullptr, false);
        if (m_board.GetLooks() == nullptr)
            break;
        m_board.GetLooks()->RunFramesFor(kWaitStepMs);
        busy = HasRunningFieldAnimations();
    }
    return busy;
}

void TBoardView::HideHintsStepwise()
{
    const int32_t steps = CountHintSteps();
    for (int32_t i = 0; i < steps; ++i) {
        HideHintsOfStep(i);
        if (m_board.GetLooks() != nullptr)
            m_board.GetLooks()->RunFramesFor(m_board.GetHintRevealDelay());
    }
}

int32_t TBoardView::CountHintSteps() const
{
    return std::max(m_board.GetWidth(), m_board.GetHeight());
}

void TBoardView::HideHintsOfStep(int32_t step)
{
    if (step >= 0 && step < m_board.GetWidth())
        RemoveHintVisual(*m_board.GetColumnLines()[std::size_t(step)]);
    if (step >= 0 && step < m_board.GetHeight())
        RemoveHintVisual(*m_board.GetRowLines()[std::size_t(step)]);
}

void TBoardView::SetHintsVisible(bool focus, const TBoardRow* line, const TBoardField* field)
{
    const bool column = line != nullptr && line->GetOrientation() == 0;
    TBoard::TLines& others = column ? m_board.GetRowLines() : m_board.GetColumnLines();
    TBoard::TLines& walked = column ? m_board.GetColumnLines() : m_board.GetRowLines();
    for (const auto& other : others)
        other->GetHint()->SetVisible(!focus);
    const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(walked.size()));
    for (const auto& each : walked) {
        if (each.get() != line)
            each->SetFieldsDisabled(field, focus);
        if (m_board.GetLooks() != nullptr)
            m_board.GetLooks()->RunFramesFor(kFocusSpreadMs / count);
    }
}

void TBoardView::RevealMarkedFields()
{
    const int32_t rows = m_board.GetHeight();
    if (rows <= 0)
        return;
    TBoardLooks* looks = m_board.GetLooks();
    const int32_t perRow = std::min(kRevealRowMs * rows, kWaitLimitMs) / rows;
    for (int32_t y = 0; y < rows; ++y) {
        for (const auto& field : m_board.GetRowLines()[std::size_t(y)]->GetFields()) {
            if (field->GetMark() == kMarkNone || looks == nullptr)
                continue;
            if (!field->IsGem() || field->IsBroken())
                looks->BreakTile(*field);
            else
                looks->AnimateUncoverGem(*field, GFX::TMyTime::Now(), nullptr, 0);
        }
        if (looks != nullptr)
            looks->RunFramesFor(perRow);
    }
}

} // namespace NoNo
