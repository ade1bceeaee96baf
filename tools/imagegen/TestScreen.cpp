// The engine test screen's pictures: a temple wall with two carved recesses for the widgets and a
// band for the title, and three gems (turquoise, emerald, amber) the test fades.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/CutGems.h"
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

void PaintColouredGem(Canvas& canvas, float cx, float cy, float radius, const GemColour& gem)
{
    Mask setting(canvas.Width(), canvas.Height());
    AddEllipse(setting, cx, cy, radius, radius);
    PaintDropShadow(canvas, setting, 3, 4, 3.0f, 0.65f);
    const Mask rim = Bevel(setting, 1.2f, -1.0f, -1.2f, radius * 0.4f);
    canvas.Paint(setting, [&](int x, int y) {
        const Rgb g = Mix(Palette::kGoldLight, Palette::kGoldDark, Clamp01((float(y) - cy + radius) / (2 * radius)));
        const float l = rim.At(x, y);
        return l > 0 ? Mix(g, Hex(0xFFFFF0), l * 0.6f) : Scale(g, 1.0f + l * 0.5f);
    });
    PaintCutGem(canvas, cx, cy, radius * 0.74f, gem, 1.0f, 0.0f);
}

void PaintGemPicture(const std::string& folder, const std::string& name, const GemColour& gem)
{
    constexpr int kSize = 96;
    Canvas canvas(kSize, kSize);
    PaintColouredGem(canvas, 46.0f, 45.0f, 38.0f, gem);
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
    PaintGemPicture(folder, "gem-turquoise", FindGemColour("tuerkis"));
    PaintGemPicture(folder, "gem-emerald", FindGemColour("green"));
    PaintGemPicture(folder, "gem-amber", FindGemColour("yellow"));
}

} // namespace ImageGen
