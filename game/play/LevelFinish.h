#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

class S41_Regular;

// The finish of a solved regular level, before its tallies: the board turns to its solved look row
// by row, the picture's title shows, the professor reads the level's comment (the player may close
// him early), the music fades, the board plays a finishing animation and the level-complete tune
// starts.
class TLevelFinish
{
public:
    // The solved-look sweep of the whole board.
    static constexpr int32_t kSolvedLookAnimation = 19;
    // The finishing animations, one drawn at random.
    static constexpr int32_t kFirstFinishAnimation = 10;
    static constexpr int32_t kFinishAnimations = 7;
    static constexpr int32_t kSweepMs = 840;
    static constexpr int32_t kTitleMs = 2500;
    static constexpr int32_t kMusicFadeMs = 1200;

    // The step between two lines of the sweep for a board of so many lines.
    static int32_t SweepStepMs(int32_t columns, int32_t rows);
    // How long the professor's words stay: the reading time of the comment and a pause after it.
    static int32_t CommentMs(const std::string& comment);

    explicit TLevelFinish(S41_Regular& screen) : m_screen(screen) {}
    // Runs frames until the level goes on to its tallies (or back to the level editor).
    void Run();

private:
    void RunFrames(int32_t milliseconds);
    void HighlightMenu(bool on);

    S41_Regular& m_screen;
};

} // namespace NoNo
