/*
 * Builds new masks from given ones and leaves the inputs unchanged. The blur alternates horizontal
 * and vertical box passes that slide a running sum, so its cost hardly depends on the radius,
 * while the dilation searches a whole neighbourhood for each pixel. Neighbours beyond the edge
 * count as 0, so a shape close to the border loses part of its blur unless it is padded first. The
 * bevel takes its slopes from a blurred copy.
 */
#include "tools/imagegen/Effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ImageGen {
namespace {

// One horizontal box pass in place, reading 0 beyond the edges. Each row is copied out first, so
// one scratch buffer serves the whole pass.
void BoxPassRows(Mask& mask, int radius, std::vector<float>& line)
{
    const int w = mask.Width();
    const float scale = 1.0f / float(2 * radius + 1);
    // Room for the row, radius zeros before it and radius + 1 after; the last one is read when the
    // window slides off the final pixel. Rows overwrite only the middle, so the zeros last for the
    // whole pass.
    line.assign(std::size_t(w + 2 * radius + 1), 0.0f);
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < w; ++x)
            line[std::size_t(x + radius)] = mask.At(x, y);
        float sum = 0.0f;
        for (int i = 0; i < 2 * radius + 1; ++i)
            sum += line[std::size_t(i)];
        for (int x = 0; x < w; ++x) {
            mask.At(x, y) = sum * scale;
            sum += line[std::size_t(x + 2 * radius + 1)] - line[std::size_t(x)];
        }
    }
}

// The vertical pass keeps one running sum per column and walks the rows in memory order.
void BoxPassColumns(Mask& mask, int radius, Mask& scratch, std::vector<float>& sums)
{
    const int w = mask.Width(), h = mask.Height();
    const float scale = 1.0f / float(2 * radius + 1);
    // Rows leaving the window have already been overwritten in the mask, so the sums read from
    // this copy.
    scratch = mask;
    sums.assign(std::size_t(w), 0.0f);
    // The window at y = 0 holds rows 0 to radius, as those above count as 0. With radius 2 the
    // step to y = 1 adds row 3 and drops nothing.
    for (int y = 0; y <= std::min(radius, h - 1); ++y)
        for (int x = 0; x < w; ++x)
            sums[std::size_t(x)] += scratch.At(x, y);
    for (int y = 0; y < h; ++y) {
        const int enter = y + radius + 1, leave = y - radius;
        for (int x = 0; x < w; ++x) {
            mask.At(x, y) = sums[std::size_t(x)] * scale;
            float& sum = sums[std::size_t(x)];
            if (enter < h)
                sum += scratch.At(x, enter);
            if (leave >= 0)
                sum -= scratch.At(x, leave);
        }
    }
}

} // namespace

Mask Blur(const Mask& mask, float radius)
{
    // Three passes of radius r have a standard deviation near r; split the wanted one over them.
    const int r = std::max(0, int(std::lround(radius / 1.7f)));
    // Radii below about 0.85 end here with a plain copy; a radius of 5 gives r = 3.
    if (r == 0)
        return mask;
    Mask result = mask;
    Mask scratch;
    std::vector<float> line;
    for (int pass = 0; pass < 3; ++pass) {
        BoxPassRows(result, r, line);
        BoxPassColumns(result, r, scratch, line);
    }
    return result;
}

Mask Dilate(const Mask& mask, float radius)
{
    const int r = int(std::ceil(radius));
    Mask out(mask.Width(), mask.Height());
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x) {
            float best = 0.0f;
            for (int oy = -r; oy <= r; ++oy)
                for (int ox = -r; ox <= r; ++ox) {
                    const float d = std::sqrt(float(ox * ox + oy * oy));
                    // The weight falls from 1 to 0 over one pixel around the radius. With radius
                    // 1.6 a neighbour at distance 1 counts fully, a diagonal one at 1.41 by 0.69
                    // and one at 2 by 0.1.
                    const float weight = Clamp01(radius + 0.5f - d);
                    if (weight > 0.0f)
                        best = std::max(best, mask.Get(x + ox, y + oy) * weight);
                }
            out.At(x, y) = best;
        }
    return out;
}

Mask Shift(const Mask& mask, int dx, int dy)
{
    Mask out(mask.Width(), mask.Height());
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            out.At(x, y) = mask.Get(x - dx, y - dy);
    return out;
}

Mask Pad(const Mask& mask, int margin)
{
    Mask out(mask.Width() + 2 * margin, mask.Height() + 2 * margin);
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            out.At(x + margin, y + margin) = mask.At(x, y);
    return out;
}

Mask Multiply(const Mask& a, const Mask& b)
{
    Mask out = a;
    out.Apply([&b](int x, int y, float v) { return v * b.Get(x, y); });
    return out;
}

Mask Subtract(const Mask& a, const Mask& b)
{
    Mask out = a;
    // Clamped at 0, so taking a shape from its dilated self leaves just the ring around it.
    out.Apply([&b](int x, int y, float v) { return Clamp01(v - b.Get(x, y)); });
    return out;
}

Mask Max(const Mask& a, const Mask& b)
{
    Mask out = a;
    out.Apply([&b](int x, int y, float v) { return std::max(v, b.Get(x, y)); });
    return out;
}

Mask Bevel(const Mask& height, float softness, float lightX, float lightY, float strength)
{
    const Mask soft = Blur(height, softness);
    const float length = std::sqrt(lightX * lightX + lightY * lightY);
    // At length 1 the direction leaves the scale to strength alone; a light of (0, 0) would divide
    // by zero.
    const float lx = lightX / length, ly = lightY / length;
    Mask out(height.Width(), height.Height());
    for (int y = 0; y < height.Height(); ++y)
        for (int x = 0; x < height.Width(); ++x) {
            const float gx = (soft.Get(x + 1, y) - soft.Get(x - 1, y)) * 0.5f;
            const float gy = (soft.Get(x, y + 1) - soft.Get(x, y - 1)) * 0.5f;
            // A surface rising towards the light faces it.
            const float facing = -(gx * lx + gy * ly) * strength;
            out.At(x, y) = std::clamp(facing, -1.0f, 1.0f);
        }
    return out;
}

} // namespace ImageGen
