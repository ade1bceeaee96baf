/*
 * Holds the table of gem colours and paints a gem from an entry of it. The cut of a colour gives a
 * unit outline around (0, 0), which the painter places twice, as the rim and as the smaller table
 * inside it, and then shades pixel by pixel. Layers go down in a fixed order: shadow, dark
 * outline, stone, facet edges and last the glint. A still gem is the same painting at rest, fitted
 * to a square canvas.
 */
#include "tools/imagegen/CutGems.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr float kPi = 3.14159265f;

const GemColour kGemColours[] = {
    {"yellow", Hex(0xFFF8B0), Hex(0xF2C81C), Hex(0x7A5A04), GemCut::Hexagon},
    {"red", Hex(0xFFB0A0), Hex(0xE0201C), Hex(0x5E0806), GemCut::Round},
    {"blue", Hex(0xB0C8FF), Hex(0x2C58E8), Hex(0x0A1458), GemCut::Rhombus},
    {"green", Hex(0xC0FFA8), Hex(0x30B03C), Hex(0x0A4414), GemCut::Emerald},
    {"pink", Hex(0xFFD4F0), Hex(0xF060B8), Hex(0x6A1048), GemCut::Pear},
    {"tuerkis", Hex(0xB8FFF4), Hex(0x1CC0B0), Hex(0x065450), GemCut::Trillion},
};

// The outline of a cut around (0, 0), in units of the gem's radius, clockwise from the top.
std::vector<Point> CutOutline(GemCut cut)
{
    std::vector<Point> points;
    const auto around = [&points](int corners, float turn, float rx, float ry) {
        for (int i = 0; i < corners; ++i) {
            // The quarter turn taken off puts corner 0 at the top, and as y grows downwards the
            // corners go on clockwise: the rhombus gives (0, -1.08), (0.92, 0), (0, 1.08), (-0.92,
            // 0).
            const float a = (float(i) / float(corners) + turn) * 2.0f * kPi - kPi / 2.0f;
            points.push_back({std::cos(a) * rx, std::sin(a) * ry});
        }
    };
    switch (cut) {
    case GemCut::Hexagon:
        around(6, 0.0f, 1.0f, 0.95f);
        break;
    case GemCut::Round:
        around(16, 0.0f, 0.96f, 0.96f);
        break;
    case GemCut::Rhombus:
        around(4, 0.0f, 0.92f, 1.08f);
        break;
    case GemCut::Emerald:
        points = {{-0.42f, -1.0f}, {0.42f, -1.0f}, {0.7f, -0.72f}, {0.7f, 0.72f},
                  {0.42f, 1.0f},   {-0.42f, 1.0f}, {-0.7f, 0.72f}, {-0.7f, -0.72f}};
        break;
    case GemCut::Pear:
        points.push_back({0.0f, -1.05f});
        for (int i = 0; i <= 10; ++i) {
            // After the tip, eleven points of a circle around (0, 0.22) run from -27 to 207
            // degrees by way of the bottom; straight sides join the arc's ends to the tip.
            const float a = -0.15f * kPi + float(i) / 10.0f * 1.3f * kPi;
            points.push_back({std::cos(a) * 0.78f, 0.22f + std::sin(a) * 0.78f});
        }
        break;
    case GemCut::Trillion:
        around(3, 0.0f, 1.08f, 1.08f);
        // The top corner lies twice as far from the middle as the base; the move turns the
        // vertical span -1.08 … 0.54 into -0.92 … 0.70.
        for (Point& p : points)
            p.y += 0.16f;
        break;
    }
    return points;
}

} // namespace

std::span<const GemColour> GemColours()
{
    return kGemColours;
}

const GemColour& FindGemColour(std::string_view name)
{
    for (const GemColour& colour : kGemColours)
        if (name == colour.name)
            return colour;
    throw std::invalid_argument("no gem is coloured " + std::string(name));
}

