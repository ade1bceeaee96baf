/*
 * Paints the faces of an 80-pixel tile and turns finished faces into animations. A face starts
 * from masks: a shape is blurred or carved into a height, Bevel makes signed light from it, and a
 * colour function is then brightened or darkened by that light. The colour, covered and trap tiles
 * share PaintTileBody for this, while the empty tile has its own recipe with the relief turned
 * inside out. The painters use fixed seeds or seeds drawn from the colour, so a face comes out the
 * same each time. The animation functions only transform or dissolve a finished picture and know
 * nothing of how it was made.
 */
#include "tools/imagegen/BoardTiles.h"

#include <cmath>
#include <stdexcept>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/FrameEffects.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr float kPi = 3.14159265f;
// The tile's body: one clear pixel on every side, so tiles never touch at any scale.
constexpr float kEdge = 1.0f, kFar = float(kTileSize) - 1.0f, kRadius = 7.0f;

// The inset shrinks the tile on all four sides and tightens the corners by half as much: an inset
// of 6 spans 7 to 73 with a corner radius of 4. It must stay below 14 or the radius is no longer
// positive.
Mask TileShape(float inset = 0.0f)
{
    Mask shape(kTileSize, kTileSize);
    AddRoundedRect(shape, kEdge + inset, kEdge + inset, kFar - inset, kFar - inset, kRadius - inset * 0.5f);
    return shape;
}

// Light of the raised tile: a broad bevel along the edges plus a carved groove square inside.
Mask TileLight(const Mask& shape, float bevel)
{
    // Blurring turns the flat shape into a slope, and the next step steepens it: values below
    // about 0.19 become 0 and those from 0.75 up become 1, so the middle of the tile stays flat
    // and only the border catches light.
    Mask height = Blur(shape, bevel);
    height.Apply([](int, int, float v) { return Clamp01(v * 1.8f - 0.35f); });
    return Bevel(height, 1.2f, -1.0f, -1.2f, bevel * 2.6f);
}

Mask GrooveLight(float inset, float width)
{
    // The groove is the ring between two rounded squares. With an inset of 13 and a width of 3 it
    // lies between 13 and 16 pixels from the canvas edge.
    Mask groove(kTileSize, kTileSize);
    AddRoundedRect(groove, inset, inset, float(kTileSize) - inset, float(kTileSize) - inset, 4.0f);
    Mask inner(kTileSize, kTileSize);
    AddRoundedRect(inner, inset + width, inset + width, float(kTileSize) - inset - width,
                   float(kTileSize) - inset - width, 3.0f);
    Mask band = Subtract(groove, inner);
    // A groove is a dent: inverted height, lit from the same side.
    band.Apply([](int, int, float v) { return -v; });
    return Bevel(band, 0.8f, -1.0f, -1.2f, 1.5f);
}

// Light of two carvings together: the lit and the shaded sides of both.
Mask Sum(const Mask& a, const Mask& b)
{
    // The sum is not limited here and may go beyond 1 or -1; PaintTileBody limits it when it turns
    // light into colour.
    Mask result = a;
    result.Apply([&](int x, int y, float v) { return v + b.At(x, y); });
    return result;
}

// A rhomb engraved in the middle, a groove like the square one around it.
Mask RhombLight(float radius, float width)
{
    Mask outer(kTileSize, kTileSize), inner(kTileSize, kTileSize);
    // The tips must move in by the width times the square root of 2 for the sides to move in by
    // the width. For radius 14 and width 3 the inner tips lie at 9.77, which leaves sides about 3
    // pixels apart.
    const float c = float(kTileSize) * 0.5f, r = radius - width * 1.41f;
    AddPolygon(outer, {{c, c - radius}, {c + radius, c}, {c, c + radius}, {c - radius, c}});
    AddPolygon(inner, {{c, c - r}, {c + r, c}, {c, c + r}, {c - r, c}});
    Mask band = Subtract(outer, inner);
    band.Apply([](int, int, float v) { return -v; });
    // The groove's floor lies in shade, so the edges that run along the light show as well.
    Mask floor = Blur(band, 0.7f);
    // The band is already negative, so this keeps about a third of it as constant shade on the
    // floor of the groove.
    floor.Apply([](int, int, float v) { return v * 0.35f; });
    return Sum(Bevel(band, 0.8f, -1.0f, -1.2f, 1.5f), floor);
}

