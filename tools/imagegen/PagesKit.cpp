/*
 * Paints story-page pictures by building coverage masks from simple shapes and filling them on a
 * canvas, back to front, so each later call covers what it overlaps. PaintShaded is the common
 * step for solid things: it adds an outline and bevel light to a mask, and the explorer, the
 * statue's headband and the map's cross all go through it. Some painters create and return their
 * own canvas, while the jungle, panel, caption and page stone draw onto one the caller passes in.
 * Figures are laid out in units or fractions of their size and scaled once, though many outlines,
 * shadows and small marks stay in fixed pixels. Nothing is kept between calls; variation comes
 * from the arguments and from noise built on constant or caller-given seeds.
 */
#include "tools/imagegen/PagesKit.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "tools/imagegen/CutGems.h"
#include "tools/imagegen/Effects.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr float kPi = 3.14159265f;

// Masks are made as large as the canvas so that a mask pixel and a canvas pixel share the same
// coordinates.
Mask Empty(const Canvas& canvas)
{
    return Mask(canvas.Width(), canvas.Height());
}

} // namespace

// Stands outside the unnamed namespace because the header declares it and the rank pictures call
// it too. The outline is a plain pixel width that does not follow the figure's scale unless the
// caller scales it.
void PaintShaded(Canvas& canvas, const Mask& shape, const Rgb& colour, float roundness, float outline)
{
    // The shape is subtracted from its dilated copy, so the ink forms only a ring around it and
    // does not darken the soft edge from beneath.
    if (outline > 0.0f)
        canvas.Paint(Subtract(Dilate(shape, outline), shape), Palette::kInk, 0.85f);
    const Mask light = Bevel(shape, roundness, -1.0f, -1.2f, roundness * 0.6f);
    // Light and shadow are handled differently: full light (l = 1) mixes in 35% of a warm white,
    // while full shadow (l = -1) scales the colour to 0.55. Scaling keeps the hue in the dark
    // parts, and l = 0 leaves the base colour as it is.
    canvas.Paint(shape, [&](int x, int y) {
        const float l = light.At(x, y);
        return l > 0 ? Mix(colour, Hex(0xFFF8E8), l * 0.35f) : Scale(colour, 1.0f + l * 0.45f);
    });
}

