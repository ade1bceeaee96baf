// The mouse cursors: the pointing hand, the digging hammer, the hourglass, the gem and the owl, and
// the frames of the hammer turning into the hand. Each is drawn with a dark outline so it reads on
// stone and on moss alike; the hot spot (where the tip points) sits near the top-left corner.

#include <cmath>
#include <string>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

// Shared by the cursors here except the owl, which sets its own size. The shapes are placed in
// absolute pixels, so a change here does not rescale the drawings.
constexpr int kCursorWidth = 46;
constexpr int kCursorHeight = 51;
// The blend divides by one less than this, so it has to be at least 2.
constexpr int kTransitionFrames = 8;

const Rgb kSkinLight = Hex(0xF4CFA0);
const Rgb kSkin = Hex(0xD89A62);
const Rgb kSkinDark = Hex(0x8A5430);
const Rgb kWoodLight = Hex(0xC88A4A);
const Rgb kWoodDark = Hex(0x5A3416);

// A shape with its outline and a shading from light (top-left) to dark (bottom-right).
void PaintOutlined(Canvas& canvas, const Mask& shape, const Rgb& light, const Rgb& dark, float opacity)
{
    // The ink goes down first and spreads past the shape on all sides; the fill then covers the
    // middle, so only a rim stays dark. At an opacity below 1 some ink shows through the fill as
    // well.
    canvas.Paint(Blur(Dilate(shape, 1.6f), 0.6f), Palette::kInk, opacity);
    // The shade follows the diagonal of the canvas, not of the shape, so parts painted separately
    // share one light. On the 46 x 51 canvas the size is 97, and the factor 1.4 makes the dark
    // colour complete from x + y = 70 on.
    const float size = float(canvas.Width() + canvas.Height());
    canvas.Paint(
        shape, [&](int x, int y) { return Mix(light, dark, Clamp01(float(x + y) / size * 1.4f)); }, opacity);
}

// The pointing hand, its fingertip at (3, 4) when unturned.
void PaintHand(Canvas& canvas, float opacity)
{
    Mask palm(canvas.Width(), canvas.Height());
    AddRoundedRect(palm, 12.0f, 20.0f, 34.0f, 44.0f, 8.0f);
    Mask finger(canvas.Width(), canvas.Height());
    AddStroke(finger, {{4.5f, 5.5f}, {16.0f, 24.0f}}, 6.0f, 8.0f);
    Mask folded(canvas.Width(), canvas.Height());
    for (int i = 0; i < 3; ++i)
        AddEllipse(folded, 30.0f + float(i) * 1.5f, 23.0f + float(i) * 6.5f, 6.0f, 4.0f);
    Mask thumb(canvas.Width(), canvas.Height());
    AddStroke(thumb, {{14.0f, 38.0f}, {7.0f, 31.0f}}, 7.0f, 5.0f);
    // The parts are joined before painting so that one outline runs round the whole hand; outlined
    // one by one, finger, knuckles and thumb would show ink lines where they cross the palm.
    const Mask hand = Max(Max(palm, finger), Max(folded, thumb));
    PaintOutlined(canvas, hand, kSkinLight, kSkin, opacity);
    // Knuckle creases and the cuff of a field shirt.
    Mask creases(canvas.Width(), canvas.Height());
    for (int i = 0; i < 2; ++i)
        AddStroke(creases, {{25.0f, 26.0f + float(i) * 6.5f}, {33.0f, 26.5f + float(i) * 6.5f}}, 1.0f, 1.0f);
    canvas.Paint(creases, kSkinDark, opacity * 0.7f);
    // Painted last because it overlaps the palm, which reaches down to y = 44, and has to hide its
    // lower outline.
    Mask cuff(canvas.Width(), canvas.Height());
    AddRoundedRect(cuff, 18.0f, 42.0f, 40.0f, 50.0f, 3.0f);
    PaintOutlined(canvas, cuff, Palette::kMossLight, Palette::kMossDark, opacity);
}

