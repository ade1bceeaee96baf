/*
 * Paints the surfaces the recipes are built from: stone, moss, soft shadows, metallic lettering
 * and a gold-set gem. The two colour functions turn a position and a noise source into a colour
 * and keep nothing between calls. Slabs, letters and gem settings get a signed light map from
 * Bevel, which mixes the base colour towards a bright tone where positive and darkens it where
 * negative. Layers go on from back to front, so a shadow has to be painted before the shape that
 * casts it.
 */
#include "tools/imagegen/Materials.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/CutGems.h"
#include "tools/imagegen/Effects.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {

Rgb StoneColour(const Noise& noise, float x, float y, float tone)
{
    const float broad = noise.Fbm(x * 0.012f, y * 0.012f, 3);
    const float grain = noise.Fbm(x * 0.09f + 40.0f, y * 0.11f, 2);
    const float speck = noise.Value(x * 0.6f, y * 0.6f);
    // A tone of 1 or -1 shifts t by 0.35, which can push it outside 0 to 1, hence the clamps
    // below. With broad at 0.7 and tone 0, t is 0.76, which lies 52 percent of the way from plain
    // to light stone.
    float t = 0.5f + (broad - 0.5f) * 1.3f + tone * 0.35f;
    Rgb c = t < 0.5f ? Mix(Palette::kStoneDark, Palette::kStone, Clamp01(t * 2.0f))
                     : Mix(Palette::kStone, Palette::kStoneLight, Clamp01(t * 2.0f - 1.0f));
    c = Scale(c, 0.8f + grain * 0.36f + (speck - 0.5f) * 0.12f);
    return c;
}

Rgb MossColour(const Noise& noise, float x, float y)
{
    const float tuft = noise.Fbm(x * 0.15f, y * 0.15f + 91.0f, 3);
    return tuft < 0.5f ? Mix(Palette::kMossDark, Palette::kMoss, tuft * 2.0f)
                       : Mix(Palette::kMoss, Palette::kMossLight, tuft * 2.0f - 1.0f);
}

void PaintStoneSlab(Canvas& canvas, const Mask& shape, const Noise& noise, float bevelWidth, float mossiness)
{
    // Height: the shape eroded into a rounded edge, roughened by grain.
    Mask height = Blur(shape, bevelWidth);
    // The stretch flattens both ends: coverage under about 0.19 becomes 0 and over about 0.81
    // becomes 1, leaving a slope between. The grain is subtracted after the clamp so that the flat
    // face is rough too.
    height.Apply([&](int x, int y, float v) {
        return Clamp01(v * 1.6f - 0.3f) - noise.Fbm(float(x) * 0.08f, float(y) * 0.08f, 2) * 0.08f;
    });
    const Mask light = Bevel(height, 1.5f, -1.0f, -1.3f, bevelWidth * 2.2f);
    Mask moss(shape.Width(), shape.Height());
    if (mossiness > 0.0f) {
        // Moss settles on the top surfaces: strongest near the upper edge, broken up by noise.
        int top = shape.Height();
        for (int y = 0; y < shape.Height() && top == shape.Height(); ++y)
            for (int x = 0; x < shape.Width(); ++x)
                if (shape.At(x, y) > 0.5f) {
                    top = y;
                    break;
                }
        moss.Apply([&](int x, int y, float) {
            // The boost to the noise fades to 0 after three bevel widths and turns negative below.
            // With a bevel of 6 and mossiness 0.55, noise of 0.5 gives 0.775 on the top row, full
            // moss, and 0.5 at 18 rows down, none. bevelWidth must be above 0 here.
            const float fromTop = float(y - top) / (bevelWidth * 3.0f);
            const float n = noise.Fbm(float(x) * 0.035f + 7.0f, float(y) * 0.05f, 4);
            return SmoothStep(0.55f, 0.7f, n + mossiness * (1.0f - fromTop) * 0.5f) * shape.At(x, y);
        });
    }
    canvas.Paint(shape, [&](int x, int y) {
        Rgb c = StoneColour(noise, float(x), float(y), 0.0f);
        const float l = light.At(x, y);
        c = l > 0 ? Mix(c, Palette::kStoneLight, l * 0.55f) : Scale(c, 1.0f + l * 0.55f);
        const float m = moss.At(x, y);
        if (m > 0.0f)
            c = Mix(c, Scale(MossColour(noise, float(x), float(y)), 1.0f + l * 0.4f), m * 0.9f);
        return c;
    });
}

