// The pictures of the temple map: the jungle map with its paths and river, fifteen temples (each as
// a ruin, renovated and as its selection glow), the biplane with its banner and captions, the balloon,
// the fern's sway and the small orbiting glow; the giant stone head's pictures come from MapStatue.cpp.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/MapStatue.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTempleWidth = 130;
constexpr int kTempleHeight = 120;
// Sixty pixels more than a temple picture each way, a margin of 30 on every side for the halo to
// fade out in.
constexpr int kGlowWidth = 190;
constexpr int kGlowHeight = 180;
constexpr float kPi = 3.14159265f;

// Where the temples stand on the map (centres, design units); the path winds from the lower left
// up to the top.
const Point kTempleCentres[15] = {{100, 670}, {220, 630}, {360, 670}, {520, 640}, {600, 450},
                                  {480, 505}, {330, 535}, {170, 500}, {100, 385}, {220, 345},
                                  {380, 385}, {540, 335}, {630, 205}, {445, 185}, {250, 150}};

// How each temple is built: its silhouette, its stone, its accent and its size.
struct TempleStyle
{
    int roof;     // 0 stepped pyramid, 1 dome, 2 spire, 3 tiered pagoda, 4 twin towers, 5 pediment hall
    Rgb stone;    // the stone's base colour
    Rgb accent;   // trims and roof of the renovated temple
    float width;  // body width in pixels
    float height; // body height
    int steps;    // platform steps
};

// A row's position is also the number in the picture file names and part of the noise seed, so
// reordering rows changes which picture is which. The roof kinds run 0 to 5 in turn, except that
// the last row is a pagoda.
const TempleStyle kTempleStyles[15] = {
    {0, Hex(0xB09878), Hex(0x22B0A4), 92, 44, 3},  {1, Hex(0xA89070), Hex(0xE8B848), 70, 40, 2},
    {2, Hex(0x9E8A74), Hex(0xC84838), 60, 46, 2},  {3, Hex(0xB4A080), Hex(0x3A9A4A), 84, 30, 2},
    {4, Hex(0x98866C), Hex(0x22B0A4), 96, 38, 1},  {5, Hex(0xC0A888), Hex(0xE8B848), 96, 40, 3},
    {0, Hex(0x8E7A66), Hex(0xB04AA0), 104, 52, 4}, {1, Hex(0xB8A07E), Hex(0x2A7AC8), 84, 36, 1},
    {2, Hex(0xA48C6C), Hex(0xE8B848), 76, 54, 3},  {3, Hex(0x9C8C78), Hex(0xC84838), 96, 34, 2},
    {4, Hex(0xB29A76), Hex(0x3A9A4A), 88, 46, 2},  {5, Hex(0xA28E78), Hex(0x22B0A4), 104, 34, 2},
    {0, Hex(0xC2AC8A), Hex(0xE8B848), 110, 56, 5}, {1, Hex(0x94806A), Hex(0xB04AA0), 96, 40, 3},
    {3, Hex(0xB8A488), Hex(0xE8B848), 100, 40, 3},
};

// The temple's stone mass, its roof and its dark openings, centred in a 130 x 120 picture with the
// ground line near the bottom.
struct TempleShape
{
    // Kept apart because each is painted in its own colour; the stone and roof together make the
    // silhouette used for the shadow, outline and glow.
    Mask stone, roof, openings;
};

