// The widgets of the game's screens: the message- and choice-box tablets and the dim behind them,
// stone buttons in their states, check box, slider, edit field, list box, tooltip popup, the hint
// medallion, the counter's slot and a small progress bar. Sizes are for the 1024 x 768 design
// screen; every picture but the progress fill has an alpha image.

#include <cmath>
#include <string>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

// Paints a tablet, then the title's gold band and its stone over the recess, so the tablet must
// come first. The seed changes only the stone's pattern.
void PaintBoxPanel(const std::string& folder, const std::string& name, int width, int height, std::uint32_t seed)
{
    Canvas canvas(width, height);
    const Noise noise(seed);
    PaintTablet(canvas, noise, {6.0f, 4.0f, float(width) - 10.0f, float(height) - 12.0f}, 18.0f, 26.0f, 0.35f);
    // A gold band under the title, with a turquoise stone at its middle.
    const float cx = float(width) * 0.5f;
    // The recess runs from x 32 to width - 36, so the band stops 28 pixels short of it at both
    // ends: from 60 to 496 in a panel 560 wide. The gem's centre, 75.5, is halfway between the
    // band's edges, 74 and 77.
    Mask band(width, height);
    AddRoundedRect(band, 60.0f, 74.0f, float(width) - 64.0f, 77.0f, 1.5f);
    const Mask bandLight = Bevel(band, 0.6f, -1.0f, -1.0f, 2.0f);
    canvas.Paint(band, [&](int x, int y) { return Scale(Palette::kGold, 0.85f + bandLight.At(x, y) * 0.4f); });
    PaintGem(canvas, cx, 75.5f, 8.0f);
    WriteWithAlpha(canvas, folder, name);
}

// Normal, Hover and Disabled share one geometry and differ in colour, rim brightness and glow;
// Pressed alone moves the body and turns the light round.
enum class ButtonState
{
    Normal,
    Hover,
    Pressed,
    Disabled,
};

// Layers go down as glow, shadow, rim and face. The canvas size is the same for each state, so the
// pictures can replace one another in place.
void PaintButton(const std::string& folder, const std::string& name, int width, int height, ButtonState state)
{
    Canvas canvas(width, height);
    // The seed depends on the width and not on the state, so the grain stays put when a button
    // changes state.
    const Noise noise(0xB077u + std::uint32_t(width));
    const bool pressed = state == ButtonState::Pressed;
    // Pressing moves top and bottom together: at height 48 the body goes from 3..42 to 4..43 and
    // keeps its size.
    const float sink = pressed ? 1.0f : 0.0f;
    const Box body{4.0f, 3.0f + sink, float(width) - 5.0f, float(height) - 6.0f + sink};
    const Mask shape = RoundedBox(canvas, body, 12.0f);
    // Painted first, so the body covers the glow's middle and leaves just the halo around it.
    if (state == ButtonState::Hover)
        canvas.Paint(Blur(Dilate(shape, 2.0f), 2.5f), Palette::kTurquoiseLight, 0.8f);
    PaintDropShadow(canvas, shape, 1, pressed ? 1 : 3, pressed ? 1.0f : 2.0f, 0.7f);
    PaintGoldRim(canvas, body, 12.0f, {body.left + 3.0f, body.top + 3.0f, body.right - 3.0f, body.bottom - 3.0f}, 9.0f,
                 state == ButtonState::Hover ? 1.15f : (state == ButtonState::Disabled ? 0.7f : 1.0f));
    // The same box and radius as the hole in the rim above; change both together, or a gap or
    // overlap appears between gold and stone.
    const Box face{body.left + 3.0f, body.top + 3.0f, body.right - 3.0f, body.bottom - 3.0f};
    const Mask faceShape = RoundedBox(canvas, face, 9.0f);
    // Pressed faces are lit from below, as if pushed into the wall.
    const Mask light = Bevel(faceShape, 2.0f, pressed ? 1.0f : -1.0f, pressed ? 1.2f : -1.2f, 5.0f);
    // The face is height - 15 pixels high, 33 for a height of 48. There is no lower limit here, so
    // the height must stay above 15.
    const float span = face.bottom - face.top;
    canvas.Paint(faceShape, [&](int x, int y) {
        const float t = Clamp01((float(y) - face.top) / span);
        Rgb c = Mix(Hex(0x6E5238), Hex(0x3A2A1C), t);
        if (state == ButtonState::Hover)
            c = Mix(Hex(0x866446), Hex(0x45321F), t);
        // The dark colour is on top here, the reverse of the other states, to match the light from
        // below.
        if (pressed)
            c = Mix(Hex(0x3A2A1C), Hex(0x5A4430), t);
        c = Scale(c, 0.9f + noise.Fbm(float(x) * 0.1f, float(y) * 0.1f, 2) * 0.2f);
        const float l = light.At(x, y);
        // Positive light mixes in pale stone, negative light darkens: -1 would scale the colour by
        // 0.6.
        c = l > 0 ? Mix(c, Palette::kStoneLight, l * 0.35f) : Scale(c, 1.0f + l * 0.4f);
        // Comes after the shading, so grain and highlights lose their colour too. A quarter of the
        // original colour remains: (0.4, 0.3, 0.2) becomes (0.325, 0.3, 0.275).
        if (state == ButtonState::Disabled) {
            const float grey = (c.r + c.g + c.b) / 3.0f;
            c = Mix(c, Rgb{grey, grey, grey}, 0.75f);
        }
        return c;
    });
    WriteWithAlpha(canvas, folder, name);
}

