// The game screen's pieces that the player handles or watches: the hand, hammer, owl and menu
// buttons with the gold ring of the tool slider, the owl coins, the glue pots, the close button,
// the professor with his pointing arm and his three speech bubbles, the perfect-game badge, the
// rotating highlight, a gem breaking apart, the temple-progress meter and the tablets of the game
// menu, the level-complete tally and the pause (GameScreenScript.cpp lists every sheet).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/imagegen/CutGems.h"
#include "tools/imagegen/Effects.h"
#include "tools/imagegen/FrameEffects.h"
#include "tools/imagegen/GameScreenArt.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Noise.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

// Paints the pictures of the game screen in code and gathers them into frame sheets.
// PaintGameKitSheets is the way in: it hands one vector to the Add...Sheets helpers in turn, and
// each helper fills its sheets from the painters above it and moves them onto the end. A painter
// draws shapes into masks, then paints the masks onto a canvas from back to front, usually shadow,
// colour, then bevel shading, so the order of the paint calls decides what covers what.
// Coordinates are pixels with y growing downwards. Animations are vectors of canvases, painted
// from a frame number turned into a time or an angle.
constexpr float kPi = 3.14159265f;
// How much of the tally tablet's recess covers what lies behind it.
constexpr float kTallyRecessOpacity = 0.6f;

// A round gold-rimmed stone medallion of a button; `lit` brightens it for the hover look.
Canvas Medallion(int size, bool lit, const Rgb& face)
{
    // The radius stops 5 pixels short of the canvas edge to leave room for the drop shadow. For
    // size 80 the gold reaches radius 35 and the face 29; for size 40 they are 15 and 9, so the
    // rim stays 6 pixels wide at both sizes.
    Canvas canvas(size, size);
    const float c = float(size) / 2.0f, r = c - 5.0f;
    Mask outer(size, size), inner(size, size);
    AddEllipse(outer, c, c, r, r);
    AddEllipse(inner, c, c, r - 6.0f, r - 6.0f);
    PaintDropShadow(canvas, outer, 2, 3, 3.0f, 0.6f);
    const Mask light = Bevel(Blur(outer, 2.0f), 1.0f, -1.0f, -1.0f, 4.0f);
    canvas.Paint(outer, [&](int x, int y) {
        return Scale(Mix(Palette::kGoldLight, Palette::kGoldDark, float(y) / float(size)),
                     1.0f + light.At(x, y) * 0.4f);
    });
    // The light direction is the reverse of the rim's, which makes the face look sunk into the
    // gold instead of raised like it.
    const Mask well = Bevel(Blur(inner, 3.0f), 1.0f, 1.0f, 1.0f, 4.0f);
    canvas.Paint(inner, [&](int x, int y) {
        return Scale(Mix(face, Palette::kInk, float(y) / float(size) * 0.5f),
                     (lit ? 1.35f : 1.0f) + well.At(x, y) * 0.3f);
    });
    // The glow spreads from the face over the rim. Subtracting the area outside the medallion,
    // grown by one pixel, keeps it from leaking past the gold edge onto the shadow or the
    // transparent corners.
    if (lit)
        canvas.Paint(Subtract(Blur(Dilate(inner, 2.0f), 3.0f), Dilate(Subtract(Mask(size, size, 1.0f), outer), 1.0f)),
                     Palette::kTurquoiseLight, 0.25f);
    return canvas;
}

// The symbols are laid out on an 80 by 80 grid and scaled by k. Only the width is read and it
// serves for both sides of the masks, so the canvas has to be square.
void PaintHandSymbol(Canvas& canvas)
{
    const int s = canvas.Width();
    const float k = float(s) / 80.0f;
    Mask hand(s, s);
    AddRoundedRect(hand, 27 * k, 38 * k, 53 * k, 62 * k, 9 * k);
    // The distance from 1.5 makes the two middle fingers longest: the tops lie at 26.5, 23.5, 23.5
    // and 26.5. Each finger is 5.5 wide with a gap of 1, and ends at 44, below the palm's top edge
    // at 38, so that hand and fingers join into one shape.
    for (int f = 0; f < 4; ++f)
        AddRoundedRect(hand, (28 + f * 6.5f) * k, (22 + std::abs(f - 1.5f) * 3) * k, (33.5f + f * 6.5f) * k, 44 * k,
                       2.7f * k);
    // The thumb starts inside the palm and goes into the same mask, so the bevel below runs round
    // the whole hand without a seam.
    AddStroke(hand, {{28 * k, 50 * k}, {20 * k, 40 * k}}, 7 * k, 5 * k);
    canvas.Paint(hand, Hex(0xF0C8A0));
    canvas.Shade(Bevel(hand, 1.0f, -1.0f, -1.0f, 2.0f), 0.5f);
}

