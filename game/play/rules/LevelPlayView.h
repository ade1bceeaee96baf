#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/play/rules/BoardEvents.h"

namespace NoNo {

class TBoard;
class TBoardField;

// What a running level shows and plays while its rules run. The game screen draws it; tests
// record it. Every operation has a quiet default, so a view only answers what it shows.
class ILevelPlayView
{
public:
    virtual ~ILevelPlayView() = default;

    // Sound effects by sample name, played now.
    virtual void PlaySound(const std::string& /*name*/) {}
    // The professor's speech bubble with an already translated text.
    virtual void ShowProfessorMessage(const std::string& /*text*/, bool /*closeButtons*/, bool /*professorButton*/) {}
    virtual void DismissProfessor(bool /*wait*/) {}
    virtual bool IsProfessorUp() const { return false; }
    // An explanation the player sees once; the board takes no input while it is up.
    virtual void ShowExplanation(int32_t /*kind*/, const std::string& /*text*/, TBoardField* /*field*/) {}
    // The idle help of the professor (line explanations and help offers plug in here).
    virtual void OfferHelp(int32_t /*kind*/, int32_t /*text*/, int32_t /*flag*/) {}

    // The score moved by the amount; with a field the amount floats up from it.
    virtual void ScoreChanged(int32_t /*amount*/, const TBoardField* /*field*/) {}
    // The player's guess and mistake counters changed.
    virtual void CountersChanged() {}
    virtual void OwlsChanged(int32_t /*owlsLeft*/) {}
    virtual void GlueUsed(int32_t /*glueLeft*/) {}
    // The pots still holding glue pointed out, while the first mended gem is explained.
    virtual void PointOutGluePots(int32_t /*glueLeft*/) {}
    virtual void ToolChanged(int32_t /*tool*/, bool /*quiet*/) {}
    // Whether the tool slider can be toggled by the right button.
    virtual bool IsToolSliderShown() const { return true; }
    virtual void PulseHandButton() {}
    virtual void PulseHammerButton() {}
    virtual void SetComboInfo(const std::string& /*text*/) {}

    // The seconds left changed, counted over the duration.
    virtual void TimeChanged(int32_t /*secondsLeft*/, int32_t /*durationMs*/) {}
    // The time picture races the seconds ahead (negative: back) within the duration.
    virtual void TimeLapseMoved(int32_t /*seconds*/, int32_t /*durationMs*/) {}
    // The warning phase of the clock (seconds left from 1 up to the warning limit).
    virtual void TimeWarning(int32_t /*secondsLeft*/, int32_t /*warningSeconds*/) {}
    // The level is lost: the banner with its text.
    virtual void ShowGameOver(const std::string& /*text*/) {}

    // The effects of the outcomes.
    virtual void GemFound(TBoardField& /*field*/) {}
    virtual void TrapBroken(TBoardField& /*field*/) {}
    virtual void TrapTriggered(TBoardField& /*field*/, int32_t /*penaltySeconds*/) {}
    virtual void GemBroken(TBoardField& /*field*/, int32_t /*glueLeft*/) {}
    // What follows a sprung trap or a mended gem (the clock set back, the explanation) comes once the
    // screen has played it; a view that plays nothing runs it at once.
    virtual void AfterMishap(std::function<void()> then) { then(); }
    virtual void OwlRevealed(TBoardField& /*field*/) {}
    // The field glows when it is an uncovered cursed one; true when it does.
    virtual bool TrapGlow(TBoardField& /*field*/) { return false; }

    virtual void WritePlayerLog(const std::string& /*line*/) {}

    // Where the board is shown, the field whose tile covers the screen point; none off the board and
    // on its gaps. A view that shows no board has no field anywhere.
    virtual std::shared_ptr<TBoardField> FieldAtPoint(const TBoard& /*board*/, int32_t /*x*/, int32_t /*y*/) const
    {
        return nullptr;
    }
    // What the rules report of the board as a whole (a view that plays none of it: the quiet one).
    virtual IBoardEvents& GetBoardEvents()
    {
        static IBoardEvents quiet;
        return quiet;
    }
};

} // namespace NoNo
