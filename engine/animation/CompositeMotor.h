#pragma once

#include <memory>

#include "engine/animation/BlitMotor.h"

namespace GFX {

// Two motors at once: the sum of their positions (combination 0) or their midpoint (any other
// combination), each halved toward zero. The parts' own position caches are not used.
class TCompositeMotor : public TBlitMotor
{
public:
    // Null parts throw std::invalid_argument.
    TCompositeMotor(std::unique_ptr<TBlitMotor> first, std::unique_ptr<TBlitMotor> second, int32_t combination);

    static void* operator new(std::size_t size) { return TClassPool<TCompositeMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TCompositeMotor>::Release(p, size); }

    // Either part running.
    bool IsRunning() const override;
    TMyPoint ComputePosition(const TMyTime& time) override;
    void SetStartTime(const TMyTime& time) override;
    // The later of the two ends.
    TMyTime GetEndTime() const override;

    int32_t GetCombination() const { return m_combination; }

private:
    std::unique_ptr<TBlitMotor> m_first;
    std::unique_ptr<TBlitMotor> m_second;
    int32_t m_combination;
};

} // namespace GFX
