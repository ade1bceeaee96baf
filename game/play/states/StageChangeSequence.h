#pragma once

#include <cstdint>
#include <optional>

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
// the run takes no input. A next board at another field scale has its pictures built meanwhile, a
// piece a frame; its name stays up until they are ready.
class TStageChangeSequence
{
public:
    // The longest the sweep of the old board is waited for.
    static constexpr int32_t kSweepLimitMs = 2000;
    // The longest the new board waits for the pictures still being built for it; past it, the board
    // builds the rest itself at once (a slow machine gets its board all the same).
    static constexpr int32_t kPicturesLimitMs = 3000;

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
    // Whether the new board is due and waits for its pictures (the next stage's name stays up).
    bool IsWaitingForPictures() const
    {
        return m_step == TStep::NewBoard && m_picturesLeft && m_picturesLimit.has_value();
    }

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

    // onFrames: the frames drive the steps, which may wait on them (else each step runs at once).
    void RunStep(bool onFrames);
    void PourTime();
    // False while the old board still sweeps (and the limit has not passed).
    bool SweepAway(bool waitForSweep);
    void ShowNextStageName();
    // A frame's piece of the new board's pictures, until the board is placed.
    void PreparePictures();
    // False while the pictures are still being built (and the limit has not passed).
    bool PlaceNewBoard(bool waitForPictures);
    // False while the new board still sweeps in.
    bool NewBoardShown(bool waitForSweep);

    S44_Collapse& m_screen;
    TCollapseRules::TStageEnd m_plan;
    uint32_t m_randomValue;
    TStepClock m_clock;
    TStep m_step = TStep::PourTime;
    GFX::TMyTime m_sweepLimit;
    // Whether pieces of the new board's pictures may be left; the first piece tells.
    bool m_picturesLeft = true;
    // Set once the new board is due: how long it waits for its pictures.
    std::optional<GFX::TMyTime> m_picturesLimit;
    GFX::TCompositeBlitter* m_texts = nullptr;
    GFX::TCompositeBlitter* m_next = nullptr;
    GFX::TLCDBlitter* m_extra = nullptr;
    bool m_advancing = false;
    bool m_detached = false;
};

} // namespace NoNo
