/*
 * Performs the steps of TEndTallies on the elements of a screen laid over the game screen. Open
 * creates that overlay, resets its counters, fades in the first elements and wires the clicks;
 * after that Perform turns each step into a change or animation of the element with the step's
 * tag. Animations are only started here, since the waiting between steps is done by the step
 * queue. Sounds, flying gems, the time display and clicks go out through the hooks, any of which
 * may be empty.
 */
#include "game/play/tally/EndTallyOverlay.h"

#include <algorithm>
#include <limits>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/particles/LineParticleEmitter.h"
#include "engine/particles/ParticleBlitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/resources/ProgressBar.h"
#include "engine/resources/ResManager.h"
#include "engine/screenscript/ScreenFactory.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "engine/widgets/LCDBlitter.h"
#include "engine/widgets/TextAndIconButtonBlitter.h"
#include "game/particles/SwipeGlow.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// In front of the overlay: the swipe glows and the rotating glows behind the temple progress.
constexpr int32_t kSwipeGlowDepth = 13;
constexpr int32_t kBonusGlowDepth = 5;
// The arcade has no glue and no perfect-game row: its total moves up into their place.
constexpr int32_t kArcadeTotalRaise = 104;

GFX::TMyTime Later(const GFX::TMyTime& time, int32_t milliseconds)
{
    return GFX::TMyTime::PlusMilliseconds(time, milliseconds);
}

bool HasPicture(const std::string& name)
{
    const GFX::TResManager* resources = GFX::TResManager::GetSingleton();
    return resources != nullptr && resources->HasResource(name);
}

// The clicks of a button of the screen script: a captioned button reports through its icon.
void ConnectButton(GFX::TBlitter& element, GFX::TTrackableListener& listener, const GFX::TWidgetEventHandler& handler)
{
    if (auto* captioned = dynamic_cast<GFX::TTextAndIconButtonBlitter*>(&element))
        captioned->ConnectClick(&listener, handler);
    else if (auto* icon = dynamic_cast<GFX::TIconButtonBlitter*>(&element))
        icon->ConnectClicked(&listener, handler);
}

} // namespace

std::unique_ptr<TEndTallyOverlay> TEndTallyOverlay::Open(GFX::TMenuStateBase& state, const std::string& endText,
                                                         int32_t musicPeriod, bool arcade, THooks hooks)
{
    GFX::TCompositeBlitter* screen = state.GetScreen();
    GFX::TScreenFactory* factory = GFX::TScreenFactory::GetSingleton();
    // The script is looked up first, so nothing on the screen has been changed when Open gives up
    // here.
    if (screen == nullptr || factory == nullptr || factory->FindIndexedElement(kScreenName) == nullptr)
        return nullptr;
    GFX::TCompositeBlitter* overlay = factory->CreateScreen(kScreenName, *screen, kDepth);
    if (overlay == nullptr)
        return nullptr;
    overlay->SetAlpha(0.0f);
    std::unique_ptr<TEndTallyOverlay> opened(new TEndTallyOverlay(state, *overlay, musicPeriod, std::move(hooks)));
    TEndTallyOverlay& shown = *opened;

    shown.Element("timelcd").FadeOutDelayed(400, 0);
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The banner is optional: this lookup yields null for a missing tag, where Element would end
    // the program.
    if (GFX::TBlitter* banner = state.GetBlitter("gameoverblitter", false, true))
        banner->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(now, Later(now, shown.m_musicPeriod), 1, 0));
    // Both counters stand at 0 before the CountLcd steps run them up to the level score.
    for (const char* tag : {"tilessolvedlcd", "finalscorelcd"})
        if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(&shown.Element(tag)))
            lcd->SetValue(0);
    if (auto* label = dynamic_cast<GFX::TFontBlitter*>(&shown.Element("levelcompletelabel")))
        label->SetText(endText);
    if (arcade)
        for (const char* tag : {"finalscorelabel", "finalscorelcd"}) {
            GFX::TBlitter& element = shown.Element(tag);
            // A new element has its motor's position once it has been brought to the frame time.
            element.GetCurrentRect();
            const GFX::TMyPoint at = element.GetMotorPosition();
            // The raise is in design units while the motor position is in screen pixels, hence
            // Scaled. At a scale of 1 a total at y 400 goes to 296.
            element.SetPosition(GFX::TMyPoint(at.x, at.y - Scaled(kArcadeTotalRaise)));
        }
    // The tablet under the rows comes with the end text, so the rows never stand on the bare board.
    for (const char* tag : {arcade ? "tallypanel-arcade" : "tallypanel", "levelcompletelabel", "additionabort"})
        shown.FadeIn(shown.Element(tag), shown.m_musicPeriod);
    shown.ConnectClicks();
    return opened;
}