namespace {

// The explorer from his boots to his shoulders: backpack, legs, boots, torso, jacket, rope, belt and medals.
void PaintExplorerBody(Canvas& canvas, const ExplorerLook& look, float u)
{
    // Coordinates are given on a grid 62 units wide and 100 high, with y growing downwards; u is
    // the number of pixels in one unit. The three explorer painters share this grid, so moving a
    // joint in one means moving what meets it in the others.
    const auto P = [u](float x, float y) { return Point{x * u, y * u}; };
    const auto shape = [&]() { return Empty(canvas); };
    const float soft = 2.0f * u;
    // The pack goes on first because it hangs behind him: it spans x 13 to 49 while the torso
    // covers about 20 to 42, which leaves a strip showing on either side.
    if (look.backpack) {
        Mask pack = shape();
        AddRoundedRect(pack, 13.0f * u, 31.0f * u, 49.0f * u, 56.0f * u, 4.0f * u);
        PaintShaded(canvas, pack, Hex(0x7A5230), soft);
        Mask roll = shape();
        AddRoundedRect(roll, 14.0f * u, 27.0f * u, 48.0f * u, 32.0f * u, 2.5f * u);
        PaintShaded(canvas, roll, Hex(0x5E6A3A), soft);
    }
    // Legs and boots.
    Mask legs = shape();
    AddStroke(legs, {P(26, 58), P(25, 76), P(24, 93)}, 9.0f * u, 7.0f * u);
    AddStroke(legs, {P(36, 58), P(37, 76), P(38, 93)}, 9.0f * u, 7.0f * u);
    PaintShaded(canvas, legs, look.trousers, soft);
    // The boot shafts start at 88 while the legs run down to 93, so painting the boots second
    // hides the ends of the legs.
    Mask boots = shape();
    AddEllipse(boots, 23.0f * u, 95.5f * u, 6.5f * u, 3.6f * u);
    AddEllipse(boots, 39.0f * u, 95.5f * u, 6.5f * u, 3.6f * u);
    AddRoundedRect(boots, 19.5f * u, 88.0f * u, 28.5f * u, 95.0f * u, 1.5f * u);
    AddRoundedRect(boots, 33.5f * u, 88.0f * u, 42.5f * u, 95.0f * u, 1.5f * u);
    PaintShaded(canvas, boots, Hex(0x3A2416), soft);
    // Torso.
    Mask torso = shape();
    AddPolygon(torso, {P(20, 31), P(42, 31), P(41, 60), P(21, 60)});
    AddEllipse(torso, 31.0f * u, 32.0f * u, 11.0f * u, 4.0f * u);
    PaintShaded(canvas, torso, look.shirt, 3.0f * u);
    // The two fronts leave a gap from x 28 to 34 at the top where the shirt shows. They are joined
    // with Max and shaded in one call, so they share one outline and one light.
    if (look.jacket) {
        Mask left = shape(), right = shape();
        AddPolygon(left, {P(19.5f, 30.5f), P(28, 30.5f), P(29, 61), P(20.5f, 61)});
        AddPolygon(right, {P(34, 30.5f), P(42.5f, 30.5f), P(41.5f, 61), P(33, 61)});
        PaintShaded(canvas, Max(left, right), look.jacketColour, 2.5f * u, 1.0f);
    }
    // The rope comes after the jacket so that it crosses over it, and before the belt, which
    // covers its lower end.
    if (look.rope) {
        Mask rope = shape();
        AddStroke(rope, {P(21, 32), P(31, 45), P(41, 58)}, 2.4f * u, 2.4f * u);
        PaintShaded(canvas, rope, Hex(0xBFA061), 1.0f * u, 0.8f);
    }
    // Belt with its buckle.
    Mask belt = shape();
    AddRoundedRect(belt, 20.5f * u, 55.5f * u, 41.5f * u, 60.0f * u, 1.0f * u);
    PaintShaded(canvas, belt, Hex(0x4A2C18), 1.0f * u, 0.8f);
    Mask buckle = shape();
    AddRoundedRect(buckle, 29.0f * u, 55.0f * u, 33.5f * u, 60.5f * u, 0.8f * u);
    PaintShaded(canvas, buckle, Palette::kGold, 1.0f * u, 0.6f);
    // Medals on the chest, in a row under the left shoulder.
    for (int i = 0; i < look.medals; ++i) {
        Mask medal = shape();
        const float cx = (24.0f + float(i % 3) * 4.6f) * u, cy = (38.0f + float(i / 3) * 5.2f) * u;
        AddEllipse(medal, cx, cy, 2.0f * u, 2.0f * u);
        Mask ribbon = shape();
        AddRoundedRect(ribbon, cx - 1.4f * u, cy - 4.2f * u, cx + 1.4f * u, cy - 1.6f * u, 0.4f * u);
        // The ribbon ends 1.6 units above the medal's centre and the medal has a radius of 2, so
        // painting the medal afterwards hides the ribbon's lower edge.
        canvas.Paint(ribbon, i % 2 == 0 ? Hex(0xA8302A) : Hex(0x2A5AA8));
        PaintShaded(canvas, medal, look.medal, 0.8f * u, 0.6f);
    }
}

// His arms and hands, with the machete or the torch.
void PaintExplorerArms(Canvas& canvas, const ExplorerLook& look, float u)
{
    const auto P = [u](float x, float y) { return Point{x * u, y * u}; };
    const auto shape = [&]() { return Empty(canvas); };
    const float soft = 2.0f * u;
    // Arms: the left hangs, the right hangs (with a blade) or points up and ahead.
    Mask arms = shape();
    AddStroke(arms, {P(21, 33), P(16, 46), P(16, 57)}, 6.5f * u, 5.0f * u);
    if (look.armRaised)
        AddStroke(arms, {P(41, 33), P(49, 24), P(54, 12)}, 6.5f * u, 5.0f * u);
    else
        AddStroke(arms, {P(41, 33), P(46, 46), P(46, 57)}, 6.5f * u, 5.0f * u);
    // Sleeves take the jacket's colour when it is worn, so the arms match whatever the torso
    // shows.
    PaintShaded(canvas, arms, look.jacket ? look.jacketColour : look.shirt, soft);
    // The blade is drawn only in a lowered arm and the torch only in a raised one. A flag that
    // does not fit the pose is ignored, so a look with both set still shows just one of them.
    if (look.machete && !look.armRaised) {
        Mask blade = shape();
        AddPolygon(blade, {P(45, 58), P(48, 58), P(52, 76), P(49.5f, 78)});
        PaintShaded(canvas, blade, Hex(0xC8CCD0), 1.0f * u, 0.8f);
    }
    if (look.torch && look.armRaised) {
        Mask stick = shape();
        AddStroke(stick, {P(54, 16), P(56, 3)}, 2.2f * u, 2.6f * u);
        PaintShaded(canvas, stick, Hex(0x6A4424), 1.0f * u, 0.6f);
        Mask flame = shape();
        AddLeaf(flame, P(56, 4), -kPi * 0.5f, 7.0f * u, 4.5f * u);
        // The blurred copy goes down first as a glow, then the sharp flame on top keeps its own
        // bright shape. The angle of minus a quarter turn points it upwards, because y grows
        // downwards.
        canvas.Paint(Blur(flame, 3.0f * u), Hex(0xFFB040), 0.7f);
        canvas.Paint(flame, Hex(0xFFE080));
    }
    // Hands come last to cover the wrists and the grip: the blade starts at y 58, inside a hand
    // centred at 58.5, and the raised hand at y 11 crosses the torch stick running from 16 to 3.
    Mask hands = shape();
    AddEllipse(hands, 16.0f * u, 58.5f * u, 3.0f * u, 3.2f * u);
    if (look.armRaised)
        AddEllipse(hands, 54.5f * u, 11.0f * u, 3.0f * u, 3.2f * u);
    else
        AddEllipse(hands, 46.0f * u, 58.5f * u, 3.0f * u, 3.2f * u);
    PaintShaded(canvas, hands, look.skin, 1.2f * u);
}

// His neck, scarf, head, face and hat.
void PaintExplorerHead(Canvas& canvas, const ExplorerLook& look, float u)
{
    const auto P = [u](float x, float y) { return Point{x * u, y * u}; };
    const auto shape = [&]() { return Empty(canvas); };
    // Neck, scarf, head and face.
    Mask neck = shape();
    AddRoundedRect(neck, 28.0f * u, 23.0f * u, 34.0f * u, 32.0f * u, 1.5f * u);
    PaintShaded(canvas, neck, look.skin, 1.0f * u);
    if (look.scarf) {
        Mask scarf = shape();
        AddEllipse(scarf, 31.0f * u, 30.0f * u, 7.0f * u, 3.0f * u);
        AddPolygon(scarf, {P(32, 30), P(37, 30), P(36, 40), P(33, 39)});
        PaintShaded(canvas, scarf, look.scarfColour, 1.2f * u, 1.0f);
    }
    Mask head = shape();
    AddEllipse(head, 31.0f * u, 17.0f * u, 8.0f * u, 9.0f * u);
    PaintShaded(canvas, head, look.skin, 3.0f * u);
    Mask hair = shape();
    AddEllipse(hair, 31.0f * u, 11.5f * u, 8.2f * u, 4.5f * u);
    // The hair ellipse is slightly wider than the head (8.2 against 8 units), so it is multiplied
    // by the head mask to keep it inside the outline already drawn.
    canvas.Paint(Multiply(hair, head), look.hair);
    Mask eyes = shape();
    AddEllipse(eyes, 28.0f * u, 17.0f * u, 1.0f * u, 1.2f * u);
    AddEllipse(eyes, 34.0f * u, 17.0f * u, 1.0f * u, 1.2f * u);
    canvas.Paint(eyes, Palette::kInk);
    Mask mouth = shape();
    AddStroke(mouth, {P(28.5f, 21.5f), P(31, 22.6f), P(33.5f, 21.5f)}, 0.8f * u, 0.8f * u);
    canvas.Paint(mouth, Hex(0x7A3A2A));
    // Hair is painted whether or not there is a hat, so leaving the hat out still gives a finished
    // head. The feather is nested here: without a hat the flag has no effect, and with one it also
    // turns the band to gold.
    if (look.hat) {
        Mask crown = shape();
        AddEllipse(crown, 31.0f * u, 8.5f * u, 8.0f * u, 6.0f * u);
        AddRoundedRect(crown, 23.0f * u, 8.0f * u, 39.0f * u, 12.0f * u, 1.0f * u);
        PaintShaded(canvas, crown, look.hatColour, 2.5f * u);
        Mask band = shape();
        AddRoundedRect(band, 23.2f * u, 9.5f * u, 38.8f * u, 11.8f * u, 0.6f * u);
        canvas.Paint(band, look.feather ? Palette::kGold : Hex(0x4A2C18));
        Mask brim = shape();
        AddEllipse(brim, 31.0f * u, 12.2f * u, 14.0f * u, 2.6f * u);
        PaintShaded(canvas, brim, Scale(look.hatColour, 0.92f), 1.5f * u);
        if (look.feather) {
            Mask feather = shape();
            AddLeaf(feather, P(37, 9), -kPi * 0.32f, 13.0f * u, 3.0f * u);
            PaintShaded(canvas, feather, Hex(0x2AA89A), 1.0f * u, 0.8f);
        }
    }
}

} // namespace

