#pragma once

#include <cstdint>
#include <string>

#include "engine/foundation/MyTime.h"
#include "game/play/tally/LevelFinishScreen.h"
#include "game/screens/TimedSteps.h"

namespace GFX {
class TBlitter;
}

namespace NoNo {

// The finish of a solved regular level, before its tallies: the board turns to its solved look row
// by row, the picture's title shows, the professor reads the level's comment (the player may close
// him early) while cursed fields that solve themselves and still lie covered are swept away, the music fades, the board
// plays a finishing animation and the level-complete tune starts. The frames drive it, step by step.
class TLevelFinish
{
public:
    // The solved-look sweep of the whole board.
    static constexpr int32_t kSolvedLookAnimation = 19;
    // The covered cursed fields swept away, on boards whose cursed fields solve themselves.
    static constexpr int32_t kTrapsSolvedAnimation = 18;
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

    // The longest the board's sweeps are waited for.
    static constexpr int32_t kSweepLimitMs = 2000;

    explicit TLevelFinish(ILevelFinishScreen& screen) : m_screen(screen) {}
    // Begins the finish; the frames lead it on until the level goes on to its tallies (or back to
    // the level editor).
    void Start();
    bool IsRunning() const { return m_steps.IsRunning(); }
    // The screen goes: nothing more happens.
    void Detach() { m_steps.Stop(); }

private:
    void Begin();
    void Watch();
    void Farewell();
    void Tune();
    void GoOn();
    void HighlightMenu(bool on);
    bool BoardSweeps();
    // What is left of the title's (or the comment's) time.
    int32_t WatchMsLeft() const;

    ILevelFinishScreen& m_screen;
    TTimedSteps m_steps;
    GFX::TBlitter* m_title = nullptr;
    GFX::TMyTime m_watchUntil;
    bool m_speaks = false;
};

} // namespace NoNo