// The handle ends inside the head's outline and is painted first, so the head hides the joint. The
// shading uses the union of both masks to avoid a bevel edge where they meet.
void PaintHammerSymbol(Canvas& canvas)
{
    const int s = canvas.Width();
    const float k = float(s) / 80.0f;
    Mask handle(s, s), head(s, s);
    AddStroke(handle, {{30 * k, 60 * k}, {50 * k, 28 * k}}, 6 * k, 5 * k);
    AddPolygon(head, {{36 * k, 22 * k}, {58 * k, 14 * k}, {64 * k, 28 * k}, {42 * k, 36 * k}});
    canvas.Paint(handle, Hex(0x8A5A2A));
    canvas.Paint(head, Hex(0xA8A8B0));
    canvas.Shade(Bevel(Max(handle, head), 1.0f, -1.0f, -1.0f, 2.0f), 0.5f);
}

// A little owl, the seal of a hint coin; drawn at (cx, cy) with size r.
void PaintOwl(Canvas& canvas, float cx, float cy, float r, const Rgb& body)
{
    // Every measure is a multiple of r, so one drawing serves both the small coin and the large
    // button. Width and height are read separately because the coin strip is not square. The ear
    // tufts reach 0.95 r above cy and the body 1.0 r below it.
    const int w = canvas.Width(), h = canvas.Height();
    Mask owl(w, h), eyes(w, h), pupils(w, h), beak(w, h);
    AddEllipse(owl, cx, cy + r * 0.15f, r * 0.7f, r * 0.85f);
    AddPolygon(owl,
               {{cx - r * 0.65f, cy - r * 0.4f}, {cx - r * 0.5f, cy - r * 0.95f}, {cx - r * 0.2f, cy - r * 0.55f}});
    AddPolygon(owl,
               {{cx + r * 0.65f, cy - r * 0.4f}, {cx + r * 0.5f, cy - r * 0.95f}, {cx + r * 0.2f, cy - r * 0.55f}});
    AddEllipse(eyes, cx - r * 0.3f, cy - r * 0.2f, r * 0.26f, r * 0.26f);
    AddEllipse(eyes, cx + r * 0.3f, cy - r * 0.2f, r * 0.26f, r * 0.26f);
    AddEllipse(pupils, cx - r * 0.3f, cy - r * 0.2f, r * 0.1f, r * 0.1f);
    AddEllipse(pupils, cx + r * 0.3f, cy - r * 0.2f, r * 0.1f, r * 0.1f);
    AddPolygon(beak, {{cx - r * 0.1f, cy}, {cx + r * 0.1f, cy}, {cx, cy + r * 0.2f}});
    canvas.Paint(owl, body);
    canvas.Shade(Bevel(Blur(owl, 1.0f), 1.0f, -1.0f, -1.0f, 2.0f), 0.4f);
    canvas.Paint(eyes, Palette::kCream);
    canvas.Paint(pupils, Palette::kInk);
    canvas.Paint(beak, Palette::kGoldDark);
}

void PaintMenuSymbol(Canvas& canvas)
{
    const int s = canvas.Width();
    const float k = float(s) / 80.0f;
    Mask bars(s, s);
    // Three bars, 5 units thick and 11 apart: 26 to 31, 37 to 42 and 48 to 53, which puts them
    // close to the middle of the 80 unit grid.
    for (int i = 0; i < 3; ++i)
        AddRoundedRect(bars, 24 * k, (26 + i * 11) * k, 56 * k, (31 + i * 11) * k, 2.5f * k);
    canvas.Paint(bars, Palette::kGoldLight);
    canvas.Shade(Bevel(bars, 1.0f, -1.0f, -1.0f, 1.5f), 0.4f);
}

// The band lies between radius 33 and 39 and its middle is left open. A medallion of the same size
// has its rim from 29 to 35, so the ring laid over one leaves the face visible.
Canvas ToolSliderRing()
{
    Canvas canvas(80, 80);
    Mask ring(80, 80), hole(80, 80);
    AddEllipse(ring, 40, 40, 39, 39);
    AddEllipse(hole, 40, 40, 33, 33);
    const Mask band = Subtract(ring, hole);
    // The glow goes down before the band, so the gold covers its middle and only the soft edges
    // show on both sides.
    canvas.Paint(Blur(Dilate(band, 2.0f), 3.0f), Palette::kTurquoiseLight, 0.5f);
    canvas.Paint(band, [&](int, int y) { return Mix(Palette::kGoldLight, Palette::kGold, float(y) / 80.0f); });
    canvas.Shade(Bevel(band, 1.0f, -1.0f, -1.0f, 2.0f), 0.5f);
    return canvas;
}