// A height of 250 gives u = 2.5 and a canvas 155 pixels wide; other widths are cut down to whole
// pixels. The order body, arms, head is needed, since each part covers the joins of the one
// before.
Canvas PaintExplorer(const ExplorerLook& look, int height)
{
    const float u = float(height) / 100.0f;
    Canvas canvas(int(62.0f * u), height);
    PaintExplorerBody(canvas, look, u);
    PaintExplorerArms(canvas, look, u);
    PaintExplorerHead(canvas, look, u);
    return canvas;
}

// All measures are hundredths of the size, so s = 2 for a 200 pixel head. The noise seed is fixed,
// which gives the same stone for the same arguments.
Canvas PaintStatueHead(int size, float eyesGlow, float mossiness)
{
    const float s = float(size) / 100.0f;
    Canvas canvas(size, size);
    const Noise noise(0x57A7u);
    Mask face = Empty(canvas);
    AddRoundedRect(face, 18.0f * s, 22.0f * s, 82.0f * s, 96.0f * s, 16.0f * s);
    // Only the face casts a shadow, and it must do so before the slab is painted over it. The
    // offsets are cut to whole pixels, so they drop to zero on very small heads.
    PaintDropShadow(canvas, face, int(3.0f * s), int(3.0f * s), 4.0f * s, 0.6f);
    PaintStoneSlab(canvas, face, noise, 5.0f * s, mossiness);
    // The headdress: a gold band with the turquoise gem, a stone crest above.
    Mask crest = Empty(canvas);
    AddPolygon(crest, {{20.0f * s, 30.0f * s},
                       {30.0f * s, 4.0f * s},
                       {50.0f * s, 12.0f * s},
                       {70.0f * s, 4.0f * s},
                       {80.0f * s, 30.0f * s}});
    PaintStoneSlab(canvas, crest, noise, 4.0f * s, mossiness * 0.6f);
    Mask band = Empty(canvas);
    AddRoundedRect(band, 16.0f * s, 26.0f * s, 84.0f * s, 36.0f * s, 3.0f * s);
    PaintShaded(canvas, band, Palette::kGold, 3.0f * s);
    // The gem is 14 units wide and placed at 43, which centres it on x = 50. Both numbers are
    // truncated separately, so it may sit a pixel off centre at odd sizes.
    const Canvas gem = PaintStillGem(int(14.0f * s), FindGemColour("tuerkis"));
    canvas.Over(gem, int(43.0f * s), int(24.0f * s));
    // Brows, deep eye sockets, the broad nose and the closed lips.
    Mask sockets = Empty(canvas);
    AddEllipse(sockets, 36.0f * s, 52.0f * s, 9.0f * s, 5.5f * s);
    AddEllipse(sockets, 64.0f * s, 52.0f * s, 9.0f * s, 5.5f * s);
    canvas.Paint(Blur(sockets, 1.5f * s), Hex(0x2A1E14), 0.75f);
    Mask eyes = Empty(canvas);
    AddEllipse(eyes, 36.0f * s, 52.5f * s, 5.5f * s, 3.0f * s);
    AddEllipse(eyes, 64.0f * s, 52.5f * s, 5.5f * s, 3.0f * s);
    // The halo is laid before the eyes so they stay sharp on top of it. With eyesGlow at 0.5 the
    // halo is painted at 0.4 and the eye colour lies halfway between stone and turquoise; at 0 the
    // halo is skipped.
    if (eyesGlow > 0.0f)
        canvas.Paint(Blur(eyes, 5.0f * s), Palette::kTurquoiseLight, 0.8f * eyesGlow);
    canvas.Paint(eyes, Mix(Hex(0x5A4A3C), Palette::kTurquoiseLight, eyesGlow));
    Mask brows = Empty(canvas);
    // The widths are mirrored between the two brows, 3 to 2 and then 2 to 3, so both are thicker
    // at the outer end.
    AddStroke(brows, {{26.0f * s, 45.0f * s}, {36.0f * s, 42.0f * s}, {46.0f * s, 45.0f * s}}, 3.0f * s, 2.0f * s);
    AddStroke(brows, {{54.0f * s, 45.0f * s}, {64.0f * s, 42.0f * s}, {74.0f * s, 45.0f * s}}, 2.0f * s, 3.0f * s);
    canvas.Shade(brows, 0.35f);
    Mask nose = Empty(canvas);
    AddPolygon(nose, {{46.0f * s, 50.0f * s}, {54.0f * s, 50.0f * s}, {60.0f * s, 70.0f * s}, {40.0f * s, 70.0f * s}});
    AddEllipse(nose, 50.0f * s, 70.0f * s, 11.0f * s, 5.0f * s);
    // Nose and lips are shaded through their bevels instead of being filled with a colour, so the
    // stone grain and moss stay visible and the features look carved from the same block.
    canvas.Shade(Bevel(nose, 2.5f * s, -1.0f, -1.0f, 2.0f * s), 0.5f);
    Mask lips = Empty(canvas);
    AddEllipse(lips, 50.0f * s, 83.0f * s, 13.0f * s, 4.5f * s);
    canvas.Shade(Bevel(lips, 2.0f * s, -1.0f, -1.0f, 2.0f * s), 0.5f);
    Mask line = Empty(canvas);
    AddStroke(line, {{38.0f * s, 83.0f * s}, {50.0f * s, 84.5f * s}, {62.0f * s, 83.0f * s}}, 1.2f * s, 1.2f * s);
    canvas.Paint(line, Hex(0x2A1E14), 0.8f);
    return canvas;
}

