// The board's sweeps and waits on the screen: the fields coming and going, the hints going line by
// line, the focus on one line. Each wait is a step of the board's playback, which the host's frames
// advance; what is to follow a sequence is its playback's next step.

#include <algorithm>
#include <utility>

#include "engine/animation/BlitMotorContainer.h"
#include "engine/render/Blitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardSweep.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardViewLooks.h"
#include "game/model/Board.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

constexpr int32_t kHideTilesType = 18;
constexpr int32_t kWaitLimitMs = 2000;
constexpr int32_t kWaitStepMs = 50;
constexpr int32_t kFocusSpreadMs = 500;
constexpr int32_t kRevealRowMs = 175;

// A field without a blitter is never busy, so a board that is not drawn ends a wait at once.
// Otherwise either a running sprite animation or a queued motor that is still busy is enough.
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
    // The bindings go even when the looks turn out not to be a sweep player; in that case only the
    // type is recorded and no field changes.
    TBoardScreen::Of(m_board).completionBindings.clear();
    if (auto* player = dynamic_cast<TSweepPlayer*>(m_board.GetLooks()))
        ChangeFieldStatesAnimated(type, start, step, *player);
    else
        m_board.SetLastChangeAnimation(type);
}

void TBoardView::ChangeFieldStatesAnimated(int32_t type, const GFX::TMyTime& start, int32_t step, TSweepPlayer& player)
{
    // What is recorded is the sweep's result, not the type passed in.
    m_board.SetLastChangeAnimation(RunFieldSweep(m_board, type, start, step, player));
}

void TBoardView::PlayChangeSequence(int32_t type, bool hideFirst, bool waitAtEnd)
{
    // Queued steps may run after this short-lived view is gone, so they capture the board and make
    // a new view; the board must outlive them.
    TBoard* board = &m_board;
    if (hideFirst) {
        // Both sweeps read the clock inside their step, so the second starts when the hiding has
        // ended and not at the time of this call.
        Playback().Do(
            [board] { TBoardView(*board).ChangeFieldStatesAnimated(kHideTilesType, GFX::TMyTime::Now(), -1); });
        PlayFieldAnimationsEnd();
        Playback().Do([board, type] { TBoardView(*board).ChangeFieldStatesAnimated(type, GFX::TMyTime::Now(), -1); });
    } else {
        // Without hiding, the sweep starts inside this call, ahead of any steps still queued.
        ChangeFieldStatesAnimated(type, GFX::TMyTime::Now(), -1);
    }
    PlayHintsGoing();
    if (waitAtEnd)
        PlayFieldAnimationsEnd();
}

bool TBoardView::HasRunningFieldAnimations()
{
    // This query changes state: the hover is dropped each time a wait asks whether fields are
    // busy.
    m_board.SetHoveredField(nullptr, false);
    for (const auto& column : m_board.GetGrid())
        for (const auto& field : column)
            if (IsFieldBusy(*field))
                return true;
    return false;
}

void TBoardView::PlayFieldAnimationsEnd()
{
    TBoard* board = &m_board;
    // The limit keeps an animation that does not end from holding up the steps queued behind it.
    Playback().WaitWhile([board] { return TBoardView(*board).HasRunningFieldAnimations(); }, kWaitLimitMs);
}

void TBoardView::PlayHintsGoing()
{
    TBoard* board = &m_board;
    const int32_t steps = CountHintSteps();
    for (int32_t i = 0; i < steps; ++i) {
        Playback().Do([board, i] { TBoardView(*board).HideHintsOfStep(i); });
        Playback().Wait(HintRevealDelayOf(m_board));
    }
}

int32_t TBoardView::CountHintSteps() const
{
    // The longer side decides: a board 10 wide and 5 high takes 10 steps, and from step 5 on only
    // column hints go.
    return std::max(m_board.GetWidth(), m_board.GetHeight());
}

void TBoardView::HideHintsOfStep(int32_t step)
{
    if (step >= 0 && step < m_board.GetWidth())
        RemoveHintVisual(*m_board.GetColumnLines()[std::size_t(step)]);
    if (step >= 0 && step < m_board.GetHeight())
        RemoveHintVisual(*m_board.GetRowLines()[std::size_t(step)]);
}

void TBoardView::PlayHintsVisible(bool focus, const TBoardRow* line, const TBoardField* field)
{
    // Orientation 0 is a column. A null line counts as a row here, so the column hints are
    // switched and the rows are walked.
    const bool column = line != nullptr && line->GetOrientation() == 0;
    TBoard::TLines& others = column ? m_board.GetRowLines() : m_board.GetColumnLines();
    TBoard::TLines& walked = column ? m_board.GetColumnLines() : m_board.GetRowLines();
    // The hints switch at once, while the fields follow as queued steps.
    for (const auto& other : others)
        other->GetHint()->SetVisible(!focus);
    // At least 1, so that an empty board does not divide by zero below. With 15 lines each wait is
    // 500 / 15 = 33 ms.
    const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(walked.size()));
    // Holds the field alive until the queued steps have run. If no shared pointer owns it, the raw
    // pointer is used and the caller must keep the field alive.
    const std::shared_ptr<const TBoardField> kept = field != nullptr ? field->weak_from_this().lock() : nullptr;
    for (const auto& each : walked) {
        // The focused line is left alone but still takes its wait, which keeps the pace even.
        if (each.get() != line)
            Playback().Do([each, kept, field, focus] { each->SetFieldsDisabled(kept ? kept.get() : field, focus); });
        Playback().Wait(kFocusSpreadMs / count);
    }
}

void TBoardView::PlayMarkedFieldsUncovering()
{
    const int32_t rows = m_board.GetHeight();
    if (rows <= 0)
        return;
    TBoard* board = &m_board;
    // The total is capped, then shared out: 10 rows get 175 ms each, while 20 rows would need 3500
    // ms and get 2000 / 20 = 100 ms each.
    const int32_t perRow = std::min(kRevealRowMs * rows, kWaitLimitMs) / rows;
    for (int32_t y = 0; y < rows; ++y) {
        Playback().Do([board, y] {
            // Fetched when the step runs, since the board's looks may have changed or gone since
            // it was queued.
            TBoardLooks* looks = board->GetLooks();
            if (looks == nullptr)
                return;
            for (const auto& field : board->GetRowLines()[std::size_t(y)]->GetFields()) {
                if (field->GetMark() == TFieldMark::Covered)
                    continue;
                // Only an unbroken gem gets the uncovering animation; every other marked field
                // shows its tile breaking.
                if (!field->IsGem() || field->IsBroken())
                    looks->BreakTile(*field);
                else
                    looks->AnimateUncoverGem(*field, GFX::TMyTime::Now(), nullptr, 0);
            }
        });
        Playback().Wait(perRow);
    }
}

TBoardPlayback& TBoardView::Playback() const
{
    return Looks().Playback();
}

void TBoardView::HoldFor(int32_t milliseconds)
{
    Playback().Wait(milliseconds);
}

bool TBoardView::IsPlaying() const
{
    return Playback().IsPlaying();
}

void TBoardView::AfterPlayback(std::function<void()> then)
{
    Playback().Do(std::move(then));
}

} // namespace NoNo
