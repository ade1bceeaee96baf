/*
 * Plays the statue's sleep: entering sets a neutral mouth and resting pupils, and the eyes then
 * close in steps timed from that moment. Frame ticks drive the rest, as OnFrame moves the eyes on
 * and starts a snore cycle when one is due. A cycle plays the sound and makes three sprites that
 * rise one after another, fade and are disposed of.
 */
#include "game/screens/StatueSleepingState.h"

#include <array>
#include <memory>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/host/GameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/widgets/FontBlitter.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/StatueRules.h"
#include "game/screens/TempleAudio.h"

namespace NoNo {
namespace {

// Milliseconds after falling asleep at which each eye picture ends; the last one stays.
constexpr std::array<std::pair<const char*, int32_t>, 4> kEyeSequence = {
    {{"open", 2000}, {"sleepy", 2750}, {"open", 4250}, {"closed", 5750}}};

// The way the sleep sprites rise from the statue's mouth, in design units.
constexpr std::array<GFX::TMyPoint, 6> kSpritePath = {
    {{871, 333}, {790, 225}, {940, 130}, {850, 70}, {890, 40}, {871, 10}}};

// A sprite lives longer than the gap to the next, so neighbours overlap by 2000 ms: they run from
// 0 to 6000, 4000 to 10000 and 8000 to 14000.
constexpr int32_t kSpriteLifeMilliseconds = 6000;
constexpr int32_t kSpriteSpacingMilliseconds = 4000;

} // namespace

void TStatueSleepingState::OnEnter()
{
    const float scale = GetScreenScale();
    SetMouth("neutral");
    SetPupils(PupilAwakePoint(TPupil::Right, scale), PupilAwakePoint(TPupil::Left, scale));
    // The eye steps and the first snore are both timed from this moment.
    m_asleepSince = GFX::TMyTime::Now();
    m_eyeStep = 0;
    SetEyes(kEyeSequence[0].first);
    // A text that is already invisible needs no fade.
    if (Elements().text.GetAlpha() > 0.0f)
        Elements().bubble.FadeOutDelayed(300, 3000);
    m_nextSnore = GFX::TMyTime::PlusMilliseconds(m_asleepSince, kSnoreStartMilliseconds);
    if (GFX::TGameBase* game = GetScreenHost())
        game->ConnectFrameListener(this, [this] { OnFrame(); });
}

void TStatueSleepingState::OnFrame()
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Each eye picture holds until its time, then the next follows; the closed eyes stay.
    while (m_eyeStep + 1 < kEyeSequence.size() &&
           now >= GFX::TMyTime::PlusMilliseconds(m_asleepSince, kEyeSequence[m_eyeStep].second)) {
        // The loop catches up after a slow frame: at 3000 ms both 2000 and 2750 have passed, so
        // the third picture comes at once. The last entry's time is not read.
        ++m_eyeStep;
        SetEyes(kEyeSequence[m_eyeStep].first);
    }
    if (now >= m_nextSnore)
        OnSnoreCycle();
}

void TStatueSleepingState::OnSnoreCycle()
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Counted from now rather than from the missed time, so a long pause brings one snore and not
    // a burst.
    m_nextSnore = GFX::TMyTime::PlusMilliseconds(now, kSnorePeriodMilliseconds);
    ++m_snoreCycles;
    Audio().ScheduleSample("snore.ogg", now, 100, 100, false);
    // Without a screen the snore is still heard and counted, but no sprites are made.
    GFX::TCompositeBlitter* screen = Host().GetScreen();
    if (screen == nullptr)
        return;
    const float scale = GetScreenScale();
    std::array<GFX::TMyPoint, kSpritePath.size()> path;
    for (std::size_t i = 0; i < path.size(); ++i)
        path[i] = GFX::TMyPoint(int32_t(float(kSpritePath[i].x) * scale), int32_t(float(kSpritePath[i].y) * scale));
    for (int32_t k = 0; k < 3; ++k) {
        const GFX::TMyTime start = GFX::TMyTime::PlusMilliseconds(now, k * kSpriteSpacingMilliseconds);
        const GFX::TMyTime end = GFX::TMyTime::PlusMilliseconds(start, kSpriteLifeMilliseconds);
        auto rise = std::make_unique<GFX::TPathMotor>(std::make_unique<GFX::TLinearTIF>(start, end, 0, 0), false);
        rise->SetPathPoints(path);
        std::unique_ptr<GFX::TBlitMotor> first;
        // The first sprite rises at once. The others wait far off the screen until their start,
        // with the rise queued behind the standing motor.
        if (k == 0)
            first = std::move(rise);
        else
            first = std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(-4000, -4000), now, start);
        auto* sprite =
            new GFX::TDIBBlitter(screen, kSpriteDepth, std::move(first),
                                 std::make_unique<GFX::TDynamicBlitAnimator>(
                                     "s5-animation-sleeping", std::make_unique<GFX::TLinearTIF>(start, end, 0, 0)),
                                 GFX::THotspot::Centre);
        if (k > 0)
            sprite->GetMotorContainer().Enqueue(std::move(rise));
        // The first two fade evenly over their whole life; the last one eases out instead.
        if (k < 2)
            sprite->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(start, end, 1, 0));
        else
            sprite->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(start, end, 2, 1, 0));
        // Counted from now, so the wait before the start is included: the third sprite goes after
        // 2 * 4000 + 6000 = 14000 ms, just as its rise ends.
        sprite->DisposeAfter((k * kSpriteSpacingMilliseconds) + kSpriteLifeMilliseconds);
    }
}

} // namespace NoNo