// A clay pot of magic glue, glowing turquoise at its mouth.
Canvas GluePot()
{
    // The shadow comes from the pot alone, before anything else. The glow is painted after the
    // clay so that it spills over the neck, and the mouth last so that it stays crisp within its
    // own glow.
    Canvas canvas(80, 80);
    const Noise noise(0x61E0u);
    Mask pot(80, 80), mouth(80, 80), label(80, 80);
    AddEllipse(pot, 40, 50, 24, 24);
    AddRoundedRect(pot, 28, 20, 52, 36, 4);
    AddEllipse(mouth, 40, 20, 13, 4);
    AddRoundedRect(label, 24, 46, 56, 56, 3);
    PaintDropShadow(canvas, pot, 2, 3, 3.0f, 0.6f);
    const Mask light = Bevel(Blur(pot, 2.0f), 1.0f, -1.0f, -1.0f, 4.0f);
    canvas.Paint(pot, [&](int x, int y) {
        return Scale(Mix(Hex(0xB0683A), Hex(0x6A3A1E), noise.Fbm(x * 0.1f, y * 0.1f, 2)),
                     1.0f + light.At(x, y) * 0.45f);
    });
    canvas.Paint(label, Palette::kGold, 0.9f);
    canvas.Paint(Blur(Dilate(mouth, 4.0f), 4.0f), Palette::kTurquoiseLight, 0.7f);
    canvas.Paint(mouth, Palette::kTurquoise);
    return canvas;
}

// A strip of `count` overlapping or separate coins. The canvas keeps one size for each count, as
// the pictures share a sheet with cells of 180 by 48.
Canvas OwlCoins(int count)
{
    const int w = 180, h = 48;
    Canvas canvas(w, h);
    // Up to four coins stand 42 apart, which leaves 2 pixels between coins 40 wide. From five on
    // the row is squeezed into 140 pixels between the first and last centre: five stand 35 apart,
    // nine 17.5, so they overlap. Taking the first branch for a count of 1 also avoids dividing by
    // zero.
    const float step = count <= 4 ? 42.0f : 140.0f / float(count - 1);
    // Painting from right to left puts each coin on top of its right neighbour, so the leftmost
    // coin is whole. Each coin is finished with shadow, shading and owl before the next, or the
    // owls of covered coins would show through.
    for (int i = count - 1; i >= 0; --i) {
        const float cx = 22.0f + float(i) * step, cy = 24.0f;
        Mask coin(w, h);
        AddEllipse(coin, cx, cy, 20, 20);
        PaintDropShadow(canvas, coin, 2, 2, 2.0f, 0.6f);
        canvas.Paint(coin,
                     [&](int, int y) { return Mix(Palette::kGoldLight, Palette::kGoldDark, float(y) / float(h)); });
        canvas.Shade(Bevel(Blur(coin, 1.0f), 1.0f, -1.0f, -1.0f, 3.0f), 0.45f);
        PaintOwl(canvas, cx, cy + 1.0f, 13.0f, Hex(0x8A6A40));
    }
    return canvas;
}

// A mouse with its right button lit: the tool slider answers to the right button.
Canvas RightButtonMouse()
{
    Canvas canvas(40, 40);
    Mask body(40, 40), right(40, 40), split(40, 40);
    AddRoundedRect(body, 10, 4, 30, 36, 9);
    AddRoundedRect(right, 21, 5, 29, 17, 3);
    AddStroke(split, {{20, 4}, {20, 17}}, 1.5f, 1.5f);
    AddStroke(split, {{10, 18}, {30, 18}}, 1.5f, 1.5f);
    PaintDropShadow(canvas, body, 1, 2, 1.5f, 0.6f);
    canvas.Paint(body, [&](int, int y) { return Mix(Palette::kCream, Palette::kStone, float(y) / 40.0f); });
    canvas.Shade(Bevel(Blur(body, 1.0f), 1.0f, -1.0f, -1.0f, 2.0f), 0.4f);
    // The glow is meant to spill onto the body, so it comes after the body's shading. The dividing
    // lines are painted last to stay dark over both the glow and the gold.
    canvas.Paint(Blur(Dilate(right, 2.0f), 2.0f), Palette::kGoldLight, 0.6f);
    canvas.Paint(right, Palette::kGold);
    canvas.Paint(split, Palette::kInk, 0.8f);
    return canvas;
}

// Both looks share the cross and differ only in the medallion, so swapping them does not move the
// symbol.
Canvas CloseButton(bool lit)
{
    Canvas canvas = Medallion(40, lit, Hex(0x5A2A1A));
    Mask cross(40, 40);
    AddStroke(cross, {{14, 14}, {26, 26}}, 4, 4);
    AddStroke(cross, {{26, 14}, {14, 26}}, 4, 4);
    canvas.Paint(cross, Palette::kCream);
    return canvas;
}

