#pragma once

#include "engine/animation/LinearTIF.h"

namespace NoNo {

// The jungle sky's clouds drift on a common beat: progress as a linear function's, but held for a
// step at a time, measured from the start of the current round. Every cloud layer steps on the same
// frames, so one redraw of the sky carries the moves of all three instead of each layer redrawing
// the band on passes of its own. At 50 ms a step, the pace of a screen that moves only its ambience,
// the nearest layer moves 1 or 2 pixels, the farther ones 1 or none: still a drift to the eye. A
// layer's period must be a whole number of steps, so the beat holds round after round.
class TCloudDriftTIF : public GFX::TLinearTIF
{
public:
    static constexpr int32_t kStepMilliseconds = 50;

    using TLinearTIF::TLinearTIF;

    std::unique_ptr<GFX::TTimeIntervalFactorizer> Clone() const override;
    long double ComputeFactor(const GFX::TMyTime& time) override;
};

} // namespace NoNo
