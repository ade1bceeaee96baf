#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Rect.h"
#include "game/play/effects/GameOverBannerRoom.h"
#include "game/play/states/RegularEndScreen.h"
#include "game/play/tally/LevelFinishScreen.h"
#include "game/play/tally/LevelTallyScreen.h"
#include "game/play/tally/LostLevelScreen.h"

namespace NoNo {

class TLevelFinish;
class TLevelTallySequence;
class TLostLevelEnding;
struct TRegularPlayProbe;

// The end of a level on the game screen: the solved level's finish and tally, the lost level's ending
// with its game-over banner, and the way out of the level. It is what the ends see of the screen; the
// frames drive each of them.
class TRegularLevelEnd : private ILevelFinishScreen, private ILevelTallyScreen, private ILostLevelScreen
{
    // The tests read where the level's ending stands (tests/game/play/onhost/RegularPlayProbe.h).
    friend struct TRegularPlayProbe;

public:
    explicit TRegularLevelEnd(IRegularEndScreen& screen);
    ~TRegularLevelEnd() override;

    // The solved level's tallies: the profile's record, then the tally overlay counting on the frames.
    void OpenTally();
    // The game-over banner once the professor has left.
    void ShowGameOver(const std::string& text);
    // The player cuts the tally's counting short.
    void AbortTally();
    // Whether the level-complete tally is still counting (not yet done, not left).
    bool IsTallyRunning() const;
    // Whether the solved level's finish (or its tally) has begun.
    bool IsFinishing() const { return m_finishing; }
    // While set, the professor and his bubbles stand clear of these (the level-complete tally).
    const std::vector<GFX::TMyRect>& ProfessorKeepClear() const { return m_professorKeepClear; }
    // A second of the clock went by; outermost when no other handler of the screen runs.
    void OnSecond(bool outermost);
    // A tick of the screen's clock timer (inside another handler's frames, or while a mishap plays): true
    // when the level's end takes it, and play has nothing more to do in it.
    bool OnClockTick(bool inside, bool mishapPlaying);
    // The solved regular level's finish begins.
    void Finish();
    // The screen goes: the ends stop where they stand.
    void Detach();

private:
    // ILevelFinishScreen, ILevelTallyScreen and ILostLevelScreen: what the ends of a level see of the screen
    // (the tally takes the gem pile above too).
    GFX::TCompositeBlitter* LevelEndStage() const override;
    const TRegularScreenElements& LevelEndElements() const override;
    TBoard& GetBoard() override;
    void StopPlayerInput() override;
    TLevelPlay& GetPlay() override;
    void PlaySound(const std::string& name) override;
    TProfileState* PlayerProfile() const override;
    GFX::TBlitter* ShowSolutionTitle() override;
    std::string LevelComment() const override;
    void ReadLevelComment(const std::string& comment) override;
    bool IsProfessorUp() const override;
    void DismissProfessor(bool wait) override;
    void FadeOutMusic(int32_t milliseconds) override;
    void PlayWinTune() override;
    void StartTallies() override;
    void LeaveForNextScreen() override;
    GFX::TBlitter* TallyGluePot(int32_t index) const override;
    TGemCounter* GemPile() const override;
    void RemarkClearOf(const std::string& text, std::vector<GFX::TMyRect> keepClear) override;
    bool IsProfessorGoing() const override;
    void CloseDoorsOverTime() override;
    void LeaveAfterLoss() override;

    // The board's place on the screen as the game-over banner sees it.
    TGameOverBannerRoom GameOverBannerRoom() const;

    IRegularEndScreen& m_screen;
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
};

} // namespace NoNo
