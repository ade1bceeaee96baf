/*
 * Turns time into progress through a function that belongs to the animator. Progress is a stored
 * sample, so readers see the value of the last Advance or Restart, whereas the running state and
 * the end time are asked of the function directly.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/animation/ClassPool.h"
#include "engine/animation/TimeIntervalFactorizer.h"
#include "engine/resources/BlitAnimator.h"

namespace GFX {

// Plays a resource's frames along a time-interval function, which it owns.
class TDynamicBlitAnimator : public TBlitAnimator
{
public:
    // A null function throws std::invalid_argument.
    TDynamicBlitAnimator(const std::string& resourceName, std::unique_ptr<TTimeIntervalFactorizer> function);

    // A derived class inherits this pair and passes its own size through it.
    static void* operator new(std::size_t size) { return TClassPool<TDynamicBlitAnimator>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        TClassPool<TDynamicBlitAnimator>::Release(p, size);
    }

    bool IsRunning() const override;
    void Advance(const TMyTime& time) override;
    float GetProgress() const override { return m_progress; }
    std::unique_ptr<TBlitAnimator> Clone() const override;
    void Restart(const TMyTime& time) override;
    TMyTime GetEndTime() const override { return m_function->GetEnd(); }

    // Changes made through this reference affect the running state and the end time at once, but
    // the progress only at the next Advance or Restart.
    TTimeIntervalFactorizer& GetFunction() const { return *m_function; }

private:
    float m_progress = 0.0f;
    std::unique_ptr<TTimeIntervalFactorizer> m_function;
};

} // namespace GFX
