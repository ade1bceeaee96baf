// The loading window's backdrop: a wall of carved temple stone, moss in the joints and on the ledges,
// vines hanging from the top, lit warm from above the middle where the logo stands.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Course
{
    int top, bottom;
    std::vector<int> joints; // x of each vertical joint, sorted, with 0-width ends beyond the wall
};

std::vector<Course> LayCourses(const Noise& noise)
{
    std::vector<Course> courses;
    int y = -30;
    for (int row = 0; y < kHeight; ++row) {
        Course course;
        course.top = y;
        course.bottom = y + 96 + int(noise.Random(row, 1) * 44.0f);
        int x = -int(noise.Random(row, 2) * 200.0f);
        course.joints.push_back(x);
        for (int block = 0; x < kWidth; ++block) {
            x += 150 + int(noise.Random(row, 3, block) * 150.0f);
            course.joints.push_back(x);
        }
        courses.push_back(course);
        y = course.bottom;
    }
    return courses;
}

// A carved roundel: rings and a four-armed step cross, cut into the stone (1 where carved). It is
// drawn on a small mask of its own and then stamped onto the wall's.
void CarveRoundel(Mask& carving, float centreX, float centreY, float r)
{
    const int size = int(std::ceil(r * 2.0f)) + 16;
    const float cx = float(size) * 0.5f, cy = cx;
    Mask ring(size, size), inner(size, size), hollow(size, size);
    AddEllipse(ring, cx, cy, r, r);
    AddEllipse(inner, cx, cy, r - 7.0f, r - 7.0f);
    AddEllipse(inner, cx, cy, r * 0.22f, r * 0.22f);
    ring = Subtract(ring, inner);
    AddEllipse(hollow, cx, cy, r * 0.12f, r * 0.12f);
    ring = Max(ring, hollow);
    for (int arm = 0; arm < 4; ++arm) {
        const float a = float(arm) * 1.5707963f + 0.785398f;
        const float c = std::cos(a), s = std::sin(a);
        std::vector<Point> step;
        for (const auto& [along, across] : std::vector<std::pair<float, float>>{
                 {0.32f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.12f}, {0.68f, 0.12f}, {0.68f, 0.0f}, {0.8f, 0.0f}})
            step.push_back({cx + (along * c - across * s) * r, cy + (along * s + across * c) * r});
        AddStroke(ring, step, 5.0f, 5.0f);
    }
    const int left = int(std::lround(centreX - cx)), top = int(std::lround(centreY - cy));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (left + x >= 0 && top + y >= 0 && left + x < carving.Width() && top + y < carving.Height())
                carving.At(left + x, top + y) = std::max(carving.At(left + x, top + y), ring.At(x, y));
}

// A frieze of step frets along a course.
void CarveFrieze(Mask& carving, int top, int bottom)
{
    const float mid = float(top + bottom) * 0.5f, h = float(bottom - top) * 0.28f;
    std::vector<Point> line;
    for (float x = -40.0f; x < float(kWidth) + 40.0f; x += 64.0f) {
        line.push_back({x, mid + h});
        line.push_back({x, mid - h});
        line.push_back({x + 32.0f, mid - h});
        line.push_back({x + 32.0f, mid});
        line.push_back({x + 16.0f, mid});
        line.push_back({x + 16.0f, mid + h * 0.5f});
        line.push_back({x + 48.0f, mid + h * 0.5f});
        line.push_back({x + 48.0f, mid + h});
    }
    AddStroke(carving, line, 5.0f, 5.0f);
    for (const float y : {float(top) + 9.0f, float(bottom) - 9.0f})
        AddStroke(carving, {{-10.0f, y}, {float(kWidth) + 10.0f, y}}, 3.0f, 3.0f);
}

struct Vine
{
    std::vector<Point> path;
    std::vector<std::pair<Point, float>> leaves; // base and angle
};

Vine GrowVine(const Noise& noise, int index, float x0, float length)
{
    Vine vine;
    const float phase = noise.Random(index, 10) * 6.28f;
    const float sway = 10.0f + noise.Random(index, 11) * 18.0f;
    for (float y = -10.0f; y <= length; y += 6.0f)
        vine.path.push_back({x0 + std::sin(y * 0.018f + phase) * sway + y * 0.05f, y});
    int side = index % 2 == 0 ? 1 : -1;
    for (std::size_t i = 4; i + 1 < vine.path.size(); i += 4 + std::size_t(noise.Random(index, 12, int(i)) * 4.0f)) {
        const float droop = 0.9f + noise.Random(index, 13, int(i)) * 0.6f;
        vine.leaves.push_back({vine.path[i], 1.5708f - float(side) * droop});
        side = -side;
    }
    return vine;
}

// Vines with their leaves, over a soft shadow on the wall.
void PaintVines(Canvas& wall, const Noise& noise)
{
    Mask stems(kWidth, kHeight), leaves(kWidth, kHeight);
    const float starts[] = {38.0f, 176.0f, 298.0f, 742.0f, 860.0f, 990.0f};
    const float lengths[] = {560.0f, 300.0f, 190.0f, 230.0f, 420.0f, 650.0f};
    for (int i = 0; i < 6; ++i) {
        const Vine vine = GrowVine(noise, i, starts[i], lengths[i]);
        AddStroke(stems, vine.path, 7.0f, 2.5f);
        for (std::size_t k = 0; k < vine.leaves.size(); ++k)
            AddLeaf(leaves, vine.leaves[k].first, vine.leaves[k].second, 34.0f + noise.Random(i, 20, int(k)) * 16.0f,
                    18.0f + noise.Random(i, 21, int(k)) * 6.0f);
    }
    const Mask plant = Max(stems, leaves);
    PaintDropShadow(wall, plant, 9, 12, 6.0f, 0.55f);
    const Mask stemLight = Bevel(stems, 1.5f, -1.0f, -0.4f, 4.0f);
    wall.Paint(stems, [&](int x, int y) {
        return Scale(Mix(Hex(0x4A3A1E), Hex(0x6C7A32), 0.5f), 1.0f + stemLight.At(x, y) * 0.5f);
    });
    const Mask leafLight = Bevel(leaves, 2.0f, -1.0f, -1.0f, 5.0f);
    wall.Paint(leaves, [&](int x, int y) {
        const float n = noise.Fbm(float(x) * 0.04f, float(y) * 0.04f + 300.0f, 2);
        Rgb c = Mix(Hex(0x2E6A22), Hex(0x7AA63A), n);
        return Scale(c, 1.0f + leafLight.At(x, y) * 0.45f);
    });
}

