#pragma once

#include <cstdint>
#include <optional>

#include "platform/PerformanceCounter.h"

namespace NoNo {

// The real time a step of pieces of work has taken, from the counter the frame clock's ticks follow
// (the frame clock itself stands still within a frame): a step takes pieces while it is short, so
// the frame that runs it stays one the player would not notice. Without a counter a step takes one
// piece.
class TPieceStepTime
{
public:
    // How long a step goes on taking pieces: a piece is a few milliseconds (at most a large
    // picture's decoding).
    static constexpr int64_t kStepMilliseconds = 30;

    TPieceStepTime() : m_start(platform::ReadPerformanceCounter()), m_frequency(platform::ReadPerformanceFrequency()) {}

    bool HasTimeLeft() const
    {
        const std::optional<int64_t> now = platform::ReadPerformanceCounter();
        if (!m_start || !now || !m_frequency || *m_frequency <= 0)
            return false;
        return (*now - *m_start) * 1000 < kStepMilliseconds * *m_frequency;
    }

    // The step's time so far; without a counter the whole step's time, so that one piece is taken.
    int64_t ElapsedMilliseconds() const
    {
        const std::optional<int64_t> now = platform::ReadPerformanceCounter();
        if (!m_start || !now || !m_frequency || *m_frequency <= 0)
            return kStepMilliseconds;
        return (*now - *m_start) * 1000 / *m_frequency;
    }

private:
    std::optional<int64_t> m_start;
    std::optional<int64_t> m_frequency;
};

} // namespace NoNo