// The hammer, the corner of its head at (4, 4).
void PaintHammer(Canvas& canvas, float opacity)
{
    // The handle starts at (15, 15), inside the head's polygon, so the head has to be painted
    // after it to cover that end.
    Mask handle(canvas.Width(), canvas.Height());
    AddStroke(handle, {{15.0f, 15.0f}, {41.0f, 47.0f}}, 5.0f, 6.5f);
    PaintOutlined(canvas, handle, kWoodLight, kWoodDark, opacity);
    Mask head(canvas.Width(), canvas.Height());
    AddPolygon(head, {{4.0f, 4.0f}, {13.0f, 2.0f}, {28.0f, 15.0f}, {20.0f, 24.0f}, {6.0f, 13.0f}});
    PaintOutlined(canvas, head, Palette::kStoneLight, Palette::kStoneDark, opacity);
    Mask band(canvas.Width(), canvas.Height());
    AddStroke(band, {{11.0f, 16.5f}, {20.0f, 7.5f}}, 3.0f, 3.0f);
    canvas.Paint(band, Palette::kGold, opacity);
}

void PaintHandCursor(const RecipeFonts&, const std::string& folder)
{
    Canvas canvas(kCursorWidth, kCursorHeight);
    PaintHand(canvas, 1.0f);
    WriteWithAlpha(canvas, folder, "cursor-hand");
}

void PaintHammerCursor(const RecipeFonts&, const std::string& folder)
{
    Canvas canvas(kCursorWidth, kCursorHeight);
    PaintHammer(canvas, 1.0f);
    WriteWithAlpha(canvas, folder, "cursor-hammer");
}

// Frame 0 is the hammer, the last frame the hand: played forwards the hammer becomes the hand.
void PaintTransition(const RecipeFonts&, const std::string& folder)
{
    for (int frame = 0; frame < kTransitionFrames; ++frame) {
        const float t = float(frame) / float(kTransitionFrames - 1);
        // Smoothstep: the blend starts and ends slowly but still hits exactly 0 and 1 at the ends.
        // Frame 3 has t = 3/7 = 0.43 and eased = 0.39, so the hammer is painted at 0.61 and the
        // hand over it at 0.39.
        const float eased = t * t * (3.0f - 2.0f * t);
        Canvas canvas(kCursorWidth, kCursorHeight);
        if (eased < 1.0f)
            PaintHammer(canvas, 1.0f - eased);
        if (eased > 0.0f)
            PaintHand(canvas, eased);
        WriteWithAlpha(canvas, folder, "cursor-transition-" + std::to_string(frame));
    }
}

void PaintHourglassCursor(const RecipeFonts&, const std::string& folder)
{
    Canvas canvas(kCursorWidth, kCursorHeight);
    Mask tip(kCursorWidth, kCursorHeight);
    AddPolygon(tip, {{3.0f, 4.0f}, {13.0f, 7.0f}, {7.0f, 13.0f}});
    PaintOutlined(canvas, tip, Palette::kGoldLight, Palette::kGold, 1.0f);
    Mask glass(kCursorWidth, kCursorHeight);
    AddPolygon(glass, {{14.0f, 12.0f}, {38.0f, 12.0f}, {27.5f, 29.0f}, {38.0f, 46.0f}, {14.0f, 46.0f}, {24.5f, 29.0f}});
    PaintOutlined(canvas, glass, Hex(0xE8F8F4), Hex(0x9CC8C0), 0.9f);
    // Upper sand, lower heap and the thin stream share one mask, painted without an outline. The
    // stream runs from the upper tip at y = 27 to y = 40, past the heap's peak at 35, so no gap
    // opens between them.
    Mask sand(kCursorWidth, kCursorHeight);
    AddPolygon(sand, {{18.0f, 16.0f}, {34.0f, 16.0f}, {26.0f, 27.0f}});
    AddPolygon(sand, {{17.0f, 43.0f}, {35.0f, 43.0f}, {26.0f, 35.0f}});
    AddStroke(sand, {{26.0f, 27.0f}, {26.0f, 40.0f}}, 1.2f, 1.2f);
    canvas.Paint(sand, Hex(0xE8B860));
    // The bars overlap the ends of the glass by a pixel (13 against 12, 45 against 46), so they
    // are painted last to cover its edges.
    Mask frame(kCursorWidth, kCursorHeight);
    AddRoundedRect(frame, 11.0f, 8.0f, 41.0f, 13.0f, 2.0f);
    AddRoundedRect(frame, 11.0f, 45.0f, 41.0f, 50.0f, 2.0f);
    PaintOutlined(canvas, frame, kWoodLight, kWoodDark, 1.0f);
    WriteWithAlpha(canvas, folder, "cursor-hourglass");
}