// Builds from the ground up and depends on the style alone, so the ruin, the renovated picture and
// the glow all start from the same silhouette.
TempleShape BuildTemple(const TempleStyle& style)
{
    const int w = kTempleWidth, h = kTempleHeight;
    TempleShape shape{Mask(w, h), Mask(w, h), Mask(w, h)};
    const float cx = float(w) / 2.0f;
    float ground = float(h) - 8.0f;
    // Steps of the platform, each narrower than the one below.
    for (int s = 0; s < style.steps; ++s) {
        // For width 92 and three steps the half widths are 58, 54 and 50, while the ground line
        // rises from 112 to 97. All that follows stands on that raised line.
        const float half = style.width / 2.0f + 12.0f - float(s) * 4.0f;
        AddRoundedRect(shape.stone, cx - half, ground - 5.0f, cx + half, ground, 1.0f);
        ground -= 5.0f;
    }
    const float half = style.width / 2.0f;
    // Must be taken after the steps are laid: with the ground at 97 and a height of 44 the top is
    // 53. Roofs rise above it, so the height covers only the body.
    const float top = ground - style.height;
    switch (style.roof) {
    case 0: // stepped pyramid with a shrine on top
        for (int tier = 0; tier < 4; ++tier) {
            const float th = style.height / 4.0f;
            // With a half width of 46 the inset grows by 9.2 a tier, leaving 18.4 at the fourth,
            // still wider than the shrine's 13.8.
            const float inset = float(tier) * half * 0.2f;
            AddRoundedRect(shape.stone, cx - half + inset, ground - th * float(tier + 1), cx + half - inset,
                           ground - th * float(tier), 1.0f);
        }
        // Reaches one pixel into the top tier so that the soft edges of the two shapes leave no
        // seam.
        AddRoundedRect(shape.roof, cx - half * 0.3f, top - 16.0f, cx + half * 0.3f, top + 1.0f, 2.0f);
        AddRoundedRect(shape.openings, cx - 6.0f, top - 11.0f, cx + 6.0f, top, 2.0f);
        // A stairway narrowing from 16 pixels at the ground to 8 near the top, which makes it seem
        // to recede.
        AddPolygon(shape.openings,
                   {{cx - 8.0f, ground}, {cx + 8.0f, ground}, {cx + 4.0f, top + 4.0f}, {cx - 4.0f, top + 4.0f}});
        break;
    case 1: // round shrine under a dome
        AddRoundedRect(shape.stone, cx - half, top + 10.0f, cx + half, ground, 3.0f);
        AddEllipse(shape.roof, cx, top + 10.0f, half * 0.85f, style.height * 0.55f);
        // Keeps only the upper part of the ellipse as a dome. The cut lies two pixels below the
        // top of the wall, so dome and wall overlap.
        shape.roof.Apply([&](int, int y, float v) { return float(y) > top + 12.0f ? 0.0f : v; });
        // The finial begins 20 pixels above the dome's crown and ends inside the dome, so it
        // always joins it.
        AddRoundedRect(shape.roof, cx - 2.0f, top - style.height * 0.55f - 10.0f, cx + 2.0f, top, 1.0f);
        AddRoundedRect(shape.openings, cx - 9.0f, ground - 24.0f, cx + 9.0f, ground, 8.0f);
        break;
    case 2: // a tall spire over a square hall
        AddRoundedRect(shape.stone, cx - half, top + 18.0f, cx + half, ground, 2.0f);
        // The base sits one pixel below the hall's upper edge, closing the seam, and the tip is 30
        // pixels above the nominal top.
        AddPolygon(shape.roof, {{cx - half * 0.55f, top + 19.0f}, {cx + half * 0.55f, top + 19.0f}, {cx, top - 30.0f}});
        AddRoundedRect(shape.openings, cx - 7.0f, ground - 22.0f, cx + 7.0f, ground, 6.0f);
        AddRoundedRect(shape.openings, cx - half + 8.0f, ground - 20.0f, cx - half + 14.0f, ground - 8.0f, 2.0f);
        AddRoundedRect(shape.openings, cx + half - 14.0f, ground - 20.0f, cx + half - 8.0f, ground - 8.0f, 2.0f);
        break;
    case 3: // tiered roofs with upturned eaves
        for (int tier = 0; tier < 3; ++tier) {
            // Here the style's height measures one storey, not the whole building. For height 30
            // with the ground at 102, the third storey stands at 60 and its roof peaks at 34.5.
            const float y = ground - float(tier) * style.height * 0.7f;
            const float bodyHalf = half * (0.7f - float(tier) * 0.15f);
            AddRoundedRect(shape.stone, cx - bodyHalf, y - style.height * 0.55f, cx + bodyHalf, y, 1.0f);
            const float roofHalf = bodyHalf + 14.0f;
            // The roof peaks at 0.85 of the height while the next storey starts at 0.7, so each
            // body grows out of the roof beneath it. The closing edge along the bottom is level.
            AddPolygon(shape.roof, {{cx - roofHalf, y - style.height * 0.5f},
                                    {cx - roofHalf + 6.0f, y - style.height * 0.62f},
                                    {cx, y - style.height * 0.85f},
                                    {cx + roofHalf - 6.0f, y - style.height * 0.62f},
                                    {cx + roofHalf, y - style.height * 0.5f}});
        }
        AddRoundedRect(shape.openings, cx - 6.0f, ground - 16.0f, cx + 6.0f, ground, 5.0f);
        break;
    case 4: // a gate between two towers
        AddRoundedRect(shape.stone, cx - half, top - 4.0f, cx - half + 24.0f, ground, 2.0f);
        AddRoundedRect(shape.stone, cx + half - 24.0f, top - 4.0f, cx + half, ground, 2.0f);
        // Runs four pixels into each tower so no gap shows, and starts 18 pixels below the tower
        // tops.
        AddRoundedRect(shape.stone, cx - half + 20.0f, top + 14.0f, cx + half - 20.0f, ground, 2.0f);
        AddPolygon(shape.roof,
                   {{cx - half - 2.0f, top - 3.0f}, {cx - half + 26.0f, top - 3.0f}, {cx - half + 12.0f, top - 24.0f}});
        AddPolygon(shape.roof,
                   {{cx + half - 26.0f, top - 3.0f}, {cx + half + 2.0f, top - 3.0f}, {cx + half - 12.0f, top - 24.0f}});
        AddEllipse(shape.openings, cx, ground - 14.0f, 12.0f, 16.0f);
        // The arch is an ellipse reaching two pixels below the ground line; this trims it so the
        // opening does not run into the platform.
        shape.openings.Apply([&](int, int y, float v) { return float(y) > ground ? 0.0f : v; });
        break;
    default: // columned hall under a pediment
        AddRoundedRect(shape.stone, cx - half, ground - 6.0f, cx + half, ground, 1.0f);
        for (int c = 0; c < 5; ++c) {
            // Spreads five columns evenly with the outer ones centred 6 pixels in from the ends; a
            // width of 96 puts them 21 pixels apart.
            const float x = cx - half + 6.0f + float(c) * (style.width - 12.0f) / 4.0f;
            AddRoundedRect(shape.stone, x - 4.0f, top + 8.0f, x + 4.0f, ground - 5.0f, 1.0f);
        }
        AddRoundedRect(shape.stone, cx - half - 2.0f, top + 2.0f, cx + half + 2.0f, top + 9.0f, 1.0f);
        AddPolygon(shape.roof, {{cx - half - 6.0f, top + 3.0f}, {cx + half + 6.0f, top + 3.0f}, {cx, top - 22.0f}});
        AddRoundedRect(shape.openings, cx - half + 4.0f, top + 10.0f, cx + half - 4.0f, ground - 6.0f, 1.0f);
        shape.openings = Subtract(shape.openings, shape.stone);
        break;
    }
    return shape;
}

