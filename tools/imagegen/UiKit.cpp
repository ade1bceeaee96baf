/*
 * Builds panels and frames from layered masks: a rounded rectangle becomes a coverage mask, and
 * gradients, bevel light and shadows are painted through it. Later layers cover earlier ones, so
 * painters work from back to front: shadow, stone, gold, recess. PaintTablet stacks the smaller
 * painters on the caller's canvas, while TabletPicture and LeatherBubble create a canvas of their
 * own and return it. Nothing is kept between calls.
 */
#include "tools/imagegen/UiKit.h"

#include <algorithm>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {

Mask RoundedBox(const Canvas& canvas, const Box& box, float radius)
{
    Mask mask(canvas.Width(), canvas.Height());
    AddRoundedRect(mask, box.left, box.top, box.right, box.bottom, radius);
    return mask;
}

void PaintGoldRim(Canvas& canvas, const Box& outer, float outerRadius, const Box& inner, float innerRadius,
                  float brightness)
{
    const Mask rim = RoundedBox(canvas, outer, outerRadius);
    const Mask hole = RoundedBox(canvas, inner, innerRadius);
    // The bevel comes from the full outer shape, not from the ring, so the light follows the outer
    // edge and the hole adds no edge of its own.
    const Mask light = Bevel(rim, 1.0f, -1.0f, -1.0f, 3.0f);
    // At least 1, so a box without height does not divide by zero.
    const float span = std::max(1.0f, outer.bottom - outer.top);
    canvas.Paint(Subtract(rim, hole), [&](int x, int y) {
        const Rgb g = Mix(Palette::kGoldLight, Palette::kGoldDark, Clamp01((float(y) - outer.top) / span));
        return Scale(g, brightness * (1.0f + light.At(x, y) * 0.5f));
    });
}

void PaintRecess(Canvas& canvas, const Box& box, float radius, const Rgb& top, const Rgb& bottom)
{
    const Mask field = RoundedBox(canvas, box, radius);
    const float span = std::max(1.0f, box.bottom - box.top);
    // Dark slate with a faint grain, so large recesses do not read as empty boxes.
    const Noise grain(0x5EA7u);
    canvas.Paint(field, [&](int x, int y) {
        const Rgb c = Mix(top, bottom, Clamp01((float(y) - box.top) / span));
        // A noise value of 0.5 gives a factor of 1 and leaves the gradient as it is. The fixed
        // seed and canvas coordinates make the grain repeat exactly from run to run.
        return Scale(c, 0.85f + grain.Fbm(float(x) * 0.04f, float(y) * 0.04f, 3) * 0.3f);
    });
    // Where the field, moved down and right, no longer covers itself lies the overhang's shadow.
    const Mask shifted = Shift(Blur(field, 4.0f), 3, 4);
    canvas.Paint(Multiply(field, Subtract(field, shifted)), Hex(0x050302), 0.75f);
}

void PaintTablet(Canvas& canvas, const Noise& noise, const Box& slab, float radius, float border, float mossiness)
{
    const Mask shape = RoundedBox(canvas, slab, radius);
    PaintDropShadow(canvas, shape, 4, 6, 6.0f, 0.65f);
    PaintStoneSlab(canvas, shape, noise, 6.0f, mossiness);
    // With a border of 26 the gold starts 11.7 pixels inside the slab and ends at 15.7, leaving
    // 10.3 of bare stone before the recess. A border below about 7.3 would make gold and recess
    // overlap.
    const float inlay = border * 0.45f;
    const Box rimOuter{slab.left + inlay, slab.top + inlay, slab.right - inlay, slab.bottom - inlay};
    const Box rimInner{rimOuter.left + 4.0f, rimOuter.top + 4.0f, rimOuter.right - 4.0f, rimOuter.bottom - 4.0f};
    PaintGoldRim(canvas, rimOuter, radius * 0.7f, rimInner, radius * 0.6f);
    const Box recess{slab.left + border, slab.top + border, slab.right - border, slab.bottom - border};
    PaintRecess(canvas, recess, radius * 0.4f, Hex(0x2C2016), Hex(0x1A120C));
}

Canvas TabletPicture(int width, int height, std::uint32_t seed, float mossiness, float recessOpacity)
{
    Canvas canvas(width, height);
    // The wider right and bottom margins hold the shadow, which PaintTablet moves by 4 and 6
    // pixels.
    const Box slab{6.0f, 4.0f, float(width) - 10.0f, float(height) - 12.0f};
    const float border = 26.0f;
    PaintTablet(canvas, Noise(seed), slab, 20.0f, border, mossiness);
    if (recessOpacity < 1.0f) {
        // Inside its shadowed edge the recess lets part of what lies behind it through.
        const float inset = border + 6.0f;
        const Mask window = Blur(
            RoundedBox(canvas, {slab.left + inset, slab.top + inset, slab.right - inset, slab.bottom - inset}, 8.0f),
            4.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // At a recess opacity of 0.6, keep is 0.6 in the middle of the window and 1
                // outside it, with the blur grading between. Colour and alpha take the same
                // factor, so their ratio does not change.
                const float keep = 1.0f - (1.0f - recessOpacity) * window.At(x, y);
                Pixel& pixel = canvas.At(x, y);
                pixel.r *= keep;
                pixel.g *= keep;
                pixel.b *= keep;
                pixel.a *= keep;
            }
    }
    return canvas;
}

Canvas LeatherBubble(int width, int height, const Box& body, float radius, const std::vector<Point>& tail)
{
    Canvas canvas(width, height);
    Mask shape(width, height);
    AddRoundedRect(shape, body.left, body.top, body.right, body.bottom, radius);
    AddPolygon(shape, tail);
    PaintDropShadow(canvas, shape, 3, 5, 5.0f, 0.5f);
    // The outside of the shape, grown by 3 pixels, is cut away, so this mask holds the inside.
    // Gold painted over the whole shape then stays visible as a band around body and tail alike,
    // without a seam where they join.
    const Mask rim = Subtract(shape, Blur(Dilate(Subtract(Mask(width, height, 1.0f), shape), 3.0f), 0.5f));
    canvas.Paint(shape, Palette::kGold);
    canvas.Paint(rim, [&](int, int y) { return Mix(Hex(0x4A3220), Hex(0x2A1A0E), float(y) / float(height)); });
    return canvas;
}

} // namespace ImageGen
