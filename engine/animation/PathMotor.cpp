/*
 * Turns a list of points into two cubic splines over one shared parameter and reads positions off
 * them at the factor times the path length. SetPathPoints rebuilds the whole path state on each
 * call, and SetRandomOrbitPath only generates points and hands them to it. ComputePosition works
 * from what the last build left and falls back to the stand point when that build made no splines.
 */
#include "engine/animation/PathMotor.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/foundation/Randomizer.h"

namespace GFX {

TPathMotor::TPathMotor(std::unique_ptr<TTimeIntervalFactorizer> function, bool evenSpacing)
    : TMovingMotor(std::move(function)), m_evenSpacing(evenSpacing ? 1 : 0)
{
}

TMyPoint TPathMotor::ComputePosition(const TMyTime& time)
{
    const long double f = GetFactor(time);
    if (!m_xSpline || !m_ySpline)
        return m_standPoint;
    // Scales the factor to the knot range: 0.5 on a path of length 200 evaluates both splines at
    // 100. The results are then truncated toward zero.
    const double u = static_cast<double>(f * static_cast<long double>(m_length));
    return TMyPoint(static_cast<int32_t>(m_xSpline->Evaluate(u)), static_cast<int32_t>(m_ySpline->Evaluate(u)));
}

void TPathMotor::SetPathPoints(std::span<const TMyPoint> points)
{
    m_points.assign(points.begin(), points.end());
    // Cleared before the early return below, so a path that is too short does not leave the motor
    // on the previous curve.
    m_xSpline.reset();
    m_ySpline.reset();
    m_length = 0.0;
    m_standPoint = points.empty() ? TMyPoint() : points.front();

    // Equal neighbours would give two equal knots, which no spline can pass through.
    std::vector<TMyPoint> knotPoints;
    // Even spacing keeps repeated points, because its knots come from the index and stay distinct
    // anyway.
    for (const TMyPoint& point : points)
        if (m_evenSpacing || knotPoints.empty() || !(knotPoints.back() == point))
            knotPoints.push_back(point);
    const std::size_t n = knotPoints.size();
    if (n < 2)
        return;

    std::vector<double> x(n + 2), y(n + 2), s(n + 2);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = knotPoints[i].x;
        y[i] = knotPoints[i].y;
    }
    if (m_evenSpacing) {
        // Four points get the knots 0, 0.25, 0.5 and 0.75, so the length is 0.75 and not 1.
        const float step = 1.0f / static_cast<float>(n);
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<double>(static_cast<float>(i) * step);
    } else {
        // Knots are running distances: (0, 0), (3, 4), (3, 10) give 0, 5 and 11.
        s[0] = 0.0;
        for (std::size_t i = 1; i < n; ++i)
            s[i] = s[i - 1] + std::sqrt((x[i] - x[i - 1]) * (x[i] - x[i - 1]) + (y[i] - y[i - 1]) * (y[i] - y[i - 1]));
    }
    // Two extra knots repeat the last point, so the curve comes to rest there instead of
    // swinging out at the end.
    x[n] = x[n + 1] = x[n - 1];
    y[n] = y[n + 1] = y[n - 1];
    // The last real knot is above 0 here, so its multiples keep the knots rising, for example 11,
    // 22, 33. The length stays at 11, and factors up to 1 do not enter the extra stretch.
    s[n] = 2.0 * s[n - 1];
    s[n + 1] = 3.0 * s[n - 1];
    m_length = s[n - 1];
    m_xSpline = std::make_unique<TCubicSpline>(std::span<const double>(s), std::span<const double>(x));
    m_ySpline = std::make_unique<TCubicSpline>(std::span<const double>(s), std::span<const double>(y));
}

void TPathMotor::SetRandomOrbitPath(const TMyPoint& start, const TMyPoint& centre, int32_t turns, int32_t angleStep,
                                    int32_t angleJitter, int32_t radiusJitter, float xScale, float yScale)
{
    TRandomizer* const randomizer = TRandomizer::GetSingleton();
    const auto nextRandom = [randomizer]() { return randomizer ? randomizer->GetNext() : 0; };

    const double dx = double(start.x) - double(centre.x);
    const double dy = double(start.y) - double(centre.y);
    const auto r = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
    std::vector<TMyPoint> points{start};

    // A step of 0 would never complete a turn.
    if (angleStep != 0) {
        const int32_t d = angleStep;
        const int32_t e = angleJitter;
        const int32_t k = radiusJitter;
        // Half the width of the angle jitter, in whole degrees. A step of 30 with jitter 20 gives
        // 6, and each turn is then 24 plus 0 to 11 degrees for a remainder of 0 to 19.
        const int32_t u = e >= 1 ? d * e / 100 : 0;
        const int64_t limit = int64_t(turns) * 360;
        // A jitter of 100 percent or more can make a step go nowhere (always so without a random
        // table); the orbit ends after more steps than any turning orbit needs.
        const int64_t maxSteps = 64 + 4 * std::abs(limit);
        int32_t a = 0;
        for (int64_t step = 0; step < maxSteps; ++step) {
            const int32_t q = nextRandom();
            a += d - u + (e >= 1 ? (q % e) * 2 * d / 100 : 0);
            // Leaves before adding a point, since the start point appended after the loop closes
            // the circle. With zero or negative turns this happens on the first step. The absolute
            // value lets negative steps turn the other way.
            if (std::abs(int64_t(a)) >= limit)
                break;
            const int32_t q2 = nextRandom();
            const int32_t offset = k >= 1 ? (q2 % k) * 2 * r / 100 : 0;
            // Negative y is above the centre. With a radius of 100 and jitter 20, the offset is 0
            // to 38 and y lies between -80 and -118.
            const TMyPoint radial(0, k * r / 100 - offset - r);
            const float radians = float(a) * 2.0f * std::numbers::pi_v<float> / 360.0f;
            const float c = std::cos(radians);
            const float sn = std::sin(radians);
            // Each scale multiplies a whole row, so the stretch comes after the turn and the
            // ellipse keeps its axes along x and y.
            const TMatrix2x2 m{c * xScale, -sn * xScale, sn * yScale, c * yScale};
            points.push_back(AddPoints(TransformPoint(m, radial), centre));
        }
    }
    points.push_back(start);
    SetPathPoints(points);
}

} // namespace GFX
