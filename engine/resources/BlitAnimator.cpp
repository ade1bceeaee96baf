#include "engine/resources/BlitAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/ResManager.h"
#include "engine/resources/VisResource.h"

namespace GFX {

TBlitAnimator::TBlitAnimator(const std::string& resourceName)
    : m_resource(&TResManager::GetSingleton()->GetResource(resourceName, true)), m_name(resourceName)
{
    m_lastFrame = m_resource->GetFrameCount() - 1;
    const int32_t subframes = m_resource->GetSubframes();
    if (subframes > 0) {
        m_smooth = 1;
        m_frameStep = 1.0f / static_cast<float>(subframes + 2);
    }
    SetNoFollowUp(true);
}

void TBlitAnimator::Restart(const TMyTime& /*time*/)
{
    m_rememberedFramePosition = kNoFramePosition;
}

float TBlitAnimator::GetFrameIndex() const
{
    const float progress = GetProgress();
    const auto first = static_cast<float>(m_firstFrame);
    const auto last = static_cast<float>(m_lastFrame);
    if (m_smooth == 0) {
        // Every frame gets an equal share of the interval; progress 1 lands on the last frame. The
        // fraction is dropped: without sub-frames there is nothing to blend, and a position that
        // stays on one frame must not count as a change.
        const float value = std::floor(progress * (last - first + 1.0f) + first);
        return value < last ? value : last;
    }
    const float value = std::min(progress * (last - first) + first, last);
    const float whole = std::floor(value);
    const float position = whole + std::floor((value - whole) / m_frameStep) * m_frameStep;
    return std::min(position, last);
}

TVisResource& TBlitAnimator::GetFrameResource() const
{
    if (m_resource->GetFrameCount() == 1) {
        // A picture is its own only frame; an animation of one frame shows the picture it names.
        const std::string only = m_resource->GetFrameName(0);
        if (only == m_resource->GetName())
            return *m_resource;
        return TResManager::GetSingleton()->GetResource(only, true);
    }
    const auto frame = static_cast<int32_t>(std::trunc(GetFrameIndex()));
    return TResManager::GetSingleton()->GetResource(m_resource->GetFrameName(frame), true);
}

} // namespace GFX
