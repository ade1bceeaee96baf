#pragma once

#include "engine/menus/ModalSimpleMenuState.h"
#include "game/screens/FrontEndElements.h"

namespace NoNo {

// Asks a new player for a name, checks it while it is typed and creates the profile; it ends with
// "mr_ok" after a profile was created. Opened from the players' list it can also be cancelled (its
// button or Escape, "mr_cancel"); at a first start there is no player yet, so it cannot.
class S4_AddNewPlayer : public GFX::TModalSimpleMenuState
{
public:
    explicit S4_AddNewPlayer(bool fromPlayerSelection);

    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void OnKeyDown(GFX::TKeyEvent& event) override;
    void ConnectCallbacks() override;
    void BuildScreen() override;
    void OnLeave(bool& keepScreen) override;

    // The typed name is refused or created; true when the profile was created.
    bool TryCreatePlayer(const std::string& command);
    bool ProfileNameExists() const;
    // Ends the box without a new player, where there is a list of players to go back to.
    void Cancel();
    void OnEditChanged();

    bool IsFromPlayerSelection() const { return m_fromPlayerSelection; }

private:
    std::string GetTypedName() const;
    void ShowError(const std::string& text);

    bool m_fromPlayerSelection;
    TAddNewPlayerElements m_elements;
    std::string m_lastSeenText;
};

} // namespace NoNo
