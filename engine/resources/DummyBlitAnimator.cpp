/*
 * Creates and copies animators that stand on one frame, where the end time only decides how long
 * they count as running.
 */
#include "engine/resources/DummyBlitAnimator.h"

#include "engine/resources/VisResource.h"

namespace GFX {

TDummyBlitAnimator::TDummyBlitAnimator(const std::string& resourceName)
    : TBlitAnimator(resourceName), m_endTime(TMyTime::Now())
{
}

TDummyBlitAnimator::TDummyBlitAnimator(const std::string& resourceName, const TMyTime& endTime)
    : TBlitAnimator(resourceName), m_endTime(endTime)
{
}

TDummyBlitAnimator::TDummyBlitAnimator(const TBlitAnimator& shown)
    : TBlitAnimator(shown.GetFrameResource().GetName()), m_endTime(TMyTime::Now())
{
    SetRememberedFramePosition(GetFrameIndex());
}

// The end time is copied as a point in time, not as a remaining duration, so a copy made later
// still ends together with its source.
std::unique_ptr<TBlitAnimator> TDummyBlitAnimator::Clone() const
{
    auto copy = std::make_unique<TDummyBlitAnimator>(GetName(), m_endTime);
    copy->SetRememberedFramePosition(GetRememberedFramePosition());
    copy->SetFirstFrame(GetFirstFrame());
    copy->SetLastFrame(GetLastFrame());
    return copy;
}

} // namespace GFX