// The explorer professor, from the chest up, turned to the board; `point` 0..1 raises his arm
// from his side until his finger points up and to the left.
Canvas Professor(float point)
{
    const int w = 230, h = 310;
    Canvas canvas(w, h);
    const Noise noise(0x9F0F8u);
    Mask body(w, h), head(w, h), helmet(w, h), arm(w, h), hand(w, h), beard(w, h), eyes(w, h), scarf(w, h);
    // The body runs down to 360 on a canvas 310 high. That puts its rounded lower corners below
    // the picture and he is cut off straight at the bottom edge.
    AddRoundedRect(body, 40, 170, 210, 360, 56);
    AddEllipse(head, 128, 112, 46, 54);
    AddEllipse(helmet, 128, 64, 58, 38);
    AddRoundedRect(helmet, 48, 70, 208, 86, 8);
    // The crown is an ellipse that reaches down to 102. Everything below the brim's lower edge at
    // 86 is cleared, or the helmet, painted after the face, would cover the brows.
    helmet.Apply([&](int, int y, float v) { return y > 86 ? 0.0f : v; });
    // From hanging at his side to pointing up and to the left, at the board.
    const float angle = kPi * (0.5f + 0.75f * point);
    const Point shoulder{66, 196};
    const Point elbow{shoulder.x + std::cos(angle) * 38.0f, shoulder.y + std::sin(angle) * 38.0f};
    // The forearm turns up to 0.2 radians further than the upper arm, so the elbow is straight at
    // rest and slightly bent when he points. The finger follows the forearm's angle.
    const float forearm = angle + 0.2f * point;
    const Point wrist{elbow.x + std::cos(forearm) * 32.0f, elbow.y + std::sin(forearm) * 32.0f};
    AddStroke(arm, {shoulder, elbow, wrist}, 30.0f, 22.0f);
    AddEllipse(hand, wrist.x, wrist.y, 12, 13);
    const Point tip{wrist.x + std::cos(forearm) * 20.0f, wrist.y + std::sin(forearm) * 20.0f};
    AddStroke(hand, {wrist, tip}, 7.0f, 5.0f);
    AddEllipse(beard, 128, 150, 36, 22);
    AddEllipse(eyes, 110, 108, 4.5f, 4.5f);
    AddEllipse(eyes, 146, 108, 4.5f, 4.5f);
    AddPolygon(scarf, {{98, 170}, {158, 170}, {140, 220}, {128, 208}, {116, 220}});
    // One shadow is cast from the union of all the large parts, before any is painted. Separate
    // shadows would fall on the neighbouring parts, such as the head's on the body.
    const Mask figure = Max(Max(Max(body, head), helmet), Max(arm, hand));
    PaintDropShadow(canvas, figure, 4, 5, 5.0f, 0.45f);
    const Rgb khaki = Hex(0xB89A62);
    // Body and arm are lit as one mask, so no bevel line appears at the shoulder. The sleeve must
    // be painted before the hand, which overlaps its end at the wrist.
    const Mask bodyLight = Bevel(Max(body, arm), 8.0f, -1.0f, -0.7f, 14.0f);
    canvas.Paint(Max(body, arm), [&](int x, int y) {
        return Scale(khaki, 0.9f + bodyLight.At(x, y) * 0.35f + noise.Fbm(float(x) * 0.1f, float(y) * 0.1f, 2) * 0.1f);
    });
    Mask strap(w, h);
    AddStroke(strap, {{200, 190}, {90, 310}}, 9, 9);
    AddRoundedRect(strap, 150, 240, 190, 280, 4);
    canvas.Paint(strap, Hex(0x5A3A1E), 0.9f);
    canvas.Paint(scarf, Palette::kTurquoise);
    const Rgb skin = Hex(0xE2AE84);
    const Mask headLight = Bevel(Max(head, hand), 6.0f, -1.0f, -0.8f, 10.0f);
    canvas.Paint(Max(head, hand), [&](int x, int y) { return Scale(skin, 0.92f + headLight.At(x, y) * 0.3f); });
    canvas.Paint(beard, Hex(0xD8D4CC));
    canvas.Paint(eyes, Palette::kInk);
    Mask mouth(w, h);
    // Only the middle point moves: it hangs 6 pixels below the corners at point 0 and 2 at point
    // 1, so the smile flattens as the arm goes up. The brows below rise by 3 pixels over the same
    // span.
    AddStroke(mouth, {{116, 140}, {128, 146 - point * 4.0f}, {140, 140}}, 3.0f, 3.0f);
    canvas.Paint(mouth, Hex(0x6A3020));
    const Mask helmetLight = Bevel(helmet, 5.0f, -1.0f, -1.0f, 10.0f);
    canvas.Paint(helmet, [&](int x, int y) { return Scale(Hex(0xE6D6A8), 0.9f + helmetLight.At(x, y) * 0.35f); });
    Mask band(w, h);
    AddRoundedRect(band, 72, 62, 184, 72, 3);
    canvas.Paint(band, Palette::kGoldDark);
    // The same round spectacles and grey brows as in the main menu.
    Mask glasses(w, h), brows(w, h);
    AddEllipse(glasses, 110, 108, 12, 11);
    AddEllipse(glasses, 146, 108, 12, 11);
    // Growing the lenses by 2 pixels and taking the lenses away leaves just the frames. The bridge
    // spans 122 to 134, exactly from the right edge of one lens to the left edge of the other. The
    // lens tint goes over the eyes, so it has to stay faint.
    Mask rims = Subtract(Dilate(glasses, 2.0f), glasses);
    AddStroke(rims, {{122, 108}, {134, 108}}, 2.0f, 2.0f);
    canvas.Paint(glasses, Palette::kTurquoiseLight, 0.25f);
    canvas.Paint(rims, Palette::kGoldDark);
    AddStroke(brows, {{98, 92}, {110, 89 - point * 3.0f}, {121, 93}}, 4.0f, 3.0f);
    AddStroke(brows, {{135, 93}, {146, 89 - point * 3.0f}, {158, 92}}, 3.0f, 4.0f);
    canvas.Paint(brows, Hex(0xC8C4BC));
    // A magnifier on a cord, his mark.
    Mask lens(w, h), rim(w, h);
    AddEllipse(lens, 176, 232, 13, 13);
    rim = Subtract(Dilate(lens, 3.0f), lens);
    canvas.Paint(lens, Palette::kTurquoiseLight, 0.45f);
    canvas.Paint(rim, Palette::kGold);
    return canvas;
}