Canvas PaintTemple(int width, float mossiness, bool doorGlow)
{
    const float w = float(width);
    const int height = int(w * 0.8f);
    Canvas canvas(width, height);
    const Noise noise(0x7E3Au);
    // Terraces are built from the ground up. Each rises 0.13 of the width but the next starts only
    // 0.12 higher, and that overlap of 0.01 keeps gaps from opening between them. Half widths
    // shrink from 0.48 to 0.16.
    for (int step = 0; step < 5; ++step) {
        Mask terrace = Empty(canvas);
        const float half = w * (0.48f - float(step) * 0.08f);
        const float bottom = float(height) - float(step) * w * 0.12f;
        AddRoundedRect(terrace, w * 0.5f - half, bottom - w * 0.13f, w * 0.5f + half, bottom, w * 0.01f);
        // Only the lowest terrace throws a shadow, otherwise the upper ones would darken the stone
        // already painted below them.
        if (step == 0)
            PaintDropShadow(canvas, terrace, 3, 4, 4.0f, 0.5f);
        PaintStoneSlab(canvas, terrace, noise, std::max(2.0f, w * 0.012f), mossiness);
    }
    // The shrine reaches down to 0.58 of the width above the ground while the top terrace ends at
    // 0.61, so it stands on the terrace without a seam.
    Mask shrine = Empty(canvas);
    AddRoundedRect(shrine, w * 0.38f, float(height) - w * 0.74f, w * 0.62f, float(height) - w * 0.58f, w * 0.01f);
    PaintStoneSlab(canvas, shrine, noise, std::max(2.0f, w * 0.012f), mossiness);
    Mask stairs = Empty(canvas);
    AddPolygon(stairs, {{w * 0.44f, float(height) - w * 0.6f},
                        {w * 0.56f, float(height) - w * 0.6f},
                        {w * 0.62f, float(height)},
                        {w * 0.38f, float(height)}});
    canvas.Shade(stairs, -0.18f);
    for (int i = 0; i < 14; ++i) {
        Mask tread = Empty(canvas);
        // Fourteen treads spaced 0.043 apart cover 0.602 of the width, almost exactly the stairs'
        // height of 0.6. That is why t = i / 14 can widen each tread in step with the sloping
        // sides; change the count or the spacing and the ends leave the edge.
        const float y = float(height) - w * 0.6f + float(i) * w * 0.043f;
        const float t = float(i) / 14.0f;
        // The thickness is held to at least one pixel so that treads do not fade away on small
        // temples.
        AddRoundedRect(tread, w * (0.44f - 0.06f * t), y, w * (0.56f + 0.06f * t), y + std::max(1.0f, w * 0.006f),
                       0.5f);
        canvas.Paint(tread, Palette::kStoneLight, 0.6f);
    }
    Mask door = Empty(canvas);
    AddRoundedRect(door, w * 0.46f, float(height) - w * 0.71f, w * 0.54f, float(height) - w * 0.6f, w * 0.02f);
    canvas.Paint(door, doorGlow ? Palette::kGoldLight : Hex(0x140C08));
    // Here the glow is painted over the door, so its light spills across the shrine wall and the
    // top of the stairs.
    if (doorGlow)
        canvas.Paint(Blur(door, w * 0.04f), Palette::kGoldLight, 0.8f);
    return canvas;
}

