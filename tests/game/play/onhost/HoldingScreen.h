#pragma once

// The game screen of a regular level whose next second runs frames of its own before it goes on: one of
// the screen's handlers holding the input while frames run, whatever else may come in them.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/play/rules/LevelPlay.h"
#include "game/play/states/S41_Regular.h"

namespace playscreentest {

// The rules' reports passed on to the screen's own view; once a hold is given, the next time the clock
// counts runs it.
class THoldingView final : public NoNo::ILevelPlayView
{
public:
    void TimeChanged(int32_t secondsLeft, int32_t durationMs) override
    {
        shown->TimeChanged(secondsLeft, durationMs);
        if (hold && !std::exchange(held, true))
            hold();
    }

    void PlaySound(const std::string& name) override { shown->PlaySound(name); }
    void ShowProfessorMessage(const std::string& text, bool closeButtons, bool professorButton) override
    {
        shown->ShowProfessorMessage(text, closeButtons, professorButton);
    }
    void DismissProfessor(bool wait) override { shown->DismissProfessor(wait); }
    bool IsProfessorUp() const override { return shown->IsProfessorUp(); }
    void ShowExplanation(int32_t kind, const std::string& text, NoNo::TBoardField* field) override
    {
        shown->ShowExplanation(kind, text, field);
    }
    void OfferHelp(int32_t kind, int32_t text, int32_t flag) override { shown->OfferHelp(kind, text, flag); }
    void ScoreChanged(int32_t amount, const NoNo::TBoardField* field) override { shown->ScoreChanged(amount, field); }
    void CountersChanged() override { shown->CountersChanged(); }
    void OwlsChanged(int32_t owlsLeft) override { shown->OwlsChanged(owlsLeft); }
    void GlueUsed(int32_t glueLeft) override { shown->GlueUsed(glueLeft); }
    void PointOutGluePots(int32_t glueLeft) override { shown->PointOutGluePots(glueLeft); }
    void ToolChanged(int32_t tool, bool quiet) override { shown->ToolChanged(tool, quiet); }
    bool IsToolSliderShown() const override { return shown->IsToolSliderShown(); }
    void PulseHandButton() override { shown->PulseHandButton(); }
    void PulseHammerButton() override { shown->PulseHammerButton(); }
    void SetComboInfo(const std::string& text) override { shown->SetComboInfo(text); }
    void TimeLapseMoved(int32_t seconds, int32_t durationMs) override { shown->TimeLapseMoved(seconds, durationMs); }
    void TimeWarning(int32_t secondsLeft, int32_t warningSeconds) override
    {
        shown->TimeWarning(secondsLeft, warningSeconds);
    }
    void ShowGameOver(const std::string& text) override { shown->ShowGameOver(text); }
    void GemFound(NoNo::TBoardField& field) override { shown->GemFound(field); }
    void TrapBroken(NoNo::TBoardField& field) override { shown->TrapBroken(field); }
    void TrapTriggered(NoNo::TBoardField& field, int32_t penaltySeconds) override
    {
        shown->TrapTriggered(field, penaltySeconds);
    }
    void GemBroken(NoNo::TBoardField& field, int32_t glueLeft) override { shown->GemBroken(field, glueLeft); }
    void AfterMishap(std::function<void()> then) override { shown->AfterMishap(std::move(then)); }
    void OwlRevealed(NoNo::TBoardField& field) override { shown->OwlRevealed(field); }
    bool TrapGlow(NoNo::TBoardField& field) override { return shown->TrapGlow(field); }
    void WritePlayerLog(const std::string& line) override { shown->WritePlayerLog(line); }
    std::shared_ptr<NoNo::TBoardField> FieldAtPoint(const NoNo::TBoard& board, int32_t x, int32_t y) const override
    {
        return shown->FieldAtPoint(board, x, y);
    }
    NoNo::IBoardEvents& GetBoardEvents() override { return shown->GetBoardEvents(); }

    // The screen's view, set as the screen makes its rules.
    NoNo::ILevelPlayView* shown = nullptr;
    // Run once, inside the next second of the clock.
    std::function<void()> hold;
    bool held = false;
};

// Made before the screen, which hands its rules the view.
struct THoldingViewHolder
{
    THoldingView holdingView;
};

class THoldingScreen final : private THoldingViewHolder, public NoNo::S41_Regular
{
public:
    THoldingScreen(NoNo::S40_GameMain* owner, std::shared_ptr<NoNo::TBoard> board, bool resumed)
        : S41_Regular(owner, std::move(board), resumed, HoldingRules(holdingView)), hold(holdingView.hold)
    {
    }

    // Run once, inside the next second of the clock.
    std::function<void()>& hold;

private:
    static TPlayMaker HoldingRules(THoldingView& holding)
    {
        return [&holding](std::shared_ptr<NoNo::TBoard> board, NoNo::TProfileState* profile, NoNo::ILevelPlayView& view,
                          NoNo::TLevelPlayOptions options) {
            holding.shown = &view;
            return std::make_unique<NoNo::TLevelPlay>(std::move(board), profile, holding, std::move(options));
        };
    }
};

} // namespace playscreentest
