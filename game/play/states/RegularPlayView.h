#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/play/effects/BoardViewEvents.h"
#include "game/play/rules/LevelPlayView.h"

namespace NoNo {

class IRegularPlayScreen;
class THudCounters;
class TMishapPresenter;
class TProfessorPresenter;
class TTimeDisplay;

// What the rules of a level on the game screen report, shown: the head-up display and the time picture
// count, the professor speaks, the mishaps play and the board's effects go off. The board's outcomes go to
// the screen, which a mode may answer in its own way.
class TRegularPlayView : public ILevelPlayView
{
public:
    TRegularPlayView(IRegularPlayScreen& screen, THudCounters& hud, TTimeDisplay& time, TProfessorPresenter& professor,
                     TMishapPresenter& mishaps)
        : m_screen(screen), m_hud(hud), m_time(time), m_professor(professor), m_mishaps(mishaps)
    {
    }

    void PlaySound(const std::string& name) override;
    void ShowProfessorMessage(const std::string& text, bool closeButtons, bool professorButton) override;
    void DismissProfessor(bool wait) override;
    bool IsProfessorUp() const override;
    void ShowExplanation(int32_t kind, const std::string& text, TBoardField* field) override;
    // The idle help: the first line the professor can explain (kinds first to last), else once a
    // level the advice to use an owl.
    void OfferHelp(int32_t firstKind, int32_t lastKind, int32_t owlTip) override;
    void ScoreChanged(int32_t amount, const TBoardField* field) override;
    void CountersChanged() override;
    void OwlsChanged(int32_t owlsLeft) override;
    void GlueUsed(int32_t glueLeft) override;
    // Into the professor's screen once he stands, when he explains them.
    void PointOutGluePots(int32_t glueLeft) override;
    void ToolChanged(int32_t tool, bool quiet) override;
    bool IsToolSliderShown() const override;
    void SetComboInfo(const std::string& text) override;
    void TimeChanged(int32_t secondsLeft, int32_t durationMs) override;
    void TimeLapseMoved(int32_t seconds, int32_t durationMs) override;
    void TimeWarning(int32_t secondsLeft, int32_t warningSeconds) override;
    void ShowGameOver(const std::string& text) override;
    void TrapBroken(TBoardField& field) override;
    void TrapTriggered(TBoardField& field, int32_t penaltySeconds) override;
    void GemBroken(TBoardField& field, int32_t glueLeft) override;
    void AfterMishap(std::function<void()> then) override;
    void GemFound(TBoardField& field) override;
    void PulseHandButton() override;
    void PulseHammerButton() override;
    bool TrapGlow(TBoardField& field) override;
    void WritePlayerLog(const std::string& line) override;
    // The owl's burst of light on the field it revealed.
    void OwlRevealed(TBoardField& field) override;
    std::shared_ptr<TBoardField> FieldAtPoint(const TBoard& board, int32_t x, int32_t y) const override;
    IBoardEvents& GetBoardEvents() override { return m_boardEvents; }

private:
    TBoard& ScreenBoard();

    IRegularPlayScreen& m_screen;
    THudCounters& m_hud;
    TTimeDisplay& m_time;
    TProfessorPresenter& m_professor;
    TMishapPresenter& m_mishaps;
    TBoardViewEvents m_boardEvents{[this]() -> TBoard& { return ScreenBoard(); }};
};

} // namespace NoNo
