#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/animation/MovingMotor.h"
#include "engine/foundation/CubicSpline.h"

namespace GFX {

// Moves along a smooth curve through a list of points: two cubic splines, x and y, over a path
// parameter that runs from 0 at the first point to the path's length at the last.
class TPathMotor : public TMovingMotor
{
public:
    // evenSpacing: the points are spaced evenly along the parameter; otherwise by the distance
    // between them (chord length). The path is set afterwards; until then the motor stands at
    // (0, 0).
    TPathMotor(std::unique_ptr<TTimeIntervalFactorizer> function, bool evenSpacing);

    static void* operator new(std::size_t size) { return TClassPool<TPathMotor>::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TClassPool<TPathMotor>::Release(p, size); }

    TMyPoint ComputePosition(const TMyTime& time) override;

    // The motor runs from the first to the last point as its factor runs from 0 to 1. With chord
    // spacing a point equal to the one before adds no length and is skipped; a path with fewer
    // than two distinct points holds the motor at its first point.
    void SetPathPoints(std::span<const TMyPoint> points);
    // A wobbly circle around the centre, from the start point back to it: each step turns by
    // `angleStep` degrees ± `angleJitter` percent and each point lies at the start's distance
    // ± `radiusJitter` percent, beginning straight above the centre; the scales stretch the circle
    // into an ellipse. A step of 0 gives no circle (the motor stays at the start); jitters below 1
    // percent are no jitter. The random numbers come from the shared table; without one the
    // orbit is regular.
    void SetRandomOrbitPath(const TMyPoint& start, const TMyPoint& centre, int32_t turns, int32_t angleStep,
                            int32_t angleJitter, int32_t radiusJitter, float xScale, float yScale);

    // The points the path was last built from, as given.
    const std::vector<TMyPoint>& GetPathPoints() const { return m_points; }
    double GetLength() const { return m_length; }
    bool HasEvenSpacing() const { return m_evenSpacing != 0; }

private:
    std::unique_ptr<TCubicSpline> m_xSpline;
    std::unique_ptr<TCubicSpline> m_ySpline;
    double m_length = 0.0;
    int32_t m_evenSpacing;
    std::vector<TMyPoint> m_points;
    // Where a motor without a usable path stands.
    TMyPoint m_standPoint;
};

} // namespace GFX
