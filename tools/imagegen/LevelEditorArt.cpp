// The level editor's pictures (leveleditor.krc), at the 1024 x 768 design size: the workshop
// backdrop with the sunken board well and the tool strip, the right-hand stone panel, the command
// buttons, one brush swatch per field state, the small edit frame and slider groove, and the
// professor pointing (six frames) for the developer's blitter test.

#include <cmath>
#include <string>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

// The field states a brush paints, with the colour of their gem (the blank state is stone).
struct TSwatch
{
    // Becomes part of the file name, so each state may appear only once in the table.
    int state;
    std::uint32_t colour;
};

// Both the painter and the file list walk this table, so a new entry gets its picture and its
// listed names together. The numbers have gaps: 8 and 14 have no swatch.
constexpr TSwatch kSwatches[] = {
    {0, 0x7CD04A},  {1, 0xD8302C},  {2, 0xEE8A24},  {3, 0xF2D23A},  {4, 0x2C64D8},  {5, 0xF4F2EC},
    {6, 0x26221E},  {7, 0x000000},  {9, 0x7CC8F0},  {10, 0x8A3CC8}, {11, 0xEE84B8}, {12, 0x8A5A2C},
    {13, 0x1E6A2E}, {15, 0xB8B8B4}, {16, 0x707070}, {17, 0x3C3C3C},
};

// Paints from back to front: stones, well, lattice, then the tool strip. Later layers cover
// earlier ones, so the order matters.
void PaintBackground(const std::string& folder)
{
    constexpr int kWidth = 1024, kHeight = 768;
    Canvas canvas(kWidth, kHeight);
    const Noise noise(0x5E32u);
    // Dark temple flagstones, in blocks of 128 with mortar lines.
    canvas.PaintAll([&](int x, int y) {
        // Odd rows are shifted by half a block. The point (100, 10) lies in block 0 of row 0,
        // while (100, 100) lies in row 1 and gets (100 + 64) / 128 = block 1.
        const int bx = (x + ((y / 96) % 2) * 64) / 128, by = y / 96;
        // The random part depends on the block and not the pixel, so one stone keeps one base tone
        // throughout.
        const float tone = 0.30f + noise.Random(bx, by) * 0.12f;
        Rgb c = Scale(StoneColour(noise, float(x), float(y), tone), 0.55f);
        // The same shift as above gives the place inside the block; its first two columns and rows
        // are mortar, so joints fall exactly where the block number changes.
        const int mx = (x + ((y / 96) % 2) * 64) % 128, my = y % 96;
        if (mx < 2 || my < 2)
            c = Scale(Palette::kMortar, 0.8f);
        return c;
    });
    // The board well: a recess with a gold rim, where the board lies.
    const Box well{5.0f, 30.0f, 805.0f, 630.0f};
    // The rim reaches 4 pixels beyond the well on each side, and its inner edge is the same box
    // and radius that the recess fills next, so no stone shows between them.
    PaintGoldRim(canvas, {well.left - 4.0f, well.top - 4.0f, well.right + 4.0f, well.bottom + 4.0f}, 12.0f, well, 9.0f,
                 0.75f);
    PaintRecess(canvas, well, 9.0f, Hex(0x10302E), Hex(0x071A1A));
    // A faint lattice in the well, every 40 pixels, for judging sizes.
    Mask lattice(kWidth, kHeight);
    // Lines are counted from the well's corner but kept 4 pixels off its edge, so the first
    // upright line is at x 45 and the last at 765, which divides the 800 pixels into 20 cells.
    for (int y = int(well.top) + 4; y < int(well.bottom) - 4; ++y)
        for (int x = int(well.left) + 4; x < int(well.right) - 4; ++x)
            if ((x - int(well.left)) % 40 == 0 || (y - int(well.top)) % 40 == 0)
                lattice.At(x, y) = 1.0f;
    canvas.Paint(lattice, Palette::kTurquoise, 0.12f);
    // The tool strip below the well.
    const Box strip{5.0f, 640.0f, 805.0f, 763.0f};
    const Mask stripShape = RoundedBox(canvas, strip, 10.0f);
    PaintStoneSlab(canvas, stripShape, noise, 5.0f, 0.25f);
    // Comes after the slab so that the gold lies over the stone's edge. The inner box is 3 pixels
    // in and its radius 3 smaller, which keeps the corners concentric.
    PaintGoldRim(canvas, strip, 10.0f, {strip.left + 3.0f, strip.top + 3.0f, strip.right - 3.0f, strip.bottom - 3.0f},
                 7.0f, 0.6f);
    // The .jpg ending makes the writer choose JPEG. The stones cover the whole canvas, so no alpha
    // file is needed.
    WriteColourImage(canvas, folder + "s32-background.jpg");
}

