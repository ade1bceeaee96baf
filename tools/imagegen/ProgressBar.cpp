// The loading progress bar: a turquoise inlay banded with gold that the bar reveals from the left,
// and the carved stone frame it sits in. The fill stands at (16, 16) inside the frame.

#include <cmath>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr int kFillWidth = 568, kFillHeight = 20;
constexpr int kFrameWidth = 600, kFrameHeight = 52;
constexpr int kInset = 16;

} // namespace

void PaintProgressBar(const RecipeFonts&, const std::string& folder)
{
    Canvas canvas(kFillWidth, kFillHeight);
    const Noise noise(0xBA5Eu);
    // Gold lozenges every 40 pixels, with thin gold bands along both edges.
    Mask inlay(kFillWidth, kFillHeight);
    for (int x = 20; x < kFillWidth; x += 40)
        AddPolygon(inlay, {{float(x) - 7.0f, 10.0f}, {float(x), 4.0f}, {float(x) + 7.0f, 10.0f}, {float(x), 16.0f}});
    AddRoundedRect(inlay, -2.0f, 0.0f, float(kFillWidth) + 2.0f, 2.0f, 0.0f);
    AddRoundedRect(inlay, -2.0f, float(kFillHeight) - 2.0f, float(kFillWidth) + 2.0f, float(kFillHeight), 0.0f);
    canvas.PaintAll([&](int x, int y) {
        const float t = float(y) / float(kFillHeight - 1);
        // Glassy stone: bright near the top, deep at the bottom, with a faint marbling.
        Rgb c = Mix(Palette::kTurquoiseLight, Palette::kTurquoiseDark, Clamp01(t * 1.2f));
        c = Mix(c, Hex(0xFFFFFF), Clamp01(1.0f - std::fabs(t - 0.25f) * 8.0f) * 0.35f);
        return Scale(c, 0.9f + noise.Fbm(float(x) * 0.05f, float(y) * 0.2f, 3) * 0.2f);
    });
    const Mask inlayLight = Bevel(inlay, 0.8f, -1.0f, -1.0f, 2.0f);
    canvas.Paint(inlay, [&](int x, int y) {
        const Rgb g = Mix(Palette::kGoldLight, Palette::kGoldDark, float(y) / float(kFillHeight));
        return Scale(g, 1.0f + inlayLight.At(x, y) * 0.4f);
    });
    WriteColourImage(canvas, folder + "loadingbar-fill.png");
}

void PaintProgressFrame(const RecipeFonts&, const std::string& folder)
{
    Canvas canvas(kFrameWidth, kFrameHeight);
    const Noise noise(0xF7A3Eu);
    Mask slab(kFrameWidth, kFrameHeight);
    AddRoundedRect(slab, 3.0f, 3.0f, float(kFrameWidth) - 5.0f, float(kFrameHeight) - 6.0f, 9.0f);
    PaintDropShadow(canvas, slab, 2, 3, 2.5f, 0.6f);
    PaintStoneSlab(canvas, slab, noise, 4.0f, 0.0f);

    // A gold rim around the trough, then the dark trough the fill covers.
    Mask rim(kFrameWidth, kFrameHeight), trough(kFrameWidth, kFrameHeight);
    AddRoundedRect(rim, kInset - 4.0f, kInset - 4.0f, float(kInset + kFillWidth) + 4.0f,
                   float(kInset + kFillHeight) + 4.0f, 4.0f);
    AddRoundedRect(trough, kInset - 1.0f, kInset - 1.0f, float(kInset + kFillWidth) + 1.0f,
                   float(kInset + kFillHeight) + 1.0f, 2.0f);
    const Mask rimLight = Bevel(rim, 1.0f, -1.0f, -1.0f, 3.0f);
    canvas.Paint(Subtract(rim, trough), [&](int x, int y) {
        const Rgb g = Mix(Palette::kGoldLight, Palette::kGoldDark, Clamp01(float(y - kInset + 4) / 28.0f));
        return Scale(g, 1.0f + rimLight.At(x, y) * 0.5f);
    });
    canvas.Paint(trough, [&](int, int y) {
        // Shadowed at the top, where the rim overhangs.
        return Mix(Hex(0x0E0804), Hex(0x2C2014), Clamp01(float(y - kInset) / float(kFillHeight)));
    });
    WriteColourImage(canvas, folder + "loadingbar-frame.png");
    WriteAlphaImage(canvas, folder + "loadingbar-frame-alpha.png");
}

} // namespace ImageGen
