/*
 * Turns the front animator's position into what a blitter draws: it looks up the frame's resource,
 * takes its size and asks for an implementation for the target surface. The animator remembers the
 * position last fetched while the container holds the result, and a fetch is skipped only when the
 * two agree. Dropping the held implementation is therefore enough to make the next refresh fetch
 * again.
 */
#include "engine/resources/BlitAnimatorContainer.h"

#include <cmath>

#include "engine/resources/ColorDIBResInterface.h"
#include "engine/resources/CompositeVisResource.h"
#include "engine/resources/DummyBlitAnimator.h"
#include "engine/resources/VisResource.h"

namespace GFX {

TBlitAnimatorContainer::TBlitAnimatorContainer(std::unique_ptr<TBlitAnimator> first, TBlitSurface* targetSurface)
    : TTIFUserContainer(std::move(first)), m_targetSurface(targetSurface)
{
    ApplyFront();
}

TBlitAnimator* TBlitAnimatorContainer::GetFrontAnimator() const
{
    return dynamic_cast<TBlitAnimator*>(&GetFront());
}

void TBlitAnimatorContainer::SetTargetSurface(TBlitSurface* surface)
{
    m_targetSurface = surface;
    m_frameSurface.reset();
}

void TBlitAnimatorContainer::Refresh()
{
    ApplyFront();
}

void TBlitAnimatorContainer::ApplyFront()
{
    TBlitAnimator* animator = GetFrontAnimator();
    if (animator == nullptr)
        return;
    const float position = animator->GetFrameIndex();
    // An equal position alone is not enough: after SetTargetSurface the animator still remembers
    // it, but nothing is held, so the frame is fetched again for the new surface.
    if (position == animator->GetRememberedFramePosition() && m_frameSurface)
        return;

    m_frameSurface.reset();
    m_frameResource = &animator->GetFrameResource();
    const auto* image = dynamic_cast<const TColorDIBResInterface*>(m_frameResource);
    m_width = image != nullptr ? image->GetWidth() : 0;
    m_height = image != nullptr ? image->GetHeight() : 0;
    if (m_targetSurface == nullptr)
        return;
    // A smooth-blend animation cross-fades between frames, so it gets the position as it is.
    TVisResource& resource = animator->GetResource();
    // At position 2.5 a composite receives 2.5 and can blend, while any other resource is asked
    // for frame 2.
    if (auto* animation = dynamic_cast<TCompositeVisResource*>(&resource))
        m_frameSurface = animation->CreateBlitImp(*m_targetSurface, position);
    else
        m_frameSurface = resource.CreateBlitImp(*m_targetSurface, static_cast<int32_t>(std::floor(position)));
    // Remembered so that later updates on the same frame keep what is held instead of asking the
    // resource again.
    animator->SetRememberedFramePosition(position);
}

std::unique_ptr<TTIFUser> TBlitAnimatorContainer::CreateFollowUp(TTIFUser& finished)
{
    const auto* animator = dynamic_cast<const TBlitAnimator*>(&finished);
    if (animator == nullptr)
        return nullptr;
    return std::make_unique<TDummyBlitAnimator>(*animator);
}

} // namespace GFX