void PaintPanel(const std::string& folder)
{
    // 1024 - 214 leaves 810 columns, just clear of the well's rim, which ends at x 809.
    constexpr int kWidth = 214, kHeight = 768;
    Canvas canvas(kWidth, kHeight);
    const Noise noise(0x5E33u);
    PaintTablet(canvas, noise, {4.0f, 4.0f, float(kWidth) - 6.0f, float(kHeight) - 8.0f}, 16.0f, 12.0f, 0.35f);
    WriteWithAlpha(canvas, folder, "s32-panelright");
}

// Builds one brush picture in layers: shadow, gold rim, shaded face, then a cross for the blank
// state or a glint for a gem.
void PaintSwatch(const std::string& folder, const TSwatch& swatch)
{
    constexpr int kSize = 44;
    Canvas canvas(kSize, kSize);
    const Box body{3.0f, 3.0f, float(kSize) - 5.0f, float(kSize) - 5.0f};
    const Mask shape = RoundedBox(canvas, body, 7.0f);
    PaintDropShadow(canvas, shape, 1, 2, 1.5f, 0.6f);
    PaintGoldRim(canvas, body, 7.0f, {body.left + 3.0f, body.top + 3.0f, body.right - 3.0f, body.bottom - 3.0f}, 5.0f,
                 0.9f);
    const Box face{body.left + 3.0f, body.top + 3.0f, body.right - 3.0f, body.bottom - 3.0f};
    const Mask faceShape = RoundedBox(canvas, face, 5.0f);
    const Mask light = Bevel(faceShape, 1.5f, -1.0f, -1.2f, 4.0f);
    // The blank state takes its look from the stone noise, so its colour in the table is not read.
    const bool blank = swatch.state == 7;
    const Noise noise(0x5E40u + std::uint32_t(swatch.state));
    canvas.Paint(faceShape, [&](int x, int y) {
        Rgb c = blank ? StoneColour(noise, float(x), float(y), 0.5f) : Hex(swatch.colour);
        // Runs from 0 at the top of the face to 1 at its bottom, so the brightness below falls
        // from 1.1 to 0.8.
        const float t = Clamp01((float(y) - face.top) / (face.bottom - face.top));
        c = Scale(c, 1.1f - 0.3f * t);
        const float l = light.At(x, y);
        // Positive light mixes towards white and negative light darkens: 0.5 adds 22.5 percent
        // white, -0.5 scales the colour by 0.75.
        return l > 0 ? Mix(c, Hex(0xFFFFFF), l * 0.45f) : Scale(c, 1.0f + l * 0.5f);
    });
    if (blank) {
        // The blank tile: a carved cross, nothing to find.
        Mask cross(kSize, kSize);
        AddStroke(cross, {{14.0f, 14.0f}, {30.0f, 30.0f}}, 3.0f, 3.0f);
        AddStroke(cross, {{30.0f, 14.0f}, {14.0f, 30.0f}}, 3.0f, 3.0f);
        canvas.Paint(cross, Palette::kStoneDark, 0.9f);
    } else {
        // A glint in the upper left.
        Mask glint(kSize, kSize);
        AddEllipse(glint, 15.0f, 14.0f, 4.0f, 3.0f);
        canvas.Paint(Blur(glint, 1.0f), Hex(0xFFFFFF), 0.7f);
    }
    WriteWithAlpha(canvas, folder, "s32-brush-" + std::to_string(swatch.state));
}

