#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace GFX {

// The interpolating cubic spline of Forsythe, Malcolm and Moler: at each end the third derivative
// equals that of the cubic through the four nearest points, so cubics (and with three points,
// parabolas) are reproduced exactly. Outside the knots the first or last cubic goes on.
class TCubicSpline
{
public:
    // The knots must be strictly increasing and at least 2; anything else is a programming
    // error and throws std::invalid_argument.
    TCubicSpline(int32_t n, const double* knots, const double* values);
    TCubicSpline(std::span<const double> knots, std::span<const double> values);

    double Evaluate(double u) const;

    int32_t GetPointCount() const { return m_n; }

private:
    void Build();

    int32_t m_n;
    // 1-based, index 0 unused: knots x, values y and the coefficients b, c, d of each interval.
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_b;
    std::vector<double> m_c;
    std::vector<double> m_d;
};

} // namespace GFX
