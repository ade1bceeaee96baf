/*
 * Samples an owned time function into a stored progress value, both on each advance and on a
 * restart.
 */
#include "engine/resources/DynamicBlitAnimator.h"

#include <stdexcept>

namespace GFX {

TDynamicBlitAnimator::TDynamicBlitAnimator(const std::string& resourceName,
                                           std::unique_ptr<TTimeIntervalFactorizer> function)
    : TBlitAnimator(resourceName), m_function(std::move(function))
{
    if (!m_function)
        throw std::invalid_argument("TDynamicBlitAnimator needs a time-interval function");
    // Only the animator that plays a function leaves a held frame behind when it ends.
    SetNoFollowUp(false);
}

bool TDynamicBlitAnimator::IsRunning() const
{
    // Asks the clock, not the time of the last Advance, so the animator can be finished while its
    // progress is still an earlier sample.
    return m_function->IsRunning(TMyTime::Now());
}

void TDynamicBlitAnimator::Advance(const TMyTime& time)
{
    m_progress = static_cast<float>(m_function->GetFactor(time));
}

// The copy gets a function of its own, so restarting one does not move the other. Its progress is
// 0 until its first Advance or Restart.
std::unique_ptr<TBlitAnimator> TDynamicBlitAnimator::Clone() const
{
    auto copy = std::make_unique<TDynamicBlitAnimator>(GetName(), m_function->Clone());
    copy->SetFirstFrame(GetFirstFrame());
    copy->SetLastFrame(GetLastFrame());
    return copy;
}

void TDynamicBlitAnimator::Restart(const TMyTime& time)
{
    // The start moves first, so the sample below belongs to the new run.
    m_function->SetStartTime(time);
    m_progress = static_cast<float>(m_function->GetFactor(time));
    TBlitAnimator::Restart(time);
}

} // namespace GFX
