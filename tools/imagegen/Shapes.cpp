/*
 * Rasterises shapes into a coverage mask by taking a distance from each pixel centre to the
 * shape's edge and turning it into 0.5 minus that distance, counted negative inside. Each shape
 * walks only a padded box clipped to the mask and writes through one helper that keeps the larger
 * value, so overlapping shapes unite in whatever order they come. Polygons and strokes share the
 * segment distance, and a leaf is traced as an outline for the polygon fill. Nothing is kept
 * between calls except the mask.
 */
#include "tools/imagegen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace ImageGen {
namespace {

// Taking the maximum instead of a sum keeps overlaps from growing heavier: two shapes that each
// half cover a pixel leave it at 0.5.
void Cover(Mask& mask, int x, int y, float coverage)
{
    if (x < 0 || y < 0 || x >= mask.Width() || y >= mask.Height())
        return;
    mask.At(x, y) = std::max(mask.At(x, y), Clamp01(coverage));
}

struct Box
{
    int x0, y0, x1, y1;
};

// Both ends are inclusive. The extra pixel leaves room for the soft edge, so left 10.4 starts at
// 9. A shape wholly off the mask gives x1 below x0 or y1 below y0, and the loops do not run.
Box Bounds(const Mask& mask, float left, float top, float right, float bottom)
{
    return {std::max(0, int(std::floor(left)) - 1), std::max(0, int(std::floor(top)) - 1),
            std::min(mask.Width() - 1, int(std::ceil(right)) + 1),
            std::min(mask.Height() - 1, int(std::ceil(bottom)) + 1)};
}

} // namespace

float SegmentDistance(Point p, Point a, Point b, float* along)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    // Past either end the nearest point is the end itself, which gives strokes round caps and
    // joints.
    t = std::clamp(t, 0.0f, 1.0f);
    if (along)
        *along = t;
    const float ex = a.x + dx * t - p.x, ey = a.y + dy * t - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

void AddRoundedRect(Mask& mask, float left, float top, float right, float bottom, float radius)
{
    const Box box = Bounds(mask, left, top, right, bottom);
    const float cx = (left + right) * 0.5f, cy = (top + bottom) * 0.5f;
    const float hx = (right - left) * 0.5f - radius, hy = (bottom - top) * 0.5f - radius;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            // Measured from the inner box left after taking off the radius. With half width 10 and
            // radius 2, hx is 8; on the right edge qx is 2, the distance is 0 and coverage is 0.5.
            const float qx = std::fabs(float(x) + 0.5f - cx) - hx, qy = std::fabs(float(y) + 0.5f - cy) - hy;
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            const float distance = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            Cover(mask, x, y, 0.5f - distance);
        }
}

void AddEllipse(Mask& mask, float cx, float cy, float rx, float ry)
{
    const Box box = Bounds(mask, cx - rx, cy - ry, cx + rx, cy + ry);
    const float r = std::min(rx, ry);
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            // Both radii are divisors and must not be zero.
            const float nx = (float(x) + 0.5f - cx) / rx, ny = (float(y) + 0.5f - cy) / ry;
            // Distance in the scale of the smaller radius: close enough for soft edges.
            const float distance = (std::sqrt(nx * nx + ny * ny) - 1.0f) * r;
            Cover(mask, x, y, 0.5f - distance);
        }
}

void AddPolygon(Mask& mask, const std::vector<Point>& points)
{
    if (points.size() < 3)
        return;
    float left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (const Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const Box box = Bounds(mask, left, top, right, bottom);
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x) {
            const Point p{float(x) + 0.5f, float(y) + 0.5f};
            bool inside = false;
            float nearest = 1e9f;
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Point& a = points[i];
                const Point& b = points[j];
                // The uneven comparison counts a vertex at exactly this height once, and skips
                // level edges, so the division never meets a zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
                nearest = std::min(nearest, SegmentDistance(p, a, b));
            }
            Cover(mask, x, y, 0.5f + (inside ? nearest : -nearest));
        }
}

void AddStroke(Mask& mask, const std::vector<Point>& points, float startWidth, float endWidth)
{
    if (points.size() < 2)
        return;
    // Cumulative lengths give the taper along the whole line.
    std::vector<float> length(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i)
        length[i] = length[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    // The floor avoids dividing by zero when all points coincide.
    const float total = std::max(length.back(), 1e-3f);
    const float widest = std::max(startWidth, endWidth) * 0.5f + 1.0f;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point a = points[i - 1], b = points[i];
        const Box box = Bounds(mask, std::min(a.x, b.x) - widest, std::min(a.y, b.y) - widest,
                               std::max(a.x, b.x) + widest, std::max(a.y, b.y) + widest);
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x) {
                float t = 0.0f;
                const float d = SegmentDistance({float(x) + 0.5f, float(y) + 0.5f}, a, b, &t);
                // With segments of 30 and 10, halfway along the second is (30 + 5) / 40 = 0.875;
                // widths 18 to 34 then give 32, a half width of 16.
                const float at = (length[i - 1] + (length[i] - length[i - 1]) * t) / total;
                const float halfWidth = (startWidth + (endWidth - startWidth) * at) * 0.5f;
                Cover(mask, x, y, 0.5f + halfWidth - d);
            }
    }
}

void AddLeaf(Mask& mask, Point base, float angle, float length, float width)
{
    // Two circular arcs meeting at both tips, traced as a polygon.
    std::vector<Point> outline;
    const float c = std::cos(angle), s = std::sin(angle);
    constexpr int kSteps = 14;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i <= kSteps; ++i) {
            // The second side runs back from tip to base, so the outline goes round once without
            // crossing itself.
            const float t = side == 0 ? float(i) / kSteps : 1.0f - float(i) / kSteps;
            // Widest a little before the middle, like most leaves.
            const float bulge = std::sin(3.14159265f * std::pow(t, 0.8f)) * width * 0.5f;
            const float along = t * length;
            const float across = side == 0 ? bulge : -bulge;
            outline.push_back({base.x + along * c - across * s, base.y + along * s + across * c});
        }
    AddPolygon(mask, outline);
}

} // namespace ImageGen
