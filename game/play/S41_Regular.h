#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "engine/menus/SimpleMenuState.h"
#include "game/model/Board.h"
#include "game/play/GameOverBannerRoom.h"
#include "game/play/LevelPlay.h"

namespace GFX {
class TBoostableLinearTIF;
class TBlitter;
class TCompositeBlitter;
class TAbstractMouseEvent;
class TKeyEvent;
} // namespace GFX

namespace NoNo {

class S40_GameMain;
class TGemCounter;
class TBoardVisuals;
class TLevelTallySequence;
class TLevelFinish;
class TLostLevelEnding;
struct TAfterLevel;

// The game screen of a regular level: it turns the player's mouse, keys and the clock into the
// level's rules (TLevelPlay) and shows what they report. The mode and tutorial sub-states derive
// from it and override its hooks.
class S41_Regular : public GFX::TSimpleMenuState, public ILevelPlayView
{
    friend class TLostLevelEnding;
    friend class TLevelTallySequence;

public:
    static constexpr const char* kScreenName = "s41_game_in_progress";

    S41_Regular(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed);
    // The modes bring rules of their own.
    using TPlayMaker = std::function<std::unique_ptr<TLevelPlay>(std::shared_ptr<TBoard>, TProfileState*,
                                                                 ILevelPlayView&, TLevelPlayOptions)>;
    S41_Regular(S40_GameMain* owner, std::shared_ptr<TBoard> board, bool resumed, const TPlayMaker& makePlay,
                const char* screenName = kScreenName);
    // A sub-state made before its level-play state learns its owner afterwards.
    void AttachOwner(S40_GameMain* owner) { m_owner = owner; }
    ~S41_Regular() override;

    TLevelPlay& GetPlay() { return *m_play; }
    S40_GameMain* GetOwner() const { return m_owner; }
    TBoard& GetBoard() { return *m_board; }

    // The menu-state hooks.
    void BuildScreen() override;
    void ConnectCallbacks() override;
    void OnEntered() override;
    void OnLeave(bool& keepScreen) override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void SaveSuspendedGame() override;

    // Game keys of every mode.
    virtual void OnKey(GFX::TKeyEvent& event);
    virtual void Pause();
    virtual void OpenGameMenu();
    // The in-game menu's result; false in `resume` ends the box.
    virtual void OnGameMenuResult(const std::string& result, bool& resume);
    // The level was won: tallies, profile record, then on to the next screen.
    virtual void OnBoardSolved();
    // The stage banner of a quest level; null without a level.
    virtual GFX::TBlitter* ShowStageBanner();
    // Colour set of the board's visuals: 2 only the colours on the board, 1 all.
    virtual int32_t GetBoardKind() const { return 2; }
    // Places the board on the screen, in its area.
    virtual void CreateBoard();
    virtual GFX::TMyRect GetBoardArea() const;
    // The regular game's board area at the screen's scale.
    static GFX::TMyRect QuestBoardArea();
    // Leaves the level: to the temple screen (toTemple) or wherever the quest leads.
    virtual void LeaveToNextScreen(bool toTemple);

    // ILevelPlayView: the game screen's answers.
    void PlaySound(const std::string& name) override;
    // The professor rises (at the field, holding the board, with the focus) and speaks.
    void ShowProfessor(const std::string& text, bool closeButtons, bool focus, TBoardField* field,
                       bool professorButton);
    void ShowProfessorMessage(const std::string& text, bool closeButtons, bool professorButton) override;
    void DismissProfessor(bool wait) override;
    bool IsProfessorUp() const override;
    void ShowExplanation(int32_t kind, const std::string& text, TBoardField* field) override;
    // The idle help: the first line the professor can explain (kinds first to last), else once a
    // level the advice to use an owl.
    void OfferHelp(int32_t firstKind, int32_t lastKind, int32_t owlTip) override;
    // The professor explains the line by the kind's deduction and guides the player through it.
    bool ExplainLine(const std::shared_ptr<TBoardRow>& line, int32_t kind);
    bool WasHelpOffered() const { return m_helpOffered; }
    void ScoreChanged(int32_t amount, const TBoardField* field) override;
    void CountersChanged() override;
    void OwlsChanged(int32_t owlsLeft) override;
    void GlueUsed(int32_t glueLeft) override;
    void ToolChanged(int32_t tool, bool quiet) override;
    bool IsToolSliderShown() const override;
    void SetComboInfo(const std::string& text) override;
    void TimeChanged(int32_t secondsLeft, int32_t durationMs) override;
    void TimeLapseMoved(int32_t seconds, int32_t durationMs) override;
    void TimeWarning(int32_t secondsLeft, int32_t warningSeconds) override;
    // The time picture: its layers and the sun run through the seconds (at least one).
    void StartTimeLapse(int32_t seconds);
    // The golden doors close over the time picture, sliding for 2.5 s; the caller waits for them.
    void CloseTimeDoors();
    // The plate behind the game-over words, centred on them.
    void ShowGameOverPlate(GFX::TBlitter& banner);
    static constexpr const char* kGameOverPlate = "gameover-plate";
    void ShowGameOver(const std::string& text) override;
    // The board's place on the screen as the game-over banner sees it.
    TGameOverBannerRoom GameOverBannerRoom() const;
    void TrapBroken(TBoardField& field) override;
    // A sprung trap keeps the trap's look on the board; a smashed gem that the glue mends shows as a gem.
    // Before that the trap goes off with its shock, time penalty and smoke (runs frames), and the
    // smashed gem rises broken while the glue flies to it from the last pot (GlueUsed waits for it).
    void TrapTriggered(TBoardField& field, int32_t penaltySeconds) override;
    void GemBroken(TBoardField& field, int32_t glueLeft) override;
    // A found gem flies from its field onto the gem counter.
    void GemFound(TBoardField& field) override;
    // The gem's flight with its trail, sounds and glows, onto the counter's next slot.
    void PlayGemEffects(TBoardField& field);
    // A ring pulses over the tool's button until the tool is chosen or the next pulse comes.
    void PulseHandButton() override;
    void PulseHammerButton() override;
    static constexpr const char* kHandPulseTag = "handbuttonpulse";
    static constexpr const char* kHammerPulseTag = "hammerbuttonpulse";
    // The counter beside the board, laid out for the board's gems and filled with those found
    // (withFound false: filled only once the board is drawn, whose scale may paint the gems anew).
    void CreateGemCounter(bool withFound = true);
    // Fills the counter with the gems already found, once their pictures are loaded.
    void RestoreFoundGems();
    TGemCounter* GetGemCounter() const { return m_gemCounter.get(); }
    void TrapGlow(TBoardField& field) override;
    void WritePlayerLog(const std::string& line) override;
    // The solved picture's title over the board, under a sweep of light; null without a title.
    GFX::TBlitter* ShowLevelSolution();
    // The owl's burst of light on the field it revealed.
    void OwlRevealed(TBoardField& field) override;
    // A glowing band sweeping from one point to the other on the game screen (null without one).
    GFX::TBlitter* PlaySwipeGlow(const GFX::TMyPoint& from, const GFX::TMyPoint& to, int32_t durationMs,
                                 int32_t lineLength, float rate);

