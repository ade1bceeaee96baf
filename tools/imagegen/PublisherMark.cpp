// The publisher's mark: a gold shield with a carved "V" and a turquoise gem, beside "Velmoor" and
// the word "GAMES".

#include <cmath>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {

// Builds the mark back to front on one canvas: shadow, gold shield, green field, letter, gem and
// then the two words. The colour and alpha images come from the same finished canvas, so they
// always match.
void PaintPublisherMark(const RecipeFonts& fonts, const std::string& folder)
{
    constexpr int kWidth = 340, kHeight = 120;
    Canvas canvas(kWidth, kHeight);

    Mask shield(kWidth, kHeight);
    AddPolygon(shield, {{16.0f, 12.0f}, {104.0f, 12.0f}, {104.0f, 60.0f}, {60.0f, 108.0f}, {16.0f, 60.0f}});
    PaintDropShadow(canvas, shield, 3, 4, 4.0f, 0.6f);
    Mask field(kWidth, kHeight);
    // Lies eight pixels inside the shield at the top and sides, which leaves the gold visible as a
    // border.
    AddPolygon(field, {{24.0f, 20.0f}, {96.0f, 20.0f}, {96.0f, 57.0f}, {60.0f, 97.0f}, {24.0f, 57.0f}});
    const Mask shieldLight = Bevel(shield, 1.5f, -1.0f, -1.2f, 10.0f);
    canvas.Paint(shield, [&](int x, int y) {
        // The shield spans rows 12 to 108, so the ramp runs from 0 at its top to 1 at its tip.
        const Rgb c = Mix(Palette::kGoldLight, Palette::kGoldDark, Clamp01(float(y - 12) / 96.0f));
        return Scale(c, 1.0f + shieldLight.At(x, y) * 0.5f);
    });
    canvas.Paint(field, [&](int x, int y) {
        // Distance from a point left of and above the middle, which puts the lighter green there
        // and lets it darken outwards.
        const float d = std::hypot(float(x) - 48.0f, float(y) - 34.0f) / 80.0f;
        return Mix(Hex(0x3C6E3A), Hex(0x183420), Clamp01(d));
    });

    FontFace title(fonts.title);
    title.SetHinting(false);
    const TextMask letter = RenderText(title, "V", 56, 0.0f, 0);
    LetteringStyle gold;
    gold.outlineWidth = 1.5f;
    gold.shadowBlur = 2.5f;
    gold.shadowDx = 2;
    gold.shadowDy = 2;
    // The shield's axis is at x = 60, midway between 16 and 104; taking off half the letter's
    // width centres it there.
    PaintLettering(canvas, letter.coverage, 60 - letter.coverage.Width() / 2, 12, gold);
    PaintGem(canvas, 60.0f, 80.0f, 8.0f);

    const TextMask name = RenderText(title, "Velmoor", 46, 0.5f, 0);
    // A copy, so the offsets not set again below carry over and the letter's own style stays
    // unchanged.
    LetteringStyle goldBig = gold;
    goldBig.outlineWidth = 2.0f;
    goldBig.shadowBlur = 3.0f;
    goldBig.shadowDy = 3;
    PaintLettering(canvas, name.coverage, 122, 18, goldBig);

    FontFace small(fonts.textBold);
    const TextMask games = RenderText(small, "GAMES", 17, 9.0f, 0);
    LetteringStyle cream;
    cream.top = Palette::kCream;
    cream.bottom = Hex(0xCDB890);
    cream.outlineWidth = 1.5f;
    cream.bevel = 0.0f;
    cream.shadowBlur = 2.0f;
    cream.shadowDx = 1;
    cream.shadowDy = 2;
    // Placed from the rendered height of the name, four pixels below it, so the line moves along
    // if the size of the name changes.
    PaintLettering(canvas, games.coverage, 126, 18 + name.coverage.Height() + 4, cream);

    WriteColourImage(canvas, folder + "publisherlogo.png");
    WriteAlphaImage(canvas, folder + "publisherlogo-alpha.png");
}

} // namespace ImageGen
