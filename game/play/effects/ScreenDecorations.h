#pragma once

#include <memory>

namespace GFX {
class TCompositeBlitter;
class TMyTime;
class TTimer;
} // namespace GFX

namespace NoNo {

class TGemCounter;

// What the decorations need of the screen they live on.
class IDecoratedScreen
{
public:
    virtual ~IDecoratedScreen() = default;
    // The screen's root; null while the state has no screen.
    virtual GFX::TCompositeBlitter* DecoratedStage() const = 0;
    // Where the gem pile is drawn; asked only while there is a screen.
    virtual GFX::TCompositeBlitter* DecoratedPileLayer() const = 0;
    // Null while the screen has no pile.
    virtual TGemCounter* GemPile() const = 0;
    // A tutorial keeps its wall still.
    virtual bool KeepsWallStill() const = 0;
    // The screen's timers: their ticks come back to OnTimer with the id.
    virtual void AddDecorationTimer(int timerId, const GFX::TMyTime& period) = 0;
    virtual std::shared_ptr<GFX::TTimer> FindDecorationTimer(int timerId) const = 0;
};

// The game screen's life beside the play: the wall's ambient animations, one at a time at random
// intervals (none on a slow machine, none in a tutorial), and the glows over the gem pile once it holds a
// gem. Each has a timer of the screen.
class TScreenDecorations
{
public:
    static constexpr int kGlowTimer = 4;
    static constexpr int kAmbientTimer = 5;

    explicit TScreenDecorations(IDecoratedScreen& screen) : m_screen(screen) {}

    // The wall's timer, when the machine is fast enough for it, and the glows' when there are gems.
    void Connect();
    // The work of one of the two timers; false for another timer.
    bool OnTimer(int timerId);
    // An empty pile has nothing to glow: its timer would only wake a resting screen.
    void StartGemGlows();

private:
    IDecoratedScreen& m_screen;
};

} // namespace NoNo
