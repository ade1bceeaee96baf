#pragma once

#include <cstdint>

namespace NoNo {

class ILevelModeRules;
class TBoardField;
class TLevelClock;
class TLevelEnding;
class TOnceExplanations;
class TProfessorPatience;
struct TLevelState;

// The two mistakes: a trap sprung by the hand costs points and time, a gem smashed by the hammer costs
// points and a portion of glue (the level when none is left); the professor explains each the first time.
class TMishaps
{
public:
    struct TParts
    {
        TLevelState& state;
        const ILevelModeRules& rules;
        TLevelClock& clock;
        TOnceExplanations& explanations;
        TProfessorPatience& professor;
        TLevelEnding& ending;
    };
    explicit TMishaps(TParts parts) : m_parts(parts) {}

    void TrapTriggered(TBoardField& field);
    void GemSmashed(TBoardField& field);

private:
    // Once the sprung trap has played: the clock set back, its explanation.
    void AfterTrap(TBoardField& field, int32_t penalty, bool suppressed);
    // Once the mended gem has played: the gem shows again, the glue's explanation.
    void AfterMendedGem(TBoardField& field);

    TParts m_parts;
};

} // namespace NoNo
