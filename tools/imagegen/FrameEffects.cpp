/*
 * Makes new frames from a finished picture: each function returns its own canvas and leaves the
 * source as it was. Colour is treated as already multiplied by alpha, so fading scales all four
 * channels together. Transformed reads between pixels through SamplePixel, Dissolved and
 * Desaturated work pixel by pixel, and Layered leaves the blending to Canvas::Over.
 */
#include "tools/imagegen/FrameEffects.h"

#include <algorithm>
#include <cmath>

namespace ImageGen {
namespace {

Pixel SamplePixel(const Canvas& canvas, float x, float y)
{
    // Floor, not a plain cast: -0.5 must give -1 with a fraction of 0.5, where a cast would give
    // 0.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    Pixel result;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int px = x0 + i, py = y0 + j;
            // Neighbours outside count as clear, so the picture's border fades out instead of
            // smearing.
            if (px < 0 || py < 0 || px >= canvas.Width() || py >= canvas.Height())
                continue;
            const float w = (i ? fx : 1.0f - fx) * (j ? fy : 1.0f - fy);
            const Pixel& p = canvas.At(px, py);
            result.r += p.r * w;
            result.g += p.g * w;
            result.b += p.b * w;
            result.a += p.a * w;
        }
    }
    return result;
}

} // namespace

Canvas Transformed(const Canvas& source, float sx, float sy, float alpha, float brightness)
{
    Canvas result(source.Width(), source.Height());
    // Also guards the divisions by sx and sy below.
    if (sx <= 0.001f || sy <= 0.001f || alpha <= 0.0f)
        return result;
    const float cx = float(source.Width()) * 0.5f, cy = float(source.Height()) * 0.5f;
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            // Works backwards from result to source through pixel centres: at width 100 and sx
            // 0.5, x = 0 reads -49.5, outside the picture.
            const float u = (float(x) + 0.5f - cx) / sx + cx - 0.5f;
            const float v = (float(y) + 0.5f - cy) / sy + cy - 0.5f;
            Pixel p = SamplePixel(source, u, v);
            // Capped at alpha because brightness may exceed 1; alpha itself is scaled last, as
            // these lines still read it.
            p.r = std::min(p.r * brightness, p.a) * alpha;
            p.g = std::min(p.g * brightness, p.a) * alpha;
            p.b = std::min(p.b * brightness, p.a) * alpha;
            p.a *= alpha;
            result.At(x, y) = p;
        }
    }
    return result;
}

Canvas Dissolved(const Canvas& source, float amount, const Noise& noise, const Rgb& edge)
{
    Canvas result(source.Width(), source.Height());
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            const float n = noise.Fbm(float(x) * 0.09f, float(y) * 0.09f, 3) * 0.85f + 0.1f;
            // A soft front: at amount 0.5, noise up to 0.46 is gone and noise from 0.54 is whole.
            const float keep = SmoothStep(amount - 0.04f, amount + 0.04f, n);
            Pixel p = source.At(x, y);
            // Strongest where the noise is 0.06 above amount, zero at amount itself and at amount
            // + 0.12.
            const float glow = (1.0f - std::fabs(n - amount - 0.06f) / 0.06f);
            if (glow > 0.0f && amount > 0.0f) {
                // Weighted by alpha so that clear pixels take no edge colour.
                const float g = Clamp01(glow) * p.a * 0.8f;
                p.r = p.r * (1 - g) + edge.r * g;
                p.g = p.g * (1 - g) + edge.g * g;
                p.b = p.b * (1 - g) + edge.b * g;
            }
            p.r *= keep;
            p.g *= keep;
            p.b *= keep;
            p.a *= keep;
            result.At(x, y) = p;
        }
    }
    return result;
}

Canvas Desaturated(const Canvas& source, float amount, float brightness)
{
    Canvas result = source;
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            Pixel& p = result.At(x, y);
            // The weights add up to 1, so a grey pixel keeps its value.
            const float grey = p.r * 0.3f + p.g * 0.55f + p.b * 0.15f;
            p.r = (p.r + (grey - p.r) * amount) * brightness;
            p.g = (p.g + (grey - p.g) * amount) * brightness;
            p.b = (p.b + (grey - p.b) * amount) * brightness;
        }
    }
    return result;
}

Canvas Layered(const Canvas& base, const Canvas& top, float opacity)
{
    Canvas result = base;
    result.Over(top, 0, 0, opacity);
    return result;
}

} // namespace ImageGen