// Paints a temple; ruined: broken, dark and overgrown; else fresh with gold and its accent.
void PaintTemple(Canvas& canvas, const TempleStyle& style, int index, bool ruined)
{
    // The seed depends on the temple but not on its state, so the ruin and the renovated picture
    // share the same stone grain.
    const Noise noise(0x7E3A10u + std::uint32_t(index) * 977u);
    TempleShape shape = BuildTemple(style);
    const int w = canvas.Width(), h = canvas.Height();
    Mask body = Max(shape.stone, shape.roof);
    if (ruined) {
        // Chunks broken out of the upper part and a crooked top.
        Mask broken(w, h);
        broken.Apply([&](int x, int y, float) {
            const float n = noise.Fbm(float(x) * 0.08f, float(y) * 0.08f, 3);
            // Runs from 1 at the top row to 0 at the bottom, so breakage favours the upper part:
            // it begins at a noise value of 0.44 at the top but needs 0.66 at the foot.
            const float height = 1.0f - float(y) / float(h);
            return SmoothStep(0.66f, 0.72f, n + height * 0.22f);
        });
        body = Subtract(body, broken);
        // The roof is painted again on its own further down, so it needs the same cut as the body,
        // or its colour would fill the holes.
        shape.roof = Subtract(shape.roof, broken);
    }
    PaintDropShadow(canvas, body, 3, 3, 3.0f, 0.55f);
    // Growing the body and taking the body away leaves a thin dark ring that sets the temple off
    // from the map.
    canvas.Paint(Subtract(Dilate(body, 1.2f), body), Hex(0x2A1C10), 0.8f);
    // Made from the finished silhouette, after the breaks, so broken edges catch the light too;
    // the stone and both kinds of roof read it.
    const Mask light = Bevel(body, 2.5f, -1.0f, -1.0f, 3.0f);
    const float dim = ruined ? 0.8f : 1.0f;
    canvas.Paint(body, [&](int x, int y) {
        const float grain = noise.Fbm(float(x) * 0.3f, float(y) * 0.3f, 2) - 0.5f;
        // Without grain or light the factor is 0.95 for a renovated temple and 0.8 * 0.95 = 0.76
        // for a ruin.
        const Rgb base = Scale(style.stone, dim * (0.95f + grain * 0.25f + light.At(x, y) * 0.3f));
        // Courses of stone: a faint line every six pixels.
        return (y % 6 == 0) ? Scale(base, 0.85f) : base;
    });
    if (!ruined) {
        // The body's stone has already been painted under the roof, so this has to come after it.
        canvas.Paint(shape.roof, [&](int x, int y) { return Scale(style.accent, 0.85f + light.At(x, y) * 0.4f); });
        // Gold trims along the top edges of the stone.
        const Mask edge = Multiply(Subtract(shape.stone, Shift(shape.stone, 0, 2)), shape.stone);
        // The mask is the stone less a copy moved two pixels down, which leaves a strip about two
        // pixels high wherever a ledge begins.
        canvas.Paint(edge, Palette::kGold);
    } else {
        canvas.Paint(shape.roof, [&](int x, int y) {
            return Scale(Mix(style.stone, Palette::kStoneDark, 0.5f), 0.7f + light.At(x, y) * 0.3f);
        });
    }
    // Limited to the body so that a doorway does not hang in the air where a ruin has lost its
    // wall.
    canvas.Paint(Multiply(shape.openings, body), ruined ? Hex(0x120C08) : Hex(0x2A1A10));
    if (ruined) {
        // Moss and creepers over the lower parts, cracks across the stone.
        Mask moss(w, h), cracks(w, h);
        moss.Apply([&](int x, int y, float) {
            // The height term makes moss thicker towards the ground: it starts at a noise value of
            // 0.6 at the top and 0.45 at the bottom.
            return SmoothStep(0.6f, 0.7f,
                              noise.Fbm(float(x) * 0.12f + 7.0f, float(y) * 0.12f, 3) + float(y) / float(h) * 0.15f);
        });
        cracks.Apply([&](int x, int y, float) {
            // Only the crests of the ridged noise pass this high threshold, which gives thin lines
            // instead of patches.
            return SmoothStep(0.86f, 0.93f, noise.Ridged(float(x) * 0.06f, float(y) * 0.06f, 3));
        });
        canvas.Paint(
            Multiply(moss, body), [&](int x, int y) { return MossColour(noise, float(x), float(y)); }, 0.7f);
        canvas.Paint(Multiply(cracks, body), Hex(0x1A120A), 0.8f);
        for (int v = 0; v < 2; ++v) {
            Mask vine(w, h);
            // Keyed by temple and vine number, so each vine gets its own place and no other draw
            // changes it.
            const float x0 = 20.0f + noise.Random(index, v) * 90.0f;
            AddStroke(vine, {{x0, 40.0f + float(v) * 12.0f}, {x0 + 8.0f, 70.0f}, {x0 - 4.0f, float(h) - 10.0f}}, 1.6f,
                      1.0f);
            // The body is widened by two pixels here, so a creeper may stick out a little past the
            // wall but is cut where there is nothing to cling to.
            canvas.Paint(Multiply(vine, Dilate(body, 2.0f)), Palette::kMossDark);
        }
    } else {
        // A small gold flag or gem on the renovated temple.
        Mask flag(w, h);
        const Point peak = {float(w) / 2.0f, 10.0f};
        AddStroke(flag, {{peak.x, peak.y + 14.0f}, {peak.x, peak.y - 2.0f}}, 1.5f, 1.5f);
        AddPolygon(flag, {{peak.x, peak.y - 2.0f}, {peak.x + 12.0f, peak.y + 2.0f}, {peak.x, peak.y + 6.0f}});
        canvas.Paint(flag, style.accent);
    }
}

