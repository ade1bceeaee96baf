/*
 * Shows a caption and a time side by side and takes them away again. Show keeps no pointers to the
 * two parts: the tags it sets are the only link by which FadeOut finds them. FadeOut may therefore
 * come without a Show before it, and it also clears what several Shows have left.
 */
#include "game/play/effects/TrapPenaltyDisplay.h"

#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/Translation.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/TimeLCDBlitter.h"

namespace NoNo {

namespace {

constexpr const char* kFont = "bigrio";
constexpr int32_t kFadeInMs = 200;
constexpr int32_t kFadeOutMs = 300;
// A little after the fade has ended, so its last frame is drawn.
constexpr int32_t kGoneAfterMs = 500;
// Design points, multiplied by the scale in Show. The caption ends at 570 and the time begins at
// 600, so at a scale of 0.5 they stand at 285 and 300.
constexpr int32_t kLine = 334;
constexpr int32_t kTimeLeft = 600;
constexpr int32_t kCaptionRight = 570;

void FadeIn(GFX::TBlitter& part)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    part.SetAlphaFader(std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kFadeInMs), 0, 0));
}

} // namespace

void TTrapPenaltyDisplay::Show(GFX::TCompositeBlitter& screen, int32_t penaltySeconds, float scale)
{
    const int32_t line = int32_t(float(kLine) * scale);
    auto* time = new GFX::TTimeLCDBlitter(
        penaltySeconds, kFont, &screen, kDepth,
        std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(int32_t(float(kTimeLeft) * scale), line)),
        GFX::THotspot::LeftMiddle);
    time->SetTag(kTimeTag);
    FadeIn(*time);
    auto* caption = new GFX::TFontBlitter(
        &screen, kDepth, kFont, GFX::TranslateText("Time Penalty:"),
        std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(int32_t(float(kCaptionRight) * scale), line)),
        GFX::THotspot::RightMiddle);
    caption->SetTag(kCaptionTag);
    FadeIn(*caption);
}

void TTrapPenaltyDisplay::FadeOut(GFX::TCompositeBlitter& screen)
{
    for (const char* tag : {kTimeTag, kCaptionTag})
        while (GFX::TBlitter* part = screen.FindByTag(tag)) {
            // The part stays on the screen while it fades, so its tag has to go first: otherwise
            // the search would find the same part again and the loop would not end.
            part->SetTag("");
            part->FadeOutDelayed(kFadeOutMs, 0);
            part->DisposeAfter(kGoneAfterMs);
        }
}

} // namespace NoNo