// Both pictures share frame and recess, so switching between them changes nothing but the tick.
void PaintCheckBox(const std::string& folder, const std::string& name, bool ticked)
{
    constexpr int kSize = 40;
    Canvas canvas(kSize, kSize);
    const Box outer{3.0f, 2.0f, 35.0f, 34.0f};
    PaintDropShadow(canvas, RoundedBox(canvas, outer, 6.0f), 1, 2, 1.5f, 0.7f);
    const Box inner{6.0f, 5.0f, 32.0f, 31.0f};
    PaintGoldRim(canvas, outer, 6.0f, inner, 4.0f);
    PaintRecess(canvas, inner, 4.0f, Hex(0x241A12), Hex(0x130D08));
    if (ticked) {
        Mask tick(kSize, kSize);
        AddStroke(tick, {{11.0f, 18.0f}, {17.0f, 25.0f}, {29.0f, 9.0f}}, 5.0f, 4.0f);
        // The blurred copy goes under the sharp tick as its glow; in the other order it would wash
        // out the stroke.
        canvas.Paint(Blur(tick, 2.0f), Palette::kTurquoiseLight, 0.7f);
        canvas.Paint(tick, [&](int, int y) { return Mix(Palette::kTurquoiseLight, Palette::kTurquoise, y / 30.0f); });
    }
    WriteWithAlpha(canvas, folder, name);
}

void PaintSliderTrack(const std::string& folder)
{
    constexpr int kWidth = 320, kHeight = 28;
    Canvas canvas(kWidth, kHeight);
    const Box outer{2.0f, 6.0f, float(kWidth) - 3.0f, 22.0f};
    PaintDropShadow(canvas, RoundedBox(canvas, outer, 8.0f), 1, 2, 1.5f, 0.6f);
    // Leaves a gold rim 3 pixels wide around a groove 10 pixels high, from y 9 to 19.
    const Box inner{5.0f, 9.0f, float(kWidth) - 6.0f, 19.0f};
    PaintGoldRim(canvas, outer, 8.0f, inner, 5.0f);
    PaintRecess(canvas, inner, 5.0f, Hex(0x0B3A3C), Hex(0x15605E));
    WriteWithAlpha(canvas, folder, "slider-track");
}

void PaintSliderKnob(const std::string& folder, const std::string& name, bool active)
{
    constexpr int kWidth = 28, kHeight = 40;
    Canvas canvas(kWidth, kHeight);
    const Box body{4.0f, 3.0f, 23.0f, 35.0f};
    const Mask shape = RoundedBox(canvas, body, 7.0f);
    // The glow lies under shadow and body, so it shows only around the knob.
    if (active)
        canvas.Paint(Blur(Dilate(shape, 1.5f), 2.0f), Palette::kTurquoiseLight, 0.9f);
    PaintDropShadow(canvas, shape, 1, 2, 1.5f, 0.7f);
    const Mask light = Bevel(shape, 1.2f, -1.0f, -1.2f, 4.0f);
    canvas.Paint(shape, [&](int x, int y) {
        // 3 and 32 are the body's top and height, so the gradient runs from light gold at y 3 to
        // dark gold at y 35. They must follow any change to the body box.
        const Rgb g = Mix(Palette::kGoldLight, Palette::kGoldDark, Clamp01((float(y) - 3.0f) / 32.0f));
        return Scale(g, (active ? 1.1f : 1.0f) * (1.0f + light.At(x, y) * 0.5f));
    });
    // The centre of the body: (4 + 23) / 2 = 13.5 and (3 + 35) / 2 = 19.
    PaintGem(canvas, 13.5f, 19.0f, 5.5f);
    WriteWithAlpha(canvas, folder, name);
}

