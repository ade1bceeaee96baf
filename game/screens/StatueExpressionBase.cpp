/*
 * Holds what the moods share: the speech bubble, the reaction to the nose, the count of quiet
 * seconds and the pictures of eyes, mouth and pupils. The constructor shows the text and connects
 * the nose and the second tick; a derived OnEnter then sets the face. A nose click leads on to a
 * staring state, and too many ticks lead to a sleeping one. Before either change the state drops
 * its own connections, so it no longer reacts while it is being replaced. The nose clicks and
 * their texts live in the current game run and so outlast a mood.
 */
#include "game/screens/StatueExpressionBase.h"

#include <memory>
#include <vector>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/host/GameBase.h"
#include "engine/menus/MenuStateBase.h"
#include "engine/render/BlitSurface.h"
#include "engine/render/Blitter.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/DIBBlitter.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/widgets/FontBlitter.h"
#include "engine/widgets/IconButtonBlitter.h"
#include "game/model/GameRun.h"
#include "game/screens/ScreenServices.h"
#include "game/screens/StatueMouseStareState.h"
#include "game/screens/StatueRules.h"
#include "game/screens/StatueSleepingState.h"
#include "game/screens/TempleAudio.h"

namespace NoNo {
// The bubble's end time starts at now, so a text without a bubble counts as read from the start.
// Host and audio are kept as pointers and must outlive the state.
TStatueExpressionBase::TStatueExpressionBase(GFX::TMenuStateBase& host, ITempleAudio& audio,
                                             const TStatueElements& elements, const std::string& text)
    : m_bubbleEndTime(GFX::TMyTime::Now()), m_host(&host), m_audio(&audio), m_elements(elements)
{
    ShowSaying(text);
    m_elements.nose.ConnectClicked(
        this, [this](const GFX::TUserInteractionEvent&, const TMyAnsiString&) { OnNoseClicked(); });
    if (GFX::TGameBase* game = GetScreenHost())
        game->ConnectSecondListener(this, [this] { OnSecondTick(); });
}

TStatueExpressionBase::~TStatueExpressionBase()
{
    // Runs for every mood, so a snore still sounding fades out over a second whatever replaces the
    // sleeper; without a screen host the audio is left alone.
    if (GetScreenHost() != nullptr)
        m_audio->FadeOutSample("snore.ogg", 1000);
}

int32_t TStatueExpressionBase::GetNoseClickCount()
{
    return CurrentGameRun().statueNoseClicks;
}

void TStatueExpressionBase::ShowSaying(const std::string& text)
{
    // A blank text hides the bubble at once and leaves the end time and the old text as they were.
    if (!ShowsBubble(text)) {
        m_elements.bubble.SetAlpha(0.0f);
        return;
    }
    m_bubbleEndTime = GFX::TMyTime::PlusMilliseconds(GFX::TMyTime::Now(), BubbleMilliseconds(text));
    m_elements.bubble.SetAlpha(1.0f);
    m_elements.text.SetText(text);
}

void TStatueExpressionBase::OnSecondTick()
{
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The end time stays in the past once reached, so the alpha test keeps later ticks from fading
    // a text that is no longer fully visible.
    if (m_bubbleEndTime <= now && m_elements.text.GetAlpha() == 1.0f)
        m_elements.bubble.SetAlphaFader(
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 400), 1, 0));
    m_secondsTicked += 1;
    // Ticks 1 to 500 pass and tick 501 changes the state. The sleeping mood counts too, and is
    // then followed by a fresh, silent sleeping state.
    if (m_secondsTicked > kStatueAwakeSeconds) {
        DisconnectAll(false);
        ChangeState(std::make_shared<TStatueSleepingState>(*m_host, *m_audio, m_elements, std::string()));
    }
}

void TStatueExpressionBase::OnNoseClicked()
{
    const int32_t before = CurrentGameRun().statueNoseClicks;
    // The texts are looked up once per run, on the first click, and kept in the order of NoseTexts
    // so that the reaction's textIndex fits.
    if (CurrentGameRun().statueNoseTexts.empty())
        for (const std::string& source : NoseTexts())
            CurrentGameRun().statueNoseTexts.push_back(ScreenText(source));
    const TNoseReaction reaction = NoseReactionAfter(before);
    m_audio->ScheduleSample(reaction.laugh ? "laugh.ogg" : "noseclick.ogg", GFX::TMyTime::Now(), 100, 100, false);
    CurrentGameRun().statueNoseClicks = before + 1;
    DisconnectAll(false);
    ChangeState(std::make_shared<TStatueMouseStareState>(
        *m_host, *m_audio, m_elements, CurrentGameRun().statueNoseTexts[std::size_t(reaction.textIndex)],
        reaction.frown));
}

void TStatueExpressionBase::OnMouseMove(int32_t x, int32_t y)
{
    GFX::TGameBase* game = GetScreenHost();
    const GFX::TBlitSurface* surface = game != nullptr ? game->GetScreenSurface() : nullptr;
    // Without a screen surface, a size of 1024 x 768 is assumed.
    const int32_t width = surface != nullptr ? surface->GetWidth() : 1024;
    const int32_t height = surface != nullptr ? surface->GetHeight() : 768;
    const float scale = GetScreenScale();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    for (const TPupil pupil : {TPupil::Left, TPupil::Right}) {
        GFX::TBlitter& element = pupil == TPupil::Left ? m_elements.leftPupil : m_elements.rightPupil;
        const GFX::TMyPoint target = PupilTarget(pupil, x, y, scale, width, height);
        // The motor starts where the pupil is now, so a mouse move during the 150 ms glide bends
        // its way instead of making it jump.
        element.AddMotor(std::make_unique<GFX::TStraightMotor>(
            element.GetMotorPosition(), target,
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, 150), 0, 0)));
    }
}

void TStatueExpressionBase::SetEyes(const std::string& kind)
{
    // The kind becomes part of the picture name, so it must match an existing pair of eye
    // pictures.
    m_elements.leftEye.AddTIFUser(
        std::make_unique<GFX::TDummyBlitAnimator>("s5-animation-gianthead-eyes-" + kind + "-left.jpg"));
    m_elements.rightEye.AddTIFUser(
        std::make_unique<GFX::TDummyBlitAnimator>("s5-animation-gianthead-eyes-" + kind + "-right.jpg"));
}

void TStatueExpressionBase::SetMouth(const std::string& expression)
{
    m_elements.mouth.AddTIFUser(
        std::make_unique<GFX::TDummyBlitAnimator>("s5-animation-gianthead-mouth-" + expression + ".jpg"));
}

void TStatueExpressionBase::SetPupils(const GFX::TMyPoint& right, const GFX::TMyPoint& left)
{
    m_elements.rightPupil.AddMotor(std::make_unique<GFX::TStandingMotor>(right));
    m_elements.leftPupil.AddMotor(std::make_unique<GFX::TStandingMotor>(left));
}

void TStatueExpressionBase::ShowAwakeFace(const std::string& mouth, bool hungryPupils)
{
    const float scale = GetScreenScale();
    SetEyes("open");
    SetMouth(mouth);
    if (hungryPupils)
        SetPupils(PupilHungryPoint(TPupil::Right, scale), PupilHungryPoint(TPupil::Left, scale));
    else
        SetPupils(PupilAwakePoint(TPupil::Right, scale), PupilAwakePoint(TPupil::Left, scale));
}

} // namespace NoNo
