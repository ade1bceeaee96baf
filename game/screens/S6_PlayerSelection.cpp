/*
 * Fills a list box with the profile names and turns the screen's commands into changes of the
 * shared progress object. Choosing and deleting work on the name read from the selected row, which
 * is checked against the profiles before use. Deletion takes two steps: OnCommand shows the
 * question box, and its "mr_yes" result calls OnDeleteConfirmed. ReopenPlayerLog() follows
 * wherever the current profile may have changed.
 */
#include "game/screens/S6_PlayerSelection.h"

#include "engine/foundation/DataFolders.h"
#include "engine/menus/S500_MessageBox.h"
#include "engine/widgets/ListBoxBlitter.h"
#include "game/model/GameProgress.h"
#include "game/model/PlayerFiles.h"
#include "game/screens/S4_AddNewPlayer.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

S6_PlayerSelection::S6_PlayerSelection() : TModalSimpleMenuState("s6_playerselection") {}

void S6_PlayerSelection::BuildScreen()
{
    TModalSimpleMenuState::BuildScreen();
    if (GetScreen() != nullptr)
        FillAccountList();
}

void S6_PlayerSelection::OnLeave(bool& /*keepScreen*/) {}

void S6_PlayerSelection::FillAccountList()
{
    auto* list = GetTypedBlitter<GFX::TListBoxBlitter>("accounts");
    list->ClearRows();
    TGameProgress* progress = GetProgress();
    // Stays -1, no row, when there is no progress or the current name is not among the profiles;
    // SelectRow is then given -1.
    int32_t current = -1;
    if (progress != nullptr) {
        int32_t row = 0;
        for (const auto& [name, profile] : progress->GetProfiles()) {
            list->AddRow(name);
            if (name == progress->GetCurrentProfileName())
                current = row;
            ++row;
        }
    }
    list->RebuildText();
    list->SelectRow(current);
}

void S6_PlayerSelection::OnCommand(const GFX::TUserInteractionEvent& /*event*/, const TMyAnsiString& tag)
{
    TGameProgress* progress = GetProgress();
    if (progress == nullptr)
        return;
    auto* list = GetTypedBlitter<GFX::TListBoxBlitter>("accounts");
    // Without a selected row the name is empty, which "mr_ok" and "delete" take as nothing chosen.
    const std::string selected = list->GetSelectedRow() >= 0 ? list->GetSelectedText() : std::string();
    if (tag == "mr_ok") {
        // Nothing chosen, nothing to confirm.
        if (selected.empty() || progress->GetProfiles().count(selected) == 0)
            return;
        progress->SetCurrentProfileName(selected);
        progress->SaveProfiles();
        ReopenPlayerLog();
        EndModal(tag);
    }
    if (tag == "add") {
        const int32_t maximum = list->GetMaximumEntries();
        // A full list refuses: with room for 10, nine profiles still open the new-player screen
        // and ten bring the message.
        if (int32_t(progress->GetProfiles().size()) >= maximum) {
            ChangeState(std::make_shared<GFX::S500_MessageBox>(
                ScreenText("Too many Profiles!"),
                ScreenText("There is only room for ") + std::to_string(maximum) +
                    ScreenText(" player profiles. Please delete an old profile before adding a new one."),
                GFX::S500_MessageBox::kOk, true));
        } else {
            ChangeState(std::make_shared<S4_AddNewPlayer>(true));
        }
    }
    if (tag == "delete" && !selected.empty() && progress->GetProfiles().count(selected) != 0) {
        if (progress->GetProfiles().size() == 1) {
            ChangeState(std::make_shared<GFX::S500_MessageBox>(
                ScreenText("Can't Delete Profile"),
                ScreenText("You cannot delete all profiles. There must always be at least one profile left"),
                GFX::S500_MessageBox::kOk, true));
            return;
        }
        // The profile in question becomes the current one before the box is shown, and stays
        // current when the answer is not "mr_yes".
        progress->SetCurrentProfileName(selected);
        ReopenPlayerLog();
        auto box = std::make_shared<GFX::S500_MessageBox>(
            ScreenText("Are you sure?"),
            ScreenText("Do you really want to delete the user profile <PLAYERNAME>? All game progress will be lost "
                       "forever!"),
            GFX::S500_MessageBox::kYesNo, true);
        ChangeState(box);
        // The name is captured by value, because the answer comes after this call has returned and
        // its local is gone. The row selected by then plays no part.
        box->ConnectResultListener(this, [this, selected](const TMyAnsiString& result, bool&) {
            if (result == "mr_yes")
                OnDeleteConfirmed(selected);
        });
    }
}

void S6_PlayerSelection::OnDeleteConfirmed(const std::string& name)
{
    TGameProgress* progress = GetProgress();
    if (progress == nullptr)
        return;
    progress->DeleteProfile(name);
    progress->SaveProfiles();
    // The current player's log is closed before a deleted player's files go.
    ReopenPlayerLog();
    // The files go last, after the profile has left the saved progress. Without a save folder this
    // step is skipped, and the profile is deleted all the same.
    if (const std::optional<std::string> folder = GFX::TryGetSaveDataPath())
        RemovePlayerFiles(*folder, name);
    // The list is filled anew when this screen is entered again after the box.
}

} // namespace NoNo
