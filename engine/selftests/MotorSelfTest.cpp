/*
 * Steps two straight motors through their whole duration in computed time, without waiting for the
 * clock.
 */
#include "engine/selftests/MotorSelfTest.h"

#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/MyTime.h"

namespace GFX {

namespace {

void RunStraightMotor(int32_t run, const TMyPoint& from, const TMyPoint& to, int32_t durationMilliseconds,
                      const std::function<void(const TMotorSelfTestSample&)>& observe)
{
    // The clock is read once, so the time function's start and the sample offsets share one
    // origin.
    const TMyTime start = TMyTime::Now();
    auto motor = std::make_unique<TStraightMotor>(
        from, to,
        std::make_unique<TLinearTIF>(start, TMyTime::PlusMilliseconds(start, durationMilliseconds),
                                     RepeatMode::PlayOnce, 0));
    // The end itself is not sampled: 1000 ms gives the offsets 0 to 999, and both runs together
    // give 6000 samples.
    for (int32_t i = 0; i < durationMilliseconds; ++i) {
        const TMyTime time = TMyTime::PlusMilliseconds(start, i);
        // Factor and position are computed even without an observer, so the motor code is
        // exercised either way.
        const long double factor = motor->GetFunction().GetFactor(time);
        const TMyPoint position = motor->GetPositionAt(time);
        if (observe)
            observe(TMotorSelfTestSample{run, i, factor, position});
    }
}

} // namespace

void RunMotorSelfTest(const std::function<void(const TMotorSelfTestSample&)>& observe)
{
    RunStraightMotor(0, TMyPoint(0, 0), TMyPoint(1000, 1000), 1000, observe);
    RunStraightMotor(1, TMyPoint(300, 0), TMyPoint(500, 0), 5000, observe);
}

} // namespace GFX
