// The moving parts of the temple map: the temples' looks, the current temple's glow in time with
// the music, the renovation sparkles, the flights across the sky and the fern.

#include <memory>

#include "engine/animation/AnimatedFloatValue.h"
#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/RotatingMotor.h"
#include "engine/animation/SpiralMotor.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/DataFolders.h"
#include "engine/host/GameBase.h"
#include "engine/particles/PreserveColorParticleBlitter.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ResManager.h"
#include "game/model/GameRun.h"
#include "game/particles/StarTrail.h"
#include "game/screens/S5_TempleSelection.h"
#include "game/screens/ScreenFlow.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {
namespace {

// The glow's pulse and its sound both start this long before the music's sync point; change it
// here and the two stay together.
constexpr int32_t kGlowLeadMilliseconds = 200;
constexpr int32_t kGlowHalfMilliseconds = 960;
constexpr int32_t kSmallGlowDepth = 10;
constexpr int32_t kSmallGlowOrbitMilliseconds = 9000;
constexpr int32_t kBalloonSeconds = 200;
constexpr int32_t kPlaneMilliseconds = 20000;

// The time runs from this call, not from the next frame, so the fader is made right where it is
// handed over.
std::unique_ptr<GFX::TEaseInOutTIF> Fade(int32_t milliseconds)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    return std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, milliseconds), 2, 0, 0);
}

// The glow's pulse: it swells and fades in halves of 960 ms, starting just before the music's beat.
std::unique_ptr<GFX::TEaseInOutTIF> Pulse(const GFX::TMyTime& sync)
{
    // With a sync point at 10000 ms the first half runs from 9800 to 10760, which is 960 ms long.
    // Every glow that is given the same sync value pulses in step.
    return std::make_unique<GFX::TEaseInOutTIF>(
        GFX::TMyTime::PlusMilliseconds(sync, -kGlowLeadMilliseconds),
        GFX::TMyTime::PlusMilliseconds(sync, kGlowHalfMilliseconds - kGlowLeadMilliseconds), 2, 3, -1);
}

} // namespace

// The count is kept in the game run and not in this screen, so a newly made map goes on with the
// next flyer instead of starting over.
int32_t S5_TempleSelection::GetFlyingObjectCounter()
{
    return CurrentGameRun().templeMapFlights;
}

int32_t S5_TempleSelection::GetBannerCaptionCounter()
{
    return CurrentGameRun().templeMapBannerCaptions;
}

// Each temple has a ruin, a renovated picture and a glow, and its state is shown by their alphas
// alone. The index is not checked, so it must be a valid temple. A fade of zero or less switches
// at once; a positive one lets the incoming picture fade in.
void S5_TempleSelection::SetTempleState(int32_t temple, int32_t state, int32_t fadeMilliseconds)
{
    GFX::TBlitter* ruin = m_elements->ruins[std::size_t(temple)];
    GFX::TBlitter* renovated = m_elements->renovated[std::size_t(temple)];
    GFX::TBlitter* glow = m_elements->glows[std::size_t(temple)];
    if (state == kTempleHidden) {
        ruin->SetAlpha(0.0f);
        renovated->SetAlpha(0.0f);
        glow->SetAlpha(0.0f);
    } else if (state == kTempleCurrent) {
        renovated->SetAlpha(0.0f);
        if (fadeMilliseconds <= 0) {
            ruin->SetAlpha(1.0f);
            glow->SetAlpha(0.0f);
        } else {
            // The glow is not set to zero in this branch, because StartTempleGlow gives it a
            // pulsing fader at the end of the method.
            ruin->SetAlphaFader(Fade(fadeMilliseconds));
        }
    } else if (state == kTempleRenovated) {
        // The ruin stays fully drawn while the renovated picture fades in, so the spot is not
        // empty halfway through.
        ruin->SetAlpha(1.0f);
        glow->SetAlpha(0.0f);
        if (fadeMilliseconds <= 0)
            renovated->SetAlpha(1.0f);
        else
            renovated->SetAlphaFader(Fade(fadeMilliseconds));
    }
    m_templeStates[std::size_t(temple)] = state;
    // Only a current temple that fades in starts its glow here; with an immediate switch the glow
    // stays at zero alpha.
    if (state == kTempleCurrent && fadeMilliseconds > 0)
        StartTempleGlow();
}

