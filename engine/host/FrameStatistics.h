#pragma once

#include <cstdint>

#include "engine/foundation/MyTime.h"

class TMainLogFile;

namespace GFX {

// The host's frame statistics: frame ticks that presented something and the ones that did not, counted a
// second at a time by the frame clock, and the frame rate in the main log every ten seconds of the first
// five minutes.
class TFrameStatistics
{
public:
    // Counts afresh from the time on.
    void Restart(const TMyTime& time);
    // Adds the time from the last frame tick to the clock; true when another second has gathered.
    bool AdvanceTo(const TMyTime& clock);

    void CountPresentedFrame()
    {
        ++m_framesThisSecond;
        ++m_framesPresentedInTotal;
    }
    void CountIdleFrame() { ++m_idleFramesThisSecond; }

    // A second begins its count: the first is 0.
    void BeginSecond() { ++m_secondsCounted; }
    int32_t GetSecondsCounted() const { return m_secondsCounted; }
    // Writes the frame rate when it is due and starts the next second's frame count. The first seconds
    // start the total afresh, as the first screen takes a while.
    void EndSecond(TMainLogFile* mainLog);

private:
    TMyTime m_lastTime;
    int64_t m_accumulatorMs = 0;
    int32_t m_framesThisSecond = 0;
    int32_t m_secondsCounted = -1;
    int32_t m_idleFramesThisSecond = 0;
    uint64_t m_framesPresentedInTotal = 0;
};

} // namespace GFX
