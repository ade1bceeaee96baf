/*
 * Chains two functions into one factor, scaling each part's own factor to its share of the total
 * duration. The split is worked out at construction and stays the same when a new start time moves
 * the parts.
 */
#include "engine/animation/CompositeTIF.h"

#include <stdexcept>

namespace GFX {

namespace {
// The base class is initialised before the members and needs the parts' times, so the null check
// must happen inside the initialiser list.
const TTimeIntervalFactorizer& Required(const std::unique_ptr<TTimeIntervalFactorizer>& part)
{
    if (!part)
        throw std::invalid_argument("TCompositeTIF needs two parts");
    return *part;
}
} // namespace

TCompositeTIF::TCompositeTIF(std::unique_ptr<TTimeIntervalFactorizer> first,
                             std::unique_ptr<TTimeIntervalFactorizer> second)
    : TTimeIntervalFactorizer(Required(first).GetStart(), Required(second).GetEnd(), RepeatMode::PlayOnce, 0),
      m_first(std::move(first)), m_second(std::move(second))
{
    const double firstDuration = double(m_first->GetDurationMilliseconds());
    const double total = firstDuration + double(m_second->GetDurationMilliseconds());
    // Durations of 300 and 100 ms give a split of 0.75.
    m_split = total != 0.0 ? static_cast<float>(firstDuration / total) : 0.5f;
}

std::unique_ptr<TTimeIntervalFactorizer> TCompositeTIF::Clone() const
{
    return std::make_unique<TCompositeTIF>(m_first->Clone(), m_second->Clone());
}

void TCompositeTIF::SetStartTime(const TMyTime& time)
{
    m_first->SetStartTime(time);
    // The first part must have moved already, since its new end is read here.
    m_second->SetStartTime(m_first->GetEnd());
    SetInterval(m_first->GetStart(), m_second->GetEnd());
}

long double TCompositeTIF::ComputeFactor(const TMyTime& time)
{
    if (time < GetStart())
        return 0.0L;
    const long double split = m_split;
    if (time < m_first->GetEnd())
        return m_first->ComputeFactor(time) * split;
    // With a split of 0.75, a second factor of 0.5 gives 0.75 + 0.5 * 0.25 = 0.875.
    return split + m_second->ComputeFactor(time) * (1.0L - split);
}

} // namespace GFX
