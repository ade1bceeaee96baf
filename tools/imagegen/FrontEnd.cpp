// The pictures of the game's front end: the jungle backdrop with its volcano, three bands of
// clouds that tile side by side, the main menu's panel, the professor and his speech bubble, the
// dialog tablet of the player and options screens, and the two farewell pictures.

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

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The time of day of a backdrop: 0 the bright afternoon of the menus, 1 dusk, 2 night.
struct Daylight
{
    Rgb skyTop, skyHorizon, far, near, canopyDark, canopyLight;
    float sunX, sunY, sunGlow;
};

Daylight LightOf(int time)
{
    if (time == 1)
        return {Hex(0x2B3D6E), Hex(0xF2A058), Hex(0x6A5A78), Hex(0x3C3A4E), Hex(0x121C14),
                Hex(0x3E5A28), 760.0f,        420.0f,        1.0f};
    if (time == 2)
        return {Hex(0x060C22), Hex(0x25355E), Hex(0x1C2640), Hex(0x141C2C), Hex(0x060C0A),
                Hex(0x1C3428), 800.0f,        150.0f,        0.35f};
    return {Hex(0x3C8EC8), Hex(0xF4DCA0), Hex(0x7EA6A4), Hex(0x4E7A5E), Hex(0x12301A),
            Hex(0x5E9A36), 640.0f,        300.0f,        0.6f};
}

// A ridge line across the picture: y of the ridge at x.
float Ridge(const Noise& noise, float x, float base, float amplitude, float scale, int seed)
{
    return base - noise.Fbm(x * scale + float(seed) * 13.0f, float(seed), 4) * amplitude;
}

// The sky with the sun's glow, and the stars at night.
void PaintSky(Canvas& canvas, const Daylight& light, const Noise& noise, int time)
{
    // Sky, with the sun's glow.
    canvas.PaintAll([&](int x, int y) {
        const float t = std::pow(Clamp01(float(y) / 520.0f), 1.3f);
        Rgb c = Mix(light.skyTop, light.skyHorizon, t);
        const float dx = (float(x) - light.sunX) / 420.0f, dy = (float(y) - light.sunY) / 300.0f;
        const float glow = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy)) * light.sunGlow;
        return Mix(c, Hex(0xFFF4D0), glow * 0.55f);
    });
    if (time == 2) // stars
        for (int i = 0; i < 260; ++i) {
            const int x = int(noise.Random(i, 1) * kWidth), y = int(noise.Random(i, 2) * 360.0f);
            canvas.Blend(x, y, Hex(0xFFFFF0), 0.4f + noise.Random(i, 3) * 0.6f);
        }
}