// The professor's bubble stands above him: its tail leaves the lower edge near the left and points down
// at his hat.
Canvas SpeechBubble(int w, int h)
{
    Canvas canvas(w, h);
    Mask shape(w, h);
    // The body ends 40 pixels above the canvas bottom and the tail takes up that space. The tail
    // starts 4 pixels inside the body so the two merge: at a height of 170 the body ends at 130
    // and the tail runs from 126 to 166.
    AddRoundedRect(shape, 6.0f, 6.0f, float(w) - 8.0f, float(h) - 40.0f, 24.0f);
    AddPolygon(shape, {{70.0f, float(h) - 44.0f}, {130.0f, float(h) - 44.0f}, {112.0f, float(h) - 4.0f}});
    PaintDropShadow(canvas, shape, 3, 5, 5.0f, 0.5f);
    // Growing the outside by 3 pixels and removing it from the shape shrinks the shape by as much.
    // The gold painted first then stays visible as an even border that also follows the tail; the
    // slight blur softens its inner edge.
    const Mask inside = Subtract(shape, Blur(Dilate(Subtract(Mask(w, h, 1.0f), shape), 3.0f), 0.5f));
    canvas.Paint(shape, Palette::kGold);
    canvas.Paint(inside, [&](int, int y) { return Mix(Hex(0x4A3220), Hex(0x2A1A0E), float(y) / float(h)); });
    return canvas;
}

// Ten frames of a turning seal with `word` across it. Each frame is painted at full size and only
// then scaled, so all parts of the badge grow together.
std::vector<Canvas> BadgeFrames(const RecipeFonts& fonts, const std::string& word)
{
    FontFace face(fonts.title);
    face.SetHinting(false);
    // The word is rendered once and used in every frame. Hinting has to be switched off on the
    // face before this call to affect the letters.
    const TextMask text = RenderText(face, word, 24, 0.5f, 4);
    std::vector<Canvas> frames;
    const int s = 180;
    for (int i = 0; i < 10; ++i) {
        const float t = float(i) / 9.0f;
        Canvas full(s, s);
        Mask seal(s, s), rays(s, s);
        AddEllipse(seal, 90, 90, 62, 62);
        for (int k = 0; k < 16; ++k) {
            // Sixteen rays stand 22.5 degrees apart, and t * 0.6 turns them by about 34 degrees
            // over the animation. Their bases at radius 60 lie under the seal of radius 62, which
            // is painted later and hides them.
            const float a = float(k) / 16.0f * 2.0f * kPi + t * 0.6f;
            AddPolygon(rays, {{90 + std::cos(a - 0.09f) * 60, 90 + std::sin(a - 0.09f) * 60},
                              {90 + std::cos(a) * 86, 90 + std::sin(a) * 86},
                              {90 + std::cos(a + 0.09f) * 60, 90 + std::sin(a + 0.09f) * 60}});
        }
        // Moss leaves between the golden rays: the temple's jade seal, overgrown like its stones.
        Mask leaves(s, s);
        // Leaf k points the same way as ray 2k + 1: leaf 0 and ray 1 both stand at 22.5 degrees
        // before the turn. The rays are painted over the leaves, but a leaf is wider at radius 70
        // than the ray there, so it shows on both sides. Both use the same turn term, so they stay
        // together.
        for (int k = 0; k < 8; ++k) {
            const float a = (float(k) + 0.5f) / 8.0f * 2.0f * kPi + t * 0.6f;
            AddPolygon(leaves, {{90 + std::cos(a) * 56, 90 + std::sin(a) * 56},
                                {90 + std::cos(a - 0.16f) * 70, 90 + std::sin(a - 0.16f) * 70},
                                {90 + std::cos(a) * 82, 90 + std::sin(a) * 82},
                                {90 + std::cos(a + 0.16f) * 70, 90 + std::sin(a + 0.16f) * 70}});
        }
        full.Paint(leaves,
                   [&](int, int y) { return Mix(Palette::kMossLight, Palette::kMossDark, float(y) / float(s)); });
        full.Paint(rays, Palette::kGold, 0.9f);
        PaintDropShadow(full, seal, 3, 4, 4.0f, 0.5f);
        full.Paint(seal,
                   [&](int, int y) { return Mix(Palette::kTurquoise, Palette::kTurquoiseDark, float(y) / float(s)); });
        full.Shade(Bevel(Blur(seal, 2.0f), 1.0f, -1.0f, -1.0f, 4.0f), 0.4f);
        Mask ring(s, s), inner(s, s);
        AddEllipse(ring, 90, 90, 54, 54);
        AddEllipse(inner, 90, 90, 50, 50);
        full.Paint(Subtract(ring, inner), Palette::kGoldLight);
        // Half the rendered size is taken off the centre, so a word of any length sits in the
        // middle of the seal. It is not shrunk to fit, so a longer word needs a smaller text size
        // above.
        const int tx = 90 - text.coverage.Width() / 2, ty = 90 - text.coverage.Height() / 2;
        LetteringStyle style;
        style.outlineWidth = 1.5f;
        style.shadowDx = 1;
        style.shadowDy = 2;
        style.shadowBlur = 2.0f;
        PaintLettering(full, text.coverage, tx, ty, style);
        // The badge lands: it grows from small and settles.
        const float scale = 0.3f + 0.7f * (1.0f - std::pow(1.0f - t, 3.0f)) + 0.08f * std::sin(t * kPi);
        // The last factor climbs from 0 in frame 0 to 0.83 in frame 3 and is capped at 1 from
        // frame 4 on.
        frames.push_back(Transformed(full, scale, scale, std::min(1.0f, t * 2.5f)));
    }
    return frames;
}

