/*
 * Moves the slider between the hand and hammer buttons and fades it out for the owl. Its places
 * come from the two buttons' motors at the time of the call, so the elements are first advanced to
 * now and then read.
 */
#include "game/play/hud/ToolSlider.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"
#include "game/play/rules/LevelPlay.h"

namespace NoNo {
namespace {

constexpr int32_t kEaseOut = 2;

void FadeTo(GFX::TBlitter& slider, float alpha)
{
    // A slider already at the wanted alpha gets no new fader, so choosing hand after hammer does
    // not make it fade in again.
    if (slider.GetAlpha() == alpha)
        return;
    // The same ramp runs forwards to show and backwards to hide. The target itself is not passed
    // on, so it should be 0 or 1.
    const int32_t mode = alpha > 0.0f ? GFX::RepeatMode::PlayOnce : GFX::RepeatMode::PlayOnceBackwards;
    slider.SetAlphaFader(std::make_unique<GFX::TLinearTIF>(TToolSlider::kMoveMs, mode, 0));
}

} // namespace

void TToolSlider::Select(GFX::TCompositeBlitter& screen, int32_t tool, bool quiet)
{
    GFX::TBlitter* slider = screen.FindByTag(kTag);
    GFX::TBlitter* hand = screen.FindByTag("hand");
    GFX::TBlitter* hammer = screen.FindByTag("hammer");
    // Screens that lack one of the three are left as they are.
    if (slider == nullptr || hand == nullptr || hammer == nullptr)
        return;
    if (tool == kToolOwl) {
        FadeTo(*slider, 0.0f);
        return;
    }
    if (tool != kToolHand && tool != kToolHammer)
        return;
    FadeTo(*slider, 1.0f);
    // A screen just built has not placed its elements yet.
    for (GFX::TBlitter* element : {slider, hand, hammer})
        element->AdvanceTo(GFX::TMyTime::Now(), false);
    // The slider lies under the button of its tool, both placed alike by the screen script.
    const GFX::TMyPoint handAt = hand->GetMotorPosition();
    const GFX::TMyPoint hammerAt = hammer->GetMotorPosition();
    const GFX::TMyPoint to = tool == kToolHand ? handAt : hammerAt;
    // The way starts at the other tool's button, not at the slider's present position.
    const GFX::TMyPoint from = tool == kToolHand ? hammerAt : handAt;
    // Already in place, or a quiet hand: it stands there without a slide. A quiet hammer still
    // slides over from the hand.
    if (slider->GetMotorPosition() == to || (quiet && tool == kToolHand)) {
        slider->AddMotor(std::make_unique<GFX::TStandingMotor>(to));
        return;
    }
    slider->AddMotor(std::make_unique<GFX::TStraightMotor>(
        from, to, std::make_unique<GFX::TEaseInOutTIF>(kMoveMs, kEaseOut, GFX::RepeatMode::PlayOnce, 0)));
}

} // namespace NoNo