void PaintTemplePictures(const std::string& folder)
{
    for (int i = 0; i < 15; ++i) {
        const TempleStyle& style = kTempleStyles[i];
        Canvas ruin(kTempleWidth, kTempleHeight), renovated(kTempleWidth, kTempleHeight);
        // Both states have the same size and ground line, so one picture can replace the other
        // without the temple shifting.
        PaintTemple(ruin, style, i, true);
        PaintTemple(renovated, style, i, false);
        WriteWithAlpha(ruin, folder, "temple-ruin-" + std::to_string(i));
        WriteWithAlpha(renovated, folder, "temple-renovated-" + std::to_string(i));
        // The glow: the temple's outline blurred in gold and turquoise.
        Canvas glow(kGlowWidth, kGlowHeight);
        // Built afresh from the style, so the glow follows the unbroken outline even when the ruin
        // is the picture in view.
        const TempleShape shape = BuildTemple(style);
        Mask outline(kGlowWidth, kGlowHeight);
        const Mask body = Max(shape.stone, shape.roof);
        const int ox = (kGlowWidth - kTempleWidth) / 2, oy = (kGlowHeight - kTempleHeight) / 2;
        // Centres the temple in the larger picture. With offsets of 30, x - ox runs from -30 to
        // 159 over a mask 130 wide, so this relies on Get accepting positions outside the mask,
        // which a plain At may not.
        outline.Apply([&](int x, int y, float) { return body.Get(x - ox, y - oy); });
        const Mask halo = Blur(Dilate(outline, 8.0f), 10.0f);
        // The wide turquoise halo goes down first and the tighter gold one over it, so the colour
        // turns from gold near the walls to turquoise outside.
        glow.Paint(halo, Palette::kTurquoiseLight, 0.8f);
        glow.Paint(Blur(Dilate(outline, 3.0f), 4.0f), Palette::kGoldLight, 0.9f);
        WriteWithAlpha(glow, folder, "temple-glow-" + std::to_string(i));
    }
}

