#pragma once

#include <cstdint>

#include "engine/foundation/MyTime.h"

namespace NoNo {

class S43_UnterlevelMania;

// The change from a finished growing board to the next, driven by the game screen's frames: the
// board is covered by a sweep, grows by a row and a column, and is uncovered the same way. Each call
// does one bounded piece and returns; the board takes no input until the new one has come in.
class TBoardChangeSequence
{
public:
    // Sweep codes: 10 + k covers the board, k uncovers it again the same way.
    static constexpr int32_t kFirstCoverAnimation = 10;
    static constexpr int32_t kCoverAnimationKinds = 7;
    // The longest a sweep is waited for.
    static constexpr int32_t kSweepLimitMs = 2000;

    explicit TBoardChangeSequence(S43_UnterlevelMania& screen) : m_screen(screen) {}

    // Starts the covering sweep.
    void Start();
    // The frame clock's call: the next step once the running sweep is over.
    void Advance();
    // Runs the remaining steps at once, for a caller that drives no frames.
    void RunToEnd();
    // The screen goes: nothing more happens.
    void Detach() { m_step = TStep::Finished; }

    bool IsRunning() const { return m_step != TStep::Finished; }

private:
    enum class TStep
    {
        Covering,
        Uncovering,
        Finished,
    };

    void RunStep(bool waitForSweep);
    void StartSweep(int32_t animation);
    void Grow();
    void Finish();

    S43_UnterlevelMania& m_screen;
    TStep m_step = TStep::Finished;
    GFX::TMyTime m_sweepLimit;
    bool m_advancing = false;
};

} // namespace NoNo
