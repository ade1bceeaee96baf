/*
 * Builds a smooth curve of cubic pieces through given points and evaluates it. The constructors
 * check the points and copy them into arrays counted from 1, then Build solves a tridiagonal
 * system for the coefficients, using the coefficient arrays as its work space. Evaluate only reads
 * the results: it finds the interval of its argument and computes that interval's cubic.
 */
#include "engine/foundation/CubicSpline.h"

#include <stdexcept>
#include <string>

namespace GFX {

namespace {
std::span<const double> CheckedSpan(int32_t n, const double* data)
{
    // Tested before the cast below, which would turn a negative count into a huge size.
    if (n < 2)
        throw std::invalid_argument("TCubicSpline needs at least 2 points, got " + std::to_string(n));
    if (data == nullptr)
        throw std::invalid_argument("TCubicSpline got no point array");
    return std::span<const double>(data, static_cast<std::size_t>(n));
}
} // namespace

TCubicSpline::TCubicSpline(int32_t n, const double* knots, const double* values)
    : TCubicSpline(CheckedSpan(n, knots), CheckedSpan(n, values))
{
}

TCubicSpline::TCubicSpline(std::span<const double> knots, std::span<const double> values)
    : m_n(static_cast<int32_t>(knots.size()))
{
    if (knots.size() != values.size())
        throw std::invalid_argument("TCubicSpline got " + std::to_string(knots.size()) + " knots but " +
                                    std::to_string(values.size()) + " values");
    if (knots.size() < 2)
        throw std::invalid_argument("TCubicSpline needs at least 2 points, got " + std::to_string(knots.size()));
    for (std::size_t i = 1; i < knots.size(); ++i) {
        // Also rejects NaN knots.
        if (!(knots[i - 1] < knots[i]))
            throw std::invalid_argument("TCubicSpline knots must be strictly increasing (knot " + std::to_string(i) +
                                        " is " + std::to_string(knots[i]) + " after " + std::to_string(knots[i - 1]) +
                                        ")");
    }
    // The zero fill counts too: with two points Build sets only b, and c and d must be 0 for a
    // straight line.
    const std::size_t size = knots.size() + 1;
    m_x.assign(size, 0.0);
    m_y.assign(size, 0.0);
    m_b.assign(size, 0.0);
    m_c.assign(size, 0.0);
    m_d.assign(size, 0.0);
    for (std::size_t i = 0; i < knots.size(); ++i) {
        m_x[i + 1] = knots[i];
        m_y[i + 1] = values[i];
    }
    Build();
}

void TCubicSpline::Build()
{
    const int32_t n = m_n;
    auto& x = m_x;
    auto& y = m_y;
    auto& b = m_b;
    auto& c = m_c;
    auto& d = m_d;

    if (n == 2) {
        b[1] = b[2] = (y[2] - y[1]) / (x[2] - x[1]);
        return;
    }

    // Tridiagonal system: b the diagonal, d the off-diagonal, c the right-hand side.
    d[1] = x[2] - x[1];
    c[2] = (y[2] - y[1]) / d[1];
    for (int32_t i = 2; i <= n - 1; ++i) {
        d[i] = x[i + 1] - x[i];
        b[i] = 2.0 * (d[i - 1] + d[i]);
        c[i + 1] = (y[i + 1] - y[i]) / d[i];
        c[i] = c[i + 1] - c[i];
    }

    // End conditions: third derivatives matched to the cubics through the four end points.
    b[1] = -d[1];
    b[n] = -d[n - 1];
    c[1] = 0.0;
    c[n] = 0.0;
    // With three points the end rows keep a right-hand side of 0 and force all three unknowns to
    // be equal, which gives a parabola. Knots 0, 1, 2 with values 0, 1, 4 give 1/3 for each, and
    // in the end the curve x * x.
    if (n > 3) {
        c[1] = c[3] / (x[4] - x[2]) - c[2] / (x[3] - x[1]);
        c[n] = c[n - 1] / (x[n] - x[n - 2]) - c[n - 2] / (x[n - 1] - x[n - 3]);
        c[1] = c[1] * d[1] * d[1] / (x[4] - x[1]);
        c[n] = -c[n] * d[n - 1] * d[n - 1] / (x[n] - x[n - 3]);
    }

    for (int32_t i = 2; i <= n; ++i) {
        const double t = d[i - 1] / b[i - 1];
        b[i] -= t * d[i - 1];
        c[i] -= t * c[i - 1];
    }
    c[n] /= b[n];
    for (int32_t i = n - 1; i >= 1; --i)
        c[i] = (c[i] - d[i] * c[i + 1]) / b[i];

    // From here the solution, a sixth of the second derivative at each knot, is turned into
    // coefficients in place. The last b comes first because the loop overwrites d[n - 1] and c[n -
    // 1]. Within the loop b needs d[i] while it is still the interval's width, and c[i + 1] is not
    // yet scaled.
    b[n] = (y[n] - y[n - 1]) / d[n - 1] + d[n - 1] * (c[n - 1] + 2.0 * c[n]);
    for (int32_t i = 1; i <= n - 1; ++i) {
        b[i] = (y[i + 1] - y[i]) / d[i] - d[i] * (c[i + 1] + 2.0 * c[i]);
        d[i] = (c[i + 1] - c[i]) / d[i];
        c[i] = 3.0 * c[i];
    }
    c[n] = 3.0 * c[n];
    d[n] = d[n - 1];
}

double TCubicSpline::Evaluate(double u) const
{
    int32_t i = 1;
    // The search keeps lo at or left of the interval and hi beyond it; hi starts one past the last
    // knot and is never read. Below the first knot it ends at 1, from the last knot on at n, whose
    // coefficients continue the last cubic.
    if (!(m_x[1] <= u && u <= m_x[2])) {
        int32_t lo = 1;
        int32_t hi = m_n + 1;
        while (lo + 1 < hi) {
            const int32_t mid = (lo + hi) / 2;
            if (u < m_x[mid])
                hi = mid;
            else
                lo = mid;
        }
        i = lo;
    }
    const double t = u - m_x[i];
    return m_y[i] + t * (m_b[i] + t * (m_c[i] + t * m_d[i]));
}

} // namespace GFX
