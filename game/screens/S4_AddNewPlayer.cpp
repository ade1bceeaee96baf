#include "game/screens/S4_AddNewPlayer.h"

#include "engine/animation/EaseInOutTIF.h"
#include "engine/foundation/InputEvents.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/EditBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/GameProgress.h"
#include "game/screens/PlayerNameRules.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S4_AddNewPlayer::S4_AddNewPlayer(bool fromPlayerSelection)
    : TModalSimpleMenuState("s4_addnewplayer"), m_fromPlayerSelection(fromPlayerSelection)
{
}

void S4_AddNewPlayer::BuildScreen()
{
    TModalSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    m_elements = TAddNewPlayerElements::From(*GetScreen());
    if (!m_fromPlayerSelection) {
        // A first start needs a player: there is nothing to go back to, so OK stands alone, in the
        // middle of the two buttons' places.
        m_elements.backgroundBlur->Hide(0);
        GFX::TBlitter* cancel = m_elements.cancel;
        GFX::TBlitter* ok = m_elements.ok;
        const GFX::TMyPoint left = ok->GetMotorPosition();
        const GFX::TMyPoint right = cancel->GetMotorPosition();
        ok->SetPosition({(left.x + right.x) / 2, left.y});
        cancel->Hide(0);
    }
    m_elements.error->Hide(0);
    // A name is taken as it is typed, and no longer than a name may be: typing stops where it would be
    // refused.
    m_elements.nameField->SetAutoCapitals(false);
    m_elements.nameField->SetMaxLength(kMaxPlayerNameLength);
    m_elements.nameField->BeginEditing();
}

void S4_AddNewPlayer::ConnectCallbacks()
{
    GFX::TGameBase* host = GetScreenHost();
    // The first start's box stands over the main menu, where only the sky and the smoke move until the
    // player types: the menu's slower pace goes on behind it.
    if (host != nullptr && !m_fromPlayerSelection)
        host->SetAmbiencePace(true);
    // The edit field tells nobody of its changes: the text is compared once a frame.
    if (host != nullptr)
        host->ConnectFrameListener(this, [this] {
            if (GetScreen() != nullptr && GetTypedName() != m_lastSeenText) {
                m_lastSeenText = GetTypedName();
                OnEditChanged();
            }
        });
}

void S4_AddNewPlayer::OnLeave(bool& keepScreen)
{
    keepScreen = false;
}

std::string S4_AddNewPlayer::GetTypedName() const
{
    return m_elements.nameField != nullptr ? m_elements.nameField->GetText() : std::string();
}

bool S4_AddNewPlayer::ProfileNameExists() const
{
    const std::string name = GetTypedName();
    TGameProgress* progress = GetProgress();
    return !name.empty() && progress != nullptr && progress->GetProfiles().count(name) != 0;
}

void S4_AddNewPlayer::OnEditChanged()
{
    GFX::TFontBlitter* error = m_elements.error;
    if (ProfileNameExists()) {
        error->SetText(ScreenText("That player profile already exists"));
        error->SetAlpha(1.0f);
        error->Show(0);
    } else {
        error->Hide(0);
    }
}

void S4_AddNewPlayer::ShowError(const std::string& text)
{
    GFX::TFontBlitter* error = m_elements.error;
    error->Show(0);
    error->SetText(ScreenText(text));
    error->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(200, GFX::TEaseInOutTIF::kEaseInOut, 2, 3));
    PlayScreenSample("ape.ogg");
}

bool S4_AddNewPlayer::TryCreatePlayer(const std::string& command)
{
    const std::string name = GetTypedName();
    const TPlayerNameProblem problem = CheckPlayerName(name);
    if (problem != TPlayerNameProblem::None) {
        ShowError(PlayerNameProblemText(problem));
        return false;
    }
    if (ProfileNameExists()) {
        ShowError("That player profile already exists");
        return false;
    }
    TGameProgress* progress = GetProgress();
    if (progress == nullptr)
        return false;
    progress->AddProfile(name);
    progress->SaveProfiles();
    ReopenPlayerLog();
    EndModal(command);
    return true;
}

void S4_AddNewPlayer::Cancel()
{
    if (m_fromPlayerSelection && GetScreen() != nullptr)
        EndModal("mr_cancel");
}

void S4_AddNewPlayer::OnKeyDown(GFX::TKeyEvent& event)
{
    if (event.keyCode == GFX::KeyCode::Return)
        TryCreatePlayer("mr_ok");
    else if (event.keyCode == GFX::KeyCode::Escape)
        Cancel();
}

void S4_AddNewPlayer::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    if (GetScreen() != nullptr && tag == "mr_ok")
        TryCreatePlayer(tag);
    else if (tag == "mr_cancel")
        Cancel();
}

} // namespace NoNo
