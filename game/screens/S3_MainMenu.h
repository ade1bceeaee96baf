#pragma once

#include <string>

#include "engine/foundation/StringUtils.h"
#include "game/model/ProfileState.h"
#include "game/screens/FrontEndElements.h"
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
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void BuildScreen() override;
    void OnLeave(bool& keepScreen) override;

    void UpdateGreeting();
    void ShowProfessorMessage(const std::string& text);

    // The message of the locked arcade, with the real gate inserted.
    static std::string ArcadeLockedMessage();

    // Whether the next BuildScreen is the first of this run that finds a profile.
    static bool IsFirstMenuVisitThisRun();
    // The resume box's question for the current player (its catalog key): whether the puzzle waiting
    // was left for this menu in this run or by closing the game.
    static std::string ResumeQuestion();

private:
    static constexpr int kBoardAheadTimer = 1;
    // The player has the tutorial entry that starts the full tutorial.
    static bool OffersFullTutorial();
    void OnChoosePlayerClicked();
    void OnPlayerChosen();
    void StartQuest();
    void StartTutorial();
    // The developer's ways into the quest: the story from its start, or a profile placed at a later
    // level with the tutorials and the intro behind it.
    void PlayFromStory();
    void PlayFromLevel(int32_t levelIndex);
    void GoToTempleSelection();
    void OnResumeChoice(const std::string& result);
    void OpenArcade();
    void OpenModal(const std::shared_ptr<TAbstractState>& state, bool withPlayerListener);
    void LeaveForGood(const std::shared_ptr<TAbstractState>& next);
    // Leaves for the state, or, while it cannot be made in this program, tells the player so.
    void LeaveForGoodOrTell(const std::shared_ptr<TAbstractState>& next);
    void ShowNotYetOpen();
    static bool HasSuspendedGame(const TProfileState& profile);
    // The temple screen opens in its first-visit mode before any level is solved.
    static uint32_t TempleModeForQuest();

    TMainMenuElements m_elements;
    bool m_keepProfessor = false;
    bool m_creditsChosen = false;
    // The resume box's answer, acted on when the box has closed.
    bool m_afterModalChosen = false;
    std::shared_ptr<TAbstractState> m_afterModal;
};

} // namespace NoNo
