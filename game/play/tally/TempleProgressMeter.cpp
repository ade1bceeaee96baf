/*
 * Drives the tagged progress elements of an overlay: the frame slides in, the bar starts at the
 * old value, then grows by one level while glows light up at its new end. Prepare has to come
 * before Advance, because Advance adds its step to the value the bar is showing. The element
 * pointers are found once in the constructor and kept, so the meter must not be used after the
 * overlay's elements are gone. LightGlows needs none of them and can be called alone.
 */
#include "game/play/tally/TempleProgressMeter.h"

#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/MyTime.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ProgressBar.h"

namespace NoNo {

namespace {

// One rotating glow: its picture and how long one pass of its endless animation takes.
struct TGlow
{
    const char* image;
    int32_t turnMilliseconds;
};

// The unequal turning times keep the three pictures shifting against each other where they
// overlap.
constexpr TGlow kGlows[] = {{"big-orangeglow-rotating.png", 35000},
                            {"big-blueglow-rotating.png", 23000},
                            {"big-turqoiseglow-rotating.png", 15000}};

} // namespace

// The count is lowered by one to leave out the level just solved, then wrapped within the temple:
// 8 gives 7 * 1000 / 14 = 500, 14 gives 928, and 15 starts the next temple at 0. Multiplying
// before dividing keeps the precision; 13 steps of 71 would give only 923.
int32_t TTempleProgressMeter::ValueBefore(int32_t completedLevels)
{
    if (completedLevels <= 0)
        return 0;
    return (completedLevels - 1) % kLevelsPerTemple * kFull / kLevelsPerTemple;
}

// Any element may be missing. If the one tagged as the bar is of another type, the cast gives null
// and the meter counts as absent.
TTempleProgressMeter::TTempleProgressMeter(GFX::TCompositeBlitter& overlay)
    : m_meter(overlay.FindByTag("templeprogress-meter")), m_plant(overlay.FindByTag("templeprogress-plant3")),
      m_bonus(overlay.FindByTag("templeprogress-bonuslevel")),
      m_bar(dynamic_cast<GFX::TProgressBar*>(overlay.FindByTag("templeprogress")))
{
}

void TTempleProgressMeter::Prepare(int32_t completedLevels)
{
    if (m_bar == nullptr)
        return;
    // The bonus-level mark belongs to the bonus levels' tally, not to a temple's.
    if (m_bonus != nullptr)
        m_bonus->SetAlpha(0.0f);
    for (GFX::TBlitter* element : {m_meter, m_plant})
        if (element != nullptr)
            element->SetAlpha(1.0f);
    // The resting place is read first and becomes the end of the slide, which starts one frame
    // height above it: a frame 120 high resting at y 40 starts at -80.
    if (m_meter != nullptr) {
        // A screen just built has not placed its elements yet.
        m_meter->AdvanceTo(GFX::TMyTime::Now(), false);
        const GFX::TMyPoint at = m_meter->GetMotorPosition();
        const int32_t height = m_meter->GetCurrentRect().height;
        m_meter->AddMotor(std::make_unique<GFX::TStraightMotor>(
            GFX::TMyPoint{at.x, at.y - height}, at, std::make_unique<GFX::TLinearTIF>(kSlideMilliseconds, 0, 0)));
    }
    // Set at once, without animation, so that Advance has the right value to start from.
    m_bar->SetValue(ValueBefore(completedLevels));
}

GFX::TMyPoint TTempleProgressMeter::EndPoint(int32_t value) const
{
    if (m_bar == nullptr)
        return {};
    const GFX::TMyRect rect = m_bar->GetCurrentRect();
    const GFX::TMyRect filled = GFX::TProgressBar::FilledPart(rect, value, m_bar->GetMaximum(), m_bar->IsVertical());
    // A vertical bar ends at the top edge of its filled part, a horizontal one at the right edge.
    if (m_bar->IsVertical())
        return {rect.origin.x + rect.width / 2, filled.origin.y};
    return {filled.origin.x + filled.width, rect.origin.y + rect.height / 2};
}

std::vector<GFX::TBlitter*> TTempleProgressMeter::Advance(GFX::TCompositeBlitter& screen, int32_t milliseconds)
{
    if (m_bar == nullptr)
        return {};
    // Each call adds a further step of 71, so it is meant to be called once per level counted. The
    // last level of a temple goes from 928 to 999.
    const int32_t value = m_bar->GetShownValue() + kLevelStep;
    // At least 1 ms, so that a time of 0 or less still gives the animation a span to run over.
    m_bar->AnimateTo(value, std::make_unique<GFX::TLinearTIF>(std::max(milliseconds, 1), 0, 0));
    // The glows stand at the new end from the start, while the bar is still growing towards it.
    return LightGlows(screen, EndPoint(value), kGlowDepth);
}

std::vector<GFX::TBlitter*> TTempleProgressMeter::LightGlows(GFX::TCompositeBlitter& screen, const GFX::TMyPoint& at,
                                                             int32_t depth)
{
    // One reading of the clock serves all three glows, so they fade together, from 600 to 1300 ms
    // after it.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const GFX::TMyTime fadeStart = GFX::TMyTime::PlusMilliseconds(now, kGlowShineMilliseconds);
    const GFX::TMyTime fadeEnd = GFX::TMyTime::PlusMilliseconds(now, kGlowShineMilliseconds + kGlowFadeMilliseconds);
    std::vector<GFX::TBlitter*> glows;
    // Each glow has its own try block: one that fails does not stop the others, and the list may
    // come back shorter or empty.
    for (const TGlow& kind : kGlows) {
        try {
            auto* glow = new GFX::TDIBBlitter(
                &screen, depth, std::make_unique<GFX::TStandingMotor>(at),
                std::make_unique<GFX::TDynamicBlitAnimator>(
                    kind.image,
                    std::make_unique<GFX::TLinearTIF>(kind.turnMilliseconds, GFX::RepeatMode::RepeatAscending, -1)),
                GFX::THotspot::Centre);
            // Played backwards the ease-out fades from full to nothing.
            glow->SetAlphaFader(
                std::make_unique<GFX::TEaseInOutTIF>(fadeStart, fadeEnd, 2, GFX::RepeatMode::PlayOnceBackwards, 0));
            // A faded glow would turn on for ever: it goes once its fade is over.
            glow->DisposeAfter(kGlowShineMilliseconds + kGlowFadeMilliseconds);
            glows.push_back(glow);
        } catch (const std::exception& error) {
            // A data set without the glow pictures loses only the glow.
            if (TMainLogFile* log = TMainLogFile::GetSingleton())
                log->WriteLine(std::string("The temple meter shows no glow ") + kind.image + ": " + error.what());
        }
    }
    // The pointers are good only until the glows dispose of themselves after 1300 ms; a caller
    // must not keep them longer.
    return glows;
}

} // namespace NoNo
