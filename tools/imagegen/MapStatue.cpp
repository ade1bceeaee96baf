// The temple map's giant stone head: its pedestal, eyes, mouths and nose, its speech bubble and the
// sprites of its sleep.

#include "tools/imagegen/MapStatue.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

constexpr float kPi = 3.14159265f;

// The plinth under the head, with a recess where the panel texts stand: wide and deep enough for a
// temple's name in two lines above its level.
void PaintPedestal(const std::string& folder)
{
    const int w = 330, h = 300;
    Canvas canvas(w, h);
    const Noise noise(0x9ED1u);
    PaintTablet(canvas, noise, {4.0f, 4.0f, float(w) - 6.0f, float(h) - 4.0f}, 14.0f, 22.0f, 0.4f);
    PaintRecess(canvas, {22.0f, 40.0f, float(w) - 22.0f, 196.0f}, 10.0f, Hex(0x3A2816), Hex(0x1E140A));
    WriteWithAlpha(canvas, folder, "pedestal");
}

// The side only changes the file name. The noise restarts from the same seed in each pass, so the
// stone grain stays still when one lid picture replaces another.
void PaintEyes(const std::string& folder)
{
    const int w = 110, h = 70;
    for (const char* side : {"left", "right"}) {
        for (const char* kind : {"open", "sleepy", "closed"}) {
            Canvas canvas(w, h);
            const Noise noise(0xE7Eu);
            // The eyeball itself is painted on the head; this picture is the lid and the rim, so
            // the pupils behind it show through an open eye and vanish behind a closed one.
            Mask ball(w, h), lid(w, h);
            AddEllipse(ball, 55.0f, 35.0f, 48.0f, 28.0f);
            const std::string k = kind;
            // Rows above this line belong to the lid. The eyeball fills rows 7 to 63 of 70, so 0
            // leaves the lid empty, 36 brings it just past the centre at 35, and 70 covers the
            // whole picture.
            const float lidLine = k == "open" ? 0.0f : (k == "sleepy" ? 36.0f : 70.0f);
            lid.Apply([&](int, int y, float) { return float(y) < lidLine ? 1.0f : 0.0f; });
            // The blur softens the straight lower edge. The product then trims the lid to the
            // eye's outline, grown by one pixel so that it reaches under the rim painted later.
            lid = Multiply(Blur(lid, 1.0f), Dilate(ball, 1.0f));
            const Mask lidLight = Bevel(lid, 3.0f, -1.0f, -1.0f, 4.0f);
            canvas.Paint(lid, [&](int x, int y) {
                return Scale(StoneColour(noise, float(x), float(y), 0.1f), 0.85f + lidLight.At(x, y) * 0.3f);
            });
            if (k != "open") {
                // The lid's lower edge with its lashes of carved grooves.
                const Mask edge = Multiply(Subtract(Dilate(lid, 2.0f), lid), ball);
                canvas.Paint(edge, Hex(0x3A2A1C));
            }
            // The rim is four pixels wide and spans 3 to 107 across and 3 to 67 down, so it just
            // fits the picture. Its relief comes from the filled, grown ellipse, which keeps the
            // ring's inner edge from being lit as a second slope.
            const Mask rim = Subtract(Dilate(ball, 4.0f), ball);
            const Mask rimLight = Bevel(Dilate(ball, 4.0f), 3.0f, -1.0f, -1.0f, 4.0f);
            canvas.Paint(rim, [&](int x, int y) { return Scale(Hex(0x6A5640), 0.8f + rimLight.At(x, y) * 0.3f); });
            WriteWithAlpha(canvas, folder, std::string("eyes-") + kind + "-" + side);
        }
    }
    // Iris, dot and shine go on in this order because they overlap: the shine sits up and left of
    // the centre and covers part of the black dot.
    Canvas pupil(28, 28);
    Mask iris(28, 28), dot(28, 28), shine(28, 28);
    AddEllipse(iris, 14.0f, 14.0f, 12.0f, 12.0f);
    AddEllipse(dot, 14.0f, 14.0f, 6.0f, 6.0f);
    AddEllipse(shine, 10.0f, 9.0f, 3.0f, 3.0f);
    pupil.Paint(iris, [&](int, int y) { return Mix(Palette::kTurquoise, Palette::kTurquoiseDark, float(y) / 28.0f); });
    pupil.Paint(dot, Hex(0x0A0A0A));
    pupil.Paint(shine, Hex(0xFFFFFF), 0.9f);
    WriteWithAlpha(pupil, folder, "pupil");
}

