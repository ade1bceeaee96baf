#pragma once

#include <memory>

#include "engine/animation/BlitMotor.h"
#include "engine/animation/ClassPool.h"
#include "engine/animation/TIFUserContainer.h"

namespace GFX {

// A blitter's motor queue. The blitter creates it with its first motor and owns it; once per
// frame it calls Update with the frame time and then reads the current position (its own
// position in the parent's coordinates), the previous position and the moved flag. That is all
// a blitter needs of motors, so this library knows nothing of blitters.
//
// When the last motor finishes, a standing motor at its final position takes over, so the blitter
// stays where the motion ended and reports no movement from the frame after.
class TBlitMotorContainer : public TTIFUserContainer
{
public:
    // Both positions (0, 0) and moved set until the first update.
    explicit TBlitMotorContainer(std::unique_ptr<TBlitMotor> first);

    static void* operator new(std::size_t size) { return TClassPool<TBlitMotorContainer>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        TClassPool<TBlitMotorContainer>::Release(p, size);
    }

    const TMyPoint& GetCurrentPosition() const { return m_currentPosition; }
    const TMyPoint& GetPreviousPosition() const { return m_previousPosition; }
    bool HasMoved() const { return m_moved != 0; }

    // A standing motor at the finished motor's position at now.
    std::unique_ptr<TBlitMotor> CreateStandingMotor(TBlitMotor& finished);

protected:
    // A front that is no motor leaves the position where it is.
    void ApplyFront() override;
    std::unique_ptr<TTIFUser> CreateFollowUp(TTIFUser& finished) override;

private:
    TMyPoint m_previousPosition;
    TMyPoint m_currentPosition;
    uint8_t m_moved = 1;
};

} // namespace GFX
