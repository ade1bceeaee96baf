#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "engine/menus/SimpleMenuState.h"
#include "game/boardview/BoardView.h"
#include "game/model/Board.h"
#include "game/play/effects/GameOverBanner.h"
#include "game/play/effects/GameOverBannerRoom.h"
#include "game/play/effects/MishapPresenter.h"
#include "game/play/effects/ScreenDecorations.h"
#include "game/play/hud/HudCounters.h"
#include "game/play/hud/TimeDisplay.h"
#include "game/play/hud/ToolButtonsPresenter.h"
#include "game/play/layout/GameScreenPlaces.h"
#include "game/play/layout/RegularScreenElements.h"
#include "game/play/professor/ProfessorPresenter.h"
#include "game/play/rules/LevelPlay.h"
#include "game/play/states/GameMenuPresenter.h"
#include "game/play/states/GameMusic.h"
#include "game/play/states/LevelProfile.h"
#include "game/play/states/RegularBoardLayer.h"
#include "game/play/states/RegularBoardScreen.h"
#include "game/play/states/RegularClock.h"
#include "game/play/states/RegularClockScreen.h"
#include "game/play/states/RegularEndScreen.h"
#include "game/play/states/RegularEntry.h"
#include "game/play/states/RegularEntryScreen.h"
#include "game/play/states/RegularExit.h"
#include "game/play/states/RegularExitScreen.h"
#include "game/play/states/RegularInput.h"
#include "game/play/states/RegularInputScreen.h"
#include "game/play/states/RegularLevelEnd.h"
#include "game/play/states/RegularOpening.h"
#include "game/play/states/RegularOpeningScreen.h"
#include "game/play/states/RegularPlayScreen.h"
#include "game/play/states/RegularPlayView.h"

namespace GFX {
class TBlitter;
class TCompositeBlitter;
class TAbstractMouseEvent;
class TKeyEvent;
} // namespace GFX