std::vector<Canvas> HighlightFrames()
{
    std::vector<Canvas> frames;
    for (int i = 0; i < 12; ++i) {
        // The whole animation turns by one ray spacing, 45 degrees, in steps of 3.75. A thirteenth
        // frame would look like the first, so the loop has no jump. Changing the number of rays or
        // frames means changing the matching divisor here.
        const float turn = float(i) / 12.0f * 2.0f * kPi / 8.0f;
        Canvas frame(128, 128);
        Mask rays(128, 128), ring(128, 128), hole(128, 128);
        for (int k = 0; k < 8; ++k) {
            const float a = float(k) / 8.0f * 2.0f * kPi + turn;
            AddPolygon(rays, {{64 + std::cos(a - 0.12f) * 40, 64 + std::sin(a - 0.12f) * 40},
                              {64 + std::cos(a) * 62, 64 + std::sin(a) * 62},
                              {64 + std::cos(a + 0.12f) * 40, 64 + std::sin(a + 0.12f) * 40}});
        }
        AddEllipse(ring, 64, 64, 44, 44);
        AddEllipse(hole, 64, 64, 38, 38);
        // One full sine wave over the twelve frames, between 0.5 in frame 9 and 1.0 in frame 3, so
        // the brightness closes its loop together with the turn.
        const float pulse = 0.75f + 0.25f * std::sin(float(i) / 12.0f * 2.0f * kPi);
        frame.Paint(Blur(rays, 2.0f), Palette::kGoldLight, 0.8f * pulse);
        frame.Paint(Blur(Subtract(ring, hole), 2.5f), Palette::kTurquoiseLight, pulse);
        frames.push_back(frame);
    }
    return frames;
}

// A gem of the board cracks, splits and the halves fall apart.
std::vector<Canvas> BrokenGemFrames(const GemColour& colour)
{
    std::vector<Canvas> frames;
    // The gem is painted once. Each frame starts from a fresh copy, so its crack gets this frame's
    // strength and does not build up on the last one's.
    const Canvas still = PaintStillGem(80, colour);
    for (int i = 0; i < 10; ++i) {
        const float t = float(i) / 9.0f;
        Canvas whole = still;
        // Frame 0 is the untouched gem. The crack then darkens by thirds and is fully black in
        // frame 3, just before the halves part.
        if (i > 0) {
            Mask crack(80, 80);
            AddStroke(crack, {{40, 10}, {36, 30}, {44, 44}, {38, 70}}, 2.5f, 1.5f);
            whole.Paint(crack, Palette::kInk, std::min(1.0f, t * 3.0f));
        }
        Canvas frame(80, 80);
        // Nothing moves until t passes 0.3. The halves drift apart steadily while the fall grows
        // with the square of the time. After cutting to whole pixels, frame 3 still has 0 and 0,
        // frame 4 has 4 sideways and 0 down, frame 6 has 10 and 5, and frame 9 has 19 and 19.
        const int apart = int(std::max(0.0f, t - 0.3f) * 28.0f);
        const int drop = int(std::max(0.0f, t - 0.3f) * std::max(0.0f, t - 0.3f) * 40.0f);
        Canvas left(80, 80), right(80, 80);
        // Each pixel goes to exactly one half, so with no offset the two fit together without gap
        // or overlap. The border steps through x = 39, 40 and 41, three rows each, and starts
        // again every nine rows, which gives a jagged break.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                (x < 40 + (y % 9) / 3 - 1 ? left : right).At(x, y) = whole.At(x, y);
        // The fade sets in after t = 0.7, so frame 7 is the first to pale, and it reaches 0 in
        // frame 9: the last frame is empty.
        const float fade = 1.0f - SmoothStep(0.7f, 1.0f, t);
        frame.Over(left, -apart, drop, fade);
        frame.Over(right, apart, drop, fade);
        frames.push_back(frame);
    }
    return frames;
}