TEndTallyOverlay::TEndTallyOverlay(GFX::TMenuStateBase& state, GFX::TCompositeBlitter& overlay, int32_t musicPeriod,
                                   THooks hooks)
    : m_state(state), m_overlay(&overlay),
      m_musicPeriod(musicPeriod > 0 ? musicPeriod : TEndTallies::kDefaultMusicPeriod), m_hooks(std::move(hooks))
{
}

// The overlay element is not deleted here, as the blitter tree owns it.
TEndTallyOverlay::~TEndTallyOverlay() = default;

GFX::TBlitter& TEndTallyOverlay::Element(const std::string& tag) const
{
    // The lookup of a missing element ends the program with the tag in its message.
    return *m_state.GetBlitter(tag, false, false);
}

void TEndTallyOverlay::ConnectClicks()
{
    // The lambda holds this, so the object has to outlive any click that reports through it.
    const GFX::TWidgetEventHandler report = [this](const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) {
        if (m_hooks.onClick)
            m_hooks.onClick(event, std::string(tag));
    };
    for (const char* tag : {"additionabort", "showrank"})
        ConnectButton(Element(tag), *this, report);
    // The menu button leaves the tallies like the continue button while they run.
    GFX::TBlitter& menu = Element("menu");
    // The button is looked up as "menu" before this and answers to the new tag afterwards; the
    // last tally steps retag it once more, to "backtomainmenu".
    menu.SetTag("additionabort-menu");
    ConnectButton(menu, *this, report);
}

void TEndTallyOverlay::FadeIn(GFX::TBlitter& element, int32_t milliseconds)
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Lasts at least 1 ms, so the fade never starts and ends at the same time.
    element.SetAlphaFader(std::make_unique<GFX::TLinearTIF>(now, Later(now, std::max(milliseconds, 1)), 0, 0));
}

int32_t TEndTallyOverlay::UntilMusicSync() const
{
    TSoundPlayer* sound = TSoundPlayer::GetSingleton();
    if (sound == nullptr)
        return 0;
    // With the sync at 12300 ms and now at 12100 ms the wait is 200. A sync time already past
    // gives 0, and the upper bound keeps the 64-bit difference within the result's range.
    const int64_t wait = sound->GetMusicSyncTime().ToMilliseconds() - GFX::TMyTime::Now().ToMilliseconds();
    return int32_t(std::clamp<int64_t>(wait, 0, std::numeric_limits<int32_t>::max()));
}