// The map: jungle seen from above a hill, a river, sandy paths joining the temple sites, and on
// the right the giant stone head on its plinth (the face's moving parts are pictures of their own).
void PaintMapBackground(const std::string& folder)
{
    // Painted in layers that hide one another: ground, river, paths, clearings, trees, then the
    // head. Moving a step changes what covers what. All layers draw on one noise source with a
    // fixed seed.
    Canvas canvas(kWidth, kHeight);
    const Noise noise(0x51A7E1u);
    canvas.PaintAll([&](int x, int y) {
        const float t = float(y) / float(kHeight);
        // The low frequency makes broad patches, one noise cell being about 83 pixels; the leaf
        // noise below has cells of 12.5 pixels for fine dark spots.
        const float n = noise.Fbm(float(x) * 0.012f, float(y) * 0.012f, 5);
        const float leaf = noise.Fbm(float(x) * 0.08f, float(y) * 0.08f, 3);
        Rgb c = Mix(Hex(0x2E5A24), Hex(0x4E8A34), n);
        c = Mix(c, Hex(0x1C3A18), SmoothStep(0.55f, 0.75f, leaf) * 0.6f);
        // The haze comes last in the blend so it also veils the dark leaves. Where n is 0 it is
        // gone by 0.12 of the height, about y = 92; a larger n ends it sooner, so its border is
        // uneven.
        c = Mix(Hex(0x9CC8D8), c, SmoothStep(0.0f, 0.12f, t + n * 0.05f)); // haze at the horizon
        return c;
    });
    // The river from the top right to the lower left.
    Mask river(kWidth, kHeight);
    // Listed from the source down, because the stroke widens from 18 to 34 pixels in the order of
    // the points.
    AddStroke(river, {{700, 0}, {600, 110}, {700, 260}, {560, 420}, {420, 450}, {280, 600}, {0, 590}}, 18.0f, 34.0f);
    canvas.Paint(Blur(river, 2.0f), [&](int x, int y) {
        return Mix(Palette::kTurquoiseDark, Palette::kTurquoise, noise.Fbm(float(x) * 0.05f, float(y) * 0.05f, 2));
    });
    // Paths from temple to temple.
    Mask path(kWidth, kHeight);
    // Joins each centre to the next one in the table, 14 paths in all, so the order of the centres
    // is the route itself.
    for (int i = 0; i + 1 < 15; ++i) {
        const Point a = kTempleCentres[i], b = kTempleCentres[i + 1];
        // Bends the path a little. Between the first two temples the ends lie at y = 710 and 670,
        // so a straight path would pass 690 halfway; this point lies at 668. The sideways shift is
        // keyed by the path's number.
        const Point mid = {(a.x + b.x) / 2.0f + (noise.Random(i, 9) - 0.5f) * 50.0f, (a.y + b.y) / 2.0f + 18.0f};
        AddStroke(path, {{a.x, a.y + 40.0f}, mid, {b.x, b.y + 40.0f}}, 7.0f, 7.0f);
    }
    canvas.Paint(Blur(path, 1.5f), [&](int x, int y) {
        return Scale(Hex(0xC8A46C), 0.85f + noise.Value(float(x) * 0.3f, float(y) * 0.3f) * 0.2f);
    });
    // Clearings under every temple.
    for (const Point& c : kTempleCentres) {
        // A fresh mask for each clearing lets it be blurred and painted alone. Coming after the
        // paths, it covers their ends, which stop four pixels above its centre.
        Mask clearing(kWidth, kHeight);
        AddEllipse(clearing, c.x, c.y + 44.0f, 62.0f, 18.0f);
        canvas.Paint(Blur(clearing, 6.0f), Hex(0x8A7A4A), 0.7f);
    }
    // Tree crowns scattered where nothing stands.
    for (int t = 0; t < 240; ++t) {
        // The factor of 700 keeps crowns to the left of the head, which starts at x = 716. A crown
        // that still reaches over that edge is covered when the head is painted.
        const float x = noise.Random(t, 1) * 700.0f, y = 40.0f + noise.Random(t, 2) * 720.0f;
        bool free = true;
        // Only the distance to the temples is tested, so crowns may overlap each other, the river
        // and the paths.
        for (const Point& c : kTempleCentres)
            free = free && std::hypot(x - c.x, y - c.y) > 78.0f;
        // The draws are keyed by t, not taken from a running sequence, so skipping a crown leaves
        // the others where they were. Moving a temple alters only the trees near it.
        if (!free)
            continue;
        // As large as the whole map so that it shares the canvas coordinates; this is created for
        // each crown that is kept, which makes the loop one of the costlier steps.
        Mask crown(kWidth, kHeight);
        const float r = 10.0f + noise.Random(t, 3) * 14.0f;
        AddEllipse(crown, x, y, r, r * 0.8f);
        PaintDropShadow(canvas, crown, 4, 5, 4.0f, 0.45f);
        const Mask lit = Bevel(crown, 4.0f, -1.0f, -1.0f, 6.0f);
        canvas.Paint(crown, [&](int px, int py) {
            return Scale(Mix(Palette::kMossDark, Palette::kMossLight, 0.4f + lit.At(px, py) * 0.4f),
                         0.9f + noise.Value(float(px) * 0.4f, float(py) * 0.4f) * 0.2f);
        });
    }
    // The head: a weathered stone face with brows, cheeks and a beard of creepers.
    Mask head(kWidth, kHeight);
    // The right side lies six pixels beyond the canvas on purpose of the numbers given here;
    // pixels outside the mask are dropped, so the head runs off the edge of the map.
    AddRoundedRect(head, 716.0f, 96.0f, 1030.0f, 470.0f, 70.0f);
    PaintStoneSlab(canvas, head, noise, 18.0f, 0.35f);
    Mask sockets(kWidth, kHeight), brows(kWidth, kHeight);
    AddEllipse(sockets, 788.0f, 246.0f, 56.0f, 36.0f);
    AddEllipse(sockets, 961.0f, 246.0f, 56.0f, 36.0f);
    canvas.Paint(Blur(sockets, 6.0f), Hex(0x2A1E14), 0.8f);
    Mask balls(kWidth, kHeight);
    // Same centres as the sockets but 8 pixels smaller in each radius, which leaves a dark rim
    // around the eyes. If one pair moves, the other and the brows above must move too.
    AddEllipse(balls, 788.0f, 246.0f, 48.0f, 28.0f);
    AddEllipse(balls, 961.0f, 246.0f, 48.0f, 28.0f);
    const Mask ballLight = Bevel(balls, 8.0f, -1.0f, -1.0f, 10.0f);
    canvas.Paint(balls, [&](int x, int y) { return Scale(Hex(0xEDE2C8), 0.82f + ballLight.At(x, y) * 0.2f); });
    AddRoundedRect(brows, 724.0f, 186.0f, 852.0f, 204.0f, 9.0f);
    AddRoundedRect(brows, 896.0f, 186.0f, 1024.0f, 204.0f, 9.0f);
    PaintStoneSlab(canvas, brows, noise, 5.0f, 0.5f);
    Mask headband(kWidth, kHeight);
    AddRoundedRect(headband, 716.0f, 118.0f, 1030.0f, 148.0f, 6.0f);
    // Bands 24 pixels wide, counted from the canvas edge and not from the head: x = 716 falls in
    // band 29, turquoise, and gold starts at 720.
    canvas.Paint(headband, [&](int x, int) { return (x / 24) % 2 == 0 ? Palette::kGold : Palette::kTurquoise; });
    Mask mouthHollow(kWidth, kHeight);
    AddEllipse(mouthHollow, 871.0f, 372.0f, 92.0f, 40.0f);
    canvas.Paint(Blur(mouthHollow, 8.0f), Hex(0x3A2A1C), 0.6f);
    WriteWithAlpha(canvas, folder, "temple-map");
}

