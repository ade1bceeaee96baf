#pragma once

#include <cstddef>
#include <memory>

#include "engine/animation/ClassPool.h"
#include "engine/animation/TIFUser.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Point.h"

namespace GFX {

// A point or a time stamp from a pool of its own: a motor keeps its positions and its cache time
// in these, so creating and deleting motors by the thousand costs free-list pushes and pops.
struct TMyPoint_Pooled : TMyPoint
{
    using TMyPoint::TMyPoint;
    TMyPoint_Pooled() = default;
    explicit TMyPoint_Pooled(const TMyPoint& point) : TMyPoint(point) {}

    static void* operator new(std::size_t size) { return TClassPool<TMyPoint_Pooled>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TMyPoint_Pooled>::Release(p, size); }
};

struct TMyTime_Pooled : TMyTime
{
    TMyTime_Pooled() = default;
    explicit TMyTime_Pooled(const TMyTime& time) : TMyTime(time) {}

    static void* operator new(std::size_t size) { return TClassPool<TMyTime_Pooled>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TMyTime_Pooled>::Release(p, size); }
};

// (x + dx, y + dy): how callers place a point relative to an anchor.
TMyPoint OffsetPoint(const TMyPoint& point, int32_t dx, int32_t dy);

// Decides where a blitter is at a given time (screen pixels, in the parent's coordinates). A
// motor computes its position at most once per distinct time.
class TBlitMotor : public TTIFUser
{
public:
    TBlitMotor();

    static void* operator new(std::size_t size) { return TClassPool<TBlitMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TBlitMotor>::Release(p, size); }

    // Cached: a new time moves the current position to the previous one and computes anew.
    virtual TMyPoint GetPositionAt(const TMyTime& time);
    virtual TMyPoint ComputePosition(const TMyTime& time) = 0;
    // The position before the last recomputation.
    virtual TMyPoint GetPreviousPosition() const;
    virtual void SetStartTime(const TMyTime& time) = 0;
    virtual TMyTime GetEndTime() const = 0;

    bool IsCacheValid() const { return m_cacheValid != 0; }
    const TMyTime& GetCacheTime() const { return *m_cacheTime; }

private:
    std::unique_ptr<TMyPoint_Pooled> m_previousPosition;
    std::unique_ptr<TMyPoint_Pooled> m_currentPosition;
    std::unique_ptr<TMyTime_Pooled> m_cacheTime;
    uint8_t m_cacheValid = 0;
};

} // namespace GFX