// The cut is given in fractions of the size: at 100 pixels the table is at y 24, the girdle at 40
// and the culet at 86, with a half width of 36 at the girdle. The facet colouring and the line
// drawing below both rely on these values, so they must change together.
Canvas PaintLegendaryDiamond(int size)
{
    Canvas canvas(size, size);
    const float s = float(size), c = s * 0.5f;
    const float half = s * 0.36f, tableHalf = half * 0.56f;
    const float top = s * 0.24f, girdle = s * 0.40f, culet = s * 0.86f;
    Mask stone(size, size);
    AddPolygon(stone, {{c - tableHalf, top},
                       {c + tableHalf, top},
                       {c + half, girdle},
                       {c + half * 0.98f, girdle + s * 0.02f},
                       {c, culet},
                       {c - half * 0.98f, girdle + s * 0.02f},
                       {c - half, girdle}});
    // A cool halo behind it.
    Mask halo(size, size);
    AddEllipse(halo, c, (top + culet) * 0.5f, half * 1.35f, half * 1.25f);
    // Halo, then outline, then stone: the halo reaches behind the whole stone, and the later fills
    // cover its middle.
    canvas.Paint(Blur(halo, s * 0.08f), Hex(0xC8F4FF), 0.55f);
    canvas.Paint(Subtract(Dilate(stone, s * 0.012f), stone), Hex(0x2A4A64), 0.95f);
    const Rgb fire[] = {Hex(0xFF8A8A), Hex(0xFFE08A), Hex(0x8AFFB0), Hex(0x8AC8FF), Hex(0xD08AFF)};
    canvas.Paint(stone, [&](int x, int y) {
        const float px = float(x) + 0.5f - c, py = float(y) + 0.5f;
        int facet = 0;
        float shade = 0.0f;
        // In the crown t runs from 0 at the table to 1 at the girdle, and u is the position
        // across, scaled by the width at that height. The middle is facet 0; the sides are 1 and 2
        // above, 3 and 4 below, with the left side brighter.
        if (py < girdle) {
            // Crown: the table in the middle, star and bezel facets to the sides.
            const float t = (py - top) / (girdle - top);
            const float edge = tableHalf + (half - tableHalf) * t;
            const float u = px / edge; // -1 … 1 across the crown at this height
            if (std::fabs(u) < 0.5f - t * 0.25f)
                facet = 0, shade = 0.92f - t * 0.1f;
            else
                facet = (u < 0 ? 1 : 2) + (t > 0.5f ? 2 : 0), shade = (u < 0 ? 0.78f : 0.6f) + (t > 0.5f ? 0.1f : 0.0f);
        } else {
            // Pavilion: long facets running down to the culet, lit and dark by turns.
            const float t = (py - girdle) / (culet - girdle);
            // The half width shrinks to nothing at the culet, so it is held to at least one pixel
            // to avoid dividing by zero.
            const float u = px / std::max(1.0f, half * (1.0f - t));
            // Splits the width into eight facets numbered from 5. For u = -0.3, (0.7 * 4) rounds
            // down to 2, giving facet 7, an odd and therefore dark one; at t = 0.5 its shade is
            // 0.48 - 0.075 + 0.06 = 0.465.
            facet = 5 + int(std::floor((u + 1.0f) * 4.0f));
            shade = (facet % 2 == 0 ? 0.82f : 0.48f) - t * 0.15f + (u < 0 ? 0.06f : -0.06f);
        }
        Rgb g = Mix(Hex(0x4C7A9A), Hex(0xFFFFFF), Clamp01(shade));
        // Flecks of fire on some facets.
        const float fleck =
            std::sin(float(x) * 0.22f + float(facet) * 1.7f) * std::cos(float(y) * 0.18f - float(facet));
        // The fire colour moves on every five pixels and with the facet. The index needs facet and
        // x not to be negative, which holds on the stone.
        if (fleck > 0.86f)
            g = Mix(g, fire[(facet + x / 5) % 5], 0.55f);
        return g;
    });
    // Facet lines.
    Mask lines(size, size);
    const float w = std::max(1.0f, s * 0.006f);
    AddStroke(lines, {{c - half, girdle}, {c + half, girdle}}, w, w);
    // The nine lines meet the girdle at quarters of the half width, which are the borders of the
    // eight pavilion facets above, so lines and shading agree.
    for (int i = -4; i <= 4; ++i)
        AddStroke(lines, {{c + half * float(i) / 4.0f, girdle}, {c, culet}}, w, w);
    AddStroke(lines, {{c - tableHalf, top}, {c - half * 0.5f, girdle}}, w, w);
    AddStroke(lines, {{c + tableHalf, top}, {c + half * 0.5f, girdle}}, w, w);
    AddStroke(lines, {{c - tableHalf * 0.5f, top}, {c - half, girdle}}, w, w);
    AddStroke(lines, {{c + tableHalf * 0.5f, top}, {c + half, girdle}}, w, w);
    // Multiplying by the stone trims the stroke ends and the two outermost lines to the
    // silhouette.
    canvas.Paint(Multiply(lines, stone), Hex(0xE8FAFF), 0.6f);
    // Two glints: a large star on the table, a small one on the pavilion.
    for (const auto& [gx, gy, len] : {std::tuple{c - tableHalf * 0.3f, top + s * 0.05f, s * 0.16f},
                                      std::tuple{c + half * 0.35f, girdle + s * 0.12f, s * 0.08f}}) {
        Mask star(size, size);
        const float sw = std::max(1.5f, s * 0.012f);
        AddStroke(star, {{gx - len, gy}, {gx + len, gy}}, sw, 0.5f);
        AddStroke(star, {{gx, gy - len}, {gx, gy + len}}, sw, 0.5f);
        AddEllipse(star, gx, gy, sw * 1.4f, sw * 1.4f);
        canvas.Paint(Blur(star, 0.8f), Hex(0xFFFFFF));
    }
    return canvas;
}

