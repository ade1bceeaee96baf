/*
 * Drives what the player sees of the level's time: the number, its warning, the moving picture and
 * the doors. StartTimeLapse gives every layer and the sun clocks of their own, which enter
 * themselves in a shared list; MoveTimeLapse and SetPaused reach them through that list without
 * owning them. The warning runs apart from this, with Warn starting a tick and a timed step
 * raising it later. Attach has to come before StartTimeLapse, which otherwise only empties the
 * list.
 */
#include "game/play/hud/TimeDisplay.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/animation/BoostableLinearTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/PathMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/widgets/LCDBlitter.h"
#include "game/play/hud/TimeLapseClock.h"
#include "game/play/hud/TimeWarning.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

TTimeDisplay::TTimeDisplay() : m_warningSound(&SoundPlayerWarningSound()) {}

TTimeDisplay::~TTimeDisplay() = default;

void TTimeDisplay::Attach(const TRegularScreenElements* elements, const TGameScreenPlaces* places)
{
    m_elements = elements;
    m_places = places;
}

void TTimeDisplay::ShowSeconds(int32_t secondsLeft)
{
    if (m_elements != nullptr && m_elements->time != nullptr)
        m_elements->time->SetValue(std::max(secondsLeft, 0));
}

void TTimeDisplay::StartTimeLapse(int32_t seconds)
{
    // Clocks of an earlier run leave the list but live on with their owners. They are no longer
    // moved or paused from here, and their destructors then find nothing to erase.
    m_timeLapse->clear();
    if (m_elements == nullptr)
        return;
    // A level without time still gets a picture that runs, for one second.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const GFX::TMyTime end = GFX::TMyTime::PlusParts(now, std::max(seconds, 1), 0);
    // Each user owns its clock, so every call makes a new one. They share one start and end, which
    // keeps sky and sun in step; the sun takes two, one for its path and one for its picture.
    auto clock = [&] { return std::make_unique<TTimeLapseClock>(now, end, m_timeLapse); };
    for (std::size_t i = 0; i < m_elements->timeLapseLayers.size(); ++i)
        if (GFX::TBlitter* layer = m_elements->timeLapseLayers[i])
            layer->AddTIFUser(
                std::make_unique<GFX::TDynamicBlitAnimator>(TRegularScreenElements::kTimeLapseLayerTags[i], clock()));
    if (GFX::TBlitter* sun = m_elements->sun; sun != nullptr && m_places != nullptr) {
        auto path = std::make_unique<GFX::TPathMotor>(clock(), false);
        path->SetPathPoints(m_places->sunPath);
        sun->AddMotor(std::move(path));
        sun->AddTIFUser(std::make_unique<GFX::TDynamicBlitAnimator>("sun_anim", clock()));
    }
}

// Every clock gets the same target, now shifted by the seconds. With 30 over 1000 ms that is now
// plus 30 s and a length of 1 s; with -30 it is now minus 30 s, through the second boost. Zero
// seconds or no duration changes nothing.
void TTimeDisplay::MoveTimeLapse(int32_t seconds, int32_t durationMs)
{
    if (seconds == 0 || durationMs <= 0)
        return;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const GFX::TMyTime length = GFX::TMyTime::FromMilliseconds(durationMs);
    for (GFX::TBoostableLinearTIF* clock : *m_timeLapse) {
        if (seconds > 0)
            clock->StartBoost(GFX::TMyTime::PlusParts(now, seconds, 0), length);
        else
            clock->StartSecondBoost(GFX::TMyTime::MinusParts(now, -seconds, 0), length);
    }
}

void TTimeDisplay::SetPaused(bool paused)
{
    for (GFX::TBoostableLinearTIF* clock : *m_timeLapse)
        clock->SetPaused(paused);
}

// Calls off a waiting tick rise along with the clocks. The element and place pointers stay as they
// are; only Attach changes them.
void TTimeDisplay::Forget()
{
    m_timeLapse->clear();
    m_tickStart.Clear();
}

void TTimeDisplay::Warn(int32_t secondsLeft, int32_t warningSeconds, std::function<int32_t()> secondsNow)
{
    // When no tick starts, this returns before touching the steps, so a rise still waiting from an
    // earlier tick keeps its time.
    if (!TTimeWarning::OnSecond(*m_warningSound, m_elements != nullptr ? m_elements->time : nullptr, secondsLeft,
                                warningSeconds))
        return;
    // A new tick replaces the rise still waiting, so at most one is pending. The step asks
    // secondsNow when it runs, because secondsLeft is out of date by then.
    m_tickStart.Clear();
    m_tickStart.Wait(TTimeWarning::kTickStartMs).Do([this, secondsNow = std::move(secondsNow)] {
        TTimeWarning::RaiseTick(*m_warningSound, secondsNow());
    });
    m_tickStart.Start();
    // Without a host no frames come: the tick rises at once.
    if (GetScreenHost() == nullptr)
        m_tickStart.RunToEnd();
}

void TTimeDisplay::EndWarning()
{
    // Cleared first, so that a waiting rise cannot act on the tick after the warning has ended.
    m_tickStart.Clear();
    TTimeWarning::End(*m_warningSound, m_elements != nullptr ? m_elements->time : nullptr);
}

void TTimeDisplay::CloseDoors()
{
    GFX::TCompositeBlitter* doors = m_elements != nullptr ? m_elements->doors : nullptr;
    if (doors == nullptr || m_places == nullptr)
        return;
    // Scheduled before the pictures are loaded, so a missing door does not silence the sound.
    if (TSoundPlayer* sound = TSoundPlayer::GetSingleton())
        sound->ScheduleSample("goldendoors.ogg", GFX::TMyTime::Now(), 100, 100, false);
    // The doors fade in as they slide, so nothing of them shows beside the time picture.
    const std::tuple<const char*, GFX::TMyPoint, GFX::TMyPoint> sides[] = {
        {"zeitanzeige-tor-links.bmp", m_places->leftDoorFrom, m_places->leftDoorTo},
        {"zeitanzeige-tor-rechts.bmp", m_places->rightDoorFrom, m_places->rightDoorTo}};
    for (const auto& [image, from, to] : sides) {
        // Each door has its own try, so a missing picture on one side does not keep the other from
        // closing.
        try {
            auto* door = new GFX::TDIBBlitter(
                doors, 90,
                std::make_unique<GFX::TStraightMotor>(from, to, std::make_unique<GFX::TLinearTIF>(kDoorsMs, 0, 0)),
                std::make_unique<GFX::TDummyBlitAnimator>(image), GFX::THotspot::TopLeft);
            // The fade takes 1500 ms of the 2500 ms slide, so the doors are fully there before
            // they meet.
            door->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(1500, 0, 0));
        } catch (const std::exception& error) {
            // The doors are decoration: without the picture the time-out goes on behind open doors.
            GFX::WriteMainLogLine(std::string("The golden door ") + image + " is missing: " + error.what());
        }
    }
}

} // namespace NoNo
