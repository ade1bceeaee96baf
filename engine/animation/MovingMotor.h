#pragma once

#include <memory>

#include "engine/animation/BlitMotor.h"
#include "engine/animation/TimeIntervalFactorizer.h"

namespace GFX {

// A motor that follows a time-interval function, which it owns. It runs while its function runs
// at now.
class TMovingMotor : public TBlitMotor
{
public:
    // A null function throws std::invalid_argument.
    explicit TMovingMotor(std::unique_ptr<TTimeIntervalFactorizer> function);

    static void* operator new(std::size_t size) { return TClassPool<TMovingMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TMovingMotor>::Release(p, size); }

    bool IsRunning() const override;
    void SetStartTime(const TMyTime& time) override;
    TMyTime GetEndTime() const override;

    TTimeIntervalFactorizer& GetFunction() const { return *m_function; }

protected:
    long double GetFactor(const TMyTime& time) { return m_function->GetFactor(time); }

private:
    std::unique_ptr<TTimeIntervalFactorizer> m_function;
};

} // namespace GFX