Canvas MeterFrame()
{
    Canvas canvas(320, 60);
    const Noise noise(0x3E7Eu);
    PaintTablet(canvas, noise, {2, 2, 316, 56}, 14, 14, 0.4f);
    return canvas;
}

// Paints the full rectangle without a mask, so the bar has straight ends. Its colour depends on x
// and runs from moss to turquoise over the whole 280 pixels.
Canvas MeterFill()
{
    Canvas canvas(280, 20);
    canvas.PaintAll([](int x, int y) {
        const Rgb c = Mix(Palette::kMossLight, Palette::kTurquoise, float(x) / 280.0f);
        // The brightest row is y = 7, a little above the middle, at 1.15. It falls to 0.8 at the
        // top row and 0.55 at the bottom, which makes the bar look round.
        return Scale(c, 1.15f - std::fabs(float(y) - 7.0f) / 20.0f);
    });
    return canvas;
}

Canvas Plant()
{
    Canvas canvas(64, 80);
    Mask leaves(64, 80);
    // Five leaves fan out from one foot at (32, 76), the middle one straight up and the others
    // 0.45 radians apart. The lengths alternate 44, 58, 44, 58, 44, so the second and fourth stand
    // out.
    for (int k = 0; k < 5; ++k)
        AddLeaf(leaves, {32, 76}, -kPi / 2.0f + (float(k) - 2.0f) * 0.45f, 44.0f + float(k % 2) * 14.0f, 12.0f);
    PaintDropShadow(canvas, leaves, 2, 2, 2.0f, 0.5f);
    canvas.Paint(leaves, [&](int, int y) { return Mix(Palette::kMossLight, Palette::kMossDark, float(y) / 80.0f); });
    canvas.Shade(Bevel(leaves, 1.0f, -1.0f, -1.0f, 2.0f), 0.4f);
    return canvas;
}

Canvas BonusMark()
{
    Canvas canvas(64, 64);
    PaintGem(canvas, 32.0f, 32.0f, 22.0f);
    return canvas;
}

} // namespace

