#pragma once

#include <string>

#include "engine/foundation/StringUtils.h"
#include "game/screens/TJungleScreenBase.h"

namespace NoNo {

// The title screen: the jungle with the game's logo, the version, a greeting of the current player,
// the panel of commands and the professor, who rises from the bottom edge to talk. Without any
// profile it asks for the first player's name at once.
class S3_MainMenu : public TJungleScreenBase
{
public:
    // The arcade opens after this many solved quest levels (or in developer mode).
    static constexpr int32_t kArcadeGateLevels = 14;

    S3_MainMenu();

    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void ConnectCallbacks() override;
    void BuildScreen() override;
    void OnLeave(bool& keepScreen) override;

    void UpdateGreeting();
    void ShowProfessorMessage(const std::string& text);

    // The message of the locked arcade, with the real gate inserted.
    static std::string ArcadeLockedMessage();

    // Whether the next BuildScreen is the first of this run that finds a profile.
    static bool IsFirstMenuVisitThisRun();
    static void ResetFirstMenuVisitForTests();

private:
    void OnChoosePlayerClicked();
    void OnPlayerChosen();
    void StartQuest();
    void GoToTempleSelection();
    void OpenArcade();
    void OpenModal(const std::shared_ptr<TAbstractState>& state, bool withPlayerListener);
    void LeaveForGood(const std::shared_ptr<TAbstractState>& next);
    // The quest, the tutorials, the arcade and the credits are not built yet: the player is told.
    void ShowNotYetOpen();

    bool m_keepProfessor = false;
    bool m_creditsChosen = false;
};

} // namespace NoNo