// A hard band of light along the upper and left edges and of shade along the lower and right ones,
// `width` pixels wide: at a tenth of the design size it is the one light and one dark pixel row
// that keep neighbouring tiles apart. A negative strength makes a recess.
Mask EdgeBand(const Mask& shape, float width, float strength)
{
    // The core is the shape moved `width` inward from both corners: what lies outside it is the band.
    Mask band = shape;
    // Only what both shifted copies cover remains: a tile from 1 to 79 with a width of 7 gives 8
    // to 86 and -6 to 72, so the core spans 8 to 72. The width is cut to whole pixels.
    const Mask core = Multiply(Shift(shape, int(width), int(width)), Shift(shape, -int(width), -int(width)));
    band.Apply([&](int x, int y, float v) {
        // The sign of the light depends on the side of the diagonal from the upper right to the
        // lower left corner: (3, 40) gets 1 and (76, 40) gets -1. Within 8 of the diagonal it
        // blends, so the two corners where light meets shade show no hard break.
        const float side = SmoothStep(-8.0f, 8.0f, float(kTileSize - x - y)) * 2.0f - 1.0f;
        return Clamp01(v - core.At(x, y)) * side * strength;
    });
    return band;
}

// Paints the body of a tile with a colour function, lit by the bevel and the carvings, inside a
// dark rim.
void PaintTileBody(Canvas& canvas, const Mask& shape, const std::function<Rgb(int, int)>& colourAt, const Mask& carving,
                   float rim)
{
    // The soft bevel gives the tile its volume and the band its crisp edge. The carving is kept
    // apart, as it differs from tile to tile.
    const Mask light = Sum(TileLight(shape, 5.0f), EdgeBand(shape, 7.0f, 0.5f));
    // The shadow goes down first so that the body covers all but the part that sticks out.
    PaintDropShadow(canvas, shape, 1, 2, 1.5f, 0.5f);
    // The ring between the given shape and the plain tile shape inset by the rim, so the shape
    // passed in should be the plain tile shape.
    Mask outline = Subtract(shape, TileShape(rim));
    canvas.Paint(shape, [&](int x, int y) {
        Rgb c = colourAt(x, y);
        const float l = light.At(x, y) + carving.At(x, y) * 0.8f;
        // Light moves the colour at most 55 percent toward a warm white, and shade scales it down
        // to no less than 0.4: a light of -0.5 gives 0.7. Both ends are limited because the summed
        // light can pass 1 either way.
        c = l > 0 ? Mix(c, Hex(0xFFF8E8), Clamp01(l) * 0.55f) : Scale(c, 1.0f + std::max(l, -1.0f) * 0.6f);
        // The dark rim is mixed in after the lighting, so the bright upper edge cannot wash it
        // out.
        return Mix(c, Hex(0x140C06), outline.At(x, y) * 0.85f);
    });
}

} // namespace

const std::vector<TileColour>& TileColours()
{
    // Built on the first call and kept until the program ends, so references into the table stay
    // valid. The three shades of an entry run from light to dark.
    static const std::vector<TileColour> colours = {
        {"lgreen", Hex(0xB8F07C), Hex(0x6CC43C), Hex(0x2E6A18)},
        {"red", Hex(0xFF8A70), Hex(0xD02A20), Hex(0x64100C)},
        {"orange", Hex(0xFFC070), Hex(0xEC7E1C), Hex(0x803808)},
        {"yellow", Hex(0xFFF4A0), Hex(0xF2CC2C), Hex(0x8A6A08)},
        {"blue", Hex(0x8AAAFF), Hex(0x2A54D0), Hex(0x0E1E60)},
        {"white", Hex(0xFFFFFF), Hex(0xEEEAE0), Hex(0xA8A294)},
        {"black", Hex(0x6A625A), Hex(0x2C2824), Hex(0x0C0A08)},
        {"lblue", Hex(0xC4ECFF), Hex(0x5CB8F0), Hex(0x1A5C8A)},
        {"purple", Hex(0xD0A0F8), Hex(0x8A3CC0), Hex(0x3A1260)},
        {"pink", Hex(0xFFD0E8), Hex(0xF27EB8), Hex(0x8A2C5C)},
        {"brown", Hex(0xD8A878), Hex(0x8C5A2C), Hex(0x3E220C)},
        {"dgreen", Hex(0x7CC47C), Hex(0x2A7A30), Hex(0x0C3410)},
        {"lgrey", Hex(0xF0F0EC), Hex(0xBCBCB6), Hex(0x6C6C66)},
        {"dgrey", Hex(0xB4B4AE), Hex(0x70706A), Hex(0x2E2E2A)},
        {"vdgrey", Hex(0x7C7C76), Hex(0x44443F), Hex(0x181816)},
    };
    return colours;
}