namespace NoNo {

class S40_GameMain;
class TGemCounter;
class TPlayerRest;
class TBoardVisuals;
struct TRegularPlayProbe;

// The game screen of a regular level: it turns the player's mouse, keys and the clock into the
// level's rules (TLevelPlay) and shows what they report through its play view. The mode and tutorial
// sub-states derive from it and override its hooks.
class S41_Regular : public GFX::TSimpleMenuState,
                    public IRegularPlayScreen,
                    public IRegularBoardScreen,
                    public IDecoratedScreen,
                    private IProfessorScreen,
                    private IMishapScreen,
                    public IGameMenuScreen,
                    private IRegularEndScreen,
                    private IRegularInputScreen,
                    private IRegularClockScreen,
                    private IRegularEntryScreen,
                    private IRegularExitScreen,
                    private IRegularOpeningScreen
{
    // The tests read where the level's ending stands (tests/game/play/onhost/RegularPlayProbe.h).
    friend struct TRegularPlayProbe;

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
    // Where the screen's music goes: the game's sound player unless another is handed in before entry.
    void SetMusic(IGameMusicOutput& music) { m_music = &music; }
    IGameMusicOutput& Music() override { return *m_music; }
    // Where the clock's warning sounds: the game's sound player unless another is handed in.
    void SetTimeWarningSound(ITimeWarningSound& sound) { m_time.SetWarningSound(sound); }
    ~S41_Regular() override;

    TLevelPlay& GetPlay() override { return *m_play; }
    S40_GameMain* GetOwner() const override { return m_owner; }
    TBoard& GetBoard() override { return *m_board; }
    // The counters of the head-up display.
    THudCounters& GetHud() { return m_hud; }
    // The screen's elements as looked up at entry; empty while the state has no screen.
    const TRegularScreenElements& GetScreenElements() const override { return m_elements; }
    // Where the board and its gem pile are drawn: the board's own layer, else the whole screen; null
    // while the state has no screen.
    GFX::TCompositeBlitter* BoardLayer() const override;
    // The current player's profile; during a play-test of the level editor a scratch copy of it,
    // so that the test changes nothing of the player's.
    TProfileState* PlayerProfile() const override { return m_profile.Get(); }
    // Whether the level is a play-test of the level editor, on a scratch profile.
    bool IsPlayTest() const override { return m_profile.IsPlayTest(); }
    // The game screen's places; null while the state has no screen.
    const TGameScreenPlaces* Places() const override { return m_places ? &*m_places : nullptr; }
    // The screen's buttons answer clicks again (those a sequence put on the screen among them).
    void ConnectButtons() override { ConnectWidgets(); }

    // The menu-state hooks.
    void BuildScreen() override;
    void ConnectCallbacks() override;
    void OnEntered() override;
    void OnLeave(bool& keepScreen) override;
    void OnTimer(const GFX::TMyTime& time, int timerId) override;
    void OnCommand(const GFX::TUserInteractionEvent& event, const TMyAnsiString& tag) override;
    void SaveSuspendedGame() override { m_exit.SaveSuspendedGame(); }

    // Game keys of every mode.
    virtual void OnKey(GFX::TKeyEvent& event);
    // One of the wall's animations now, as its timer would play it.
    void PlayAmbientAnimation();
    void Pause() override;
    void OpenGameMenu() override;
    // The in-game menu's result; false in `resume` ends the box.
    void OnGameMenuResult(const std::string& result, bool& resume) override;
    // The level was won: tallies, profile record, then on to the next screen.
    void OnBoardSolved() override { m_end.OpenTally(); }
    // The stage banner of a quest level; null without a level.
    virtual GFX::TBlitter* ShowStageBanner();
    // Colour set of the board's visuals: 2 only the colours on the board, 1 all.
    virtual int32_t GetBoardKind() const { return 2; }
    // Places the board on the screen, in its area.
    virtual void CreateBoard() { m_boardLayer.CreateBoard(); }
    void PlaceBoardAgain(int32_t sweep) override { m_boardLayer.PlaceBoardAgain(sweep); }
    TBoardDrawOptions GetBoardDrawOptions() const override { return {.colourSet = GetBoardKind()}; }
    GFX::TMyRect GetBoardArea() const override;
    // The regular game's board area at the screen's scale, as the game screen's script places it.
    static GFX::TMyRect QuestBoardArea();
    // Leaves the level: to the temple screen (toTemple) or wherever the quest leads.
    void LeaveToNextScreen(bool toTemple) override { m_exit.LeaveToNextScreen(toTemple); }

    // The sounds, the professor and the time picture, as the level's end, the menu and the input ask for them.
    void PlaySound(const std::string& name) override;
    // The professor rises (at the field, holding the board, with the focus) and speaks; then runs once
    // he stands and speaks.
    void ShowProfessor(const std::string& text, bool closeButtons, bool focus, TBoardField* field, bool professorButton,
                       TProfessorPresenter::TThen then = {})
    {
        m_professor.Show(text, closeButtons, focus, field, professorButton, std::move(then));
    }
    void DismissProfessor(bool wait) override { m_professor.Dismiss(wait); }
    // then runs once he has let go of the board (after his leaving with wait).
    void DismissProfessor(bool wait, TProfessorPresenter::TThen then) override
    {
        m_professor.Dismiss(wait, std::move(then));
    }
    bool IsProfessorLeaving() const override { return m_professor.IsLeaving(); }
    bool IsProfessorUp() const override { return m_professor.IsUp(); }
    // The professor explains the line by the kind's deduction and guides the player through it.
    bool ExplainLine(const std::shared_ptr<TBoardRow>& line, int32_t kind)
    {
        return m_professor.ExplainLine(line, kind);
    }
    bool WasHelpOffered() const { return m_professor.WasHelpOffered(); }
    // The time picture: its layers and the sun run through the seconds (at least one).
    void StartTimeLapse(int32_t seconds) { m_time.StartTimeLapse(seconds); }
    // The golden doors close over the time picture, sliding for 2.5 s on their own.
    void CloseTimeDoors() override { m_time.CloseDoors(); }
    // IRegularPlayScreen: the board's outcomes, the lost level's banner and the tool buttons' pulses
    // as the rules report them to the play view.
    void ShowGameOver(const std::string& text) override { m_end.ShowGameOver(text); }
    void TrapBroken(TBoardField& field) override;
    // A sprung trap keeps the trap's look on the board; a smashed gem that the glue mends shows as a gem.
    // Before that the trap goes off with its shock, time penalty and smoke, and the smashed gem rises
    // broken while the glue flies to it from the last pot: what follows either waits in AfterMishap.
    void TrapTriggered(TBoardField& field, int32_t penaltySeconds) override
    {
        m_mishaps.TrapTriggered(field, penaltySeconds);
    }
    void GemBroken(TBoardField& field, int32_t glueLeft) override { m_mishaps.GemBroken(field, glueLeft); }
    void GemFound(TBoardField& field) override { PlayGemEffects(field); }
    void PlayGemEffects(TBoardField& field) { m_boardLayer.PlayGemEffects(field); }
    void PulseHandButton() override
    {
        PulseToolButton(m_elements.handButton, kHandPulseTag, &TGameScreenPlaces::handPulse);
    }
    void PulseHammerButton() override
    {
        PulseToolButton(m_elements.hammerButton, kHammerPulseTag, &TGameScreenPlaces::hammerPulse);
    }
    static constexpr const char* kHandPulseTag = TToolButtonsPresenter::kHandPulseTag;
    static constexpr const char* kHammerPulseTag = TToolButtonsPresenter::kHammerPulseTag;
    // The board's layer: the gem counter beside the board made anew, the layer emptied at once.
    void CreateGemCounter(bool withFound = true) { m_boardLayer.CreateGemCounter(withFound); }
    TGemCounter* GetGemCounter() const override { return m_boardLayer.GetGemCounter(); }
    void ClearBoardLayer() { m_boardLayer.ClearBoardLayer(); }

    // Whether one of the screen's handlers (the entry, a click, a key, a command, a tick of a timer or
    // of the clock) is under way. One that still runs frames of its own (a trap going off, the
    // professor leaving) holds off what would start in those frames: an ending, the menu, the pause.
    bool IsHandlerRunning() const override { return m_handlerRunning; }

protected:
    GFX::TBlitter* Find(const std::string& tag) const;
    // The board's looks on this screen, made once.
    void EnsureBoardLooks() { m_boardLayer.EnsureBoardLooks(); }
    // Places the board in its area, coming in with the fields' entry animation of the kind.
    void CreateBoardWithEntry(int32_t entry) { m_boardLayer.CreateBoard(entry); }
    // Every event of the player's hand on the mouse puts the rest off (his keys reach the state's OnKey).
    void HoldRestOnTheMouse(TPlayerRest& rest);

private:
    // IRegularPlayScreen: what the play view sees of the screen.
    GFX::TCompositeBlitter* ViewStage() const override { return GetScreen(); }
    TBoardVisuals* ViewBoardVisuals() const override { return m_boardLayer.GetLooks(); }
    // IRegularBoardScreen: what the board's layer sees of the screen.
    GFX::TCompositeBlitter* BoardStage() const override { return GetScreen(); }
    // IProfessorScreen and IMishapScreen: what the professor and the mishaps see of the screen.
    GFX::TCompositeBlitter* ProfessorStageParent() const override { return GetScreen(); }
    const TGameScreenPlaces* ProfessorPlaces() const override { return m_places ? &*m_places : nullptr; }
    const std::vector<GFX::TMyRect>& ProfessorKeepClear() const override { return m_end.ProfessorKeepClear(); }
    bool IsLevelFinishing() const override { return m_end.IsFinishing(); }
    void ConnectProfessorButtons() override { ConnectWidgets(); }
    GFX::TCompositeBlitter* MishapStage() const override { return GetScreen(); }
    TBoardVisuals* MishapBoardVisuals() const override { return m_boardLayer.GetLooks(); }
    bool ProfessorHoldsBoard() const override { return m_professor.HasFocus(); }
    GFX::TCompositeBlitter* ProfessorStage() const override { return m_professor.GetStage(); }
    // IDecoratedScreen: what the wall's animations and the pile's glows see of the screen.
    GFX::TCompositeBlitter* DecoratedStage() const override { return GetScreen(); }
    GFX::TCompositeBlitter* DecoratedPileLayer() const override { return BoardLayer(); }
    TGemCounter* GemPile() const override { return m_boardLayer.GetGemCounter(); }
    bool KeepsWallStill() const override { return m_play->GetOptions().tutorialRunning; }
    void AddDecorationTimer(int timerId, const GFX::TMyTime& period) override { AddTimer(timerId, period, false); }
    std::shared_ptr<GFX::TTimer> FindDecorationTimer(int timerId) const override { return FindTimer(timerId); }

    // IGameMenuScreen: what the pause and the in-game menu see of the screen.
    TAbstractStateManager* MenuManager() const override { return GetManager(); }
    GFX::TTrackableListener& MenuListener() override { return *this; }
    bool HasScreen() const override { return GetScreen() != nullptr; }
    bool IsMishapPlaying() const override { return m_mishaps.IsPlaying(); }
    void EndTimeWarning() override { m_time.EndWarning(); }
    void StopPlayerInput() override;

    // IRegularEndScreen and IRegularInputScreen: what the level's end and the input routing see of the screen.
    GFX::TCompositeBlitter* EndStage() const override { return GetScreen(); }
    GFX::TBlitter* TallyGluePot(int32_t index) const override { return m_hud.GluePot(index); }
    void ConnectEachFrame(std::function<void()> onFrame) override;
    void ProfessorRemarks(const std::string& text, bool closeButtons) override
    {
        ShowProfessor(text, closeButtons, false, nullptr, false);
    }
    bool PlayDeveloperKey(const TGameKey& key) override;
    void SkipLevels(int32_t levels) override;

    // IRegularEntryScreen: what the screen's entry sees of it.
    void ConnectSecondTicks() override;
    // The ring over a tool's button, at the screen's place for it without one.
    void PulseToolButton(GFX::TBlitter* button, const char* tag, GFX::TMyPoint TGameScreenPlaces::*fallback);

    S40_GameMain* m_owner;
    IGameMusicOutput* m_music = &SoundPlayerMusic();
    std::shared_ptr<TBoard> m_board;
    TLevelProfile m_profile;
    // Declared early: the gem counter and the board's looks outlive the presenters that play on them.
    TRegularBoardLayer m_boardLayer{*this, m_decorations};
    std::unique_ptr<TLevelPlay> m_play;
    // Empty while the state has no screen.
    TRegularScreenElements m_elements;
    std::optional<TGameScreenPlaces> m_places;
    THudCounters m_hud;
    TTimeDisplay m_time;
    TProfessorPresenter m_professor{*this, m_elements};
    TMishapPresenter m_mishaps{*this, m_elements};
    TGameMenuPresenter m_menu{*this};
    TScreenDecorations m_decorations{*this};
    TRegularLevelEnd m_end{*this};
    TRegularOpening m_opening{*this, m_professor};
    TRegularInput m_input{*this, m_end, m_menu, m_handlerRunning};
    TRegularEntry m_entry{*this, {m_elements, m_places, m_hud, m_time, m_view, m_boardLayer}};
    TRegularExit m_exit{*this};
    TRegularClock m_clock{*this, m_decorations, m_time, m_menu, m_mishaps, m_end, m_handlerRunning};
    // What the rules report goes here.
    TRegularPlayView m_view{*this, m_hud, m_time, m_professor, m_mishaps};
    GFX::TBlitter* m_banner = nullptr;
    // Left for a box over the level (the menu, the pause): the next entry goes straight back to the board.
    bool m_returning = false;
    // Held by one guard in each handler while it runs.
    bool m_handlerRunning = false;
};

} // namespace NoNo