// Positions follow the width and height, but temples, dots, cross and compass have fixed pixel
// sizes, so a much smaller map would crowd them together.
Canvas PaintTreasureMap(int width, int height)
{
    Canvas canvas(width, height);
    const Noise noise(0x3A9Eu);
    const float w = float(width), h = float(height);
    Mask paper(width, height);
    paper.Apply([&](int x, int y, float) {
        // The distance to the nearest side is compared with a tear depth that wanders with the
        // noise. Where the noise is 0.5 the depth is 13, so a pixel 10 from the side is gone and
        // one 14 away is full paper; the two pixels between are softened.
        const float edge = std::min(std::min(float(x), w - 1.0f - float(x)), std::min(float(y), h - 1.0f - float(y)));
        const float torn = 6.0f + noise.Fbm(float(x) * 0.05f, float(y) * 0.05f, 3) * 14.0f;
        return SmoothStep(torn - 1.0f, torn + 1.0f, edge);
    });
    PaintDropShadow(canvas, paper, 4, 6, 6.0f, 0.6f);
    canvas.Paint(paper, [&](int x, int y) {
        const float stain = noise.Fbm(float(x) * 0.012f, float(y) * 0.012f, 4);
        const float edge = std::min(std::min(float(x), w - float(x)), std::min(float(y), h - float(y)));
        // Scorching fades out over 40 pixels: 10 pixels from the side, burn is 0.75 and the brown
        // is mixed in at 0.45.
        const float burn = Clamp01(1.0f - edge / 40.0f);
        return Mix(Mix(Hex(0xF0DCA8), Hex(0xC8A468), stain), Hex(0x7A5428), burn * 0.6f);
    });
    // Coast and river.
    Mask river(width, height);
    std::vector<Point> course;
    for (int i = 0; i <= 20; ++i) {
        const float t = float(i) / 20.0f;
        course.push_back({w * (0.05f + 0.9f * t), h * (0.78f + 0.08f * std::sin(t * 7.0f))});
    }
    AddStroke(river, course, 5.0f, 9.0f);
    // Clipped to the paper so the water cannot run past the torn rim.
    canvas.Paint(Multiply(river, paper), Hex(0x4A7A8A), 0.7f);
    // The route from temple to temple, dotted, and the small temples along it.
    std::vector<Point> temples;
    for (int i = 0; i < 15; ++i) {
        // Dividing by 14 puts the first of the fifteen temples at t = 0 and the last at t = 1,
        // where the last leg to the cross begins.
        const float t = float(i) / 14.0f;
        temples.push_back({w * (0.1f + 0.75f * t), h * (0.62f - 0.38f * t + 0.12f * std::sin(t * 9.0f))});
    }
    Mask dots(width, height);
    // Writing i + 1 < size() avoids subtracting from an unsigned size. Each gap gets dots at a
    // quarter, half and three quarters; the ends are left out because temples stand there.
    for (std::size_t i = 0; i + 1 < temples.size(); ++i)
        for (int k = 1; k < 4; ++k) {
            const float t = float(k) / 4.0f;
            AddEllipse(dots, temples[i].x + (temples[i + 1].x - temples[i].x) * t,
                       temples[i].y + (temples[i + 1].y - temples[i].y) * t, 2.2f, 2.2f);
        }
    canvas.Paint(dots, Hex(0x8A2A1A), 0.85f);
    for (const Point& at : temples) {
        // Every temple gets a mask of its own, so where neighbours overlap each keeps its full
        // outline instead of melting into one shape.
        Mask temple(width, height);
        AddPolygon(temple, {{at.x - 9.0f, at.y + 6.0f},
                            {at.x + 9.0f, at.y + 6.0f},
                            {at.x + 4.0f, at.y - 8.0f},
                            {at.x - 4.0f, at.y - 8.0f}});
        canvas.Paint(Subtract(Dilate(temple, 1.2f), temple), Hex(0x3A2410), 0.9f);
        canvas.Paint(temple, Hex(0x9A7A50));
    }
    // The last leg to the cross.
    const Point last = temples.back();
    const Point cross{w * 0.9f, h * 0.14f};
    Mask route(width, height);
    // Five dots at sixths of the way leave both ends free for the temple and the cross.
    for (int k = 1; k < 6; ++k) {
        const float t = float(k) / 6.0f;
        AddEllipse(route, last.x + (cross.x - last.x) * t, last.y + (cross.y - last.y) * t, 2.6f, 2.6f);
    }
    canvas.Paint(route, Hex(0xB0201A), 0.9f);
    Mask x(width, height);
    AddStroke(x, {{cross.x - 14.0f, cross.y - 14.0f}, {cross.x + 14.0f, cross.y + 14.0f}}, 6.0f, 6.0f);
    AddStroke(x, {{cross.x + 14.0f, cross.y - 14.0f}, {cross.x - 14.0f, cross.y + 14.0f}}, 6.0f, 6.0f);
    PaintShaded(canvas, x, Hex(0xC0281E), 2.0f, 1.0f);
    // A compass rose in the lower left.
    const Point rose{w * 0.14f, h * 0.24f};
    Mask star(width, height);
    // Four spikes a quarter turn apart, each a kite from the centre out to 34 pixels, with
    // shoulders at 10 pixels and 0.3 radians to either side.
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * kPi * 0.5f;
        AddPolygon(star, {{rose.x, rose.y},
                          {rose.x + std::cos(a - 0.3f) * 10.0f, rose.y + std::sin(a - 0.3f) * 10.0f},
                          {rose.x + std::cos(a) * 34.0f, rose.y + std::sin(a) * 34.0f},
                          {rose.x + std::cos(a + 0.3f) * 10.0f, rose.y + std::sin(a + 0.3f) * 10.0f}});
    }
    PaintShaded(canvas, star, Hex(0x6A4A2A), 2.0f, 1.0f);
    Mask ring(width, height);
    AddEllipse(ring, rose.x, rose.y, 22.0f, 22.0f);
    Mask hole(width, height);
    AddEllipse(hole, rose.x, rose.y, 19.5f, 19.5f);
    // Cutting the smaller disc from the larger leaves a band 2.5 pixels wide that crosses the
    // spikes.
    canvas.Paint(Subtract(ring, hole), Hex(0x6A4A2A), 0.8f);
    return canvas;
}

