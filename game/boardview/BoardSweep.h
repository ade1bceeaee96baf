#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/MyTime.h"

namespace NoNo {

class TBoard;
class TBoardField;

// One field's turn in a board sweep: the diagonal x + y = t starts t steps after the sweep.
struct TSweepStart
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t delayMs = 0;
    // In the last column or the last row: its animation tells the board when a hint may show.
    bool edge = false;
};

// The fields of a W × H board in sweep order: anti-diagonal by anti-diagonal, each from its
// largest column down to column 0.
std::vector<TSweepStart> PlanSweep(int32_t columns, int32_t rows, int32_t stepMs);
// The wind a sweep of this type plays as it starts ("" for none).
std::string SweepSoundFor(int32_t type);
// Whether the edge fields of a sweep of this type report their end to the board.
bool SweepTypeTakesBinding(int32_t type);

// What a sweep does to the board's fields and the speakers; the game's board visuals drive
// blitters and the sound player, tests record the calls.
class TSweepPlayer
{
public:
    virtual ~TSweepPlayer() = default;

    virtual void PlaySound(const std::string& name) = 0;
    // variant 1 … 3; notify: the field reports its end to the board (edge fields of types 0 … 6).
    virtual void TileIn(TBoardField& field, int32_t variant, const GFX::TMyTime& start, bool notify,
                        uint32_t context) = 0;
    virtual void TileOut(TBoardField& field, int32_t variant, const GFX::TMyTime& start, uint32_t context) = 0;
    virtual void FallIn(TBoardField& field, const GFX::TMyTime& start, bool notify, uint32_t context) = 0;
    virtual void FallOut(TBoardField& field, const GFX::TMyTime& start, uint32_t context) = 0;
    virtual void Glitter(TBoardField& field, const GFX::TMyTime& start, int32_t durationMs, float alpha) = 0;
    virtual void FadeOutAt(TBoardField& field, const GFX::TMyTime& start) = 0;
};

// Sweeps the animation of the type over every field of the board, starting at start, one
// diagonal every step ms (-1: the default step). Types 3 … 5 and 13 … 15 let the tiles fall and
// then sweep 0 … 2 or 10 … 12 over them. Returns the type, which the board keeps as its last change
// animation; types without an animation start nothing.
int32_t RunFieldSweep(TBoard& board, int32_t type, const GFX::TMyTime& start, int32_t stepMs, TSweepPlayer& player);

} // namespace NoNo