const TileColour& FindTileColour(const std::string& name)
{
    // The name must match exactly, including case. There is no fallback colour: an unknown name
    // throws, so a typing error stops the run instead of yielding a wrong tile.
    for (const TileColour& colour : TileColours())
        if (colour.name == name)
            return colour;
    throw std::runtime_error("no tile colour named " + name);
}

Canvas PaintColourTile(const TileColour& colour)
{
    Canvas canvas(kTileSize, kTileSize);
    // The seed comes from the middle shade, so tiles of different colours get different grain
    // while one colour looks the same whenever it is painted.
    const Noise noise(Noise::Hash(0x711E, int(colour.mid.r * 255), int(colour.mid.g * 255), int(colour.mid.b * 255)));
    const Mask carving = Sum(GrooveLight(13.0f, 3.0f), RhombLight(14.0f, 3.0f));
    PaintTileBody(
        canvas, TileShape(),
        [&](int x, int y) {
            // Glazed stone: the colour over a fine grain, brighter toward the upper left.
            const float grain = noise.Fbm(float(x) * 0.12f, float(y) * 0.12f, 3) - 0.5f;
            // Runs from 0 in the upper left corner to almost 1 in the lower right.
            const float fall = (float(x) + float(y)) / float(2 * kTileSize);
            // The upper left starts a quarter of the way to the middle shade and reaches it fully
            // at about 0.83. The dark shade joins from 0.55 on, up to about 35 percent in the far
            // corner.
            Rgb c = Mix(colour.light, colour.mid, Clamp01(0.25f + fall * 0.9f));
            c = Mix(c, colour.dark, Clamp01(fall - 0.55f) * 0.8f);
            return Scale(c, 1.0f + grain * 0.18f);
        },
        carving, 2.5f);
    return canvas;
}

Canvas PaintEmptyTile()
{
    Canvas canvas(kTileSize, kTileSize);
    const Noise noise(0xE3B7u);
    // Inset by 3, so the hole is a little smaller than a raised tile and a wider gap shows around
    // it.
    const Mask shape = TileShape(3.0f);
    // Sunken: lit on the lower right, shaded on the upper left, dark and mossy.
    Mask height = Blur(shape, 5.0f);
    // The same slope as for a raised tile, but negated: with the light still from the upper left,
    // the shading swaps sides and the tile looks sunken. The negative strength of the edge band
    // does the same for the hard edge.
    height.Apply([](int, int, float v) { return -Clamp01(v * 1.8f - 0.35f); });
    const Mask light = Sum(Bevel(height, 1.2f, -1.0f, -1.2f, 8.0f), EdgeBand(shape, 7.0f, -0.6f));
    canvas.Paint(shape, [&](int x, int y) {
        Rgb c = Scale(StoneColour(noise, float(x), float(y), -0.4f), 0.55f);
        // Moss grows only where this noise passes 0.6 and thickens up to 0.7, so it forms patches
        // with soft borders, and a good part of the stone stays visible beneath.
        const float moss = noise.Fbm(float(x) * 0.07f + 3.0f, float(y) * 0.07f, 3);
        if (moss > 0.6f)
            c = Mix(c, Scale(MossColour(noise, float(x), float(y)), 0.6f), SmoothStep(0.6f, 0.7f, moss) * 0.7f);
        const float l = light.At(x, y);
        return l > 0 ? Mix(c, Palette::kStone, l * 0.5f) : Scale(c, 1.0f + l * 0.6f);
    });
    return canvas;
}