void PaintCutGem(Canvas& canvas, float cx, float cy, float radius, const GemColour& colour, float squash, float glint)
{
    // Keeps a gem seen edge-on as a sliver, and the division by squash in the shading away from
    // zero.
    if (squash < 0.04f)
        squash = 0.04f;
    const std::vector<Point> unit = CutOutline(colour.cut);
    const auto place = [&](float scale) {
        std::vector<Point> points;
        for (const Point& p : unit)
            points.push_back({cx + p.x * radius * squash * scale, cy + p.y * radius * scale});
        return points;
    };
    const std::vector<Point> rim = place(1.0f), table = place(0.46f);
    Mask stone(canvas.Width(), canvas.Height()), top(canvas.Width(), canvas.Height());
    AddPolygon(stone, rim);
    AddPolygon(top, table);
    PaintDropShadow(canvas, stone, 2, 3, radius * 0.12f, 0.55f);
    const Mask outline = Subtract(Dilate(stone, 1.5f), stone);
    canvas.Paint(outline, colour.dark, 0.9f);
    canvas.Paint(stone, [&](int x, int y) {
        // Undoing the squash here lets facets, shading and spark narrow with the gem as it spins.
        const float dx = (float(x) + 0.5f - cx) / squash, dy = float(y) + 0.5f - cy;
        const float facet = (std::fabs(dx) + std::fabs(dy)) / radius;
        Rgb g = Mix(colour.light, colour.mid, Clamp01(facet * 1.1f));
        // Facets by the angle around the middle: every other one a shade darker.
        const int sector = int(std::floor((std::atan2(dy, dx) + kPi) / (2.0f * kPi) * float(unit.size() * 2)));
        if (sector % 2 == 1)
            g = Mix(g, colour.dark, 0.18f);
        if (dx > 0 && dy > 0)
            g = Mix(g, colour.dark, 0.45f);
        else if (dx > 0 || dy > 0)
            g = Mix(g, colour.dark, 0.2f);
        if (top.At(x, y) > 0.5f)
            g = Mix(g, colour.light, 0.35f);
        const float spark = std::hypot(dx + radius * 0.35f, dy + radius * 0.38f) / (radius * 0.22f);
        return Mix(g, Hex(0xFFFFFF), Clamp01(1.0f - spark) * (0.7f + glint * 0.3f));
    });
    // The edges of the facets: from every corner of the table to its corner of the rim.
    Mask edges(canvas.Width(), canvas.Height());
    // Rim and table come from the same unit outline, so equal indices are the same corner.
    for (std::size_t i = 0; i < rim.size(); ++i)
        AddStroke(edges, {table[i], rim[i]}, 1.0f, 1.0f);
    for (std::size_t i = 0; i < table.size(); ++i)
        AddStroke(edges, {table[i], table[(i + 1) % table.size()]}, 1.0f, 1.0f);
    // The strokes have width and would spill over the rim; the product with the stone trims them.
    canvas.Paint(Multiply(edges, stone), colour.light, 0.45f);
    if (glint > 0.0f) {
        Mask star(canvas.Width(), canvas.Height());
        // The star sits on the spark of the shading, but in canvas coordinates, hence the squash
        // on x. It is not trimmed to the stone: at full glint each arm is 1.1 radii long and
        // reaches past the rim.
        const float gx = cx - radius * 0.35f * squash, gy = cy - radius * 0.38f, len = radius * (0.3f + glint * 0.8f);
        AddStroke(star, {{gx - len, gy}, {gx + len, gy}}, 2.2f, 2.2f);
        AddStroke(star, {{gx, gy - len}, {gx, gy + len}}, 2.2f, 2.2f);
        canvas.Paint(Blur(star, 1.0f), Hex(0xFFFFFF), glint);
    }
}

Canvas PaintStillGem(int size, const GemColour& colour)
{
    Canvas canvas(size, size);
    // At size 40 the scale is 0.5: centre (20, 19.5), radius 15.
    const float s = float(size) / 80.0f;
    PaintCutGem(canvas, 40.0f * s, 39.0f * s, 30.0f * s, colour, 1.0f, 0.0f);
    return canvas;
}

} // namespace ImageGen
