/*
 * Moves an integer along its fader's curve. Holding a fader is what marks the value as moving: the
 * update that finds it stopped deletes it, and later updates return at once.
 */
#include "engine/resources/AnimatedValue.h"

#include <cmath>
#include <limits>

namespace GFX {

namespace {

// Truncates towards zero, held inside the int range (a factor past 1 must not overflow).
int32_t TruncateToInt(long double value)
{
    constexpr long double lowest = std::numeric_limits<int32_t>::min();
    constexpr long double highest = std::numeric_limits<int32_t>::max();
    // NaN would fail both comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value <= lowest)
        return std::numeric_limits<int32_t>::min();
    if (value >= highest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace

bool TAnimatedValue::Update(const TMyTime& time)
{
    if (!fader)
        return false;
    const long double factor = fader->GetFactor(time);
    int32_t value = TruncateToInt(static_cast<long double>(start) +
                                  factor * (static_cast<long double>(target) - static_cast<long double>(start)));
    if (!fader->IsRunning(time)) {
        // The exact target replaces the computed value, so truncation cannot leave current one
        // short.
        value = target;
        fader.reset();
    }
    if (value == current)
        return false;
    current = value;
    return true;
}

} // namespace GFX
