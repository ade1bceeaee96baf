#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/ClassPool.h"
#include "engine/animation/TIFUserContainer.h"
#include "engine/resources/BlitAnimator.h"

namespace GFX {

class TBlitImp;
class TBlitSurface;
class TVisResource;

// An image blitter's queue of animators. After every update it holds the frame to draw: the
// frame's resource, its size and the implementation that draws it on the target surface. The
// implementation is shared with the resource; a new frame swaps the pointer and copies no pixels.
class TBlitAnimatorContainer : public TTIFUserContainer
{
public:
    // Starts the first animator and fetches its frame at once (none without a target surface).
    TBlitAnimatorContainer(std::unique_ptr<TBlitAnimator> first, TBlitSurface* targetSurface);

    static void* operator new(std::size_t size) { return TClassPool<TBlitAnimatorContainer>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        TClassPool<TBlitAnimatorContainer>::Release(p, size);
    }

    // The front animator, or null when the front is no animator.
    TBlitAnimator* GetFrontAnimator() const;
    // Fetches the front animator's frame unless the one held is still its current one.
    void Refresh();

    TVisResource* GetFrameResource() const { return m_frameResource; }
    const std::shared_ptr<TBlitImp>& GetFrameSurface() const { return m_frameSurface; }
    TBlitSurface* GetTargetSurface() const { return m_targetSurface; }
    // Drops the held implementation: it was made for the previous surface.
    void SetTargetSurface(TBlitSurface* surface);
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

protected:
    void ApplyFront() override;
    // A dummy animator holding the frame where the finished one stopped.
    std::unique_ptr<TTIFUser> CreateFollowUp(TTIFUser& finished) override;

private:
    TVisResource* m_frameResource = nullptr;
    std::shared_ptr<TBlitImp> m_frameSurface;
    TBlitSurface* m_targetSurface;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace GFX
