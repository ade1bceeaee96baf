/*
 * Collects the frame names of an animation and turns a frame index into something that can be
 * drawn. AddFrame makes its checks once, while the list is built, so the drawing path can rely on
 * frames that match. CreateBlitImp goes from index to frame name, from name to resource through
 * the manager, and from there to that resource's own implementation. A fractional index in a
 * smooth-blend animation takes two such paths and joins them in one cross-fade.
 */
#include "engine/resources/CompositeVisResource.h"

#include <cmath>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StringUtils.h"
#include "engine/render/BlendBlitImp.h"
#include "engine/resources/ColorDIBResInterface.h"
#include "engine/resources/ResManager.h"

namespace GFX {

namespace {

// Turns a missing manager into an exception, so callers can use the reference without a check of
// their own.
TResManager& Manager()
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        throw TGeneralException("An animation resource was used without a resource manager");
    return *manager;
}

} // namespace

TCompositeVisResource::TCompositeVisResource(int32_t subframes)
{
    // Zero passes and means an animation that does not cross-fade: the other methods test for
    // subframes above 0.
    if (subframes < 0)
        throw ParseException("Subframes <=0 encountered");
    SetSubframes(subframes);
}

void TCompositeVisResource::AddFrame(const std::string& frameName)
{
    // The first frame has nothing to be compared with. Each later one is compared with frame 0
    // alone, which is enough to make all of them agree with one another.
    if (GetSubframes() > 0 && !m_frames.empty()) {
        const std::string& firstName = m_frames.front();
        TResManager& manager = Manager();
        const auto* first = dynamic_cast<const TColorDIBResInterface*>(&manager.GetResource(firstName, false));
        const auto* added = dynamic_cast<const TColorDIBResInterface*>(&manager.GetResource(frameName, false));
        // Only colour images can be cross-faded; anything else would be found out at the first draw.
        if (first == nullptr || added == nullptr)
            throw ParseException("Smoothblend animation " + GetName() + " frame " +
                                 (first == nullptr ? firstName : frameName) + " is not an image");
        if (first->GetWidth() != added->GetWidth() || first->GetHeight() != added->GetHeight())
            throw ParseException("Smoothblend animation " + GetName() + " frames " + firstName + " and " + frameName +
                                 " have different dimensions (" + IntToString(first->GetWidth()) + "x" +
                                 IntToString(first->GetHeight()) + " vs " + IntToString(added->GetWidth()) + "x" +
                                 IntToString(added->GetHeight()) +
                                 ")! If one of these frames is part of a dibcollection, try setting the "
                                 "dibcollection extraction mode to 'accurate'!");
        // Only whether a name is set counts here; the two frames may name different alpha
        // channels.
        if (first->GetAlphaName().empty() != added->GetAlphaName().empty())
            throw ParseException("Smoothblend animation " + GetName() +
                                 "contains a mix of alpha and non-alpha images!");
    }
    // Reached only after the checks, so a refused frame leaves the list as it was.
    m_frames.push_back(frameName);
}

std::string TCompositeVisResource::GetFrameName(int32_t index) const
{
    if (index < 0 || index >= GetFrameCount())
        throw TGeneralException("Frame " + IntToString(index) + " asked of animation " + GetName() + " with " +
                                IntToString(GetFrameCount()) + " frames");
    // With a step of 3, index 7 gives 3 * (7 / 3) = 6 and index 5 gives 3. The result is never
    // above the index, so the range check above covers it too.
    const int32_t frame = (m_frameStep == 1 || index == 0) ? index : m_frameStep * (index / m_frameStep);
    return m_frames[static_cast<std::size_t>(frame)];
}

std::shared_ptr<TBlitImp> TCompositeVisResource::CreateBlitImp(TBlitSurface& surface, int32_t frameIndex)
{
    // The cast picks the float overload. A whole number has no fraction, so this route never
    // cross-fades.
    return CreateBlitImp(surface, static_cast<float>(frameIndex));
}

std::shared_ptr<TBlitImp> TCompositeVisResource::CreateBlitImp(TBlitSurface& surface, float frameIndex)
{
    TResManager& manager = Manager();
    const float whole = std::floor(frameIndex);
    if (GetSubframes() > 0 && frameIndex != whole) {
        // An index of 2.25 gives 2 and 3 here. Both must exist: in an animation of three frames
        // GetFrameName throws for 3, so a fractional index has to stay below the last frame's. A
        // frame step applies to each of them, so with step 4 both end at frame 0.
        const auto earlierIndex = static_cast<int32_t>(whole);
        const auto laterIndex = static_cast<int32_t>(std::ceil(frameIndex));
        TVisResource& earlier = manager.GetResource(GetFrameName(earlierIndex), false);
        TVisResource& later = manager.GetResource(GetFrameName(laterIndex), false);
        auto* earlierImage = dynamic_cast<TBlitSource*>(&earlier);
        auto* laterImage = dynamic_cast<TBlitSource*>(&later);
        if (earlierImage != nullptr && laterImage != nullptr) {
            // The cross-fade's factor weighs its first image, so the later frame goes first: 2.25
            // shows a quarter of frame 3 over three quarters of frame 2, and the fade runs forward.
            m_blendImp =
                std::make_shared<TBlendBlitImp>(surface, *laterImage, later.CreateBlitImp(surface, 0), *earlierImage,
                                                earlier.CreateBlitImp(surface, 0), frameIndex - whole);
            // Every cross-fade replaces the one kept before; drawing a whole frame leaves it in
            // place.
            return m_blendImp;
        }
    }
    // Also reached by a fractional index without subframes: 2.75 shows frame 2. Truncation goes
    // towards zero, so -0.5 shows frame 0, while -1 is refused by GetFrameName.
    TVisResource& frame = manager.GetResource(GetFrameName(static_cast<int32_t>(std::trunc(frameIndex))), false);
    return frame.CreateBlitImp(surface, 0);
}

void TCompositeVisResource::SetFrameStep(int32_t step)
{
    if (step < 1)
        throw ParseException("Frame step " + IntToString(step) + " of animation " + GetName() +
                             " is below 1 (justeverynthframe must be at least 1)");
    m_frameStep = step;
}

} // namespace GFX
