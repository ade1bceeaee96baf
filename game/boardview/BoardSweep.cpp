/*
 * Turns a sweep type into timed calls on a TSweepPlayer. PlanSweep orders the fields by diagonal
 * with their delays, and RunFieldSweep plays the sound, then walks the plan and lets StartOnField
 * choose the animation for each field. Nothing here waits: every start time is worked out and
 * handed over at once.
 */
#include "game/boardview/BoardSweep.h"

#include <algorithm>

#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {

namespace {

// Falling tiles start this much before their diagonal's time, so they land as it comes.
constexpr int32_t kFallLeadMs = 400;
constexpr int32_t kGlitterMs = 130;

GFX::TMyTime After(const GFX::TMyTime& start, int32_t milliseconds)
{
    return GFX::TMyTime::PlusMilliseconds(start, milliseconds);
}

void StartOnField(TBoardField& field, int32_t type, const GFX::TMyTime& at, bool notify, uint32_t context,
                  TSweepPlayer& player)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
        player.TileIn(field, type + 1, at, notify, context);
        break;
    case 3:
    case 4:
    case 5:
        // The first diagonals may get a start before the sweep's own: with a delay of 100 the tile
        // starts 300 ms ahead of it.
        player.FallIn(field, After(at, -kFallLeadMs), notify, context);
        break;
    case 6:
        player.FallIn(field, at, notify, context);
        break;
    case 10:
    case 11:
    case 12:
        player.TileOut(field, type - 9, at, context);
        break;
    case 13:
    case 14:
    case 15:
    case 16:
        player.FallOut(field, at, context);
        break;
    case 18:
        // Unlike the types above, 18 and 19 look at the field's state and may leave it alone.
        if (field.GetDisplayMode() == kDisplayPlay &&
            (field.GetMark() == TFieldMark::Covered || field.IsTrapRevealed()))
            player.TileOut(field, 1, at, context);
        break;
    case 19:
        if (field.GetDisplayMode() == kDisplayPlay && field.GetMark() != TFieldMark::Covered) {
            if (field.IsGem())
                player.Glitter(field, at, kGlitterMs, 1.0f);
            else
                player.FadeOutAt(field, at);
        }
        break;
    default:
        break;
    }
}

} // namespace

std::vector<TSweepStart> PlanSweep(int32_t columns, int32_t rows, int32_t stepMs)
{
    std::vector<TSweepStart> plan;
    if (columns <= 0 || rows <= 0)
        return plan;
    plan.reserve(std::size_t(columns) * std::size_t(rows));
    // An upper bound: the last filled diagonal is columns + rows - 2. On a 5 × 3 board that is 6,
    // and the turns 7 to 9 add nothing.
    const int32_t diagonals = 2 * std::max(columns, rows);
    for (int32_t t = 0; t < diagonals; ++t) {
        for (int32_t x = std::min(t, columns - 1); x >= 0; --x) {
            const int32_t y = t - x;
            // y grows as x falls, so the rest of this diagonal lies below the board too.
            if (y >= rows)
                break;
            plan.push_back({x, y, t * stepMs, x == columns - 1 || y == rows - 1});
        }
    }
    return plan;
}

std::string SweepSoundFor(int32_t type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 6:
        return "windclick.ogg";
    case 10:
    case 11:
    case 12:
    case 16:
        return "wind2.ogg";
    case 18:
        return "wind3.ogg";
    default:
        return {};
    }
}

bool SweepTypeTakesBinding(int32_t type)
{
    // These are the types whose calls in StartOnField take the notify flag.
    return type >= 0 && type <= 6;
}

int32_t RunFieldSweep(TBoard& board, int32_t type, const GFX::TMyTime& start, int32_t stepMs, TSweepPlayer& player)
{
    if (stepMs == -1)
        stepMs = DefaultSweepStepMs(board.GetWidth(), board.GetHeight());
    if (const std::string sound = SweepSoundFor(type); !sound.empty())
        player.PlaySound(sound);
    const bool binds = SweepTypeTakesBinding(type);
    for (const TSweepStart& turn : PlanSweep(board.GetWidth(), board.GetHeight(), stepMs)) {
        TBoardField& field = *board.GetField(turn.x, turn.y);
        // Numbers the fields column by column; TBoardScreen reads this value back to find the
        // field, so both must count alike.
        const auto context = static_cast<uint32_t>(turn.x * board.GetHeight() + turn.y);
        StartOnField(field, type, After(start, turn.delayMs), binds && turn.edge, context, player);
    }
    // Type 4 is followed by 1, type 14 by 11. The result falls in neither range, so this goes one
    // level deep. The second sweep uses the default step whatever the caller gave, and brings the
    // sound, as the falling types have none.
    if ((type >= 3 && type <= 5) || (type >= 13 && type <= 15))
        RunFieldSweep(board, type - 3, start, -1, player);
    return type;
}

} // namespace NoNo