Canvas PaintCoveredTile()
{
    Canvas canvas(kTileSize, kTileSize);
    const Noise noise(0xC0FEu);
    // A spiral glyph carved in the middle.
    Mask glyph(kTileSize, kTileSize);
    std::vector<Point> spiral;
    for (int i = 0; i <= 60; ++i) {
        // The spiral makes 2.1 turns while its radius grows from 2 to 16 pixels. Its centre of 40
        // is half the tile, written as a number, so it would not follow a change of tile size.
        const float t = float(i) / 60.0f, a = t * 4.2f * kPi;
        spiral.push_back({40.0f + std::cos(a) * (2.0f + t * 14.0f), 40.0f + std::sin(a) * (2.0f + t * 14.0f)});
    }
    AddStroke(glyph, spiral, 2.2f, 3.2f);
    // Negated like the grooves, so the stroke reads as cut into the stone and not as lying on it.
    glyph.Apply([](int, int, float v) { return -v; });
    const Mask carving = Sum(GrooveLight(9.0f, 2.5f), Bevel(glyph, 0.8f, -1.0f, -1.2f, 1.5f));
    PaintTileBody(
        canvas, TileShape(),
        [&](int x, int y) {
            const float fall = (float(x) + float(y)) / float(2 * kTileSize);
            return Scale(StoneColour(noise, float(x), float(y), 0.5f), 1.12f - fall * 0.25f);
        },
        carving, 2.5f);
    return canvas;
}

Canvas PaintMarkedCoveredTile(const std::string& mark)
{
    // The marks go on a finished covered tile, so they share its stone and spiral. Except for the
    // gem, a mark only fills the sign mask and picks a colour; the shading at the end is common to
    // them.
    Canvas canvas = PaintCoveredTile();
    Mask sign(kTileSize, kTileSize);
    Rgb colour = Palette::kGold;
    if (mark == "?") {
        // A question mark: a hook and a dot.
        std::vector<Point> hook;
        for (int i = 0; i <= 20; ++i) {
            // The hook starts at the lower left, passes over the top at (40, 19) and the right at
            // (52, 30), and ends at (40, 41), where the stem takes over. The sine is subtracted
            // because y grows downward.
            const float a = kPi * (1.1f - float(i) / 20.0f * 1.6f);
            hook.push_back({40.0f + std::cos(a) * 12.0f, 30.0f - std::sin(a) * 11.0f});
        }
        hook.push_back({40.0f, 46.0f});
        hook.push_back({40.0f, 51.0f});
        AddStroke(sign, hook, 7.0f, 7.0f);
        AddEllipse(sign, 40.0f, 61.0f, 4.5f, 4.5f);
    } else if (mark == "gem") {
        // The gem brings its own shading, so this case returns early and skips the sign's relief.
        PaintCutGem(canvas, 40.0f, 40.0f, 19.0f, FindGemColour("tuerkis"), 1.0f, 0.0f);
        return canvas;
    } else if (mark == "empty") {
        AddStroke(sign, {{24, 24}, {56, 56}}, 7.0f, 7.0f);
        AddStroke(sign, {{56, 24}, {24, 56}}, 7.0f, 7.0f);
        colour = Hex(0x2A1C12);
    } else if (mark == "conflict") {
        AddStroke(sign, {{40, 18}, {40, 48}}, 8.0f, 6.0f);
        AddEllipse(sign, 40.0f, 60.0f, 5.0f, 5.0f);
        colour = Hex(0xD83A20);
    } else if (mark == "trap") {
        Mask inner(kTileSize, kTileSize);
        AddPolygon(sign, {{40, 16}, {66, 62}, {14, 62}});
        AddPolygon(inner, {{40, 28}, {56, 56}, {24, 56}});
        // The inner triangle is cut out before the exclamation mark is added; the other way round
        // the cut would remove the mark too.
        sign = Subtract(sign, inner);
        AddStroke(sign, {{40, 34}, {40, 47}}, 4.0f, 3.0f);
        AddEllipse(sign, 40.0f, 52.0f, 2.2f, 2.2f);
        colour = Hex(0xE0401C);
    } else {
        // An unknown mark throws, so no tile is handed back without its sign.
        throw std::runtime_error("no tile mark " + mark);
    }
    // Not negated, unlike the carvings, so the sign stands out from the tile, with its shadow laid
    // down before it.
    const Mask light = Bevel(Blur(sign, 1.0f), 0.8f, -1.0f, -1.2f, 1.5f);
    PaintDropShadow(canvas, sign, 1, 1, 1.0f, 0.6f);
    canvas.Paint(sign, [&](int x, int y) {
        const float l = light.At(x, y);
        return l > 0 ? Mix(colour, Hex(0xFFFFF0), l * 0.6f) : Scale(colour, 1.0f + l * 0.5f);
    });
    return canvas;
}

