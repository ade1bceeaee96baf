#pragma once

namespace NoNo {

class S41_Regular;

// The game screen's life beside the play: the wall's ambient animations, one at a time at random
// intervals (none on a slow machine, none in a tutorial), and the glows over the gem pile once it holds a
// gem. Each has a timer of the screen.
class TScreenDecorations
{
public:
    static constexpr int kGlowTimer = 4;
    static constexpr int kAmbientTimer = 5;

    explicit TScreenDecorations(S41_Regular& screen) : m_screen(screen) {}

    // The wall's timer, when the machine is fast enough for it, and the glows' when there are gems.
    void Connect();
    // The work of one of the two timers; false for another timer.
    bool OnTimer(int timerId);
    // An empty pile has nothing to glow: its timer would only wake a resting screen.
    void StartGemGlows();

private:
    S41_Regular& m_screen;
};

} // namespace NoNo