void TEndTallyOverlay::Perform(const TTallyStep& step)
{
    // A missing tag is fatal through Element, but Retag tolerates it. LCD and text actions on an
    // element of another type do nothing, because the cast gives null.
    switch (step.action) {
    case TTallyAction::SwipeGlow:
        SwipeGlow(step);
        break;
    case TTallyAction::PlaySample:
        if (m_hooks.playSample)
            m_hooks.playSample(step.text);
        break;
    case TTallyAction::FadeIn:
        FadeIn(Element(step.tag), step.ms);
        break;
    case TTallyAction::SetLcd:
        if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(&Element(step.tag)))
            lcd->SetValue(int32_t(step.value));
        break;
    case TTallyAction::CountLcd:
        if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(&Element(step.tag))) {
            const GFX::TMyTime now = GFX::TMyTime::Now();
            lcd->AnimateTo(int32_t(step.value),
                           std::make_unique<GFX::TLinearTIF>(now, Later(now, std::max(step.ms, 1)), 0, 0));
        }
        break;
    case TTallyAction::MultiplierFormat:
        if (auto* lcd = dynamic_cast<GFX::TLCDBlitter*>(&Element(step.tag)))
            lcd->SetMultiplierMode();
        break;
    case TTallyAction::SetText:
        if (auto* text = dynamic_cast<GFX::TFontBlitter*>(&Element(step.tag)))
            text->SetText(step.text);
        break;
    case TTallyAction::FlyGemsUp:
        if (m_hooks.flyGemsUp)
            m_hooks.flyGemsUp(step.ms);
        break;
    case TTallyAction::Retag:
        if (GFX::TBlitter* element = m_state.GetBlitter(step.tag, false, true))
            element->SetTag(step.other);
        break;
    case TTallyAction::MoveUp: {
        GFX::TBlitter& element = Element(step.tag);
        const GFX::TMyPoint at = element.GetMotorPosition();
        // y grows downwards, so a negative value lifts the element: 400 with -30 gives 370.
        element.SetPosition(GFX::TMyPoint(at.x, at.y + int32_t(step.value)));
        break;
    }
    case TTallyAction::SlideInMeter:
        SlideInMeter(step.ms);
        break;
    case TTallyAction::BonusGlows:
        BonusGlows(step.tag);
        break;
    case TTallyAction::FastForwardTime:
        if (m_hooks.fastForwardTime)
            m_hooks.fastForwardTime(step.ms);
        break;
    case TTallyAction::PlaceAt:
        // In design units like every position of the screens: unscaled, the button would stand below
        // the bottom edge of a 640 x 480 screen.
        Element(step.tag).SetPosition(GFX::TMyPoint(Scaled(step.x), Scaled(step.y)));
        break;
    }
}

// A band of light sweeps down over a row, from the top of the first element to its bottom, as wide as
// both elements together.
void TEndTallyOverlay::SwipeGlow(const TTallyStep& step)
{
    // The glow is only an ornament: without a screen or its picture it is left out and the tallies
    // go on.
    GFX::TCompositeBlitter* screen = m_state.GetScreen();
    if (screen == nullptr || !HasPicture(SwipeGlow_RHANDLE))
        return;
    GFX::TBlitter& row = Element(step.tag);
    GFX::TBlitter& other = Element(step.other);
    // The band spans both elements, whichever stands further left. A label from 100 to 280 and a
    // display from 300 to 420 give a width of 320 pixels.
    const int32_t left =
        std::min(row.GetHotspotPoint(GFX::THotspot::BottomLeft).x, other.GetHotspotPoint(GFX::THotspot::BottomLeft).x);
    const int32_t right = std::max(row.GetHotspotPoint(GFX::THotspot::BottomRight).x,
                                   other.GetHotspotPoint(GFX::THotspot::BottomRight).x);
    // Hotspots are global, while the glow is placed on the screen and needs local positions. Both
    // ends use left, so the band moves straight down.
    const GFX::TMyPoint from =
        screen->GlobalToLocalPoint(GFX::TMyPoint(left, row.GetHotspotPoint(GFX::THotspot::TopLeft).y));
    const GFX::TMyPoint to =
        screen->GlobalToLocalPoint(GFX::TMyPoint(left, row.GetHotspotPoint(GFX::THotspot::BottomLeft).y));
    const GFX::TMyTime now = GFX::TMyTime::Now();
    auto motor = std::make_unique<GFX::TStraightMotor>(
        from, to, std::make_unique<GFX::TLinearTIF>(now, Later(now, std::max(step.ms, 1)), 0, 0));
    // Taken before the move below: afterwards motor is null, while the object itself lives on in
    // the glow and can still be referred to.
    GFX::TBlitMotor& driver = *motor;
    auto* glow = new GFX::TParticleBlitter(screen, kSwipeGlowDepth, std::move(motor));
    auto layer = std::make_shared<SwipeGlowLayer>();
    layer->AddEmitter(std::make_shared<GFX::TLineParticleEmitter>(std::max(right - left, 1), 0.0f, 360.0f));
    glow->AddLayer(layer);
    glow->SetEmissionRateAnimation(step.rate, step.rate, step.rate, nullptr);
    // No pointer to the glow is kept, so it has to end itself: emission stops when the motor
    // arrives, and the blitter goes once its last particle is gone.
    glow->SetDisposeWhenEmpty(true);
    glow->StopWhenFinished(driver);
}