// Glow runs from 0, dull embers, to 1, full blaze. The noise does not depend on it, so the cracks
// stay in place while the light in them swells.
Canvas PaintTrapTile(float glow)
{
    Canvas canvas(kTileSize, kTileSize);
    const Noise noise(0x7A4Bu);
    Mask cracks(kTileSize, kTileSize);
    cracks.Apply([&](int x, int y, float) {
        const float r = noise.Ridged(float(x) * 0.06f, float(y) * 0.06f, 3);
        return SmoothStep(0.62f, 0.8f, r);
    });
    const Mask shape = TileShape();
    // Cuts the cracks off 6 pixels inside the tile's edge, so they do not run into the bevel and
    // the dark rim.
    cracks = Multiply(cracks, TileShape(6.0f));
    // The blur widens from 3 to 7 with the glow, so the heat spreads into the stone as well as
    // growing brighter.
    const Mask halo = Blur(cracks, 3.0f + glow * 4.0f);
    const Rgb hot = Mix(Hex(0x8A1808), Hex(0xFFE070), glow);
    PaintTileBody(
        canvas, shape,
        [&](int x, int y) {
            Rgb c = Scale(StoneColour(noise, float(x), float(y), -0.8f), 0.42f);
            c = Mix(c, Hex(0x3A0A04), 0.35f);
            // The halo is laid over the stone first and the cracks over the halo, so the cracks
            // stay the hottest part. The halo's factor runs from 0.6 to 2.2 and is limited to 1.
            c = Mix(c, Mix(Hex(0xC02810), hot, glow), Clamp01(halo.At(x, y) * (0.6f + glow * 1.6f)));
            return Mix(c, hot, cracks.At(x, y) * (0.55f + glow * 0.45f));
        },
        Mask(kTileSize, kTileSize), 2.5f);
    // An ember eye in the middle.
    Mask eye(kTileSize, kTileSize);
    AddEllipse(eye, 40.0f, 40.0f, 9.0f, 5.0f);
    // The eye widens its blur from 1 to 4 and its strength from 0.7 to 1, in step with the cracks.
    canvas.Paint(Blur(eye, 1.0f + glow * 3.0f), Mix(Hex(0xFF6020), Hex(0xFFFFC0), glow), 0.7f + glow * 0.3f);
    return canvas;
}

Canvas PaintTileWithGem(const TileColour& colour, const GemColour& gem)
{
    Canvas canvas = PaintColourTile(colour);
    Mask setting(kTileSize, kTileSize);
    // The gold setting has a radius of 17 and the gem painted over it 13, so about 4 pixels of
    // gold remain visible around the stone.
    AddEllipse(setting, 40.0f, 40.0f, 17.0f, 17.0f);
    PaintDropShadow(canvas, setting, 2, 2, 2.0f, 0.6f);
    const Mask rim = Bevel(setting, 1.2f, -1.0f, -1.2f, 6.0f);
    canvas.Paint(setting, [&](int x, int y) {
        const float l = rim.At(x, y);
        return l > 0 ? Mix(Palette::kGold, Palette::kGoldLight, l) : Scale(Palette::kGold, 1.0f + l * 0.5f);
    });
    PaintCutGem(canvas, 40.0f, 40.0f, 13.0f, gem, 1.0f, 0.0f);
    return canvas;
}

