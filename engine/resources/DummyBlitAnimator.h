#pragma once

#include <memory>
#include <string>

#include "engine/animation/ClassPool.h"
#include "engine/resources/BlitAnimator.h"

namespace GFX {

// Holds the last frame of a resource until its end time.
class TDummyBlitAnimator : public TBlitAnimator
{
public:
    // Ends at now: finished at once, it keeps showing the last frame.
    explicit TDummyBlitAnimator(const std::string& resourceName);
    TDummyBlitAnimator(const std::string& resourceName, const TMyTime& endTime);
    // Holds the frame the animator shows now, where it stopped, without fetching it again.
    explicit TDummyBlitAnimator(const TBlitAnimator& shown);

    static void* operator new(std::size_t size) { return TClassPool<TDummyBlitAnimator>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        TClassPool<TDummyBlitAnimator>::Release(p, size);
    }

    bool IsRunning() const override { return TMyTime::Now() < m_endTime; }
    float GetProgress() const override { return 1.0f; }
    std::unique_ptr<TBlitAnimator> Clone() const override;
    TMyTime GetEndTime() const override { return m_endTime; }

private:
    TMyTime m_endTime;
};

} // namespace GFX