// Serves the edit field, the list box and the counter slot. The radius must be more than 3, since
// the inner corners use radius - 3.
void PaintFramedField(const std::string& folder, const std::string& name, int width, int height, float radius)
{
    Canvas canvas(width, height);
    const Box outer{2.0f, 2.0f, float(width) - 4.0f, float(height) - 5.0f};
    PaintDropShadow(canvas, RoundedBox(canvas, outer, radius), 2, 3, 2.0f, 0.6f);
    // For 340 x 48 the outer box ends at (336, 43) and the inner one spans (6, 6) to (332, 39), so
    // 326 x 33 pixels remain for the content.
    const Box inner{outer.left + 4.0f, outer.top + 4.0f, outer.right - 4.0f, outer.bottom - 4.0f};
    PaintGoldRim(canvas, outer, radius, inner, radius - 3.0f);
    PaintRecess(canvas, inner, radius - 3.0f, Hex(0x261B12), Hex(0x150E08));
    WriteWithAlpha(canvas, folder, name);
}

void PaintCaret(const std::string& folder)
{
    Canvas canvas(4, 28);
    // Row 27 is the last of 28, so the gradient ends exactly on the darker turquoise.
    canvas.PaintAll([](int, int y) { return Mix(Palette::kTurquoiseLight, Palette::kTurquoise, float(y) / 27.0f); });
    WriteWithAlpha(canvas, folder, "editfield-caret");
}

void PaintSelection(const std::string& folder)
{
    // Ten pixels narrower than the 326 pixel inside of the list box frame, so width changes in
    // either picture affect the fit.
    constexpr int kWidth = 316, kHeight = 28;
    Canvas canvas(kWidth, kHeight);
    const Box bar{1.0f, 1.0f, float(kWidth) - 1.0f, float(kHeight) - 1.0f};
    const Mask shape = RoundedBox(canvas, bar, 6.0f);
    // Opacity 0.75 lets some of what lies behind the bar show through; the rim painted next is not
    // thinned this way.
    canvas.Paint(
        shape, [&](int, int y) { return Mix(Hex(0x1E8C84), Hex(0x0B4E50), float(y) / float(kHeight)); }, 0.75f);
    PaintGoldRim(canvas, bar, 6.0f, {bar.left + 1.5f, bar.top + 1.5f, bar.right - 1.5f, bar.bottom - 1.5f}, 5.0f, 0.9f);
    WriteWithAlpha(canvas, folder, "listbox-selection");
}

void PaintToolTipPopup(const std::string& folder)
{
    // Three lines of a German tip fit inside the rim.
    constexpr int kWidth = 340, kHeight = 124;
    Canvas canvas(kWidth, kHeight);
    const Box outer{4.0f, 3.0f, float(kWidth) - 8.0f, float(kHeight) - 9.0f};
    PaintDropShadow(canvas, RoundedBox(canvas, outer, 12.0f), 3, 4, 3.0f, 0.7f);
    // The inside spans (7, 6) to (329, 112), which gives the text 322 x 106 pixels at most.
    const Box inner{outer.left + 3.0f, outer.top + 3.0f, outer.right - 3.0f, outer.bottom - 3.0f};
    PaintGoldRim(canvas, outer, 12.0f, inner, 9.0f);
    PaintRecess(canvas, inner, 9.0f, Hex(0x0E4A4A), Hex(0x072A2C));
    WriteWithAlpha(canvas, folder, "tooltip-popup");
}