void PaintMouths(const std::string& folder)
{
    const int w = 190, h = 80;
    for (const char* kind : {"grin", "frown", "neutral"}) {
        Canvas canvas(w, h);
        const Noise noise(0x3007u);
        Mask lips(w, h), inside(w, h);
        const std::string k = kind;
        const float bend = k == "grin" ? 18.0f : (k == "frown" ? -16.0f : 0.0f);
        std::vector<Point> upper, lower;
        for (int i = 0; i <= 12; ++i) {
            const float t = float(i) / 12.0f, x = 16.0f + t * 158.0f;
            // The curve is 0 at the corners and 1 in the middle, so bend moves the corners and
            // leaves the middle alone. The grin's upper lip runs from 38 - 18 * 0.6 = 27.2 at the
            // corners to 38 in the middle; the frown's runs from 47.6 to 36, so its corners hang.
            const float curve = std::sin(t * kPi);
            upper.push_back({x, 38.0f - bend * (1.0f - curve) * 0.6f + (bend > 0 ? 0.0f : -curve * 2.0f)});
            // The lips start 2 pixels apart at the corners and open in the middle to 20 for the
            // grin and 9 for the other two.
            lower.push_back({x, 40.0f - bend * (1.0f - curve) * 0.6f + curve * (k == "grin" ? 18.0f : 5.0f)});
        }
        std::vector<Point> hole = upper;
        // The lower lip is added backwards so the outline runs out along one lip and home along
        // the other; in forward order the polygon would cross itself.
        hole.insert(hole.end(), lower.rbegin(), lower.rend());
        AddPolygon(inside, hole);
        AddStroke(lips, upper, 5.0f, 5.0f);
        AddStroke(lips, lower, 6.0f, 6.0f);
        canvas.Paint(Dilate(inside, 1.0f), Hex(0x1E120A));
        if (k == "grin") {
            Mask teeth(w, h);
            for (int i = 0; i < 8; ++i)
                AddRoundedRect(teeth, 46.0f + float(i) * 13.0f, 38.0f, 56.0f + float(i) * 13.0f, 46.0f, 2.0f);
            // Clipping to the hole trims the outer teeth where the lower lip curves up: at x 46 it
            // stands near row 45, above the teeth's bottom at 46. The lips go on afterwards and
            // cover the cut edges.
            canvas.Paint(Multiply(teeth, inside), Hex(0xE8DCC0));
        }
        const Mask lit = Bevel(lips, 2.0f, -1.0f, -1.0f, 3.0f);
        canvas.Paint(lips, [&](int x, int y) {
            return Scale(StoneColour(noise, float(x), float(y), -0.2f), 0.85f + lit.At(x, y) * 0.3f);
        });
        WriteWithAlpha(canvas, folder, std::string("mouth-") + kind);
    }
}

// Both states share one outline and one noise seed, so the pressed picture differs in shade alone
// and the nose does not jump when the two are swapped.
void PaintNose(const std::string& folder)
{
    const int w = 70, h = 96;
    for (const char* state : {"normal", "pressed"}) {
        Canvas canvas(w, h);
        const Noise noise(0x705Eu);
        Mask nose(w, h), nostrils(w, h);
        AddPolygon(nose, {{35.0f, 4.0f},
                          {50.0f, 58.0f},
                          {64.0f, 78.0f},
                          {52.0f, 92.0f},
                          {18.0f, 92.0f},
                          {6.0f, 78.0f},
                          {20.0f, 58.0f}});
        AddEllipse(nostrils, 24.0f, 84.0f, 6.0f, 4.0f);
        AddEllipse(nostrils, 46.0f, 84.0f, 6.0f, 4.0f);
        const bool pressed = std::string(state) == "pressed";
        PaintDropShadow(canvas, nose, 4, 5, 4.0f, 0.6f);
        PaintStoneSlab(canvas, Blur(nose, 1.0f), noise, 10.0f, 0.0f);
        canvas.Paint(Subtract(Dilate(nose, 1.5f), nose), Hex(0x3A2A1C), 0.7f);
        canvas.Paint(nostrils, Hex(0x2A1A10));
        if (pressed)
            canvas.Shade(nose, -0.18f);
        WriteWithAlpha(canvas, folder, std::string("nose-") + state);
    }
}

// Room for five lines of the statue's longest words; the tail points at the head's left side.
void PaintBubble(const std::string& folder)
{
    const int w = 470, h = 215;
    // The first two tail points lie inside the body, which ends at row 176, so the tail joins it
    // without a gap; the third is the tip, near the bottom right corner.
    WriteWithAlpha(LeatherBubble(w, h, {6.0f, 6.0f, float(w) - 24.0f, 176.0f}, 24.0f,
                                 {{380.0f, 160.0f}, {428.0f, 150.0f}, {466.0f, 210.0f}}),
                   folder, "statue-bubble");
}

// The sleep sprite: a "Z" of turquoise mist, in four frames that swell and turn a little.
void PaintSleepFrames(const RecipeFonts& fonts, const std::string& folder)
{
    FontFace face(fonts.textBold);
    face.SetHinting(false);
    for (int frame = 0; frame < 4; ++frame) {
        const int size = 30 + frame * 6;
        const TextMask z = RenderText(face, "Z", size, 0.0f, 6);
        Canvas canvas(64, 64);
        LetteringStyle style;
        style.top = Palette::kTurquoiseLight;
        style.bottom = Palette::kTurquoise;
        style.outline = Palette::kTurquoiseDark;
        style.outlineWidth = 1.5f;
        style.shadowOpacity = 0.3f;
        style.shadowDx = 1;
        style.shadowDy = 2;
        // Only the font size differs between frames: 30, 36, 42 and 48. Taking half the letter's
        // size from 32, the middle of the canvas, makes it swell about a fixed centre.
        PaintLettering(canvas, z.coverage, 32 - z.coverage.Width() / 2, 32 - z.coverage.Height() / 2, style);
        WriteWithAlpha(canvas, folder, "sleeping-" + std::to_string(frame));
    }
}

} // namespace

// The helpers share no state and read none of each other's pictures, so their order is free.
void PaintMapStatue(const RecipeFonts& fonts, const std::string& folder)
{
    PaintPedestal(folder);
    PaintEyes(folder);
    PaintMouths(folder);
    PaintNose(folder);
    PaintBubble(folder);
    PaintSleepFrames(fonts, folder);
}

} // namespace ImageGen
