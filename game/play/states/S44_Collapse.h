#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/HighScore.h"
#include "game/play/rules/CollapsePlay.h"
#include "game/play/states/CollapseMenuOpening.h"
#include "game/play/states/CollapseMenuScreen.h"
#include "game/play/states/CollapseRunEnd.h"
#include "game/play/states/CollapseRunEndScreen.h"
#include "game/play/states/PlayerRest.h"
#include "game/play/states/S41_Regular.h"
#include "game/screens/TimedSteps.h"

namespace GFX {
class TModalSimpleMenuState;
} // namespace GFX

namespace NoNo {

class TBoardAhead;
class TStageChangeSequence;

// The collapse arcade (game mode 3): ten stages on generated boards, completed lines collapse, a
// full gem goal ends the stage, and the run ends in its tallies and the arcade's high-score table.
// It never finishes like a quest level and never moves the quest on.
class S44_Collapse : public S41_Regular, private ICollapseMenuScreen, private ICollapseRunEndScreen
{
    friend class TStageChangeSequence;

public:
    static constexpr int32_t kCollapseTimer = 3;
    // The longest the stage's last animations are waited for.
    static constexpr int32_t kLastAnimationsMs = 2000;
    // The stage change's words on the screen: "Stage N Completed" with the extra time, then "Stage N+1".
    static constexpr const char* kStageTextsTag = "stagechange";
    static constexpr const char* kNextStageTag = "nextstage";

    S44_Collapse(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed);
    ~S44_Collapse() override;

    TCollapsePlay& GetCollapsePlay() { return static_cast<TCollapsePlay&>(GetPlay()); }
    int32_t GetStageCount() const { return TCollapseRules::StageCount(IsBonus()); }
    virtual std::string GetWinText() const { return TCollapseRules::WinText(IsBonus()); }
    // The final score of the finished run (-1 while it runs).
    int32_t GetFinalScore() const { return m_runEnd.GetFinalScore(); }
    // The arcade run's row for the high-score table, once the run is over.
    const THighScore& GetHighScoreEntry() const { return m_runEnd.GetHighScoreEntry(); }

    void ConnectCallbacks() override;
    void OnLeave(bool& keepScreen) override;
    void Pause() override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnKey(GFX::TKeyEvent& event) override;
    // The gem's flight is an animation the player watches: nothing long is built until it has landed.
    void GemFound(TBoardField& field) override;
    void OnBoardSolved() override;
    int32_t GetBoardKind() const override { return 1; }
    void ShowGameOver(const std::string& text) override;
    void SaveSuspendedGame() override;
    // The collapse menu (the bonus level's in the bonus run), once the board has swept away.
    void OpenGameMenu() override;
    // Whether the menu is on its way.
    bool IsMenuOpening() const { return m_menuOpening.IsRunning(); }
    // Back to play: the board and the stage's gems return.
    void OnGameMenuResult(const std::string& result, bool& resume) override;
    // The run's opening banner: the temple and "Bonus Level" (arcade) or "Bonus Stage" (bonus run).
    GFX::TBlitter* ShowStageBanner() override;
    // The stage's board at the stage's field scale, with room for the longest hints and no gaps.
    void CreateBoard() override;
    TBoardDrawOptions GetBoardDrawOptions() const override;

    // A piece of the next stage's pictures where it draws at another field scale (the collapse timer's
    // work while the stage is played, once the player has rested); true while more is left.
    bool PrepareNextStage();
    // Whether the player has left the stage alone long enough for a piece (no input, no field animation).
    bool HasPlayerRested() const { return m_playerRest.HasRested(GFX::TMyTime::Now()); }
    // Whether the next stage's pictures at its new field scale are ready.
    bool IsNextStagePrepared() const;
    // The stage end once the stage's goal is full (the collapse timer's work); true when it began.
    bool CheckStageEnd();
    // Whether the change to the next stage is under way.
    bool IsStageChanging() const;
    // Whether the change's next board is due and waits for the pictures still being built for it.
    bool IsNewBoardWaiting() const;
    // A run lost by time or glue goes to its tallies; true when it did now.
    bool CheckRunEnd();
    const std::string& GetEndText() const { return m_runEnd.GetEndText(); }
    // Whether the board swept away for the game menu and waits to come back.
    bool IsBoardAwayForMenu() const { return m_boardAwayForMenu; }
    // The run is over: the final score, then the high-score table (arcade) or the next screen (bonus).
    virtual void ShowEndTallies(const std::string& text);
    // The tallies on screen; null before the run's end and on a run without a screen.
    const TEndTallies* GetEndTallies() const { return m_runEnd.GetEndTallies(); }
    const TEndTallyOverlay* GetEndTallyOverlay() const { return m_runEnd.GetEndTallyOverlay(); }
    // A click on the tallies' buttons: the first hurries them, the next leaves.
    void OnTallyClick(const GFX::TUserInteractionEvent& event, const std::string& command);

protected:
    S44_Collapse(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed, bool bonus);
    bool IsBonus() const { return m_bonus; }
    // The game menu of the mode: the collapse menu, or the bonus level's.
    virtual std::shared_ptr<GFX::TModalSimpleMenuState> MakeGameMenu() const;
    // Where the run leads after its tallies.
    void LeaveAfterTallies() override;

private:
    // A piece of the pictures of the stage where it draws at another field scale than the stage before
    // it: the next stage's, while the stage before it is played, ends and changes to it. True while more
    // is left; false at once for a stage that keeps the scale (or that never comes).
    bool PrepareStage(int32_t stage);
    // The frame clock's call: the stage's last animations, then the change to the next stage.
    void AdvanceStageChange();
    void ShowGameMenu();
    // Once the stage's last animations have played: the change to the next stage, or the run's end.
    void FinishStage();
    // The run goes on on the next board, or ends when none could be made.
    void FinishStageChange();
    // ICollapseMenuScreen: what the menu's way in sees of the screen.
    bool IsProfessorStanding() const override { return IsProfessorUp(); }
    void SendProfessorAway() override { DismissProfessor(false); }
    TGemCounter* MenuGemPile() const override { return GetGemCounter(); }
    void ShowRunMenu() override { ShowGameMenu(); }
    // ICollapseRunEndScreen: what the run's end sees of the screen.
    GFX::TMenuStateBase& TallyState() override { return *this; }
    S40_GameMain* RunOwner() const override { return GetOwner(); }
    TProfileState* RunProfile() const override { return PlayerProfile(); }
    GFX::TBlitter* RunClock() const override;
    TGemCounter* RunGemPile() const override { return GetGemCounter(); }
    void PlayTallySound(const std::string& name) override { PlaySound(name); }
    void StopRunInput() override { DisconnectAll(false); }
    void RunCommand(const GFX::TUserInteractionEvent& event, const std::string& command) override;

    std::unique_ptr<TStageChangeSequence> m_stageChange;
    std::unique_ptr<TBoardAhead> m_nextStageAhead;
    TPlayerRest m_playerRest;
    // From the full goal until the change (or the run's end) has begun: the stage's last animations.
    TTimedSteps m_stageEnding;

    bool m_bonus;
    bool m_boardAwayForMenu = false;
    TCollapseMenuOpening m_menuOpening;
    TCollapseRunEnd m_runEnd;
};

} // namespace NoNo
