/*
 * Sums frame clock time until a second is full, then EndSecond logs the rate when due and clears
 * the per-second counts, while the total runs on for the average.
 */
#include "engine/host/FrameStatistics.h"

#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringUtils.h"

namespace GFX {

namespace {
void LogLine(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}
} // namespace

void TFrameStatistics::Restart(const TMyTime& time)
{
    *this = TFrameStatistics();
    m_lastTime = time;
}

bool TFrameStatistics::AdvanceTo(const TMyTime& clock)
{
    // The part after the point counts as milliseconds: 12.950 to 13.020 gives 1000 - 950 + 20 =
    // 70.
    m_accumulatorMs += int64_t(clock.GetWhole() - m_lastTime.GetWhole()) * 1000 - int64_t(m_lastTime.GetAfterPoint()) +
                       int64_t(clock.GetAfterPoint());
    // A gap of 2300 ms reports one second and carries 300 over, so a long stall does not count as
    // several.
    const bool secondGathered = m_accumulatorMs > 1000;
    if (secondGathered)
        m_accumulatorMs %= 1000;
    m_lastTime = clock;
    return secondGathered;
}

void TFrameStatistics::EndSecond(TMainLogFile* mainLog)
{
    if (m_framesPresentedInTotal != 0) {
        if (m_secondsCounted > 2 && m_framesThisSecond > 0) {
            if (m_secondsCounted % 10 == 0 && m_secondsCounted <= 300) {
                // With frames in every second, the total at second 10 covers seconds 3 to 10,
                // hence 10 - 2 = 8.
                const int64_t average = int64_t(m_framesPresentedInTotal / uint64_t(m_secondsCounted - 2));
                LogLine("Frame Rate: " + IntToString(m_framesThisSecond, 10) + " (" +
                        FloatToString(1000.0f / float(m_framesThisSecond), 2) + " ms per frame), avg frames: " +
                        IntToString(average, 10) + ", idle frames: " + IntToString(m_idleFramesThisSecond, 10) + "\n");
                // The line went to the singleton log; the argument is only flushed and may be
                // null.
                if (mainLog)
                    mainLog->Flush();
            }
        } else {
            m_framesPresentedInTotal = 0;
        }
    }
    m_framesThisSecond = 0;
    m_idleFramesThisSecond = 0;
}

} // namespace GFX
