// The engine test screen's pictures: a temple wall with two carved recesses for the widgets and a
// band for the title, and three gems (turquoise, emerald, amber) the test fades.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

constexpr int kWidth = 1024, kHeight = 768;

void PaintWall(Canvas& canvas, const Noise& noise)
{
    // Courses of blocks 96 high, every other course offset by half a block, mortar in between.
    canvas.PaintAll([&](int x, int y) {
        const int course = y / 96;
        const int shift = (course % 2) * 110;
        const int block = (x + shift) / 220;
        const int bx = (x + shift) % 220, by = y % 96;
        const float tone = noise.Random(course, block) * 2.0f - 1.0f;
        Rgb c = Scale(StoneColour(noise, float(x), float(y), tone * 0.6f), 0.62f);
        const float edge = float(std::min(std::min(bx, 219 - bx), std::min(by, 95 - by)));
        if (edge < 3.0f)
            c = Mix(Palette::kMortar, c, edge / 3.0f);
        else if (by < 8)
            c = Scale(c, 1.08f);
        // Moss in the lower courses, where the damp rises.
        const float damp = Clamp01((float(y) - 560.0f) / 200.0f);
        const float tuft = noise.Fbm(float(x) * 0.03f, float(y) * 0.05f + 13.0f, 4);
        if (tuft + damp * 0.45f > 0.72f)
            c = Mix(c, Scale(MossColour(noise, float(x), float(y)), 0.8f), 0.8f);
        // A warm light from above the middle, darker corners.
        const float dx = (float(x) - kWidth * 0.5f) / (kWidth * 0.6f), dy = (float(y) - 200.0f) / (kHeight * 0.8f);
        return Scale(c, 1.15f - Clamp01(dx * dx + dy * dy) * 0.55f);
    });
}

void PaintColouredGem(Canvas& canvas, float cx, float cy, float radius, const Rgb& light, const Rgb& mid,
                      const Rgb& dark)
{
    Mask setting(canvas.Width(), canvas.Height()), stone(canvas.Width(), canvas.Height());
    AddEllipse(setting, cx, cy, radius, radius);
    const float r = radius * 0.74f;
    // An octagonal cut stone.
    std::vector<Point> cut;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785398f + 0.392699f;
        cut.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    AddPolygon(stone, cut);
    PaintDropShadow(canvas, setting, 3, 4, 3.0f, 0.65f);
    const Mask rim = Bevel(setting, 1.2f, -1.0f, -1.2f, radius * 0.4f);
    canvas.Paint(setting, [&](int x, int y) {
        const Rgb g = Mix(Palette::kGoldLight, Palette::kGoldDark, Clamp01((float(y) - cy + radius) / (2 * radius)));
        const float l = rim.At(x, y);
        return l > 0 ? Mix(g, Hex(0xFFFFF0), l * 0.6f) : Scale(g, 1.0f + l * 0.5f);
    });
    canvas.Paint(stone, [&](int x, int y) {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        const float facet = (std::fabs(dx) + std::fabs(dy)) / r;
        Rgb g = Mix(light, mid, Clamp01(facet * 0.9f));
        if (dx > 0 && dy > 0)
            g = Mix(g, dark, 0.6f);
        else if (dx > 0 || dy > 0)
            g = Mix(g, dark, 0.3f);
        if (std::fabs(dx) < r * 0.38f && std::fabs(dy) < r * 0.38f)
            g = Mix(g, light, 0.35f);
        const float sparkle = std::hypot(dx + r * 0.35f, dy + r * 0.4f) / (r * 0.25f);
        return Mix(g, Hex(0xFFFFFF), Clamp01(1.0f - sparkle) * 0.9f);
    });
}

void PaintGemPicture(const std::string& folder, const std::string& name, const Rgb& light, const Rgb& mid,
                     const Rgb& dark)
{
    constexpr int kSize = 96;
    Canvas canvas(kSize, kSize);
    PaintColouredGem(canvas, 46.0f, 45.0f, 38.0f, light, mid, dark);
    WriteWithAlpha(canvas, folder, name);
}

} // namespace

void PaintTestBackground(const RecipeFonts&, const std::string& folder)
{
    Canvas canvas(kWidth, kHeight);
    const Noise noise(0x7E57u);
    PaintWall(canvas, noise);
    // A title band and two recesses, framed in gold, where the widgets stand.
    PaintTablet(canvas, noise, {212.0f, 6.0f, 812.0f, 96.0f}, 14.0f, 14.0f, 0.5f);
    PaintTablet(canvas, noise, {28.0f, 110.0f, 500.0f, 668.0f}, 16.0f, 18.0f, 0.4f);
    PaintTablet(canvas, noise, {524.0f, 110.0f, 996.0f, 668.0f}, 16.0f, 18.0f, 0.4f);
    PaintTablet(canvas, noise, {28.0f, 680.0f, 996.0f, 762.0f}, 12.0f, 12.0f, 0.2f);
    WriteColourImage(canvas, folder + "test-background.jpg");
}

void PaintTestGems(const RecipeFonts&, const std::string& folder)
{
    PaintGemPicture(folder, "gem-turquoise", Palette::kTurquoiseLight, Palette::kTurquoise, Palette::kTurquoiseDark);
    PaintGemPicture(folder, "gem-emerald", Hex(0xB8F4A0), Hex(0x2FA04A), Hex(0x0E4A22));
    PaintGemPicture(folder, "gem-amber", Hex(0xFFE8A0), Hex(0xE89A28), Hex(0x7A3A0C));
}

} // namespace ImageGen