void PaintDropShadow(Canvas& canvas, const Mask& shape, int dx, int dy, float blur, float opacity)
{
    canvas.Paint(Blur(shape, blur), Hex(0x120A04), opacity, dx, dy);
}

void PaintLettering(Canvas& canvas, const Mask& coverage, int x, int y, const LetteringStyle& style)
{
    // Room around the text for the effects to spread into. An outline of 3, a shadow blur of 5, no
    // glow and shadow offsets of 4 and 5 give 13 + 5 + 2 = 20.
    const int margin = int(std::ceil(style.outlineWidth + style.shadowBlur * 2.0f + style.glowRadius * 2.0f)) +
                       std::max(std::abs(style.shadowDx), std::abs(style.shadowDy)) + 2;
    const Mask fill = Pad(coverage, margin);
    const Mask outline = style.outlineWidth > 0.0f ? Dilate(fill, style.outlineWidth) : fill;
    const int ox = x - margin, oy = y - margin;
    if (style.glowRadius > 0.0f)
        canvas.Paint(Blur(Dilate(fill, style.glowRadius * 0.4f), style.glowRadius), style.glow, style.glowOpacity, ox,
                     oy);
    if (style.shadowOpacity > 0.0f)
        canvas.Paint(Blur(outline, style.shadowBlur), Hex(0x0C0602), style.shadowOpacity, ox + style.shadowDx,
                     oy + style.shadowDy);
    if (style.outlineWidth > 0.0f)
        canvas.Paint(outline, style.outline, 1.0f, ox, oy);
    // The gradient runs over the inked rows only, so every size of text gets the whole range.
    int first = fill.Height(), last = 0;
    for (int row = 0; row < fill.Height(); ++row)
        for (int col = 0; col < fill.Width(); ++col)
            if (fill.At(col, row) > 0.05f) {
                first = std::min(first, row);
                last = std::max(last, row);
            }
    // Text without ink leaves first at the height and last at 0; the floor of 1 keeps the division
    // below valid, for a single inked row too.
    const float span = std::max(1, last - first);
    const Mask light = style.bevel > 0.0f ? Bevel(fill, 1.2f, -1.0f, -1.5f, 3.0f) : Mask(fill.Width(), fill.Height());
    canvas.Paint(
        fill,
        [&](int cx, int cy) {
            // The callback gets canvas coordinates, while light and first belong to the padded
            // mask.
            const int lx = cx - ox, ly = cy - oy;
            const float t = Clamp01(float(ly - first) / span);
            // A bright band a third of the way down gives the metal its sheen.
            Rgb c = Mix(style.top, style.bottom, t);
            c = Mix(c, style.top, std::max(0.0f, 1.0f - std::fabs(t - 0.3f) * 6.0f) * 0.35f);
            const float l = light.At(lx, ly) * style.bevel;
            return l > 0 ? Mix(c, Hex(0xFFFFF0), l * 0.7f) : Scale(c, 1.0f + l * 0.6f);
        },
        1.0f, ox, oy);
}

void PaintGem(Canvas& canvas, float cx, float cy, float radius)
{
    // A radius of 15 gives a layer of 42 pixels with its centre at 21, leaving 6 pixels around the
    // setting for the shadow.
    const int size = int(std::ceil(radius * 2.0f + 12.0f));
    const float c = float(size) * 0.5f;
    Mask setting(size, size);
    AddEllipse(setting, c, c, radius, radius);
    Canvas layer(size, size);
    PaintDropShadow(layer, setting, 2, 3, 2.5f, 0.6f);
    const Mask rim = Bevel(setting, 1.2f, -1.0f, -1.2f, radius * 0.5f);
    layer.Paint(setting, [&](int x, int y) {
        const float t = Clamp01((float(y) - c + radius) / (2.0f * radius));
        Rgb g = Mix(Palette::kGoldLight, Palette::kGoldDark, t);
        const float l = rim.At(x, y);
        return l > 0 ? Mix(g, Hex(0xFFFFF0), l * 0.6f) : Scale(g, 1.0f + l * 0.5f);
    });
    // The stone is the board's turquoise gem, so an ornament shows the gems the player collects.
    PaintCutGem(layer, c, c, radius * 0.72f, FindGemColour("tuerkis"), 1.0f, 0.0f);
    // The finished layer moves as a whole, so a fractional centre is rounded to a whole pixel and
    // the drawing itself stays the same.
    canvas.Over(layer, int(std::lround(cx - c)), int(std::lround(cy - c)));
}

} // namespace ImageGen
