/*
 * Does the pixel arithmetic behind the pictures: colour blending, mask sampling and compositing
 * onto a canvas. Masks supply coverage or light per pixel, and the canvas paint calls turn them
 * into colour by way of Blend. Canvas pixels are premultiplied, so no colour channel should exceed
 * its alpha, and the compositing steps rely on this. Placement offsets may push a mask or canvas
 * partly outside the target; the overhang is skipped.
 */
#include "tools/imagegen/Raster.h"

#include <algorithm>
#include <cmath>

namespace ImageGen {

// The factor is not clamped: a t outside 0..1 extrapolates beyond the two colours, so callers
// clamp where their ramp can overrun.
Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(const Rgb& c, float factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// The edges must differ, since their distance is the divisor. With edges 0 and 10 and v = 2.5, t
// is 0.25 and the result 0.0625 * 2.5 = 0.15625.
float SmoothStep(float edge0, float edge1, float v)
{
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Mask::Mask(int width, int height, float value)
    : m_width(width), m_height(height), m_values(std::size_t(width) * std::size_t(height), value)
{
}

float Mask::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0.0f;
    return At(x, y);
}

// Needs a mask of at least one pixel, because the clamp's upper bound is the size minus one.
float Mask::Sample(float x, float y) const
{
    x = std::clamp(x, 0.0f, float(m_width - 1));
    y = std::clamp(y, 0.0f, float(m_height - 1));
    const int x0 = int(x), y0 = int(y);
    // On the last column or row the neighbour is the pixel itself, which keeps the read inside the
    // mask.
    const int x1 = std::min(x0 + 1, m_width - 1), y1 = std::min(y0 + 1, m_height - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    const float top = At(x0, y0) + (At(x1, y0) - At(x0, y0)) * fx;
    const float bottom = At(x0, y1) + (At(x1, y1) - At(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

void Mask::Apply(const std::function<float(int x, int y, float value)>& fn)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            At(x, y) = fn(x, y, At(x, y));
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * std::size_t(height))
{
}

// Painting at coverage 0.5 twice on an empty pixel gives alpha 0.5 and then 0.75: each layer hides
// only its share of what is below.
void Canvas::Blend(int x, int y, const Rgb& colour, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f)
        return;
    coverage = std::min(coverage, 1.0f);
    Pixel& p = At(x, y);
    const float keep = 1.0f - coverage;
    p.r = colour.r * coverage + p.r * keep;
    p.g = colour.g * coverage + p.g * keep;
    p.b = colour.b * coverage + p.b * keep;
    p.a = coverage + p.a * keep;
}

void Canvas::Paint(const Mask& coverage, const Rgb& colour, float opacity, int dx, int dy)
{
    Paint(
        coverage, [&colour](int, int) { return colour; }, opacity, dx, dy);
}

void Canvas::Paint(const Mask& coverage, const std::function<Rgb(int x, int y)>& colourAt, float opacity, int dx,
                   int dy)
{
    for (int y = 0; y < coverage.Height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int x = 0; x < coverage.Width(); ++x) {
            const int tx = x + dx;
            const float c = coverage.At(x, y) * opacity;
            if (tx < 0 || tx >= m_width || c <= 0.0f)
                continue;
            // The colour function receives canvas coordinates, not mask coordinates, so a gradient
            // stays in place when the mask is shifted. It runs only for pixels that are covered.
            Blend(tx, ty, colourAt(tx, ty), c);
        }
    }
}

void Canvas::PaintAll(const std::function<Rgb(int x, int y)>& colourAt)
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const Rgb c = colourAt(x, y);
            // Replaces the pixel instead of blending; with alpha 1 the premultiplied colour equals
            // the plain one.
            At(x, y) = {c.r, c.g, c.b, 1.0f};
        }
}

void Canvas::Shade(const Mask& shade, float amount, int dx, int dy)
{
    for (int y = 0; y < shade.Height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int x = 0; x < shade.Width(); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= m_width)
                continue;
            Pixel& p = At(tx, ty);
            // The floor at 0 keeps a strong negative shade from producing negative colours.
            const float f = std::max(0.0f, 1.0f + shade.At(x, y) * amount);
            // Brightening stops at the alpha to keep the pixel validly premultiplied: with alpha
            // 0.5, a red of 0.4 times 1.5 would be 0.6 and is held at 0.5.
            p.r = std::min(p.r * f, p.a);
            p.g = std::min(p.g * f, p.a);
            p.b = std::min(p.b * f, p.a);
        }
    }
}

void Canvas::Over(const Canvas& top, int dx, int dy, float opacity)
{
    for (int y = 0; y < top.Height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int x = 0; x < top.Width(); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= m_width)
                continue;
            const Pixel& s = top.At(x, y);
            Pixel& d = At(tx, ty);
            // The source is already premultiplied, so its colour is scaled by the opacity alone
            // and not by its alpha again.
            const float keep = 1.0f - s.a * opacity;
            d.r = s.r * opacity + d.r * keep;
            d.g = s.g * opacity + d.g * keep;
            d.b = s.b * opacity + d.b * keep;
            d.a = s.a * opacity + d.a * keep;
        }
    }
}

Mask Canvas::Alpha() const
{
    Mask alpha(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            alpha.At(x, y) = At(x, y).a;
    return alpha;
}

} // namespace ImageGen