// Painted from far to near: sky, hills, canopy, leaves. A time other than 1 or 2 counts as day.
// The seed product may wrap, which is well defined for unsigned numbers.
void PaintJungleScene(Canvas& canvas, int time, unsigned seed)
{
    const Noise noise(0x1B7Eu + seed * 977u);
    const float w = float(canvas.Width()), h = float(canvas.Height());
    const Rgb skyTop = time == 2 ? Hex(0x0A1430) : time == 1 ? Hex(0x3A3E70) : Hex(0x4A96C8);
    const Rgb skyLow = time == 2 ? Hex(0x2A3A60) : time == 1 ? Hex(0xF0A060) : Hex(0xF0DCA8);
    const Rgb hills = time == 2 ? Hex(0x1A2A30) : time == 1 ? Hex(0x4A4A58) : Hex(0x6E9A86);
    const Rgb near = time == 2 ? Hex(0x102018) : time == 1 ? Hex(0x2A3A22) : Hex(0x3E6A34);
    canvas.PaintAll([&](int, int y) { return Mix(skyTop, skyLow, Clamp01(float(y) / (h * 0.7f))); });
    Mask far(canvas.Width(), canvas.Height()), mid(canvas.Width(), canvas.Height());
    far.Apply([&](int x, int y, float) {
        // The second noise coordinate is held constant, so the noise gives one height per column
        // and forms a ridge line. The canopy below reads another row (5 instead of 1), which keeps
        // the two ridges from running alike.
        const float ridge = h * 0.55f - noise.Fbm(float(x) * 0.01f, 1.0f, 4) * h * 0.2f;
        return SmoothStep(-1.0f, 1.0f, float(y) - ridge);
    });
    mid.Apply([&](int x, int y, float) {
        const float ridge = h * 0.72f - noise.Fbm(float(x) * 0.015f, 5.0f, 4) * h * 0.16f;
        return SmoothStep(-1.0f, 1.0f, float(y) - ridge);
    });
    canvas.Paint(far, [&](int x, int y) {
        // Mixing in 30% of the low sky colour makes the hills look hazy and farther off than the
        // canopy.
        return Scale(Mix(hills, skyLow, 0.3f), 0.9f + noise.Fbm(float(x) * 0.03f, float(y) * 0.03f, 3) * 0.2f);
    });
    canvas.Paint(mid, [&](int x, int y) {
        return Scale(near, 0.85f + noise.Fbm(float(x) * 0.02f, float(y) * 0.04f, 4) * 0.3f);
    });
    // Leaves framing the sides and the bottom.
    Mask leaves(canvas.Width(), canvas.Height());
    // The number of leaves grows with the width: 280 pixels give 20 + 12 = 32.
    const int count = int(w / 14.0f) + 12;
    for (int i = 0; i < count; ++i) {
        const float r1 = noise.Random(i, 1), r2 = noise.Random(i, 2), r3 = noise.Random(i, 3);
        Point base;
        float angle;
        // Every third leaf comes from a side and the others from below. Bases lie 4 pixels outside
        // the canvas so that no stalk end shows, and the angles point inwards: 0 from the left,
        // half a turn from the right, and up from the bottom, each with some spread.
        if (i % 3 == 0) {
            base = {r1 < 0.5f ? -4.0f : w + 4.0f, h * (0.1f + r2 * 0.9f)};
            angle = (r1 < 0.5f ? 0.0f : kPi) + (r3 - 0.5f) * 1.2f;
        } else {
            base = {r1 * w, h + 4.0f};
            angle = -kPi * 0.5f + (r2 - 0.5f) * 1.6f;
        }
        AddLeaf(leaves, base, angle, h * (0.12f + r3 * 0.14f), h * (0.03f + r1 * 0.03f));
    }
    const Mask light = Bevel(leaves, 2.0f, -1.0f, -1.0f, 1.5f);
    const Rgb leafDark = time == 2 ? Hex(0x0A1A10) : Hex(0x1E4A1A),
              leafLight = time == 2 ? Hex(0x1E3A28) : Hex(0x6AA040);
    // All leaves share one mask, so the outline follows the edge of the whole mass and not each
    // overlapping leaf.
    canvas.Paint(Subtract(Dilate(leaves, 1.0f), leaves), Hex(0x0A1408), 0.6f);
    canvas.Paint(leaves, [&](int x, int y) {
        return Mix(leafDark, leafLight,
                   Clamp01(0.45f + light.At(x, y) * 0.5f + noise.Value(float(x) * 0.1f, float(y) * 0.1f) * 0.1f));
    });
}

