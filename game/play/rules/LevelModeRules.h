#pragma once

#include <cstdint>

namespace NoNo {

class TBoardField;
struct TPointerEvent;

// What a game mode may answer differently from a regular level: the rule constants, the outcomes of
// a field action and the click on a field. The parts of the rules ask through it, so a mode's answer
// counts wherever the rule applies.
class ILevelModeRules
{
public:
    virtual ~ILevelModeRules() = default;

    virtual int32_t GetMistakePenalty() const = 0;
    virtual int32_t GetTimeWarningSeconds() const = 0;
    virtual void OnGemUncovered(TBoardField& field) = 0;
    virtual void OnTrapTriggered(TBoardField& field) = 0;
    virtual void OnGemSmashed(TBoardField& field) = 0;
    virtual void OnTrapSmashed(TBoardField& field) = 0;
    virtual void OnSolvedFieldClicked(TBoardField& field) = 0;
    virtual void OnTimeUp() = 0;
    virtual void OnGlueDepleted() = 0;
    // Applies the current tool to the field under the pointer; true when it acted.
    virtual bool OnFieldMouseEvent(const TPointerEvent& event) = 0;
};

} // namespace NoNo
