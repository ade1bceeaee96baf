/*
 * Stages the flight of a found gem. Launch first makes sure of all pictures, then schedules the
 * sounds and builds the trail, the gem and, on fast machines, two glows under their parents.
 * Trail, gem and glows are not linked to each other: each has its own path motor, and they stay
 * together because all of these are built from the same path and the same start time. The helpers
 * compute path, timing, sizes and sound times; the only state they change is the chime count of
 * the current game run.
 */
#include "game/play/effects/GemFlight.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/CompositeTIF.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/particles/CircleParticleEmitter.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/render/VectorCFuncsFactory.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/model/GameRun.h"
#include "game/particles/MagicTrails.h"
#include "game/screens/GemCounter.h"

namespace NoNo {

namespace {

constexpr const char* kOrangeGlow = "big-orangeglow-rotating.png";
constexpr const char* kBlueGlow = "big-blueglow-rotating.png";
constexpr const char* kTurquoiseGlow = "big-turqoiseglow-rotating.png";

// The pictures a flight of the setup shows: the gem, then on fast machines its orange glow and its second one.
std::vector<std::string> Pictures(const TGemFlight::TSetup& setup)
{
    // Launch reads this list by index: 0 is the gem, while 1 and 2 exist only at the Fast level.
    if (setup.performance != GFX::TPerformanceLevel::Fast)
        return {TGemFlight::StillImageName(setup.colour)};
    // Comparing with 0 instead of 1 also counts negative odd numbers as odd, since -3 % 2 is -1.
    return {setup.smallBoard ? TGemFlight::StillImageName(setup.colour) : TGemFlight::TurningImageName(setup.colour),
            kOrangeGlow, setup.glowChoice % 2 != 0 ? kBlueGlow : kTurquoiseGlow};
}

std::unique_ptr<GFX::TPathMotor> AlongPath(const std::array<GFX::TMyPoint, 3>& path, const GFX::TMyTime& now)
{
    // A new motor with its own timing for each call, because the blitter that receives it takes
    // ownership.
    auto motor = std::make_unique<GFX::TPathMotor>(TGemFlight::FlightTiming(now), false);
    motor->SetPathPoints(path);
    return motor;
}

// A glow turning once per period for as long as it lives; it fades with the gem's departure and
// goes once faded, so no invisible glow keeps turning (and keeps the main loop awake) afterwards.
GFX::TBlitter* AddGlow(GFX::TCompositeBlitter& board, const std::string& image, int32_t periodMs, int32_t depth,
                       const std::array<GFX::TMyPoint, 3>& path, const GFX::TMyTime& now)
{
    auto* glow = new GFX::TDIBBlitter(
        &board, depth, AlongPath(path, now),
        std::make_unique<GFX::TDynamicBlitAnimator>(
            image, std::make_unique<GFX::TLinearTIF>(periodMs, GFX::RepeatMode::RepeatAscending, -1)),
        GFX::THotspot::Centre);
    // The fade runs from 600 to 1300 ms, and the glow is disposed of at 1300 ms, their sum; a
    // shorter life would cut the fade off. The gem itself flies on until 2600 ms.
    glow->FadeOutDelayed(TGemFlight::kGlowFadeMs, TGemFlight::kGlowFadeDelayMs);
    glow->DisposeAfter(TGemFlight::kGlowFadeDelayMs + TGemFlight::kGlowFadeMs);
    return glow;
}

} // namespace

std::string TGemFlight::NextChimeName()
{
    // Uses the count before raising it: counts 0, 1, 2 and 3 give the endings 21, 22, 23 and 21
    // again.
    const std::string name = "gemparticles2" + std::to_string(CurrentGameRun().gemChimes % 3 + 1) + ".ogg";
    ++CurrentGameRun().gemChimes;
    return name;
}

uint32_t TGemFlight::GetChimeCount()
{
    return CurrentGameRun().gemChimes;
}

GFX::TMyTime TGemFlight::PlingTime(const GFX::TMyTime& now, const GFX::TMyTime& nextBeat, int32_t beatMs)
{
    const int32_t beat = beatMs > 0 ? beatMs : kQuietBeatMs;
    const int64_t ahead = GFX::MillisecondsBetween(now, nextBeat);
    // With a beat of 480 ms, a next beat 300 ms ahead gets 5.5 beats added, so the pling comes
    // 2640 ms after that beat and 2940 ms from now. At 200 ms ahead it gets 5 beats, 2400 ms, and
    // comes 2600 ms from now. Exactly half a beat, or a beat already past, also takes the 5.
    const double delay = double(ahead) * 2.0 > double(beat) ? 5.5 * beat : 5.0 * beat;
    return GFX::TMyTime::PlusMilliseconds(nextBeat, int32_t(delay));
}

std::array<GFX::TMyPoint, 3> TGemFlight::FlightPath(const GFX::TMyPoint& field, const GFX::TMyPoint& slot)
{
    GFX::TMyPoint middle((field.x + slot.x) / 2, (field.y + slot.y) / 2);
    // The lift carries a sign: a slot to the right raises the middle point, one to the left lowers
    // it. From (300, 400) to (700, 600) the middle (500, 500) rises by 200 to y 300.
    middle.y -= (slot.x - field.x) / 2;
    middle.y = std::max(middle.y, kHighestMiddleY);
    return {field, middle, slot};
}

std::unique_ptr<GFX::TCompositeTIF> TGemFlight::FlightTiming(const GFX::TMyTime& now)
{
    // The second part starts at the very moment the first ends, so both must keep using
    // kCruiseEndMs or the flight would get a gap or an overlap.
    return std::make_unique<GFX::TCompositeTIF>(
        std::make_unique<GFX::TLinearTIF>(GFX::TMyTime::PlusMilliseconds(now, kSwingOutMs),
                                          GFX::TMyTime::PlusMilliseconds(now, kCruiseEndMs), GFX::RepeatMode::PlayOnce,
                                          0),
        std::make_unique<GFX::TEaseInOutTIF>(GFX::TMyTime::PlusMilliseconds(now, kCruiseEndMs),
                                             GFX::TMyTime::PlusMilliseconds(now, kLandingMs),
                                             GFX::TEaseInOutTIF::kEaseOut, GFX::RepeatMode::PlayOnce, 0));
}

float TGemFlight::TrailFactor(int32_t gemWidth, float scale)
{
    // A scale of 0 or less would make the division meaningless, so the width is then taken as it
    // is.
    const float units = scale > 0.0f ? std::floor(float(gemWidth) / scale) : float(gemWidth);
    // A gem 60 pixels wide at scale 1.5 has 40 units and the factor 0.8. Below 20 units the factor
    // stays at 0.4, above 90 at 1.8.
    return std::clamp(units * 0.02f, 0.4f, 1.8f);
}

float TGemFlight::EmissionFactor(float trailFactor, GFX::TPerformanceLevel performance)
{
    return performance == GFX::TPerformanceLevel::Slow ? trailFactor / 3.0f : trailFactor;
}

TGemFlight::TParts TGemFlight::Launch(GFX::TCompositeBlitter& screen, GFX::TCompositeBlitter& board,
                                      const TSetup& setup, TSoundPlayer* sounds)
{
    // A picture the resources lack would end the game halfway through the flight: none of it starts.
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    const std::vector<std::string> pictures = Pictures(setup);
    // Stands before the chime is counted and the sounds are scheduled, so a flight that cannot
    // start is neither heard nor counted.
    for (const std::string& picture : pictures)
        if (resources == nullptr || !resources->HasResource(picture))
            throw std::runtime_error("the picture " + picture + " is missing");
    // Read once and passed to every motor; separate readings would let the parts drift apart.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Taken even without a sound player, so the count advances with each flight that starts.
    const std::string chime = NextChimeName();
    if (sounds != nullptr) {
        sounds->ScheduleSample(chime, now, 100, 100, false);
        // A rate of 0 leaves the pling at its own pitch.
        sounds->ScheduleSample("pling.ogg", PlingTime(now, sounds->GetMusicSyncTime(), sounds->GetMusicPeriod()), 0,
                               100, false);
    }

    const std::array<GFX::TMyPoint, 3> path = FlightPath(setup.field, setup.slot);
    const std::string still = StillImageName(setup.colour);
    const float k = TrailFactor(TGemCounter::GetImageWidth(still), setup.scale);
    const GameParticles::TKindTuning trailTuning{.emission = EmissionFactor(k, setup.performance)};

    TParts parts;
    // The trail swings out to the lower left alone, then leads the gem along the path.
    const GFX::TMyPoint swingOut(setup.field.x + int32_t(-50.0f * setup.scale),
                                 setup.field.y + int32_t(50.0f * setup.scale));
    auto* trail = new GFX::TPreserveColorParticleBlitter(
        &screen, std::make_unique<GFX::TStraightMotor>(
                     setup.field, swingOut,
                     std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kSwingOutMs),
                                                          GFX::TEaseInOutTIF::kEaseIn, GFX::RepeatMode::PlayOnce, 0)));
    auto follow = AlongPath(path, now);
    // The reference is taken before the move, which leaves `follow` empty; the motor itself stays
    // where it is, now owned by the trail's container. StopWhenFinished below needs it.
    GFX::TPathMotor& followed = *follow;
    trail->GetMotorContainer().Enqueue(std::move(follow));
    trail->SetSpread(360);
    // The radius runs from 4 to 19 pixels over the range of the factor; 0.8 gives 8.
    const int32_t radius = int32_t(11.0f * k);
    auto sparkles = std::make_shared<MagicTrails::SparkleLayer>(trailTuning);
    sparkles->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(radius));
    auto smallStars = std::make_shared<MagicTrails::SmallStarsLayer>(trailTuning);
    smallStars->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(radius));
    auto bigStars = std::make_shared<MagicTrails::BigStarsLayer>(trailTuning);
    bigStars->AddEmitter(std::make_shared<GFX::TCircleParticleEmitter>(radius));
    trail->AddLayer(sparkles);
    trail->AddLayer(smallStars);
    trail->AddLayer(bigStars);
    // Lasts 1100 ms, so it is still under way when the trail turns onto the path at 600 ms.
    trail->SetEmissionRateAnimation(
        1.0f, 0.0f, 0.0f,
        std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kTrailRiseMs),
                                             GFX::TEaseInOutTIF::kEaseIn, GFX::RepeatMode::PlayOnce, 0));
    // Bound to the path motor rather than the swing-out, so the trail lasts until the landing.
    trail->StopWhenFinished(followed);
    parts.trail = trail;

    const bool fast = setup.performance == GFX::TPerformanceLevel::Fast;
    std::unique_ptr<GFX::TBlitAnimator> look;
    if (fast) {
        // Turns forth over the first half of the flight and back over the second.
        const int32_t half = kLandingMs / 2;
        // On a small board pictures[0] is the still image even here; the animator and its timing
        // remain the same.
        look = std::make_unique<GFX::TDynamicBlitAnimator>(
            pictures[0],
            std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, half),
                                                 GFX::TEaseInOutTIF::kEaseInOut, GFX::RepeatMode::RepeatBackForth, 1));
    } else {
        look = std::make_unique<GFX::TDummyBlitAnimator>(pictures[0]);
    }
    auto* gem = new GFX::TDIBBlitter(&board, setup.slotDepth + kGemDepthOffset, AlongPath(path, now), std::move(look),
                                     GFX::THotspot::Centre);
    gem->SetTag(setup.colour);
    parts.gem = gem;

    if (fast) {
        const int32_t depth = setup.slotDepth + kGlowDepthOffset;
        parts.orangeGlow = AddGlow(board, pictures[1], kOrangeGlowPeriodMs, depth, path, now);
        // Decided by the picture chosen, not by glowChoice again, so period and picture cannot
        // disagree.
        const bool blue = pictures[2] == kBlueGlow;
        parts.secondGlow =
            AddGlow(board, pictures[2], blue ? kBlueGlowPeriodMs : kTurquoiseGlowPeriodMs, depth, path, now);
    }
    // Below the Fast level both glow pointers are still null.
    return parts;
}

} // namespace NoNo