// The meter comes in from the left, full: a bonus level fills the temple's progress at once.
void TEndTallyOverlay::SlideInMeter(int32_t milliseconds)
{
    // Stays hidden until AddBonus fades it in near the end, after the rotating glows have started
    // at its place.
    Element("templeprogress-bonuslevel").SetAlpha(0.0f);
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // Both elements start the meter's width to the left, so they travel together. With a width of
    // 200 an element resting at x 20 runs from -180 to 20.
    const int32_t width = Element("templeprogress-meter").GetCurrentRect().width;
    for (const char* tag : {"templeprogress-meter", "templeprogress"}) {
        GFX::TBlitter& element = Element(tag);
        element.SetAlpha(1.0f);
        // Called for its effect: as in Open, it brings the motor position up to date before that
        // is read.
        element.GetCurrentRect();
        const GFX::TMyPoint at = element.GetMotorPosition();
        element.AddMotor(std::make_unique<GFX::TStraightMotor>(
            GFX::TMyPoint(at.x - width, at.y), at,
            std::make_unique<GFX::TLinearTIF>(now, Later(now, std::max(milliseconds, 1)), 0, 0)));
    }
    if (auto* bar = dynamic_cast<GFX::TProgressBar*>(&Element("templeprogress"))) {
        // Takes the bar's own maximum, so it is full whatever its range.
        bar->SetValue(bar->GetMaximum());
        bar->SetDirty();
    }
}

void TEndTallyOverlay::BonusGlows(const std::string& anchorTag)
{
    GFX::TCompositeBlitter* screen = m_state.GetScreen();
    if (screen == nullptr)
        return;
    // The centre is worked out once, so the glows stay there even if the anchor moves later.
    const GFX::TMyPoint centre = screen->GlobalToLocalPoint(Element(anchorTag).GetHotspotPoint(GFX::THotspot::Centre));
    const struct
    {
        const char* picture;
        int32_t turn;
    } glows[] = {{"big-orangeglow-rotating.png", 35000},
                 {"big-blueglow-rotating.png", 23000},
                 {"big-turqoiseglow-rotating.png", 15000}};
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (const auto& glow : glows) {
        // Each picture is checked on its own, so a missing one drops just its glow.
        if (!HasPicture(glow.picture))
            continue;
        auto* blitter = new GFX::TDIBBlitter(screen, kBonusGlowDepth, std::make_unique<GFX::TStandingMotor>(centre),
                                             std::make_unique<GFX::TDynamicBlitAnimator>(
                                                 glow.picture, std::make_unique<GFX::TLinearTIF>(glow.turn, 2, -1)),
                                             GFX::THotspot::Centre);
        // The fade starts after 600 ms and takes 700 ms, ending at 1300.
        blitter->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(Later(now, 600), Later(now, 1300),
                                                                    GFX::TEaseInOutTIF::kEaseOut, 1, 0));
        // Faded out after 1.3 s; the element goes once its last frame is surely drawn.
        blitter->DisposeAfter(5000);
    }
}

} // namespace NoNo