void PaintGemCursor(const RecipeFonts&, const std::string& folder)
{
    Canvas canvas(kCursorWidth, kCursorHeight);
    Mask tip(kCursorWidth, kCursorHeight);
    AddPolygon(tip, {{3.0f, 4.0f}, {16.0f, 8.0f}, {8.0f, 16.0f}});
    PaintOutlined(canvas, tip, Palette::kGoldLight, Palette::kGold, 1.0f);
    PaintGem(canvas, 26.0f, 29.0f, 15.0f);
    WriteWithAlpha(canvas, folder, "cursor-gem");
}

// The owl of the hint tool, wider than tall; the tip of its beak-side ear at (3, 3).
void PaintOwlCursor(const RecipeFonts&, const std::string& folder)
{
    constexpr int kWidth = 51;
    constexpr int kHeight = 43;
    Canvas canvas(kWidth, kHeight);
    Mask body(kWidth, kHeight);
    AddEllipse(body, 26.0f, 26.0f, 17.0f, 15.5f);
    AddPolygon(body, {{3.0f, 3.0f}, {17.0f, 13.0f}, {11.0f, 19.0f}});
    // This ear mirrors the other about the body's middle at x = 26: 3 becomes 49, 17 becomes 35
    // and 11 becomes 41. Body and ears share a mask and so one outline.
    AddPolygon(body, {{49.0f, 3.0f}, {35.0f, 13.0f}, {41.0f, 19.0f}});
    PaintOutlined(canvas, body, Hex(0xB08458), Hex(0x5A3A1E), 1.0f);
    Mask belly(kWidth, kHeight);
    AddEllipse(belly, 26.0f, 33.0f, 9.0f, 7.0f);
    canvas.Paint(belly, Hex(0xE8D2A8), 0.9f);
    for (float cx : {19.0f, 33.0f}) {
        Mask eye(kWidth, kHeight);
        AddEllipse(eye, cx, 22.0f, 6.0f, 6.0f);
        canvas.Paint(eye, Palette::kGoldLight);
        Mask pupil(kWidth, kHeight);
        AddEllipse(pupil, cx + 0.5f, 22.5f, 2.6f, 2.6f);
        canvas.Paint(pupil, Palette::kInk);
    }
    Mask beak(kWidth, kHeight);
    AddPolygon(beak, {{24.0f, 26.0f}, {28.0f, 26.0f}, {26.0f, 31.0f}});
    canvas.Paint(beak, Palette::kGoldDark);
    WriteWithAlpha(canvas, folder, "cursor-owl");
}

std::vector<std::string> TransitionFiles()
{
    // The names must match those PaintTransition writes; each frame counts twice, as picture and
    // as alpha file, which gives 16.
    std::vector<std::string> files;
    for (int frame = 0; frame < kTransitionFrames; ++frame) {
        files.push_back("cursor-transition-" + std::to_string(frame) + ".png");
        files.push_back("cursor-transition-" + std::to_string(frame) + "-alpha.png");
    }
    return files;
}

} // namespace

std::vector<Recipe> CursorRecipes()
{
    // Each recipe ties a name to the files it yields and the function that paints them. The file
    // names have to follow the base name used inside that painter.
    return {
        {"cursor-hand", {"cursor-hand.png", "cursor-hand-alpha.png"}, PaintHandCursor},
        {"cursor-hammer", {"cursor-hammer.png", "cursor-hammer-alpha.png"}, PaintHammerCursor},
        {"cursor-transition", TransitionFiles(), PaintTransition},
        {"cursor-hourglass", {"cursor-hourglass.png", "cursor-hourglass-alpha.png"}, PaintHourglassCursor},
        {"cursor-gem", {"cursor-gem.png", "cursor-gem-alpha.png"}, PaintGemCursor},
        {"cursor-owl", {"cursor-owl.png", "cursor-owl-alpha.png"}, PaintOwlCursor},
    };
}

} // namespace ImageGen