void PaintSmallGlow(const std::string& folder)
{
    Canvas canvas(32, 32);
    Mask core(32, 32);
    AddEllipse(core, 16.0f, 16.0f, 5.0f, 5.0f);
    // The core's radius of 5 grows to 9 before the blur, leaving 7 pixels to the picture's edge
    // for the fade. The bright core is painted afterwards so it stays sharp.
    canvas.Paint(Blur(Dilate(core, 4.0f), 5.0f), Palette::kGoldLight, 0.85f);
    canvas.Paint(core, Hex(0xFFFFF0));
    WriteWithAlpha(canvas, folder, "small-glow");
    // The click area over the current temple: all but invisible, it only has to be hit.
    Canvas area(kTempleWidth, kTempleHeight);
    // Fully covered and the size of a temple picture, so the whole rectangle takes the click and
    // not just the temple's outline.
    Mask all(kTempleWidth, kTempleHeight, 1.0f);
    area.Paint(all, Hex(0xFFFFFF), 0.01f);
    WriteWithAlpha(area, folder, "temple-click");
}

void PaintBiplane(const std::string& folder)
{
    const int w = 170, h = 80;
    Canvas canvas(w, h);
    Mask fuselage(w, h), wings(w, h), tail(w, h), prop(w, h), wheel(w, h), struts(w, h);
    AddPolygon(fuselage, {{20.0f, 36.0f}, {120.0f, 30.0f}, {150.0f, 40.0f}, {120.0f, 50.0f}, {24.0f, 46.0f}});
    AddRoundedRect(wings, 66.0f, 16.0f, 106.0f, 22.0f, 3.0f);
    AddRoundedRect(wings, 62.0f, 52.0f, 110.0f, 58.0f, 3.0f);
    AddPolygon(tail, {{20.0f, 38.0f}, {8.0f, 18.0f}, {30.0f, 36.0f}});
    AddRoundedRect(struts, 72.0f, 20.0f, 75.0f, 54.0f, 1.0f);
    AddRoundedRect(struts, 98.0f, 20.0f, 101.0f, 54.0f, 1.0f);
    AddEllipse(prop, 154.0f, 40.0f, 3.0f, 20.0f);
    AddEllipse(wheel, 96.0f, 66.0f, 6.0f, 6.0f);
    // Used for the shadow alone, so that the overlapping parts cast one shadow together instead of
    // darkening each other.
    const Mask all = Max(Max(fuselage, wings), Max(tail, Max(prop, Max(wheel, struts))));
    PaintDropShadow(canvas, all, 2, 3, 3.0f, 0.4f);
    const Mask lit = Bevel(Max(fuselage, wings), 3.0f, -1.0f, -1.0f, 4.0f);
    // Body and tail first, then the wings, struts, propeller and wheel, each covering what was
    // painted before it.
    canvas.Paint(Max(fuselage, tail), [&](int x, int y) { return Scale(Hex(0xC84838), 0.85f + lit.At(x, y) * 0.3f); });
    canvas.Paint(wings, [&](int x, int y) { return Scale(Hex(0xE8D8A8), 0.85f + lit.At(x, y) * 0.3f); });
    canvas.Paint(struts, Hex(0x4A3220));
    canvas.Paint(prop, Hex(0x6A5A48), 0.7f);
    canvas.Paint(wheel, Hex(0x1A1410));
    Mask pilot(w, h);
    AddEllipse(pilot, 96.0f, 28.0f, 7.0f, 7.0f);
    canvas.Paint(pilot, Hex(0x6A4A28));
    // It flies to the left, so its nose points there.
    Canvas mirrored(w, h);
    // Copies into a second canvas, since swapping in place would overwrite pixels still to be
    // read. Column 0 takes column 169, and the nose at x = 150 ends up at 19, shadow and
    // highlights turning with it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mirrored.At(x, y) = canvas.At(w - 1 - x, y);
    WriteWithAlpha(mirrored, folder, "biplane");
}