// Disc, ring and hole are circles of radius 24, 19 and 16 around the same centre (27, 26); moving
// one means moving all, the gradients and the question mark included.
void PaintHintMedallion(const RecipeFonts& fonts, const std::string& folder)
{
    constexpr int kSize = 56;
    Canvas canvas(kSize, kSize);
    Mask disc(kSize, kSize);
    AddEllipse(disc, 27.0f, 26.0f, 24.0f, 24.0f);
    PaintDropShadow(canvas, disc, 2, 3, 2.0f, 0.7f);
    PaintStoneSlab(canvas, disc, Noise(0x41E7u), 4.0f, 0.0f);
    Mask ring(kSize, kSize), hole(kSize, kSize);
    AddEllipse(ring, 27.0f, 26.0f, 19.0f, 19.0f);
    AddEllipse(hole, 27.0f, 26.0f, 16.0f, 16.0f);
    const Mask ringLight = Bevel(ring, 1.0f, -1.0f, -1.0f, 3.0f);
    canvas.Paint(Subtract(ring, hole), [&](int x, int y) {
        // The ring reaches from y 26 - 19 = 7 over its diameter of 38, so the gradient covers it
        // from top to bottom.
        return Scale(Mix(Palette::kGoldLight, Palette::kGoldDark, float(y - 7) / 38.0f),
                     1.0f + ringLight.At(x, y) * 0.5f);
    });
    // The same for the hole: its top is 26 - 16 = 10 and its diameter 32.
    canvas.Paint(hole, [&](int, int y) { return Mix(Hex(0x0E4A4A), Hex(0x062426), float(y - 10) / 32.0f); });
    FontFace face(fonts.title);
    face.SetHinting(false);
    const TextMask mark = RenderText(face, "?", 28, 0.0f, 0);
    LetteringStyle gold;
    gold.outlineWidth = 1.2f;
    gold.shadowBlur = 1.5f;
    gold.shadowDx = 1;
    gold.shadowDy = 2;
    // Centres the rendered mask by its size, not by the text's baseline. The halves are whole
    // numbers: a mask 15 wide starts at 27 - 7 = 20.
    PaintLettering(canvas, mark.coverage, 27 - mark.coverage.Width() / 2, 26 - mark.coverage.Height() / 2, gold);
    WriteWithAlpha(canvas, folder, "hint-medallion");
}

void PaintDim(const std::string& folder)
{
    constexpr int kWidth = 1024, kHeight = 768;
    Canvas canvas(kWidth, kHeight);
    Mask veil(kWidth, kHeight);
    // Darker towards the edges, so the eye goes to the tablet in the middle.
    veil.Apply([&](int x, int y, float) {
        const float dx = (float(x) - kWidth * 0.5f) / (kWidth * 0.5f);
        const float dy = (float(y) - kHeight * 0.5f) / (kHeight * 0.5f);
        // The veil's opacity is 0.3 in the middle, 0.425 halfway along an edge (dx = 1, dy = 0)
        // and 0.55 in the corners.
        return 0.3f + Clamp01(dx * dx * 0.5f + dy * dy * 0.5f) * 0.25f;
    });
    canvas.Paint(veil, Hex(0x080604));
    WriteWithAlpha(canvas, folder, "box-dim");
}

// Shared by fill and frame, so the frame's opening follows the fill's size. The frame comes out at
// 400 x 48.
constexpr int kBarFillWidth = 368, kBarFillHeight = 16, kBarInset = 16;

void PaintBarFill(const std::string& folder)
{
    Canvas canvas(kBarFillWidth, kBarFillHeight);
    const Noise noise(0xF111u);
    canvas.PaintAll([&](int x, int y) {
        const float t = float(y) / float(kBarFillHeight - 1);
        // The factor 1.2 reaches the darkest turquoise at t = 0.83, so the lowest rows are evenly
        // dark.
        Rgb c = Mix(Palette::kTurquoiseLight, Palette::kTurquoiseDark, Clamp01(t * 1.2f));
        // A glossy streak around t = 0.25: it fades out at 0.125 and 0.375, which leaves rows 2 to
        // 5, with row 4 the brightest.
        c = Mix(c, Hex(0xFFFFFF), Clamp01(1.0f - std::fabs(t - 0.25f) * 8.0f) * 0.35f);
        // Two gold columns every 32 pixels, starting at x 0; a width of 368 holds twelve such
        // marks.
        if (x % 32 < 2)
            c = Mix(c, Palette::kGold, 0.8f);
        return Scale(c, 0.9f + noise.Fbm(float(x) * 0.05f, float(y) * 0.2f, 3) * 0.2f);
    });
    // The folder is joined to the name as it is, so it must end with a separator.
    WriteColourImage(canvas, folder + "testbar-fill.png");
}

