#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace NoNo {

class TBoard;
class TBoardField;

// A trap on the board's blitters: its glow when it shows, the tile over it shattering into fragments
// and dust with a rock sound, the shock of one going off through its row and column. Sounds go
// through the callback the looks were given; without one the traps are silent.
class TTrapLooks
{
public:
    using TSoundCallback = std::function<void(const std::string& name, int32_t speedPercent)>;

    explicit TTrapLooks(TSoundCallback sound);

    // The screen's surface scale (1.0, 0.78125 or 0.625): particle spacing follows it.
    void SetSurfaceScale(float scale) { m_surfaceScale = scale; }
    // How long a revealed trap glows down: 2200 ms in play, 1300 in the tutorials.
    void SetTrapGlowDuration(int32_t milliseconds) { m_trapGlowMs = milliseconds; }

    // Shows the trap, its glow fading from bright.
    void RevealTrap(TBoardField& field);
    // A revealed trap's glow: up over 300 ms, down over 1800 ms. False for a field that shows none: one
    // still covered (a warning mark too), a whole gem, a field out of play.
    bool AnimateTrapGlow(TBoardField& field);
    // The shatter's sound, drawn when the break is reported (the draw keeps its place among the
    // rules' own); empty without a tile or a sound callback.
    std::string ShatterSound(TBoardField& field);
    // The tile shatters: the trap shows, the sound plays, a burst of fragments and dust that go by
    // themselves.
    void ShatterTile(TBoardField& field, const std::string& sound);
    // The shock of a trap going off at (x, y): the tiles along its row and column are pushed away
    // and swing back (TrapRipple.h). When the last tile rests, in ms from now (0: none moves).
    int32_t PlayTrapRipple(TBoard& board, int32_t x, int32_t y);

private:
    TSoundCallback m_sound;
    float m_surfaceScale = 1.0f;
    int32_t m_trapGlowMs = 2200;
};

} // namespace NoNo