// Reads the sync time once and uses it for the big glow, the sound and the small glows; separate
// reads could give different sync points and pull them apart. Which temple glows comes from the
// profile, not from the caller. Each call creates its own set of small glows.
void S5_TempleSelection::StartTempleGlow()
{
    const TProfileState& profile = Profile();
    const bool templeEnd = IsTempleEndLevel(profile);
    const int32_t n = GlowingTempleOf(profile, templeEnd);
    ITempleAudio& audio = *m_audio;
    const GFX::TMyTime sync = audio.GetMusicSyncTime();
    GFX::TBlitter* glow = m_elements->glows[std::size_t(n)];
    glow->SetAlphaFader(Pulse(sync));
    audio.ScheduleSample(kGlowSound, GFX::TMyTime::PlusMilliseconds(sync, -kGlowLeadMilliseconds), 100, 100, true);

    const float scale = GetScreenScale();
    // Brings the glow up to the present time before its hotspots are read, since the orbit is
    // built from them.
    glow->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyPoint centre = glow->GetHotspotPoint(GFX::THotspot::Centre);
    GFX::TMyPoint top = glow->GetHotspotPoint(GFX::THotspot::TopMiddle);
    // The orbit's starting point lies 40 design units above the glow's top edge, so at a scale of
    // 0.5 it is 20 pixels higher.
    top.y -= int32_t(40.0f * scale);
    const GFX::TMyTime now = GFX::TMyTime::Now();
    m_smallGlows = SmallGlowCountOf(profile, templeEnd);
    for (int32_t j = 0; j < m_smallGlows; ++j) {
        // All small glows share the same centre, start time and 9000 ms turn and differ only in
        // their starting angle, so the gaps between them stay the same as they circle.
        auto orbit = std::make_unique<GFX::TRotatingMotor>(
            top, centre, 360.0f, float(SmallGlowOffsetDegrees(j)),
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kSmallGlowOrbitMilliseconds), 2,
                                              -1));
        auto* small = new GFX::TDIBBlitter(GetScreen(), kSmallGlowDepth, std::move(orbit),
                                           std::make_unique<GFX::TDummyBlitAnimator>("tempelglow-small.bmp"),
                                           GFX::THotspot::Centre);
        small->SetAlphaFader(Pulse(sync));
    }
}

// Sends two star emitters spiralling around the temple's centre from opposite sides.
void S5_TempleSelection::StartRenovationSparkles(int32_t temple)
{
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    GFX::TBlitter* renovated = m_elements->renovated[std::size_t(temple)];
    // The stars come with the board's particle pictures; without them the temple renovates quietly.
    if (resources == nullptr || !resources->HasResource(StarTrail_RHANDLE))
        return;
    renovated->AdvanceTo(GFX::TMyTime::Now(), false);
    const GFX::TMyPoint centre = renovated->GetHotspotPoint(GFX::THotspot::Centre);
    const float scale = GetScreenScale();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The offset is a point 150 design units above the centre, turned by the angle: at scale 1 the
    // first emitter starts 150 pixels above the centre and the second 150 below it.
    for (const float angle : {0.0f, 180.0f}) {
        auto* emitter = new GFX::TPreserveColorParticleBlitter(
            GetScreen(), std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, 0)));
        emitter->AddLayer(std::make_shared<StarTrailLayer>());
        const GFX::TMyPoint offset = GFX::RotatePoint(GFX::TMyPoint(0, int32_t(-150.0f * scale)), angle);
        auto radius = std::make_unique<GFX::TAnimatedFloatValue>(
            std::make_unique<GFX::TEaseInOutTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 3000), 2, 3, -1), 0.7f, 0.5f);
        auto spiral = std::make_unique<GFX::TSpiralMotor>(
            GFX::TMyPoint(centre.x + offset.x, centre.y + offset.y), centre, 360.0f,
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 2750), 2, 1), std::move(radius));
        // The reference is taken before the move, because the unique_ptr is null afterwards while
        // the motor lives on in the emitter.
        GFX::TBlitMotor& motor = *spiral;
        emitter->AddMotor(std::move(spiral));
        // Ties the end of the emitter to the end of its spiral, so no separate timer has to match
        // the spiral's length.
        emitter->StopWhenFinished(motor);
    }
}