void PaintBarFrame(const std::string& folder)
{
    constexpr int kWidth = kBarFillWidth + 2 * kBarInset, kHeight = kBarFillHeight + 2 * kBarInset;
    Canvas canvas(kWidth, kHeight);
    const Noise noise(0xF1A3u);
    const Mask slab = RoundedBox(canvas, {3.0f, 3.0f, float(kWidth) - 5.0f, float(kHeight) - 5.0f}, 9.0f);
    PaintDropShadow(canvas, slab, 2, 3, 2.5f, 0.6f);
    PaintStoneSlab(canvas, slab, noise, 4.0f, 0.0f);
    // The fill's place within the frame: (16, 16) to (384, 32).
    const float l = kBarInset, t = kBarInset, r = kBarInset + kBarFillWidth, b = kBarInset + kBarFillHeight;
    // The rim is 3 pixels wide and stops 1 pixel short of the fill, so a thin line of the recess
    // stays visible around it.
    PaintGoldRim(canvas, {l - 4.0f, t - 4.0f, r + 4.0f, b + 4.0f}, 4.0f, {l - 1.0f, t - 1.0f, r + 1.0f, b + 1.0f},
                 2.0f);
    // Uses the hole of the rim as its box, 370 x 18 pixels, so no stone shows between gold and
    // recess.
    PaintRecess(canvas, {l - 1.0f, t - 1.0f, r + 1.0f, b + 1.0f}, 2.0f, Hex(0x0E0804), Hex(0x2C2014));
    WriteWithAlpha(canvas, folder, "testbar-frame");
}

} // namespace

void PaintMessageBoxPanel(const RecipeFonts&, const std::string& folder)
{
    PaintBoxPanel(folder, "msgbox-panel", 560, 300, 0x5AB1Eu);
}

void PaintChoiceBoxPanel(const RecipeFonts&, const std::string& folder)
{
    PaintBoxPanel(folder, "choicebox-panel", 640, 380, 0xC401Cu);
}

void PaintBoxDim(const RecipeFonts&, const std::string& folder)
{
    PaintDim(folder);
}

// Writes one picture per state, named by prefix and state, all 48 high. Buttons of different
// widths get different grain, since the width enters the seed.
void PaintStoneButtons(const RecipeFonts&, const std::string& folder, const std::string& prefix, int width)
{
    PaintButton(folder, prefix + "-normal", width, 48, ButtonState::Normal);
    PaintButton(folder, prefix + "-hover", width, 48, ButtonState::Hover);
    PaintButton(folder, prefix + "-pressed", width, 48, ButtonState::Pressed);
    PaintButton(folder, prefix + "-disabled", width, 48, ButtonState::Disabled);
}

void PaintCheckBoxes(const RecipeFonts&, const std::string& folder)
{
    PaintCheckBox(folder, "checkbox-empty", false);
    PaintCheckBox(folder, "checkbox-ticked", true);
}

void PaintSlider(const RecipeFonts&, const std::string& folder)
{
    PaintSliderTrack(folder);
    PaintSliderKnob(folder, "slider-knob", false);
    PaintSliderKnob(folder, "slider-knob-active", true);
}

// The caret is 28 pixels high and the frame's inside 33, so a change to either height must keep
// the caret within the field.
void PaintEditField(const RecipeFonts&, const std::string& folder)
{
    PaintFramedField(folder, "editfield-frame", 340, 48, 8.0f);
    PaintCaret(folder);
}

void PaintListBox(const RecipeFonts&, const std::string& folder)
{
    PaintFramedField(folder, "listbox-frame", 340, 212, 10.0f);
    PaintSelection(folder);
}

// The fonts are needed for the medallion's question mark; the popup itself is painted without
// text.
void PaintToolTip(const RecipeFonts& fonts, const std::string& folder)
{
    PaintToolTipPopup(folder);
    PaintHintMedallion(fonts, folder);
}

void PaintCounterSlot(const RecipeFonts&, const std::string& folder)
{
    PaintFramedField(folder, "lcd-slot", 300, 72, 10.0f);
}

// The two pictures are written separately and fit together through the shared bar constants, so
// paint both again when those change.
void PaintTestBar(const RecipeFonts&, const std::string& folder)
{
    PaintBarFill(folder);
    PaintBarFrame(folder);
}

} // namespace ImageGen
