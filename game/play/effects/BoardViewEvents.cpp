/*
 * Passes each report of the rules on to the board's view. Every method calls m_board() afresh and
 * wraps the result in a temporary TBoardView, so no board is held between reports and a replaced
 * board is picked up by itself. After a refill the field blitters are created first, and only then
 * are the refilled fields sent settling in.
 */
#include "game/play/effects/BoardViewEvents.h"

#include "engine/foundation/MyTime.h"
#include "game/boardview/BoardSweep.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardLooks.h"

namespace NoNo {

namespace {

// Sweep types of the board: the covered tiles lift, and every tile falls away.
constexpr int32_t kLiftCoveredTiles = 18;
constexpr int32_t kFallAway = 16;
constexpr int32_t kDefaultStep = -1;

} // namespace

void TBoardViewEvents::LineCollapsed(bool anotherFollows)
{
    // The last collapse of a run adds no hold, so whatever follows it is not delayed by these 500
    // ms.
    if (anotherFollows)
        TBoardView(m_board()).HoldFor(kLineCollapseMs);
}

void TBoardViewEvents::AfterCollapses(std::function<void()> then)
{
    TBoardView(m_board()).AfterPlayback(std::move(then));
}

void TBoardViewEvents::BoardRefilled()
{
    TBoard& board = m_board();
    TBoardView(board).CreateFieldBlitters();
    TileInRefilledFields(board);
}

void TBoardViewEvents::BoardReplacing()
{
    TBoardView(m_board()).RemoveAllVisuals();
}

void TBoardViewEvents::GuidedLineBegins(const TBoardRow& line)
{
    TBoardView(m_board()).PlayHintsVisible(true, &line, nullptr);
}

void TBoardViewEvents::GuidedLineEnds()
{
    TBoardView(m_board()).PlayHintsVisible(false, nullptr, nullptr);
}

void TBoardViewEvents::SolutionRevealing()
{
    TBoardView(m_board()).ChangeFieldStatesAnimated(kLiftCoveredTiles, GFX::TMyTime::Now(), kDefaultStep);
}

void TBoardViewEvents::BoardLeaving()
{
    TBoardView(m_board()).ChangeFieldStatesAnimated(kFallAway, GFX::TMyTime::Now(), kDefaultStep);
}

void TBoardViewEvents::HintsGoing()
{
    TBoardView(m_board()).PlayHintsGoing();
}

int32_t TileInRefilledFields(TBoard& board)
{
    // Null when the board has no looks or looks that cannot sweep; the refilled fields are then
    // still counted, but not animated.
    auto* sweep = dynamic_cast<TSweepPlayer*>(board.GetLooks());
    int32_t count = 0;
    // One start time is shared by all fields, so their delays are exact multiples of the step
    // however long the loop takes.
    const GFX::TMyTime start = GFX::TMyTime::Now();
    for (int32_t y = 0; y < board.GetHeight(); ++y)
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            TBoardField& field = *board.GetField(x, y);
            if ((field.GetFlags() & kFlagRefilled) == 0)
                continue;
            // The delay grows with the refilled fields met so far, not with the position: the
            // third one starts after 100 ms, and untouched fields leave no gap. The last argument
            // numbers fields column by column, so on a board 10 high the field at x 2, y 3 gets
            // 23.
            if (sweep != nullptr)
                sweep->TileIn(field, 1, GFX::TMyTime::PlusMilliseconds(start, count * TBoardViewEvents::kRefillStepMs),
                              false, uint32_t(x * board.GetHeight() + y));
            ++count;
        }
    return count;
}

} // namespace NoNo
