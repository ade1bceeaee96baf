#pragma once

#include <cstdint>
#include <functional>

#include "engine/foundation/Point.h"

namespace GFX {

// One computed sample of the motor self-test: run 0 or 1, the offset from the frame clock in
// milliseconds, the time function's factor and the motor's position there.
struct TMotorSelfTestSample
{
    int32_t run;
    int32_t milliseconds;
    long double factor;
    TMyPoint position;
};

// Drives two straight motors by linear time functions starting at the frame clock and computes
// every millisecond of them: (0, 0) to (1000, 1000) over 1000 ms, then (300, 0) to (500, 0) over
// 5000 ms. Each sample goes to the observer when there is one; nothing is compared.
void RunMotorSelfTest(const std::function<void(const TMotorSelfTestSample&)>& observe = {});

} // namespace GFX