// The far hills, the volcano with its glowing crater, the far temple among its trees and the near hills.
void PaintHills(Canvas& canvas, const Daylight& light, const Noise& noise, int time)
{
    // Far hills, then the volcano at the left, then the near hills with the temple.
    Mask far(kWidth, kHeight), volcano(kWidth, kHeight), near(kWidth, kHeight), temple(kWidth, kHeight);
    far.Apply([&](int x, int y, float) {
        return SmoothStep(-1.0f, 1.0f, float(y) - Ridge(noise, float(x), 470.0f, 90.0f, 0.004f, 1));
    });
    // The cone: flanks falling from the crater (about x 55, y 362) to both sides.
    volcano.Apply([&](int x, int y, float) {
        const float dx = std::fabs(float(x) - 58.0f);
        const float flank = 362.0f + std::max(0.0f, dx - 26.0f) * 0.62f + std::max(0.0f, dx - 160.0f) * 0.5f;
        const float rough = noise.Fbm(float(x) * 0.03f, 7.0f, 3) * 10.0f;
        return SmoothStep(-1.0f, 1.0f, float(y) - flank - rough);
    });
    near.Apply([&](int x, int y, float) {
        return SmoothStep(-1.0f, 1.0f, float(y) - Ridge(noise, float(x), 560.0f, 70.0f, 0.006f, 2));
    });
    // A stepped temple far off on the hills at the right, clear of the credits that scroll up the
    // middle: a soft silhouette a little darker than the hills, its foot lost in the haze.
    const float templeX = 736.0f, templeFoot = 520.0f;
    for (int step = 0; step < 5; ++step) {
        const float half = 52.0f - float(step) * 9.5f, top = 468.0f - float(step + 1) * 14.0f;
        AddRoundedRect(temple, templeX - half, top, templeX + half, templeFoot, 1.5f);
    }
    AddRoundedRect(temple, templeX - 9.0f, 384.0f, templeX + 9.0f, 400.0f, 1.5f);
    AddPolygon(temple, {{templeX - 12.0f, 386.0f}, {templeX, 376.0f}, {templeX + 12.0f, 386.0f}});
    // Crowns of the trees around its foot: foliage in the haze, not stone; crowns standing apart
    // beside the temple would read as smudges.
    Mask trees(kWidth, kHeight);
    // They stand close together in front of its lowest steps, no wider than the temple.
    for (int i = 0; i < 8; ++i) {
        const float x = templeX - 46.0f + float(i) * 13.0f + noise.Random(i, 41) * 4.0f;
        const float r = 9.0f + noise.Random(i, 42) * 5.0f;
        AddEllipse(trees, x, 456.0f - noise.Random(i, 43) * 6.0f + std::fabs(float(i) - 3.5f) * 2.0f, r, r * 0.8f);
    }
    const Rgb hazeFar = Mix(light.far, light.skyHorizon, 0.35f);
    canvas.Paint(far, [&](int x, int y) {
        return Scale(hazeFar, 0.92f + noise.Fbm(float(x) * 0.02f, float(y) * 0.02f, 3) * 0.16f);
    });
    const Mask hazedTemple = Blur(temple, 1.2f);
    const Rgb templeShade = Mix(Scale(hazeFar, 0.74f), Palette::kStone, 0.15f);
    canvas.Paint(hazedTemple, [&](int x, int y) {
        // Lit a little on the side towards the sun, and fading into the haze towards its foot.
        const float lit = x < int(templeX) ? 0.05f : -0.03f;
        const float mist = SmoothStep(455.0f, 520.0f, float(y));
        return Mix(Scale(templeShade, 1.0f + lit), Mix(hazeFar, light.skyHorizon, 0.25f), mist * 0.6f);
    });
    const Rgb treeShade = Scale(Mix(hazeFar, light.near, 0.3f), 0.9f);
    canvas.Paint(Blur(trees, 1.2f), [&](int x, int y) {
        return Scale(treeShade, 0.94f + noise.Fbm(float(x) * 0.08f, float(y) * 0.08f, 2) * 0.12f);
    });
    canvas.Paint(volcano, [&](int x, int y) {
        const float streak = noise.Ridged(float(x) * 0.05f, float(y) * 0.01f, 3);
        Rgb rock = Mix(Mix(Hex(0x5A4A44), light.far, 0.4f), Hex(0x2A2220), streak * 0.5f);
        const float greenery = SmoothStep(470.0f, 560.0f, float(y));
        return Mix(rock, light.near, greenery);
    });
    // A dull glow in the crater.
    Mask crater(kWidth, kHeight);
    AddEllipse(crater, 58.0f, 364.0f, 30.0f, 6.0f);
    canvas.Paint(Blur(crater, 4.0f), Hex(0xFF7A2A), time == 0 ? 0.5f : 0.85f);
    canvas.Paint(near, [&](int x, int y) {
        return Scale(light.near, 0.85f + noise.Fbm(float(x) * 0.015f, float(y) * 0.02f, 4) * 0.3f);
    });
}

