#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/screens/TimedSteps.h"

namespace GFX {
class TBoostableLinearTIF;
class TBlitter;
class TCompositeBlitter;
class TLCDBlitter;
} // namespace GFX

namespace NoNo {

class ITimeWarningSound;
struct TGameScreenPlaces;
struct TRegularScreenElements;

// The level's time on the game screen: the seconds on the time display with its warning, the time-lapse
// picture whose sky and sun run through the level's seconds (faster when seconds are taken, backwards
// when given), and the golden doors that close over the picture when the time is out.
class TTimeDisplay
{
public:
    TTimeDisplay();
    ~TTimeDisplay();
    TTimeDisplay(const TTimeDisplay&) = delete;
    TTimeDisplay& operator=(const TTimeDisplay&) = delete;

    // Where the warning's sounds go: the game's sound player unless another is handed in.
    void SetWarningSound(ITimeWarningSound& sound) { m_warningSound = &sound; }

    // The screen's elements and places, once the screen is entered; none while it has no screen.
    void Attach(const TRegularScreenElements* elements, const TGameScreenPlaces* places);

    void ShowSeconds(int32_t secondsLeft);
    // The picture's layers and the sun run through the seconds (at least one) from now.
    void StartTimeLapse(int32_t seconds);
    // The picture runs the seconds ahead (or back, when negative) over the duration.
    void MoveTimeLapse(int32_t seconds, int32_t durationMs);
    // The picture stands while the clock does.
    void SetPaused(bool paused);
    // The picture's clocks are gone with the screen.
    void Forget();
    // The time is short: the display blinks and ticks (see TTimeWarning). A tick that starts is told
    // to rise once it has had time to start, on the frames; secondsNow reads the clock then.
    void Warn(int32_t secondsLeft, int32_t warningSeconds, std::function<int32_t()> secondsNow);
    // The time is no longer short, or the screen is covered.
    void EndWarning();
    // The golden doors close over the time picture, sliding for kDoorsMs on their own.
    void CloseDoors();

    // The time picture's clocks that are still alive.
    std::size_t GetRunningClockCount() const { return m_timeLapse->size(); }
    static constexpr int32_t kDoorsMs = 2500;

private:
    ITimeWarningSound* m_warningSound;
    // The started tick's rise, due when it has had time to start.
    TTimedSteps m_tickStart;
    const TRegularScreenElements* m_elements = nullptr;
    const TGameScreenPlaces* m_places = nullptr;
    // The clocks of the time-lapse picture that are still alive (each takes itself off when it goes),
    // owned by the picture's animators and the sun's path.
    std::shared_ptr<std::vector<GFX::TBoostableLinearTIF*>> m_timeLapse =
        std::make_shared<std::vector<GFX::TBoostableLinearTIF*>>();
};

} // namespace NoNo
