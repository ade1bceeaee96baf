/*
 * Asks for the width and height of a new board in a modal screen. The two edit fields start with
 * the sizes kept in the host's settings, and any command ends the screen with its tag as the
 * result. The texts are handed out unchecked, so the code that opened the screen has to validate
 * them and act on the tag.
 */
#include "game/editor/S33_LevelEditor_CreateNewScreen.h"

#include "engine/foundation/Settings.h"
#include "engine/host/GameBase.h"
#include "engine/widgets/EditBlitter.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S33_LevelEditor_CreateNewScreen::S33_LevelEditor_CreateNewScreen()
    : TModalSimpleMenuState("s33_leveleditor_createnewscreen")
{
}

bool S33_LevelEditor_CreateNewScreen::FadesOutOnExit() const
{
    // The size question closes at once, without the fade: the new board is waiting.
    return false;
}

void S33_LevelEditor_CreateNewScreen::BuildScreen()
{
    // The base class builds the screen first, since the edit fields looked up below belong to it.
    TModalSimpleMenuState::BuildScreen();
    if (GetScreen() == nullptr)
        return;
    // These values stand when there is no host to ask for settings.
    std::string width = "15";
    std::string height = "15";
    if (GFX::TGameBase* host = GetScreenHost()) {
        // Registered ahead of the reads below, with the same 15 that serves without a host.
        host->GetSettings().Register("leveleditor_boardwidth", "15");
        host->GetSettings().Register("leveleditor_boardheight", "15");
        width = host->GetSettings().Get("leveleditor_boardwidth");
        height = host->GetSettings().Get("leveleditor_boardheight");
    }
    GetTypedBlitter<GFX::TEditBlitter>("widthedit")->SetText(width);
    GetTypedBlitter<GFX::TEditBlitter>("heightedit")->SetText(height);
    // Editing starts in the width field, so a size can be typed without clicking first.
    GetTypedBlitter<GFX::TEditBlitter>("widthedit")->BeginEditing();
}

std::string S33_LevelEditor_CreateNewScreen::GetWidthText()
{
    return GetScreen() != nullptr ? GetTypedBlitter<GFX::TEditBlitter>("widthedit")->GetText() : std::string();
}

std::string S33_LevelEditor_CreateNewScreen::GetHeightText()
{
    return GetScreen() != nullptr ? GetTypedBlitter<GFX::TEditBlitter>("heightedit")->GetText() : std::string();
}

void S33_LevelEditor_CreateNewScreen::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    EndModal(tag);
}

} // namespace NoNo
