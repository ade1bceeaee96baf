/*
 * Checks a cubic spline built from knots and values against curves whose values are known in
 * closed form: lines, a parabola and x cubed. Sampling inside and outside the knots tests the
 * pieces together with the end conditions. The pointer and span constructors must give the same
 * curve, and bad knots must be refused at construction.
 */
#include "engine/foundation/CubicSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using GFX::TCubicSpline;

TEST(CubicSplineTest, EvaluatesThroughItsKnotsAndBeyond)
{
    struct Sample
    {
        double u;
        double expected;
    };
    struct Case
    {
        const char* name;
        std::vector<double> x, y;
        std::vector<Sample> samples;
    };
    // Two points give a line: {0, 2} to {0, 4} has slope 2, so u = 5 must give 10 and u = -1 must
    // give -2.
    const Case cases[] = {
        {"straight line of four points",
         {0, 1, 2, 3},
         {0, 1, 2, 3},
         {{1.5, 1.5}, {4.0, 4.0}, {-1.0, -1.0}, {3.0, 3.0}}},
        {"two points", {0, 2}, {0, 4}, {{1.0, 2.0}, {5.0, 10.0}, {-1.0, -2.0}, {2.0, 4.0}}},
        // The end conditions reproduce a cubic exactly, also outside the knots.
        {"cubic", {0, 1, 2, 3, 4}, {0, 1, 8, 27, 64}, {{0.5, 0.125}, {2.5, 15.625}, {3.9, 59.319}, {5.0, 125.0}}},
        {"uneven knots",
         {-2, 0.5, 1, 4, 10},
         {-8, 0.125, 1, 64, 1000},
         {{0.0, 0.0}, {3.0, 27.0}, {7.0, 343.0}, {-3.0, -27.0}}},
        // Three points: a parabola.
        {"three points", {0, 1, 2}, {0, 1, 4}, {{0.5, 0.25}, {1.5, 2.25}, {3.0, 9.0}}},
    };
    for (const Case& c : cases) {
        const TCubicSpline spline(c.x, c.y);
        EXPECT_EQ(spline.GetPointCount(), static_cast<int32_t>(c.x.size()));
        for (std::size_t i = 0; i < c.x.size(); ++i)
            EXPECT_NEAR(spline.Evaluate(c.x[i]), c.y[i], 1e-9) << c.name << " at knot " << i;
        for (const Sample& s : c.samples)
            EXPECT_NEAR(spline.Evaluate(s.u), s.expected, 1e-9) << c.name << " at " << s.u;
    }
}

TEST(CubicSplineTest, ThePointerFormMatchesTheSpanForm)
{
    const double x[] = {0, 1, 3, 4, 6};
    const double y[] = {2, -1, 5, 0, 3};
    const TCubicSpline fromPointers(5, x, y);
    const TCubicSpline fromSpans(x, y);
    // The step 0.25 is exact in binary, so u lands on the knots and reaches 7.0 itself, one unit
    // past the last knot.
    for (double u = -1.0; u <= 7.0; u += 0.25)
        EXPECT_DOUBLE_EQ(fromPointers.Evaluate(u), fromSpans.Evaluate(u));
}

TEST(CubicSplineTest, RejectsTooFewPointsAndUnorderedKnots)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<double> x, y;
    };
    // NaN compares false with everything, so an order check that looks for x[i] <= x[i - 1] would
    // let the NaN knot through.
    const Case cases[] = {
        {"no points", {}, {}},
        {"one point", {1}, {1}},
        {"equal knots", {0, 1, 1, 2}, {0, 1, 2, 3}},
        {"falling knots", {0, 2, 1}, {0, 1, 2}},
        {"NaN knot", {0, nan, 2}, {0, 1, 2}},
        {"sizes differ", {0, 1, 2}, {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(TCubicSpline(c.x, c.y), std::invalid_argument) << c.name;

    const double x[] = {0, 1};
    EXPECT_THROW(TCubicSpline(1, x, x), std::invalid_argument);
    EXPECT_THROW(TCubicSpline(-4, x, x), std::invalid_argument);
    EXPECT_THROW(TCubicSpline(2, nullptr, x), std::invalid_argument);
}