// The shadow goes down first, then the rim, then the recess inside it. The boxes lie 4 pixels
// apart on each side, which is the width of the visible gold.
void PaintEditFrame(const std::string& folder)
{
    constexpr int kWidth = 90, kHeight = 44;
    Canvas canvas(kWidth, kHeight);
    const Box outer{2.0f, 2.0f, float(kWidth) - 3.0f, float(kHeight) - 3.0f};
    const Box inner{6.0f, 6.0f, float(kWidth) - 7.0f, float(kHeight) - 7.0f};
    PaintDropShadow(canvas, RoundedBox(canvas, outer, 8.0f), 1, 2, 1.5f, 0.6f);
    PaintGoldRim(canvas, outer, 8.0f, inner, 5.0f, 0.9f);
    PaintRecess(canvas, inner, 5.0f, Hex(0x0B3A3C), Hex(0x15605E));
    WriteWithAlpha(canvas, folder, "s32-editframe");
}

void PaintSliderGroove(const std::string& folder)
{
    constexpr int kWidth = 190, kHeight = 28;
    Canvas canvas(kWidth, kHeight);
    // The rows 6 to 22 centre the groove in the 28 pixel height; the rim takes 3 pixels on each
    // side and leaves a channel 10 pixels high.
    const Box outer{2.0f, 6.0f, float(kWidth) - 3.0f, 22.0f};
    const Box inner{5.0f, 9.0f, float(kWidth) - 6.0f, 19.0f};
    PaintGoldRim(canvas, outer, 7.0f, inner, 4.0f, 0.85f);
    PaintRecess(canvas, inner, 4.0f, Hex(0x0B3A3C), Hex(0x15605E));
    WriteWithAlpha(canvas, folder, "s32-slidertrack");
}

// The professor from the waist up, his right arm sweeping from his side up to point ahead.
void PaintProfessorFrame(const std::string& folder, int frame)
{
    constexpr int kWidth = 100, kHeight = 140;
    Canvas canvas(kWidth, kHeight);
    // Seed and body position are the same for every frame, so the cloth pattern does not change
    // while the arm moves.
    const Noise noise(0x9A0Fu);
    Mask body(kWidth, kHeight), head(kWidth, kHeight), hat(kWidth, kHeight), arm(kWidth, kHeight),
        beard(kWidth, kHeight);
    AddRoundedRect(body, 28.0f, 62.0f, 72.0f, 136.0f, 12.0f);
    AddEllipse(head, 50.0f, 46.0f, 15.0f, 17.0f);
    AddEllipse(hat, 50.0f, 32.0f, 27.0f, 6.0f);
    AddRoundedRect(hat, 36.0f, 14.0f, 64.0f, 33.0f, 8.0f);
    AddEllipse(beard, 50.0f, 58.0f, 11.0f, 8.0f);
    // Each frame turns the arm by 22 degrees, from -10 in frame 0 to 100 in frame 5.
    const float angle = (-10.0f + 22.0f * float(frame)) * 3.14159265f / 180.0f;
    const Point shoulder{68.0f, 72.0f};
    // Image rows grow downwards, so the sine is negated to make a larger angle lift the hand; the
    // extra 10 lowers the whole sweep. Frame 2, at 34 degrees, puts the hand near (91, 66).
    const Point hand{shoulder.x + 28.0f * std::cos(angle), shoulder.y + 28.0f * std::sin(-angle) + 10.0f};
    AddStroke(arm, {shoulder, hand}, 11.0f, 8.0f);
    Mask fist(kWidth, kHeight);
    AddEllipse(fist, hand.x, hand.y, 5.5f, 5.5f);
    Mask finger(kWidth, kHeight);
    // Continues from the hand at the arm's own angle, so finger and arm turn together.
    AddStroke(finger, {hand, {hand.x + 9.0f * std::cos(angle), hand.y - 9.0f * std::sin(angle)}}, 3.0f, 2.5f);

    // One shadow is cast from the joined outline; separate ones would fall on the parts already
    // painted.
    Mask all = Max(Max(Max(body, head), Max(hat, arm)), Max(fist, finger));
    PaintDropShadow(canvas, all, 2, 3, 2.5f, 0.5f);
    const Mask bodyLight = Bevel(body, 2.0f, -1.0f, -1.0f, 6.0f);
    canvas.Paint(body, [&](int x, int y) {
        const Rgb khaki = Scale(Hex(0xB8A064), 0.9f + noise.Fbm(float(x) * 0.15f, float(y) * 0.15f, 2) * 0.2f);
        const float l = bodyLight.At(x, y);
        return l > 0 ? Mix(khaki, Hex(0xF0E0B0), l * 0.4f) : Scale(khaki, 1.0f + l * 0.4f);
    });
    canvas.Paint(arm, Hex(0xA89058));
    canvas.Paint(Max(fist, finger), Hex(0xE8B890));
    const Mask headLight = Bevel(head, 2.0f, -1.0f, -1.0f, 5.0f);
    // The head follows the body and arm, and beard, eyes and hat follow the head, so the brim
    // covers the top of the face.
    canvas.Paint(head, [&](int x, int y) {
        const float l = headLight.At(x, y);
        const Rgb skin = Hex(0xE8B890);
        return l > 0 ? Mix(skin, Hex(0xFFE8D0), l * 0.5f) : Scale(skin, 1.0f + l * 0.4f);
    });
    canvas.Paint(beard, Hex(0xE8E4DC));
    Mask eyes(kWidth, kHeight);
    AddEllipse(eyes, 44.0f, 44.0f, 1.8f, 2.2f);
    AddEllipse(eyes, 56.0f, 44.0f, 1.8f, 2.2f);
    canvas.Paint(eyes, Palette::kInk);
    // The gradient starts at the crown's top, row 14, and is complete 24 rows later at 38, the
    // lower edge of the brim.
    canvas.Paint(hat, [&](int, int y) { return Mix(Hex(0xD8C08A), Hex(0x8A7448), Clamp01(float(y - 14) / 24.0f)); });
    Mask band(kWidth, kHeight);
    AddRoundedRect(band, 36.0f, 26.0f, 64.0f, 30.0f, 1.0f);
    canvas.Paint(band, Palette::kTurquoiseDark);
    WriteWithAlpha(canvas, folder, "professor-pointing-" + std::to_string(frame));
}

