#pragma once

#include <cstdint>

#include "engine/foundation/MyTime.h"
#include "game/play/rules/CollapseRules.h"
#include "game/screens/StepClock.h"

namespace GFX {
class TCompositeBlitter;
class TLCDBlitter;
} // namespace GFX

namespace NoNo {

class S44_Collapse;

// The change from one collapse stage to the next, driven by the game screen's frames: the stage's
// words with the extra time pouring into the clock, the old board sweeping away, the next stage's
// name, then the next, larger board. Each call does one bounded piece and returns; while it runs
// the run takes no input.
class TStageChangeSequence
{
public:
    // The longest the sweep of the old board is waited for.
    static constexpr int32_t kSweepLimitMs = 2000;

    TStageChangeSequence(S44_Collapse& screen, TCollapseRules::TStageEnd plan, uint32_t randomValue);

    // Puts the stage's words up; the rest follows frame by frame.
    void Start();
    // The frame clock's call: runs every step that is due; true when this call ended the change.
    bool Advance();
    // Runs the remaining steps at once, for a caller that drives no frames.
    void RunToEnd();
    // The screen goes: the words go with it, and nothing more happens.
    void Detach();

    bool IsRunning() const { return m_step != TStep::Finished; }

private:
    enum class TStep
    {
        PourTime,
        SweepAway,
        NextStageName,
        NewBoard,
        NewBoardShown,
        Finished,
    };

    void RunStep(bool waitForSweep);
    void PourTime();
    // False while the old board still sweeps (and the limit has not passed).
    bool SweepAway(bool waitForSweep);
    void ShowNextStageName();
    void PlaceNewBoard();
    // False while the new board still sweeps in.
    bool NewBoardShown(bool waitForSweep);

    S44_Collapse& m_screen;
    TCollapseRules::TStageEnd m_plan;
    uint32_t m_randomValue;
    TStepClock m_clock;
    TStep m_step = TStep::PourTime;
    GFX::TMyTime m_sweepLimit;
    GFX::TCompositeBlitter* m_texts = nullptr;
    GFX::TCompositeBlitter* m_next = nullptr;
    GFX::TLCDBlitter* m_extra = nullptr;
    bool m_advancing = false;
    bool m_detached = false;
};

} // namespace NoNo