// The banner the plane tows, and its captions: two per language.
void PaintBanner(const RecipeFonts& fonts, const std::string& folder)
{
    const int w = 260, h = 46;
    Canvas banner(w, h);
    Mask cloth(w, h), rope(w, h);
    std::vector<Point> top, bottom;
    for (int i = 0; i <= 10; ++i) {
        const float x = 8.0f + float(i) * 22.0f;
        // The same shift is used for the upper and the lower edge, so the cloth ripples but stays
        // 34 pixels high.
        const float wave = std::sin(float(i) * 0.9f) * 3.0f;
        top.push_back({x, 6.0f + wave});
        bottom.push_back({x, 40.0f + wave});
    }
    std::vector<Point> poly = top;
    // The lower edge is added from right to left to carry on round the cloth; in its original
    // order the outline would cross itself.
    poly.insert(poly.end(), bottom.rbegin(), bottom.rend());
    AddPolygon(cloth, poly);
    AddStroke(rope, {{0.0f, 22.0f}, {8.0f, 23.0f}}, 1.2f, 1.2f);
    PaintDropShadow(banner, cloth, 2, 3, 3.0f, 0.35f);
    // The shade grows from 0 to about 0.38 across 22 pixels and then drops back, which reads as a
    // row of folds.
    banner.Paint(cloth, [&](int x, int) { return Mix(Palette::kCream, Hex(0xE8D8B0), float(x % 22) / 22.0f * 0.4f); });
    banner.Paint(rope, Hex(0x4A3220));
    WriteWithAlpha(banner, folder, "banner");

    FontFace face(fonts.textBold);
    face.SetHinting(false);
    const struct
    {
        // Used as the file stem, so it must match the captions listed in TempleMapFiles.
        const char* name;
        const char* text;
    } captions[] = {{"banner-caption-en-01", "Explore the temples!"},
                    {"banner-caption-en-02", "Gems ahead, explorer!"},
                    {"banner-caption-de-01", "Erkunde die Tempel!"},
                    {"banner-caption-de-02", "Edelsteine voraus!"}};
    for (const auto& caption : captions) {
        Canvas canvas(220, 34);
        TextMask text = RenderText(face, caption.text, 18, 0.5f, 0);
        LetteringStyle style;
        style.top = Hex(0xA02818);
        style.bottom = Hex(0x701810);
        style.outline = Hex(0x400C08);
        style.outlineWidth = 0.8f;
        style.bevel = 0.0f;
        style.shadowOpacity = 0.0f;
        // Centres the text about (110, 17): a width of 180 starts at x = 20. Text wider than the
        // canvas would start below zero, and is held at 0 so that its beginning stays visible.
        PaintLettering(canvas, text.coverage, std::max(0, 110 - text.coverage.Width() / 2),
                       std::max(0, 17 - text.coverage.Height() / 2), style);
        WriteWithAlpha(canvas, folder, caption.name);
    }
}

void PaintBalloon(const std::string& folder)
{
    const int w = 96, h = 140;
    Canvas canvas(w, h);
    Mask envelope(w, h), basket(w, h), ropes(w, h);
    AddEllipse(envelope, 48.0f, 48.0f, 42.0f, 46.0f);
    // The neck narrows from 68 pixels at y = 70 to 20 at y = 100 and overlaps the ellipse, so both
    // merge into one envelope for the shadow and the light.
    AddPolygon(envelope, {{14.0f, 70.0f}, {82.0f, 70.0f}, {58.0f, 100.0f}, {38.0f, 100.0f}});
    AddRoundedRect(basket, 36.0f, 116.0f, 60.0f, 134.0f, 3.0f);
    AddStroke(ropes, {{38.0f, 100.0f}, {38.0f, 116.0f}}, 1.0f, 1.0f);
    AddStroke(ropes, {{58.0f, 100.0f}, {58.0f, 116.0f}}, 1.0f, 1.0f);
    PaintDropShadow(canvas, Max(envelope, basket), 3, 4, 4.0f, 0.35f);
    const Mask lit = Bevel(envelope, 10.0f, -1.0f, -1.0f, 14.0f);
    canvas.Paint(envelope, [&](int x, int y) {
        // Stripes of 12 pixels by whole-number division; the light is multiplied in afterwards, so
        // the roundness runs across them unbroken.
        const Rgb stripe = ((x / 12) % 2 == 0) ? Palette::kTurquoise : Palette::kGold;
        return Scale(stripe, 0.8f + lit.At(x, y) * 0.35f);
    });
    canvas.Paint(ropes, Hex(0x4A3220));
    // Diagonal bands two pixels wide along x + y give the look of wicker.
    canvas.Paint(basket, [&](int x, int y) { return ((x + y) % 4 < 2) ? Hex(0x8A6236) : Hex(0x6A4826); });
    WriteWithAlpha(canvas, folder, "balloon");
}

