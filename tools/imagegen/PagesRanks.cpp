// The thirty rank pictures: the explorer on a medallion. Every fifth rank the outfit grows (hat and
// pack, rope, jacket, scarf, the white coat with the gold-banded hat and feather) and the medallion
// changes its metal; within the five the field behind the explorer takes its own colour, gems gather
// along the top rim, one more for every rank, the medals on the chest count up and the explorer's pose
// changes, so no two ranks look alike and the ranks of one tier tell themselves apart at a glance.

#include <algorithm>
#include <cmath>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/PagesArt.h"
#include "tools/imagegen/PagesKit.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {

namespace {

constexpr int kWidth = 240, kHeight = 300;

// The explorer's outfit for the rank: it grows every fifth rank; his medals count the ranks within
// the five.
ExplorerLook RankLook(int tier, int step, const Rgb& medal)
{
    ExplorerLook look;
    look.hat = tier >= 1;
    look.backpack = tier >= 1;
    look.rope = tier == 2;
    look.jacket = tier >= 3;
    look.jacketColour = tier == 3 ? Hex(0x5C7A2E) : tier == 4 ? Hex(0x2A3E6A) : Hex(0xEDE6D6);
    look.scarf = tier >= 4;
    look.scarfColour = tier == 4 ? Hex(0xB0382A) : Hex(0x22B0A4);
    look.feather = tier == 5;
    look.hatColour = tier == 5 ? Hex(0xF0E8D0) : Hex(0xC9B27C);
    look.shirt = tier == 0 ? Hex(0xC8BCA0) : Hex(0xD8C89A);
    look.medals = step + 1;
    look.medal = medal;
    // The pose changes within every tier, the first two included: an arm raised on every other rank,
    // a torch in it from the fourth tier, a machete in the lowered hand on the tier's last rank.
    look.armRaised = step % 2 == 1;
    look.torch = tier >= 3 && look.armRaised;
    look.machete = !look.armRaised && step >= 3;
    return look;
}

// The tier's stars along the bottom rim and the rank's gems along the top.
void PaintRimMarks(Canvas& canvas, int tier, int step)
{
    // The rank's stars along the bottom rim: the tier in the metal of the next.
    for (int i = 0; i <= tier; ++i) {
        const float x = 120.0f + (float(i) - float(tier) * 0.5f) * 20.0f;
        Mask star(kWidth, kHeight);
        std::vector<Point> points;
        for (int k = 0; k < 10; ++k) {
            const float a = -1.5708f + float(k) * 0.6283f, r = k % 2 == 0 ? 8.0f : 3.5f;
            points.push_back({x + std::cos(a) * r, 290.0f + std::sin(a) * r - 4.0f});
        }
        AddPolygon(star, points);
        PaintShaded(canvas, star, Palette::kGold, 2.0f, 0.8f);
    }
    // The rank within its tier as cut gems set along the top rim, one more for every rank.
    const Rgb gems[] = {Hex(0x2EC4B6), Hex(0x3CB04A), Hex(0xF0A020), Hex(0xD0303A), Hex(0x9A4AD0)};
    for (int i = 0; i <= step; ++i) {
        const float x = 120.0f + (float(i) - float(step) * 0.5f) * 24.0f;
        Mask gem(kWidth, kHeight);
        AddPolygon(gem, {{x, 7.0f}, {x + 9.0f, 17.0f}, {x, 29.0f}, {x - 9.0f, 17.0f}});
        PaintShaded(canvas, gem, gems[i], 2.0f, 0.8f);
    }
}

} // namespace

void PaintRankPicture(int rankIndex, const std::string& folder, const std::string& name)
{
    const int tier = std::clamp(rankIndex / 5, 0, 5);
    const int step = rankIndex % 5;
    struct Metal
    {
        Rgb light, dark;
    };
    const Metal metals[] = {{Hex(0x8A7A62), Hex(0x4A3E30)}, {Hex(0xB08050), Hex(0x5A3A1E)},
                            {Hex(0xC88A4A), Hex(0x6A3A14)}, {Hex(0xD8D8E0), Hex(0x6A6A78)},
                            {Hex(0xFFE08A), Hex(0x9A6420)}, {Hex(0x9CF4E4), Hex(0x0B5A5E)}};
    Canvas canvas(kWidth, kHeight);
    Mask medallion(kWidth, kHeight);
    AddRoundedRect(medallion, 6.0f, 6.0f, float(kWidth) - 6.0f, float(kHeight) - 6.0f, 40.0f);
    PaintDropShadow(canvas, medallion, 3, 4, 4.0f, 0.6f);
    const Mask light = Bevel(medallion, 6.0f, -1.0f, -1.0f, 4.0f);
    canvas.Paint(medallion, [&](int x, int y) {
        const Rgb base = Mix(metals[tier].light, metals[tier].dark, float(y) / float(kHeight));
        return Scale(base, 1.0f + light.At(x, y) * 0.4f);
    });
    Mask field(kWidth, kHeight);
    AddRoundedRect(field, 18.0f, 18.0f, float(kWidth) - 18.0f, float(kHeight) - 18.0f, 30.0f);
    // Jungle green, river teal, moss, dusk blue and plum: each rank of a tier on its own ground.
    const Rgb grounds[] = {Hex(0x2E5E3A), Hex(0x1A5E6E), Hex(0x6E5E1A), Hex(0x2E3E86), Hex(0x6E2A62)};
    canvas.Paint(field, [&](int x, int y) {
        const float d = std::hypot(float(x) - 120.0f, float(y) - 120.0f) / 200.0f;
        return Mix(Mix(grounds[step], Hex(0x14221A), d), metals[tier].dark, 0.15f);
    });
    // Rays behind the figure, one more for every rank.
    Mask rays(kWidth, kHeight);
    for (int i = 0; i <= rankIndex; ++i) {
        const float a = -3.1416f + float(i) * 3.1416f / float(rankIndex + 1) + 0.05f;
        AddStroke(rays, {{120.0f, 150.0f}, {120.0f + std::cos(a) * 130.0f, 150.0f + std::sin(a) * 130.0f}}, 1.0f, 7.0f);
    }
    canvas.Paint(Multiply(Blur(rays, 1.5f), field), metals[tier].light, 0.25f);

    const ExplorerLook look = RankLook(tier, step, metals[std::min(tier + 1, 5)].light);
    const Canvas figure = PaintExplorer(look, 250);
    Mask ground(kWidth, kHeight);
    AddEllipse(ground, 120.0f, 272.0f, 60.0f, 10.0f);
    canvas.Paint(Multiply(Blur(ground, 4.0f), field), Hex(0x000000), 0.5f);
    Canvas clipped(kWidth, kHeight);
    clipped.Over(figure, 120 - figure.Width() / 2, 276 - figure.Height());
    // The figure stays inside the medallion's field.
    Canvas inside(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Pixel p = clipped.At(x, y);
            const float f = field.At(x, y);
            inside.At(x, y) = {p.r * f, p.g * f, p.b * f, p.a * f};
        }
    canvas.Over(inside, 0, 0);
    PaintRimMarks(canvas, tier, step);
    WriteWithAlpha(canvas, folder, name);
}

} // namespace ImageGen