namespace {

// The tool buttons (plain and lit), the tool slider's ring, the glue pot, the owl coins and the close button.
void AddButtonSheets(std::vector<FrameSheet>& sheets)
{
    FrameSheet tools("game-tools", 80, 80, false);
    // Both looks of each tool come from the same calls, with only `lit` and the name's ending
    // changed, so a plain picture and its "-hover" partner line up exactly. The medallion has to
    // be painted first, as the symbol goes on top of it.
    for (const bool lit : {false, true}) {
        const std::string suffix = lit ? "-hover" : "";
        Canvas hand = Medallion(80, lit, Hex(0x3A5A3A));
        PaintHandSymbol(hand);
        tools.AddImage("tool-hand" + suffix, hand);
        Canvas hammer = Medallion(80, lit, Hex(0x3A5A3A));
        PaintHammerSymbol(hammer);
        tools.AddImage("tool-hammer" + suffix, hammer);
        Canvas owl = Medallion(80, lit, Hex(0x2A4A5A));
        PaintOwl(owl, 40.0f, 41.0f, 22.0f, Hex(0xB08A50));
        tools.AddImage("tool-owl" + suffix, owl);
        Canvas menu = Medallion(80, lit, Hex(0x4A2A1A));
        PaintMenuSymbol(menu);
        tools.AddImage("menu-button" + suffix, menu);
    }
    tools.AddImage("tool-slider", ToolSliderRing());
    tools.AddImage("gluepot", GluePot());
    // The sheet is moved into the vector, so `tools` must not be used after this. The other sheets
    // are handed over in the same way, once their last picture is in.
    sheets.push_back(std::move(tools));

    FrameSheet owls("game-owls", 180, 48, false);
    // The name puts a fixed 0 before the number, which gives two digits only for 1 to 9.
    for (int n = 1; n <= 9; ++n)
        owls.AddImage("hints-eulen-0" + std::to_string(n) + ".bmp", OwlCoins(n));
    sheets.push_back(std::move(owls));

    FrameSheet close("game-close", 40, 40, false);
    close.AddImage("close-button", CloseButton(false));
    close.AddImage("close-button-hover", CloseButton(true));
    // The professor's button shows nothing of its own: the game stretches its hit area over him.
    close.AddImage("professor-hit", Canvas(40, 40));
    close.AddImage("slidertop-mouse", RightButtonMouse());
    sheets.push_back(std::move(close));
}

// The professor pointing, his three speech bubbles, the perfect-game badge and the button highlight.
void AddProfessorSheets(const RecipeFonts& fonts, std::vector<FrameSheet>& sheets)
{
    FrameSheet professor("game-professor", 230, 310, false);
    std::vector<Canvas> pointing;
    // Dividing by 7 for eight frames makes the first exactly 0, arm at his side, and the last
    // exactly 1, pointing.
    for (int i = 0; i < 8; ++i)
        pointing.push_back(Professor(float(i) / 7.0f));
    professor.AddAnimation("professor-pointing", pointing);
    sheets.push_back(std::move(professor));

    // Each bubble has a sheet of its own because the heights differ, and its name serves for both
    // the sheet and the picture.
    const struct
    {
        const char* name;
        int w, h;
    } bubbles[] = {{"profbubble-small", 300, 170}, {"profbubble-medium", 300, 232}, {"profbubble-large", 300, 400}};
    for (const auto& bubble : bubbles) {
        FrameSheet sheet(bubble.name, bubble.w, bubble.h, false);
        sheet.AddImage(bubble.name, SpeechBubble(bubble.w, bubble.h));
        sheets.push_back(std::move(sheet));
    }

    FrameSheet badge("game-badge", 180, 180, false);
    // The word is painted into the badge, so each language needs its own full animation. They have
    // the same cell size and can share the sheet.
    badge.AddAnimation("badge-anim-en", BadgeFrames(fonts, "Perfect!"));
    badge.AddAnimation("badge-anim-de", BadgeFrames(fonts, "Perfekt!"));
    sheets.push_back(std::move(badge));

    FrameSheet highlight("game-highlight", 128, 128, false);
    highlight.AddAnimation("buttonhighlight", HighlightFrames());
    sheets.push_back(std::move(highlight));
}

// The temple-progress meter: its frame, its fill and its marks.
void AddMeterSheets(std::vector<FrameSheet>& sheets)
{
    FrameSheet meter("game-meter", 320, 60, false);
    meter.AddImage("templeprogress-frame", MeterFrame());
    sheets.push_back(std::move(meter));
    FrameSheet fill("game-meterfill", 280, 20, false);
    fill.AddImage("templeprogress-fill", MeterFill());
    sheets.push_back(std::move(fill));
    FrameSheet marks("game-marks", 64, 80, false);
    marks.AddImage("templeprogress-plant", Plant());
    // The gem's canvas is 64 by 64 but the cells of this sheet are 64 by 80. Laying it 8 pixels
    // down centres it, as (80 - 64) / 2 = 8.
    Canvas bonus(64, 80);
    bonus.Over(BonusMark(), 0, 8);
    marks.AddImage("templeprogress-bonus", bonus);
    sheets.push_back(std::move(marks));
}

// The tablets of the game menu, the tallies, the pause and the game-over banner.
void AddTabletSheets(std::vector<FrameSheet>& sheets)
{
    // The cell size and the size given to TabletPicture are written out twice for each tablet and
    // have to be changed together. Only the level tally passes an opacity for its recess; the
    // others leave that argument at its default.
    FrameSheet menuPanel("game-menupanel", 620, 540, false);
    menuPanel.AddImage("gamemenu-panel", TabletPicture(620, 540, 0x3E21u, 0.35f));
    sheets.push_back(std::move(menuPanel));
    FrameSheet tally("game-tallypanel", 600, 610, false);
    // The temple's carving comes out behind the board when a level is solved: it shows through the
    // tablet's recess, dimmed enough for the rows over it to read clearly.
    tally.AddImage("tally-panel", TabletPicture(600, 610, 0x3E22u, 0.35f, kTallyRecessOpacity));
    sheets.push_back(std::move(tally));
    FrameSheet pause("game-pausepanel", 560, 220, false);
    pause.AddImage("pause-panel", TabletPicture(560, 220, 0x3E23u, 0.35f));
    sheets.push_back(std::move(pause));
    // The arcade's tallies have three rows and no temple progress: a shorter tablet.
    FrameSheet arcadeTally("game-arcadetallypanel", 600, 440, false);
    arcadeTally.AddImage("tally-panel-arcade", TabletPicture(600, 440, 0x3E24u, 0.35f));
    sheets.push_back(std::move(arcadeTally));
    // The plate behind the game-over banner, so its words stand clear of the tiles below.
    FrameSheet overPlate("game-overplate", 660, 200, false);
    overPlate.AddImage("gameover-plate", TabletPicture(660, 200, 0x3E25u, 0.2f));
    sheets.push_back(std::move(overPlate));
}

} // namespace

// Returns the sheets in the order the helpers append them, with the broken gems last. The fonts
// are needed only for the words on the badge.
std::vector<FrameSheet> PaintGameKitSheets(const RecipeFonts& fonts)
{
    std::vector<FrameSheet> sheets;
    AddButtonSheets(sheets);
    AddProfessorSheets(fonts, sheets);
    AddMeterSheets(sheets);
    AddTabletSheets(sheets);
    // The breaking of each of the six cut gems.
    FrameSheet brokenGems("game-broken-gems", 80, 80, false);
    // Each colour gives one ten-frame animation, named after the colour, so a change to the list
    // from GemColours changes this sheet as well.
    for (const GemColour& colour : GemColours())
        brokenGems.AddAnimation(std::string("broken-gem-") + colour.name + "_anim.bmp", BrokenGemFrames(colour));
    sheets.push_back(std::move(brokenGems));
    return sheets;
}

} // namespace ImageGen