// The canopy in front of the hills.
void PaintCanopy(Canvas& canvas, const Daylight& light, const Noise& noise)
{
    // The canopy: layers of crowns, darker and larger towards the viewer.
    for (int layer = 0; layer < 3; ++layer) {
        Mask crowns(kWidth, kHeight);
        const float baseY = 600.0f + float(layer) * 60.0f;
        const float size = 40.0f + float(layer) * 22.0f;
        for (int i = 0; i < 60; ++i) {
            const float x = float(i) / 60.0f * 1100.0f - 40.0f + noise.Random(layer, i, 1) * 30.0f;
            const float y = baseY - noise.Random(layer, i, 2) * 40.0f;
            const float r = size * (0.7f + noise.Random(layer, i, 3) * 0.6f);
            AddEllipse(crowns, x, y, r, r * 0.8f);
        }
        AddRoundedRect(crowns, -10.0f, baseY, float(kWidth) + 10.0f, float(kHeight) + 10.0f, 0.0f);
        const Mask lit = Bevel(crowns, 6.0f, -0.6f, -1.0f, 10.0f);
        PaintDropShadow(canvas, crowns, 0, -6, 10.0f, 0.35f);
        const float depth = float(layer) / 2.0f;
        canvas.Paint(crowns, [&](int x, int y) {
            const float leaf = noise.Fbm(float(x) * 0.08f + float(layer) * 50.0f, float(y) * 0.08f, 3);
            Rgb c = Mix(light.canopyLight, light.canopyDark, 0.35f + depth * 0.45f);
            c = Scale(c, 0.75f + leaf * 0.5f + std::max(0.0f, lit.At(x, y)) * 0.35f);
            return c;
        });
    }
}

// The palms over the canopy.
void PaintPalms(Canvas& canvas, const Daylight& light, const Noise& noise)
{
    // Palms standing out of the canopy at both sides.
    Mask trunks(kWidth, kHeight), fronds(kWidth, kHeight);
    const float palmX[] = {180.0f, 250.0f, 880.0f, 960.0f};
    const float palmTop[] = {470.0f, 520.0f, 440.0f, 500.0f};
    for (int p = 0; p < 4; ++p) {
        std::vector<Point> trunk;
        for (float t = 0.0f; t <= 1.0f; t += 0.05f)
            trunk.push_back({palmX[p] + std::sin(t * 2.0f + float(p)) * 18.0f, 720.0f - t * (720.0f - palmTop[p])});
        AddStroke(trunks, trunk, 14.0f, 7.0f);
        const Point crown = trunk.back();
        for (int f = 0; f < 9; ++f) {
            const float a = -3.14159f + float(f) / 8.0f * 3.14159f + noise.Random(p, f) * 0.2f;
            AddLeaf(fronds, crown, a + (a < -1.57f ? -0.3f : 0.3f), 90.0f + noise.Random(p, f, 2) * 30.0f, 16.0f);
        }
    }
    canvas.Paint(trunks, Scale(Mix(Hex(0x5A4630), light.canopyDark, 0.4f), 1.0f));
    canvas.Paint(fronds, [&](int x, int y) {
        return Scale(Mix(light.canopyLight, light.canopyDark, 0.45f),
                     0.8f + noise.Fbm(float(x) * 0.05f, float(y) * 0.05f, 2) * 0.4f);
    });
}

Canvas PaintJungle(int time)
{
    const Daylight light = LightOf(time);
    const Noise noise(0x4A9617u);
    Canvas canvas(kWidth, kHeight);
    PaintSky(canvas, light, noise, time);
    PaintHills(canvas, light, noise, time);
    PaintCanopy(canvas, light, noise);
    PaintPalms(canvas, light, noise);
    return canvas;
}

// A band of clouds that continues from its right edge into its left.
void PaintClouds(const std::string& folder, const std::string& name, int height, int count, float size, float opacity,
                 std::uint32_t seed, const Rgb& lit, const Rgb& shade)
{
    const Noise noise(seed);
    // Painted three widths wide and cut from the middle, so the blur runs on across both edges.
    Mask wide(kWidth * 3, height);
    for (int i = 0; i < count; ++i) {
        const float cx = noise.Random(i, 1) * kWidth;
        const float cy = float(height) * (0.35f + noise.Random(i, 2) * 0.3f);
        const float r = size * (0.6f + noise.Random(i, 3) * 0.7f);
        for (int puff = 0; puff < 6; ++puff) {
            const float px = cx + (noise.Random(i, puff, 4) - 0.5f) * r * 2.6f;
            const float py = cy + (noise.Random(i, puff, 5) - 0.6f) * r * 0.8f;
            const float pr = r * (0.45f + noise.Random(i, puff, 6) * 0.45f);
            for (const float shift : {0.0f, float(kWidth), float(2 * kWidth)})
                AddEllipse(wide, px + shift, py, pr, pr * 0.72f);
        }
    }
    // Flat bottoms, soft edges.
    wide.Apply([&](int, int y, float v) { return v * (1.0f - SmoothStep(0.7f, 0.95f, float(y) / float(height))); });
    const Mask blurred = Blur(wide, 3.0f);
    Mask soft(kWidth, height);
    soft.Apply([&](int x, int y, float) { return blurred.At(x + kWidth, y); });
    Canvas canvas(kWidth, height);
    canvas.Paint(
        soft,
        [&](int x, int y) {
            const float n = noise.Fbm(float(x % kWidth) * 0.02f, float(y) * 0.03f, 3);
            const float top = 1.0f - float(y) / float(height);
            return Mix(shade, lit, Clamp01(top * 1.2f + n * 0.4f - 0.1f));
        },
        opacity);
    WriteWithAlpha(canvas, folder, name);
}

