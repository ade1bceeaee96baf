#pragma once

// The game screen of a regular level whose next second runs frames of its own before it goes on: one of
// the screen's handlers holding the input while frames run, whatever else may come in them.
#include <functional>
#include <utility>

#include "game/play/states/S41_Regular.h"

namespace playscreentest {

class THoldingScreen final : public NoNo::S41_Regular
{
public:
    using NoNo::S41_Regular::S41_Regular;

    void TimeChanged(int32_t secondsLeft, int32_t durationMs) override
    {
        NoNo::S41_Regular::TimeChanged(secondsLeft, durationMs);
        if (hold && !std::exchange(held, true))
            hold();
    }

    // Run once, inside the next second of the clock.
    std::function<void()> hold;
    bool held = false;
};

} // namespace playscreentest
