/*
 * Moves a line of glow particles across the screen. Along takes the path and the width from a
 * label's corners and hands them to Play, which builds the moving blitter, gives it a layer with
 * one line emitter and ties the end of emission to the end of the motion.
 */
#include "game/play/effects/SwipeGlowSweep.h"

#include <algorithm>
#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/Blitter.h"
#include "game/particles/SwipeGlow.h"

namespace NoNo {

GFX::TParticleBlitter* TSwipeGlowSweep::Play(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& from,
                                             const GFX::TMyPoint& to, int32_t durationMs, int32_t lineLength,
                                             float rate)
{
    // One reading of the clock serves both the motion and the head start below. A duration of zero
    // or less becomes 1 ms, so the motion's end stays after its start.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    auto motor = std::make_unique<GFX::TStraightMotor>(
        from, to,
        std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, std::max(durationMs, 1)),
                                          GFX::RepeatMode::PlayOnce, 0));
    // Taken before the motor is moved into the blitter; the move hands over the pointer and not
    // the object, so the reference stays good.
    GFX::TStraightMotor& path = *motor;
    auto* sweep = new GFX::TParticleBlitter(&screen, kDepth, std::move(motor));
    auto layer = std::make_shared<SwipeGlowLayer>();
    layer->AddEmitter(std::make_shared<GFX::TLineParticleEmitter>(std::max(lineLength, 0), 0.0f, 360.0f));
    sweep->AddLayer(layer);
    sweep->StopWhenFinished(path);
    sweep->AdvanceTo(GFX::TMyTime::PlusMilliseconds(now, -kHeadStartMilliseconds), false);
    sweep->SetEmissionRateAnimation(rate, rate, rate, nullptr);
    return sweep;
}

GFX::TParticleBlitter* TSwipeGlowSweep::Along(GFX::TCompositeBlitter& screen, GFX::TBlitter& label,
                                              GFX::TBlitter* reach, int32_t durationMs, float rate)
{
    const GFX::TMyPoint top = label.GetHotspotPoint(GFX::THotspot::TopLeft);
    const GFX::TMyPoint bottom = label.GetHotspotPoint(GFX::THotspot::BottomLeft);
    GFX::TBlitter& end = reach != nullptr ? *reach : label;
    // A label starting at x 100 and a reach ending at 340 give 240; a negative result becomes 0 in
    // Play.
    const int32_t length = end.GetHotspotPoint(GFX::THotspot::BottomRight).x - bottom.x;
    return Play(screen, top, bottom, durationMs, length, rate);
}

} // namespace NoNo
