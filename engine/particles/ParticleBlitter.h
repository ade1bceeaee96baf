#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/AnimatedFloatValue.h"
#include "engine/render/Blitter.h"

namespace GFX {

class TAbstractParticleLayer;
class TConnection;

// The on-screen home of particle effects: it owns particle layers, advances them every frame by the
// time elapsed since their last update, draws them, and gives the particle kinds an animated speed
// factor, an animated emission-rate factor and a direction opposite to its own movement. Its
// rectangle is what its live particles cover, in screen coordinates.
class TParticleBlitter : public TBlitter
{
public:
    // The surface is the parent's. Speed and emission rate start at 1.0 without a fader; the
    // direction is 0 and the spread 360 degrees.
    TParticleBlitter(TCompositeBlitter* parent, int32_t depth, std::unique_ptr<TBlitMotor> initialMotor);
    // The layers it held no longer point back at it.
    ~TParticleBlitter() override;

    // The speed factor, then the emission-rate factor, at the frame time.
    void UpdateState(bool fullRedraw) override;
    // Updates every layer with the elapsed milliseconds (never fewer than 0) and unites their
    // rectangles; an empty result marks the blitter obsolete when it is to go once empty. Dirty on
    // every frame it updates its layers (for a blitter paced by pixel, see SetPacedByPixel).
    void RecalcRect() override;
    // A paced blitter is in motion while it has living particles or may start new ones.
    bool IsInMotion() const override;
    // Every layer draws into the surface's draw buffer inside the clip, which is marked dirty: the
    // rest of the surface was not redrawn, so particles there must not be blended over once more.
    void Draw(const TMyRect& clip) override;
    bool IsTransparent() const override { return true; }
    // Stores the surface and lets every layer load its frames for it.
    void SetSurface(TBlitSurface* surface) override;
    // Particle blitters are always at alpha 1.0.
    void SetAlphaFader(std::unique_ptr<TTimeIntervalFactorizer> /*fader*/) override {}
    void SetAlpha(float /*alpha*/) override {}
    const char* GetClassName() const override { return "TParticleBlitter"; }

    // Appends the layer, becomes its owner and lets it load its frames for the surface. A null
    // layer, or one that a blitter owns already, throws std::invalid_argument: two owners would
    // advance it twice a frame.
    void AddLayer(std::shared_ptr<TAbstractParticleLayer> layer);
    // Target, current and start of the factor; a given fader replaces the factor's fader, none
    // leaves it as it is.
    void SetEmissionRateAnimation(float target, float current, float start,
                                  std::unique_ptr<TTimeIntervalFactorizer> fader);
    void SetSpeedAnimation(float target, float current, float start, std::unique_ptr<TTimeIntervalFactorizer> fader);
    // The next layer update counts its elapsed milliseconds from the time.
    void SetLastUpdateTime(const TMyTime& time) { m_lastUpdate = time; }
    // Paced by pixel, the blitter leaves its layers alone (and draws nothing new) until the time
    // its layers last reported as still has passed: its fastest particle then moves about a pixel
    // a step instead of a fraction of one every frame, and a slow plume costs a redraw every few
    // frames instead of every frame. Not while the blitter moves or its speed or rate animates.
    void SetPacedByPixel(bool paced) { m_pacedByPixel = paced; }
    bool IsPacedByPixel() const { return m_pacedByPixel; }
    // Stops when the user ends (its event 0), at priority 10.
    std::shared_ptr<TConnection> StopWhenFinished(TTIFUser& user);
    // No more particles start (the rate drops to 0 at once, any fader of it is dropped); the blitter
    // goes with its last particle.
    void Stop();
    // Emits one batch now (the batch of one millisecond), then stops as above.
    void Burst();
    // The movement since the previous frame ((0, 1) when standing), scaled to the speed factor
    // × 1000 when that is above 10 in size, turned by a random angle within the spread around
    // direction + 180 degrees.
    TMyPoint GetEmitDirection();

    float GetEmissionRateFactor() const { return m_emissionRate.GetCurrent(); }
    float GetSpeedFactor() const { return m_speed.GetCurrent(); }
    const TAnimatedFloatValue& GetEmissionRateValue() const { return m_emissionRate; }
    const TAnimatedFloatValue& GetSpeedValue() const { return m_speed; }
    const TMyTime& GetLastUpdateTime() const { return m_lastUpdate; }
    int32_t GetDirection() const { return m_direction; }
    void SetDirection(int32_t degrees) { m_direction = degrees; }
    int32_t GetSpread() const { return m_spread; }
    void SetSpread(int32_t degrees) { m_spread = degrees; }
    bool IsDisposedWhenEmpty() const { return m_disposeWhenEmpty; }
    void SetDisposeWhenEmpty(bool dispose) { m_disposeWhenEmpty = dispose; }
    const std::vector<std::shared_ptr<TAbstractParticleLayer>>& GetLayers() const { return m_layers; }
    // The surface it draws on: its own once set, else its parent's.
    TBlitSurface* GetTargetSurface() const;

protected:
    // Takes the parent's surface when it has none of its own yet (a blitter made without parent).
    TBlitSurface* EnsureTargetSurface();

private:
    // Whether nothing the blitter draws can have changed since the last layer update.
    bool IsStillAt(int64_t elapsedMilliseconds) const;

    TMyTime m_lastUpdate;
    bool m_pacedByPixel = false;
    bool m_factorsChanged = false;
    // The shortest still time of the layers at their last update.
    int32_t m_stillMilliseconds = 0;
    int32_t m_direction = 0;
    int32_t m_spread = 360;
    bool m_disposeWhenEmpty = false;
    TAnimatedFloatValue m_speed{nullptr, 1.0f, 1.0f};
    TAnimatedFloatValue m_emissionRate{nullptr, 1.0f, 1.0f};
    TBlitSurface* m_surface = nullptr;
    std::vector<std::shared_ptr<TAbstractParticleLayer>> m_layers;
};

// Brings the blitter to the frame time minus 12 seconds, so that its next regular frame covers 12
// seconds and its effect is fully developed when first drawn.
void PrewarmBlitter(TBlitter& blitter);

} // namespace GFX