// The fern in five frames from upright to bent forward.
void PaintFern(const std::string& folder)
{
    const int w = 220, h = 230;
    // Created once for all frames, so the leaf colours keep their pattern while the fern moves.
    const Noise noise(0xFE27u);
    for (int frame = 0; frame < 5; ++frame) {
        Canvas canvas(w, h);
        const float bend = float(frame) * 0.06f;
        for (int frond = 0; frond < 7; ++frond) {
            // Angles are measured from upright, negative to the left. In the first frame the
            // fronds spread from -1.25 to 1.27; in the last, bend is 0.24 and adds 0.24 to the
            // first frond but 0.528 to the seventh, so the right side bows furthest.
            const float base = -1.25f + float(frond) * 0.42f + bend * (1.0f + float(frond) * 0.2f);
            std::vector<Point> stem;
            for (int s = 0; s <= 10; ++s) {
                const float t = float(s) / 10.0f;
                const float angle = base + t * (0.5f + bend);
                // Each point lies t * 190 pixels from the shared root at (110, 224), and the angle
                // grows with t, which curves the stem. The middle frond of the first frame ends
                // near (203, 58).
                stem.push_back({110.0f + std::sin(angle) * t * 190.0f, float(h) - 6.0f - std::cos(angle) * t * 190.0f});
            }
            Mask fern(w, h);
            AddStroke(fern, stem, 3.0f, 1.0f);
            // Leaves out the root and the tip. The leaflets shrink from about 31 pixels at the
            // first point to about 6 at the last.
            for (std::size_t s = 1; s + 1 < stem.size(); ++s) {
                const float length = 34.0f * (1.0f - float(s) / float(stem.size()));
                const float angle = base + float(s) * 0.05f;
                AddLeaf(fern, stem[s], angle - 1.2f, length, 9.0f);
                AddLeaf(fern, stem[s], angle + 1.2f, length, 9.0f);
            }
            // Each frond has its own mask and light, so a later one lies visibly over those before
            // it; a single shared mask would merge them into one flat shape.
            const Mask lit = Bevel(fern, 1.5f, -1.0f, -1.0f, 2.0f);
            canvas.Paint(fern, [&](int x, int y) {
                return Scale(Mix(MossColour(noise, float(x), float(y)), Palette::kMossLight, 0.45f),
                             0.95f + lit.At(x, y) * 0.35f);
            });
        }
        WriteWithAlpha(canvas, folder, "fern-" + std::to_string(frame));
    }
}

// The painters in this file each start from a canvas of their own and share only the folder and
// fonts, so their order here does not affect the pictures. What they write has to agree with
// TempleMapFiles.
void PaintTempleMapScreen(const RecipeFonts& fonts, const std::string& folder)
{
    PaintMapBackground(folder);
    PaintTemplePictures(folder);
    PaintMapStatue(fonts, folder);
    PaintSmallGlow(folder);
    PaintBiplane(folder);
    PaintBanner(fonts, folder);
    PaintBalloon(folder);
    PaintFern(folder);
}

} // namespace

// Kept by hand alongside the painters: a new picture or a renamed stem has to be changed in both
// places. The 78 stems give 156 names, since each stands for a colour picture and an alpha
// picture.
std::vector<std::string> TempleMapFiles()
{
    std::vector<std::string> stems = {"temple-map",   "pedestal",      "pupil",      "nose-normal",
                                      "nose-pressed", "statue-bubble", "small-glow", "temple-click",
                                      "biplane",      "banner",        "balloon"};
    for (int i = 0; i < 15; ++i)
        for (const char* kind : {"temple-ruin-", "temple-renovated-", "temple-glow-"})
            stems.push_back(kind + std::to_string(i));
    // Gives names such as eyes-open-left, with the side last.
    for (const char* side : {"left", "right"})
        for (const char* kind : {"open", "sleepy", "closed"})
            stems.push_back(std::string("eyes-") + kind + "-" + side);
    for (const char* kind : {"grin", "frown", "neutral"})
        stems.push_back(std::string("mouth-") + kind);
    for (int frame = 0; frame < 4; ++frame)
        stems.push_back("sleeping-" + std::to_string(frame));
    for (int frame = 0; frame < 5; ++frame)
        stems.push_back("fern-" + std::to_string(frame));
    for (const char* caption :
         {"banner-caption-en-01", "banner-caption-en-02", "banner-caption-de-01", "banner-caption-de-02"})
        stems.push_back(caption);
    std::vector<std::string> files;
    for (const std::string& stem : stems) {
        // The suffix has to stay the same as the one used when the pictures are written.
        files.push_back(stem + ".png");
        files.push_back(stem + "-alpha.png");
    }
    return files;
}

// One recipe covers the whole screen, so the file list and the painter belong together and its
// pictures are made in a single run.
std::vector<Recipe> TempleMapRecipes()
{
    return {{"temple-map", TempleMapFiles(), PaintTempleMapScreen}};
}

} // namespace ImageGen