// Starts the next flyer in the rotation. The biplane, its banner and the balloon are reused from
// launch to launch: they are hidden first, then the chosen one is shown and given a new motor.
void S5_TempleSelection::LaunchFlyingObject()
{
    GFX::TBlitter* plane = &m_elements->plane;
    GFX::TBlitter* banner = &m_elements->banner;
    GFX::TBlitter* balloon = &m_elements->balloon;
    // Hiding comes before the choice, so a launch that picks Nothing leaves the sky empty.
    for (GFX::TBlitter* flyer : {plane, banner, balloon})
        flyer->Hide(0);
    // The old value is used and the stored one moves on, so the first launch of a count that
    // starts at 0 is number 0, the biplane.
    const int32_t launch = CurrentGameRun().templeMapFlights++;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    switch (FlyingObjectOfLaunch(launch)) {
    case TFlyingObject::Balloon: {
        balloon->Show(0);
        const GFX::TBlitSurface* surface = GetScreen()->GetSurface();
        const double w = surface != nullptr ? surface->GetWidth() : 1024;
        const double h = surface != nullptr ? surface->GetHeight() : 768;
        // The balloon's current height is needed for the last path point, which lies one full
        // height above the screen's top edge.
        balloon->AdvanceTo(now, false);
        const int32_t height = balloon->GetCurrentRect().height;
        // On a 1024 by 768 screen the balloon rises from (512, 576) through (102, 384), (409, 192)
        // and (256, 0) to x 307 above the top edge.
        const GFX::TMyPoint points[] = {{int32_t(0.5 * w), int32_t(0.75 * h)},
                                        {int32_t(0.1 * w), int32_t(0.5 * h)},
                                        {int32_t(0.4 * w), int32_t(0.25 * h)},
                                        {int32_t(0.25 * w), 0},
                                        {int32_t(0.3 * w), -height}};
        auto path = std::make_unique<GFX::TPathMotor>(
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kBalloonSeconds * 1000), 0, 0),
            false);
        path->SetPathPoints(points);
        balloon->GetMotorContainer().Enqueue(std::move(path));
        balloon->SetStale();
        break;
    }
    case TFlyingObject::Biplane: {
        plane->Show(0);
        // Screen and plane are both advanced to now before their rectangles are read, because the
        // flight's end points are worked out from these sizes.
        GetScreen()->AdvanceTo(now, false);
        const GFX::TMyRect screenRect = GetScreen()->GetCurrentRect();
        plane->AdvanceTo(now, false);
        const GFX::TMyRect planeRect = plane->GetCurrentRect();
        // The plane comes in from above the top edge and leaves past the left one. On a 1024 by
        // 768 screen it starts at x 716, one plane height above the screen, and ends one plane
        // width left of it at y 460.
        auto flight = std::make_unique<GFX::TStraightMotor>(
            GFX::TMyPoint(int32_t(0.7 * screenRect.width), -planeRect.height),
            GFX::TMyPoint(-planeRect.width, int32_t(0.6 * screenRect.height)),
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kPlaneMilliseconds), 0, -1));
        // Connected before the motor is moved into the plane's container, while this pointer still
        // owns it.
        flight->ConnectEvent(
            GFX::kTIFEventFinished, this, [this](const GFX::TTIFEvent&) { OnPlaneFlightEnded(); }, 10);
        banner->Show(0);
        GFX::TBlitter* caption = &m_elements->bannerCaption;
        caption->Show(0);
        // The caption follows its own counter, which only biplane launches raise, so balloon and
        // empty launches do not use up a caption.
        caption->AddTIFUser(std::make_unique<GFX::TDummyBlitAnimator>(
            BannerCaptionAnimation(GetLanguageCode(), CurrentGameRun().templeMapBannerCaptions)));
        ++CurrentGameRun().templeMapBannerCaptions;
        plane->GetMotorContainer().Enqueue(std::move(flight));
        plane->SetStale();
        ITempleAudio& audio = *m_audio;
        // Starts silent and slides to volume 30 over five seconds, so the engine fades in. This
        // slide passes -1 as the rate, which leaves the rate to the second slide.
        m_planeChannel = audio.StartSample("plane.ogg", 110, 0, true);
        audio.SlideChannel(m_planeChannel, 30, -1, 5000);
        // The engine note drops a tenth while the plane flies past.
        audio.SlideChannel(m_planeChannel, -1, 90, kPlaneMilliseconds);
        break;
    }
    case TFlyingObject::Nothing:
        break;
    }
}

void S5_TempleSelection::OnPlaneFlightEnded()
{
    // Fades the engine loop out over five seconds instead of cutting it off when the plane has
    // gone. A launch that got no channel holds kNoChannel, which the sound player's adapter
    // ignores.
    m_audio->SlideChannel(m_planeChannel, 0, -1, 5000);
}

// Queues ten sways of three seconds up front, each made of two halves of 1500 ms. Sway 0 covers 0
// to 3000 ms and sway 9 covers 27000 to 30000 ms after the call.
void S5_TempleSelection::StartFern()
{
    GFX::TBlitter* fern = m_elements->fern;
    if (fern == nullptr)
        return;
    GFX::TMyTime t = GFX::TMyTime::Now();
    for (int32_t sway = 0; sway < 10; ++sway) {
        const GFX::TMyTime middle = GFX::TMyTime::PlusMilliseconds(t, 1500);
        const GFX::TMyTime end = GFX::TMyTime::PlusMilliseconds(t, 3000);
        fern->QueueAnimator(std::make_unique<GFX::TDynamicBlitAnimator>(
            "s5-animation-fern-upper", std::make_unique<GFX::TEaseInOutTIF>(t, middle, 0, 0, 0)));
        fern->QueueAnimator(std::make_unique<GFX::TDynamicBlitAnimator>(
            "s5-animation-fern-upper", std::make_unique<GFX::TEaseInOutTIF>(middle, end, 0, 1, 0)));
        // The next sway starts exactly where this one ends, which keeps the queued times free of
        // gaps and overlaps.
        t = end;
    }
}

} // namespace NoNo