// Only the rim is painted and the rest of the canvas stays empty, so it can be layered over any
// tile. Even at strength 0 it shows at 0.35, so the pulse does not start from nothing.
Canvas PaintHoverRim(const Rgb& colour, float strength)
{
    Canvas canvas(kTileSize, kTileSize);
    const Mask ring = Subtract(TileShape(), TileShape(6.0f));
    canvas.Paint(Blur(ring, 2.0f), colour, Clamp01(0.35f + strength * 0.65f));
    return canvas;
}

// Needs at least two frames. The first has the factors of the unchanged tile, so the animation
// follows on from the still picture.
std::vector<Canvas> ShrinkAway(const Canvas& tile, int frames)
{
    std::vector<Canvas> result;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames - 1);
        // The square makes the tile shrink slowly at first and then faster: halfway it is still at
        // 0.8 of its size, at the end at 0.2.
        const float s = 1.0f - 0.8f * t * t;
        result.push_back(Transformed(tile, s, s, 1.0f - t, 1.0f + t * 0.3f));
    }
    return result;
}

std::vector<Canvas> CrumbleAway(const Canvas& tile, int frames, unsigned seed)
{
    // One noise serves all frames, so the holes grow from the same spots instead of flickering.
    const Noise noise(seed);
    std::vector<Canvas> result;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames - 1);
        // The threshold ends slightly above 1 so that the last frame goes past the full range and
        // no specks stay behind. The tile darkens by up to 35 percent on the way.
        result.push_back(
            Dissolved(Transformed(tile, 1.0f, 1.0f, 1.0f, 1.0f - t * 0.35f), t * 1.02f, noise, Hex(0xFFE0A0)));
    }
    return result;
}

std::vector<Canvas> FlipAway(const Canvas& tile, int frames)
{
    std::vector<Canvas> result;
    for (int i = 0; i < frames; ++i) {
        const float t = float(i) / float(frames - 1);
        // A quarter turn: the width follows the cosine from 1 to 0 while the height drops to 0.85
        // and the light to half. The tile ends edge-on, so it needs no fading.
        result.push_back(Transformed(tile, std::cos(t * kPi * 0.5f), 1.0f - t * 0.15f, 1.0f, 1.0f - t * 0.5f));
    }
    return result;
}

std::vector<Canvas> TurnOver(const Canvas& from, const Canvas& to, int frames)
{
    std::vector<Canvas> result;
    for (int i = 0; i < frames; ++i) {
        const float a = float(i) / float(frames - 1) * kPi;
        const float sx = std::fabs(std::cos(a));
        const float shade = 0.55f + 0.45f * sx;
        // The picture changes at the quarter turn, when the tile is narrowest and the swap shows
        // least. With 12 frames the last old face and the first new one are both about 0.14 wide.
        // The height swells by up to 8 percent in the middle, as if the tile came nearer.
        result.push_back(Transformed(a < kPi * 0.5f ? from : to, sx, 1.0f + 0.08f * std::sin(a), 1.0f, shade));
    }
    return result;
}

std::vector<Canvas> SpinAround(const Canvas& tile, bool horizontalMotion, int frames)
{
    std::vector<Canvas> result;
    for (int i = 0; i < frames; ++i) {
        // Divides by the count and not by one less, because a spin repeats: the frame after the
        // last would equal the first, and storing it would make the loop stutter.
        const float a = float(i) / float(frames) * 2.0f * kPi;
        // The absolute value shows the same face on the back as on the front, so the picture is
        // never mirrored. Edge-on the light drops to 0.55.
        const float squash = std::fabs(std::cos(a));
        const float shade = 0.55f + 0.45f * squash;
        result.push_back(horizontalMotion ? Transformed(tile, squash, 1.0f, 1.0f, shade)
                                          : Transformed(tile, 1.0f, squash, 1.0f, shade));
    }
    return result;
}

} // namespace ImageGen