// The scene paints on its own canvas with its origin at the panel's corner, so it cannot spill
// onto the page and needs no knowledge of the box. It must hold a callable, since calling an empty
// std::function throws, and the box must have a positive size.
void PaintComicPanel(Canvas& page, const Box& box, const std::function<void(Canvas&)>& scene)
{
    const int width = int(box.right - box.left), height = int(box.bottom - box.top);
    Canvas inner(width, height);
    scene(inner);
    Mask shape = RoundedBox(page, box, 6.0f);
    PaintDropShadow(page, shape, 4, 5, 5.0f, 0.7f);
    page.Over(inner, int(box.left), int(box.top));
    const Box outer{box.left - 5.0f, box.top - 5.0f, box.right + 5.0f, box.bottom + 5.0f};
    // The scene is pasted with square corners, so the rim has to come last to cover them. It
    // reaches 5 pixels beyond the box on each side, and neighbouring panels need that much room.
    PaintGoldRim(page, outer, 9.0f, box, 5.0f);
}

void PaintCaptionStrip(Canvas& canvas, const Box& box)
{
    // Dark slate under a thin gold rim: the game's light lettering reads on it.
    const Box inner{box.left + 3.0f, box.top + 3.0f, box.right - 3.0f, box.bottom - 3.0f};
    PaintDropShadow(canvas, RoundedBox(canvas, box, 6.0f), 2, 3, 3.0f, 0.55f);
    PaintGoldRim(canvas, box, 6.0f, inner, 4.0f, 0.9f);
    PaintRecess(canvas, inner, 4.0f, Hex(0x2C2016), Hex(0x160E08));
}

void PaintPageStone(Canvas& page, unsigned seed)
{
    const Noise noise(0x9A6Eu + seed);
    page.PaintAll([&](int x, int y) {
        const float grain = noise.Fbm(float(x) * 0.02f, float(y) * 0.02f, 4);
        const float block = ((x / 128 + y / 64) % 2 == 0 ? 0.96f : 1.0f);
        // Blocks are 128 by 64 with joints 2 pixels wide, and every other course is shifted by
        // half a block. At y = 70 the course is 1, so x = 64 gives (64 + 64) % 128 = 0, a joint,
        // while in course 0 that column is plain stone. The seed changes only the grain.
        const bool joint = y % 64 < 2 || (x + (y / 64 % 2) * 64) % 128 < 2;
        const Rgb base = Mix(Hex(0x3A2C20), Hex(0x5A4634), grain);
        return Scale(base, joint ? 0.6f : block);
    });
}

} // namespace ImageGen
