/*
 * Scrolls the credits text from the lower edge of the jungle screen to above its top, then goes
 * back to the main menu. The timer, commands, mouse clicks and three keys all end in the same
 * return routine, which acts only once. That routine hides the screen, silences the ambience and
 * queues the menu's music and the state change behind a short wait. Leaving the state stops the
 * queue, and does the sound work directly if the return had not begun.
 */
#include "game/screens/S200_Credits.h"

#include <utility>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/foundation/DataFolders.h"
#include "engine/foundation/InputEvents.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/screens/CreditsText.h"
#include "game/screens/S3_MainMenu.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S200_Credits::S200_Credits() : TJungleScreenBase("200_credits") {}

void S200_Credits::OnEntered()
{
    TJungleScreenBase::OnEntered();
    GFX::TCompositeBlitter* screen = GetScreen();
    GFX::TGameBase* host = GetScreenHost();
    if (screen == nullptr)
        return;
    const TGameProgress* progress = GetProgress();
    const std::string text =
        InsertPlayerName(LoadCreditsText(host != nullptr ? host->GetDataPath() : std::string(), GetLanguageCode()),
                         progress != nullptr ? progress->GetPlayerName() : std::string());
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The text first stands at the lower edge, because its height is needed for the scroll and is
    // known only once it has been laid out.
    m_text = new GFX::TFontBlitter(screen, kTextDepth, "baddog-tut", text,
                                   std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(Scaled(512), Scaled(768))),
                                   GFX::THotspot::TopMiddle);
    m_text->SetMaxWidth(Scaled(kLineWidth));
    // The text is set again now that the line width is limited, and advanced to the present, so
    // that the height read next is that of the wrapped lines.
    m_text->SetText(text);
    m_text->AdvanceTo(now, false);
    const int32_t height = m_text->GetCurrentRect().height;
    const TCreditsTiming timing = CreditsTimingFor(text.size());
    // The hotspot is the top middle, so the path ends with the top edge at -height and the last
    // line just above the screen: a text 2000 high stops at y = -2000. The height is measured from
    // the text itself and is therefore not scaled again.
    m_text->AddMotor(std::make_unique<GFX::TStraightMotor>(
        GFX::TMyPoint(Scaled(512), Scaled(768)), GFX::TMyPoint(Scaled(512), -height),
        std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, timing.scrollMilliseconds), 0, 0)));
    AddTimer(0, GFX::TMyTime::FromMilliseconds(timing.stayMilliseconds), false);
}

void S200_Credits::ReturnToMainMenu()
{
    if (m_leaving || GetScreen() == nullptr)
        return;
    // Set before anything else happens, so that further clicks, keys or the timer during the quiet
    // moment do not restart the wait.
    m_leaving = true;
    // The credits go at once and the jungle falls silent; the menu's tune and the menu come after a
    // quiet moment. The screen is only hidden meanwhile: the state takes it away when it is left.
    GetScreen()->Hide(0);
    StopAmbience();
    m_goingBack.Clear();
    m_goingBack.Wait(kQuietMilliseconds);
    m_goingBack.Do([this] {
        LoadMenuMusic();
        ChangeState(std::make_shared<S3_MainMenu>());
        GetScreen()->MarkObsolete();
        if (GFX::TGameBase* host = GetScreenHost())
            host->RequestFrameBy(GFX::TMyTime::Now());
    });
    // Whatever else came meanwhile (the game's end) goes first.
    m_goingBack.StopWhen([this] {
        const GFX::TMenuStateManager* manager = GetMenuStateManager();
        return GetScreen() == nullptr || (manager != nullptr && manager->HasPendingSwitch());
    });
    m_goingBack.Start();
}

void S200_Credits::StopAmbience()
{
    GFX::TGameBase* host = GetScreenHost();
    if (TSoundPlayer* sound = host != nullptr ? host->GetSoundPlayer() : nullptr)
        sound->StopSample(kAmbience);
}

void S200_Credits::LoadMenuMusic()
{
    GFX::TGameBase* host = GetScreenHost();
    if (TSoundPlayer* sound = host != nullptr ? host->GetSoundPlayer() : nullptr)
        sound->LoadMusic("Land Of Fantasy.mo3", 4, true);
}

void S200_Credits::OnTimer(const GFX::TMyTime& /*time*/, int /*timerId*/)
{
    ReturnToMainMenu();
}

void S200_Credits::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& /*tag*/)
{
    ReturnToMainMenu();
}

void S200_Credits::ConnectCallbacks()
{
    TJungleScreenBase::ConnectCallbacks();
    // The screen has no button: a click anywhere leaves at once.
    if (GFX::TGameBase* host = GetScreenHost())
        host->ConnectMouseListener(
            this, [this](GFX::TAbstractMouseEvent&) { ReturnToMainMenu(); }, GFX::MouseDown);
}

void S200_Credits::OnKeyDown(GFX::TKeyEvent& event)
{
    if (event.keyCode == GFX::KeyCode::Escape || event.keyCode == GFX::KeyCode::Return ||
        event.keyCode == GFX::KeyCode::Space)
        ReturnToMainMenu();
}

void S200_Credits::OnLeave(bool& keepScreen)
{
    TJungleScreenBase::OnLeave(keepScreen);
    // The queued step uses this state and its screen, so it must not run once the state has been
    // left.
    m_goingBack.Stop();
    // If the return had already begun, the ambience is silent and the music is the queued step's
    // business. Setting the flag here also keeps a late click or key from starting a return.
    if (std::exchange(m_leaving, true))
        return;
    // Left by something else (the game's end): at once, without the quiet moment.
    StopAmbience();
    LoadMenuMusic();
}

} // namespace NoNo