// The professor in his menu pose: a greying explorer in a pith helmet, from the chest up, one hand
// raised to greet.
void PaintProfessorPicture(const std::string& folder)
{
    const int width = 240, height = 430;
    Canvas canvas(width, height);
    const Noise noise(0x9F0F7u);
    Mask body(width, height), head(width, height), helmet(width, height), arm(width, height), hand(width, height),
        beard(width, height), eyes(width, height), scarf(width, height);
    AddRoundedRect(body, 30.0f, 210.0f, 215.0f, 470.0f, 60.0f);
    AddEllipse(head, 122.0f, 150.0f, 48.0f, 58.0f);
    AddEllipse(helmet, 122.0f, 100.0f, 60.0f, 40.0f);
    AddRoundedRect(helmet, 40.0f, 108.0f, 204.0f, 124.0f, 8.0f);
    helmet.Apply([&](int, int y, float v) { return y > 124 ? 0.0f : v; });
    AddStroke(arm, {{200.0f, 300.0f}, {222.0f, 230.0f}, {214.0f, 160.0f}}, 36.0f, 28.0f);
    AddEllipse(hand, 214.0f, 140.0f, 20.0f, 24.0f);
    AddEllipse(beard, 122.0f, 190.0f, 38.0f, 24.0f);
    AddEllipse(eyes, 104.0f, 146.0f, 5.0f, 5.0f);
    AddEllipse(eyes, 140.0f, 146.0f, 5.0f, 5.0f);
    AddPolygon(scarf, {{92.0f, 210.0f}, {152.0f, 210.0f}, {134.0f, 262.0f}, {122.0f, 250.0f}, {110.0f, 262.0f}});
    const Mask figure = Max(Max(Max(body, head), helmet), Max(arm, hand));
    PaintDropShadow(canvas, figure, 4, 6, 6.0f, 0.5f);
    const Mask bodyLight = Bevel(Max(body, arm), 8.0f, -1.0f, -0.7f, 14.0f);
    const Rgb khaki = Hex(0xB89A62);
    canvas.Paint(Max(body, arm), [&](int x, int y) {
        return Scale(khaki, 0.9f + bodyLight.At(x, y) * 0.35f + noise.Fbm(float(x) * 0.1f, float(y) * 0.1f, 2) * 0.1f);
    });
    // Pockets and a belt strap across the chest.
    Mask details(width, height);
    AddStroke(details, {{40.0f, 260.0f}, {200.0f, 420.0f}}, 10.0f, 10.0f);
    AddRoundedRect(details, 60.0f, 300.0f, 100.0f, 340.0f, 4.0f);
    canvas.Paint(details, Hex(0x6A4A28), 0.85f);
    canvas.Paint(scarf, Palette::kTurquoise);
    const Rgb skin = Hex(0xE8B890);
    const Mask headLight = Bevel(Max(head, hand), 6.0f, -1.0f, -0.8f, 10.0f);
    canvas.Paint(Max(head, hand), [&](int x, int y) { return Scale(skin, 0.92f + headLight.At(x, y) * 0.3f); });
    canvas.Paint(beard, Hex(0xD8D4CC));
    canvas.Paint(eyes, Palette::kInk);
    Mask smile(width, height);
    AddStroke(smile, {{110.0f, 176.0f}, {122.0f, 182.0f}, {134.0f, 176.0f}}, 3.0f, 3.0f);
    canvas.Paint(smile, Hex(0x7A4030));
    const Mask helmetLight = Bevel(helmet, 5.0f, -1.0f, -1.0f, 10.0f);
    canvas.Paint(helmet, [&](int x, int y) { return Scale(Hex(0xE6D6A8), 0.9f + helmetLight.At(x, y) * 0.35f); });
    Mask band(width, height);
    AddRoundedRect(band, 64.0f, 98.0f, 180.0f, 108.0f, 3.0f);
    canvas.Paint(band, Palette::kGoldDark);
    // Round spectacles with a glint.
    Mask glasses(width, height), rims(width, height);
    AddEllipse(glasses, 104.0f, 146.0f, 13.0f, 12.0f);
    AddEllipse(glasses, 140.0f, 146.0f, 13.0f, 12.0f);
    rims = Subtract(Dilate(glasses, 2.0f), glasses);
    AddStroke(rims, {{117.0f, 146.0f}, {127.0f, 146.0f}}, 2.0f, 2.0f);
    canvas.Paint(glasses, Palette::kTurquoiseLight, 0.25f);
    canvas.Paint(rims, Palette::kGoldDark);
    WriteWithAlpha(canvas, folder, "professor");
}