// Warm light from above the middle, falling off towards a dark vignette.
void LightFromAbove(Canvas& wall)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float dx = (float(x) - 512.0f) / 620.0f, dy = (float(y) - 250.0f) / 520.0f;
            const float falloff = Clamp01(1.0f - (dx * dx + dy * dy));
            const float ray = std::max(0.0f, std::sin((float(x) - float(y) * 0.45f) * 0.012f)) * 0.08f *
                              Clamp01(1.0f - float(y) / 600.0f);
            const float f = 0.42f + falloff * 0.72f + ray;
            Pixel& p = wall.At(x, y);
            p.r = Clamp01(p.r * f * 1.03f + ray * 0.5f);
            p.g = Clamp01(p.g * f * 0.98f + ray * 0.4f);
            p.b = Clamp01(p.b * f * 0.93f + ray * 0.2f);
        }
}

} // namespace

void PaintLoadingBackground(const RecipeFonts&, const std::string& folder)
{
    const Noise noise(0x7E3A11u);
    const std::vector<Course> courses = LayCourses(noise);

    // Height field of the wall: 1 on a block's face, falling to 0 into the joints, chipped by noise.
    Mask height(kWidth, kHeight), joint(kWidth, kHeight), tone(kWidth, kHeight);
    std::size_t row = 0;
    for (int y = 0; y < kHeight; ++y) {
        while (y >= courses[row].bottom)
            ++row;
        const Course& course = courses[row];
        std::size_t block = 0;
        for (int x = 0; x < kWidth; ++x) {
            while (x >= course.joints[block + 1])
                ++block;
            const float dx = float(std::min(x - course.joints[block], course.joints[block + 1] - x));
            const float dy = float(std::min(y - course.top, course.bottom - y));
            const float chip = noise.Fbm(float(x) * 0.05f, float(y) * 0.05f, 2) * 10.0f;
            const float d = std::min(dx, dy) - chip;
            // Worn edges and a slightly domed face.
            height.At(x, y) = SmoothStep(1.0f, 14.0f, d) * 0.8f + SmoothStep(4.0f, 50.0f, d) * 0.2f;
            joint.At(x, y) = 1.0f - SmoothStep(0.5f, 3.0f, d);
            tone.At(x, y) = noise.Random(int(row), int(block), 5) * 2.0f - 1.0f;
        }
    }

    // Carvings: a frieze along the fifth course and a roundel on each side of the middle.
    Mask carving(kWidth, kHeight);
    const Course& frieze = courses[std::min<std::size_t>(5, courses.size() - 1)];
    CarveFrieze(carving, frieze.top + 8, frieze.bottom - 8);
    CarveRoundel(carving, 112.0f, 300.0f, 70.0f);
    CarveRoundel(carving, 912.0f, 300.0f, 70.0f);
    height.Apply([&](int x, int y, float v) {
        return v - carving.At(x, y) * 0.55f - noise.Ridged(float(x) * 0.02f, float(y) * 0.02f, 3) * 0.05f;
    });
    const Mask light = Bevel(height, 2.0f, -0.6f, -1.0f, 12.0f);

    // Moss: in the joints, on the upper edges of blocks, and thickest towards the top and the sides.
    Mask moss(kWidth, kHeight);
    moss.Apply([&](int x, int y, float) {
        const float n = noise.Fbm(float(x) * 0.014f + 31.0f, float(y) * 0.018f, 4);
        const float edge = std::max(joint.At(x, y), std::max(0.0f, -light.At(x, y)) * 0.5f);
        const float sides = std::pow(std::fabs(float(x) / kWidth - 0.5f) * 2.0f, 2.0f) * 0.12f;
        const float top = std::pow(1.0f - float(y) / kHeight, 3.0f) * 0.14f;
        return SmoothStep(0.62f, 0.7f, n + top + sides + edge * 0.16f);
    });

    Canvas wall(kWidth, kHeight);
    wall.PaintAll([&](int x, int y) {
        Rgb c = StoneColour(noise, float(x), float(y), tone.At(x, y));
        const float l = light.At(x, y);
        c = l > 0 ? Mix(c, Palette::kStoneLight, l * 0.5f) : Scale(c, 1.0f + l * 0.6f);
        c = Mix(c, Palette::kMortar, joint.At(x, y) * 0.85f);
        c = Mix(c, Scale(c, 0.7f), carving.At(x, y) * 0.5f); // cuts hold dust and shade
        const float m = moss.At(x, y);
        if (m > 0.0f)
            c = Mix(c, Scale(MossColour(noise, float(x), float(y)), 1.0f + l * 0.3f), m * 0.92f);
        return c;
    });

    PaintVines(wall, noise);

    LightFromAbove(wall);
    WriteColourImage(wall, folder + "loading-background.jpg");
}

} // namespace ImageGen
