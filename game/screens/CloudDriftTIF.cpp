/*
 * Rounds the elapsed time down to a whole step before handing it to the linear function, so the
 * factor changes in stairs.
 */
#include "game/screens/CloudDriftTIF.h"

namespace NoNo {

std::unique_ptr<GFX::TTimeIntervalFactorizer> TCloudDriftTIF::Clone() const
{
    return std::make_unique<TCloudDriftTIF>(GetStart(), GetEnd(), GetRepeatMode(), GetRepeatCount());
}

long double TCloudDriftTIF::ComputeFactor(const GFX::TMyTime& time)
{
    if (time < GetStart())
        return TLinearTIF::ComputeFactor(time);
    const int64_t elapsed = GFX::MillisecondsBetween(GetStart(), time);
    // 130 ms elapsed counts as 100. Times before the start skip this, since the remainder of a
    // negative number would round them up towards the start.
    const auto stepped = static_cast<int32_t>(elapsed - elapsed % kStepMilliseconds);
    return TLinearTIF::ComputeFactor(GFX::TMyTime::PlusMilliseconds(GetStart(), stepped));
}

} // namespace NoNo
