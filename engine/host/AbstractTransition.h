#pragma once

#include <cstdint>
#include <functional>

#include "engine/foundation/Rect.h"

namespace GFX {

class TBlitSurface;

// SDL milliseconds; a transition reads it wherever its frame loop sets the frame clock.
using TTransitionTickSource = std::function<uint32_t()>;

// Takes over the screen while the game changes screens: the old picture fades into the new one (or
// out to black and back in). Before it plays, the surface's back buffer holds the old screen.
class TAbstractTransition
{
public:
    // Cross-fade from the old picture to the new one.
    static constexpr int32_t kModeCrossFade = 0;
    // From black to the new picture.
    static constexpr int32_t kModeFadeIn = 1;
    // From the old picture to black.
    static constexpr int32_t kModeFadeOut = 2;
    // Fade out for the first half of the duration, then fade in for the second half.
    static constexpr int32_t kModeOutThenIn = 3;

    // The surface is the screen's and is not owned; the area is the whole surface (empty without one).
    TAbstractTransition(TBlitSurface* surface, int32_t mode, int32_t durationMilliseconds);
    TAbstractTransition(const TAbstractTransition&) = delete;
    TAbstractTransition& operator=(const TAbstractTransition&) = delete;
    virtual ~TAbstractTransition();

    // Plays the transition once from the surface's current buffers.
    virtual void Run() = 0;
    // The screen rectangle the transition covers.
    virtual void SetArea(const TMyRect& area);

    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode) { m_mode = mode; }
    // Milliseconds; in mode 3 both halves together.
    int32_t GetDurationMilliseconds() const { return m_duration; }
    void SetDurationMilliseconds(int32_t milliseconds) { m_duration = milliseconds; }
    TBlitSurface* GetSurface() const { return m_surface; }
    const TMyRect& GetArea() const { return m_area; }

    // SDL's tick count unless replaced (tests step time with their own source); null restores SDL's.
    void SetTickSource(TTransitionTickSource source);
    uint32_t ReadTicks() const;
    // Sets the frame clock from the tick source: during a transition no frame tick runs, so the
    // transition keeps the clock itself.
    void SetFrameClockFromTickSource() const;
    // Sleeps the rest of the frame period of a pass that began at the tick count, so a transition
    // draws at the display's pace instead of as often as the processor allows. With a tick source of
    // its own (a test's) it does not wait.
    void WaitForNextFrame(uint32_t passStart) const;

private:
    int32_t m_mode;
    int32_t m_duration;
    TBlitSurface* m_surface;
    TMyRect m_area;
    TTransitionTickSource m_ticks;
};

} // namespace GFX