void PaintSpeechBubble(const std::string& folder)
{
    const int width = 400, height = 170;
    WriteWithAlpha(LeatherBubble(width, height, {6.0f, 6.0f, float(width) - 10.0f, 128.0f}, 26.0f,
                                 {{300.0f, 120.0f}, {350.0f, 120.0f}, {372.0f, 164.0f}}),
                   folder, "profbubble");
}

void PaintJungleBackdrop(const RecipeFonts&, const std::string& folder)
{
    WriteColourImage(PaintJungle(0), folder + "jungle-backdrop.jpg");
}

void PaintCloudBands(const RecipeFonts&, const std::string& folder)
{
    PaintClouds(folder, "front-clouds", 150, 7, 46.0f, 0.95f, 0xC10D1u, Hex(0xFFFFFF), Hex(0xC8D4DC));
    PaintClouds(folder, "middle-clouds", 130, 9, 34.0f, 0.8f, 0xC10D2u, Hex(0xFFF8EA), Hex(0xB8C4CE));
    PaintClouds(folder, "back-clouds", 110, 12, 24.0f, 0.6f, 0xC10D3u, Hex(0xFFF2DA), Hex(0xAAB6C2));
}

void PaintFrontEndPanels(const RecipeFonts&, const std::string& folder)
{
    WriteWithAlpha(TabletPicture(300, 436, 0x3E11u, 0.45f), folder, "mainmenu-panel");
    WriteWithAlpha(TabletPicture(620, 440, 0x3E12u, 0.3f), folder, "dialog-panel");
    PaintProfessorPicture(folder);
    PaintSpeechBubble(folder);
}

void PaintFarewellPictures(const RecipeFonts&, const std::string& folder)
{
    WriteColourImage(PaintJungle(1), folder + "shutdown-1.jpg");
    WriteColourImage(PaintJungle(2), folder + "shutdown-2.jpg");
}

} // namespace

std::vector<Recipe> FrontEndRecipes()
{
    return {
        {"jungle-backdrop", {"jungle-backdrop.jpg"}, PaintJungleBackdrop},
        {"clouds",
         {"front-clouds.png", "front-clouds-alpha.png", "middle-clouds.png", "middle-clouds-alpha.png",
          "back-clouds.png", "back-clouds-alpha.png"},
         PaintCloudBands},
        {"frontend-panels",
         {"mainmenu-panel.png", "mainmenu-panel-alpha.png", "dialog-panel.png", "dialog-panel-alpha.png",
          "professor.png", "professor-alpha.png", "profbubble.png", "profbubble-alpha.png"},
         PaintFrontEndPanels},
        {"farewell", {"shutdown-1.jpg", "shutdown-2.jpg"}, PaintFarewellPictures},
    };
}

} // namespace ImageGen