// Writes the pictures whose names LevelEditorFiles lists; the two are kept in step by hand, except
// for the swatches. File names are appended directly to the folder, so it must end with a
// separator.
void PaintLevelEditorArt(const RecipeFonts& fonts, const std::string& folder)
{
    const std::string& out = folder;
    PaintBackground(out);
    PaintPanel(out);
    PaintStoneButtons(fonts, folder, "s32-button", 100);
    for (const TSwatch& swatch : kSwatches)
        PaintSwatch(out, swatch);
    PaintEditFrame(out);
    PaintSliderGroove(out);
    for (int frame = 0; frame < 6; ++frame)
        PaintProfessorFrame(out, frame);
}

// Gives names without the folder, 59 in all: the backdrop alone, and 29 pictures with an alpha
// file each.
std::vector<std::string> LevelEditorFiles()
{
    std::vector<std::string> files = {"s32-background.jpg", "s32-panelright.png", "s32-panelright-alpha.png"};
    // These states must match the names PaintStoneButtons writes for the s32-button prefix.
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
        files.push_back(std::string("s32-button-") + state + ".png");
        files.push_back(std::string("s32-button-") + state + "-alpha.png");
    }
    for (const TSwatch& swatch : kSwatches) {
        files.push_back("s32-brush-" + std::to_string(swatch.state) + ".png");
        files.push_back("s32-brush-" + std::to_string(swatch.state) + "-alpha.png");
    }
    for (const char* name : {"s32-editframe", "s32-slidertrack"}) {
        files.push_back(std::string(name) + ".png");
        files.push_back(std::string(name) + "-alpha.png");
    }
    // The frame count here has to equal the one in PaintLevelEditorArt.
    for (int frame = 0; frame < 6; ++frame) {
        files.push_back("professor-pointing-" + std::to_string(frame) + ".png");
        files.push_back("professor-pointing-" + std::to_string(frame) + "-alpha.png");
    }
    return files;
}

} // namespace

std::vector<Recipe> LevelEditorRecipes()
{
    // The painter is handed over as a function, so nothing is drawn here; only the list of names
    // is built.
    return {{"leveleditor", LevelEditorFiles(), PaintLevelEditorArt}};
}

} // namespace ImageGen