    // The tally state of the level-end count: 0 running (or none yet), 1 hurried, 2 left, 3 done.
    int32_t GetTallyState() const;
    // Whether the level-complete tally is still counting (not yet done, not left).
    bool IsTallyRunning() const;
    // Whether the solved level's finish, or the lost level's ending, is under way.
    bool IsFinishing() const;
    bool IsEndingLostLevel() const;

protected:
    void OnMouseEvent(GFX::TAbstractMouseEvent& event);
    void OnSecond();
    // The gem counter's glows and the wall's ambient animations.
    void OnDecorationTimer(int timerId);
    // The glows over the gem counter tick once it holds a gem.
    void StartGemGlows();
    void OnActivation(bool active);
    void UpdateGlueDisplay();
    void UpdateOwlDisplay();
    void UpdateScoreDisplay();
    // The lost level leaves: for the tutorial when the rules offer it again, else for the temple screen.
    void LoseLevelScreens();
    // Goes where the flow decided after the level.
    void FollowAfterLevel(const TAfterLevel& after);
    GFX::TBlitter* Find(const std::string& tag) const;
    // The current player's profile; during a play-test of the level editor a scratch copy of it,
    // so that the test changes nothing of the player's.
    TProfileState* PlayerProfile() const;
    void ShowPlainBubble(const std::string& text);
    void RunFrames(int32_t milliseconds, bool pumpEvents);
    // The board's looks on this screen, made once.
    void EnsureBoardLooks();
    // Removes the pulse over the tool's button, if one is running.
    void ForgetButtonPulse(const char* tag);
    void PulseButton(const char* button, const char* tag, const GFX::TMyPoint& fallback);

private:
    void ReleaseFinishedGuidance();
    void ShowRisingAmount(int32_t amount, const TBoardField& field);
    S40_GameMain* m_owner;
    std::shared_ptr<TBoard> m_board;
    std::unique_ptr<TProfileState> m_testProfile;
    std::unique_ptr<TGemCounter> m_gemCounter;
    // The time picture's clocks (background, foreground, window glow, clouds, sun path, sun
    // animation), owned by the animators and motors of the screen; empty without the screen.
    // The clocks of the time-lapse picture that are still alive (each takes itself off when it goes).
    std::shared_ptr<std::vector<GFX::TBoostableLinearTIF*>> m_timeLapse =
        std::make_shared<std::vector<GFX::TBoostableLinearTIF*>>();
    std::unique_ptr<TLevelPlay> m_play;
    std::shared_ptr<TBoardVisuals> m_visuals;
    GFX::TCompositeBlitter* m_jewels = nullptr;
    GFX::TBlitter* m_professorBubble = nullptr;
    GFX::TBlitter* m_banner = nullptr;
    // While set, the professor and his bubbles stand clear of these (the level-complete tally).
    std::vector<GFX::TMyRect> m_professorKeepClear;
    // The level-complete tally, once the level is solved; the frames drive it.
    std::unique_ptr<TLevelTallySequence> m_tally;
    // The solved level's finish before the tally; the frames drive it.
    std::unique_ptr<TLevelFinish> m_levelFinish;
    // What a lost level shows before it leaves; the frames drive it.
    std::unique_ptr<TLostLevelEnding> m_lostEnding;
    bool m_finishing = false;
    // The next board's pictures are ready, or nothing is to be made ahead for it.
    bool m_boardAheadDone = false;
    bool m_endHandled = false;
    bool m_professorFocus = false;
    bool m_dismissing = false;
    bool m_helpOffered = false;
    // A smashed gem's glue is on its way; the pot's use waits for it.
    bool m_mending = false;
};

} // namespace NoNo
