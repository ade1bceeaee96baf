// The developer's mark: a turquoise medallion with a gold quill, beside the name "Tarnquill" and the
// word "STUDIO".

#include <cmath>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {

// Works from back to front on one canvas, so shadow, rim, face, quill and lettering must keep this
// order; the files are written only when everything is painted.
void PaintStudioMark(const RecipeFonts& fonts, const std::string& folder)
{
    constexpr int kWidth = 340, kHeight = 120;
    Canvas canvas(kWidth, kHeight);
    const float cx = 60.0f, cy = 58.0f, radius = 46.0f;

    Mask disc(kWidth, kHeight), face(kWidth, kHeight);
    AddEllipse(disc, cx, cy, radius, radius);
    // Seven pixels smaller than the disc, which leaves the gold rim showing around it.
    AddEllipse(face, cx, cy, radius - 7.0f, radius - 7.0f);
    PaintDropShadow(canvas, disc, 3, 4, 4.0f, 0.6f);
    const Mask rimLight = Bevel(disc, 1.5f, -1.0f, -1.2f, 10.0f);
    canvas.Paint(disc, [&](int x, int y) {
        // The blend runs from 0 at y = 12 through 0.5 at the centre, 58, to 1 at y = 104.
        Rgb c = Mix(Palette::kGoldLight, Palette::kGoldDark, Clamp01((float(y) - cy + radius) / (2.0f * radius)));
        return Scale(c, 1.0f + rimLight.At(x, y) * 0.5f);
    });
    canvas.Paint(face, [&](int x, int y) {
        // The lightest point is moved to (48, 44), up and left of the centre, to agree with the
        // rim's light.
        const float d = std::hypot(float(x) - cx + 12.0f, float(y) - cy + 14.0f) / radius;
        return Mix(Palette::kTurquoiseLight, Palette::kTurquoiseDark, Clamp01(d * 0.9f));
    });

    // The quill: a feather vane from lower left to upper right with a shaft through it.
    Mask quill(kWidth, kHeight);
    // Negative because y grows downwards: from the base at (38, 86) the tip lands near (76, 32).
    const float angle = -0.95f;
    AddLeaf(quill, {cx - 22.0f, cy + 28.0f}, angle, 66.0f, 22.0f);
    Mask shaft(kWidth, kHeight);
    AddStroke(shaft, {{cx - 30.0f, cy + 38.0f}, {cx + 18.0f, cy - 25.0f}}, 2.5f, 1.0f);
    // The shaft is cut out here and put back by Max when the quill is painted, after the notches
    // are cut, so the notches mark the vane but leave the shaft whole.
    quill = Subtract(quill, shaft);
    // Notches along the vane, as feathers have.
    Mask notches(kWidth, kHeight);
    for (int i = 0; i < 3; ++i) {
        const float t = 0.35f + float(i) * 0.18f;
        // Points on the vane's middle line at 0.35, 0.53 and 0.71 of its 66 pixel length.
        const Point p{cx - 22.0f + std::cos(angle) * 66.0f * t, cy + 28.0f + std::sin(angle) * 66.0f * t};
        AddStroke(notches, {p, {p.x + 14.0f, p.y + 6.0f}}, 1.6f, 0.8f);
    }
    quill = Subtract(quill, notches);
    LetteringStyle gold;
    gold.outlineWidth = 1.5f;
    gold.shadowBlur = 2.0f;
    gold.shadowDx = 2;
    gold.shadowDy = 2;
    PaintLettering(canvas, Max(quill, shaft), 0, 0, gold);

    FontFace title(fonts.title);
    title.SetHinting(false);
    const TextMask name = RenderText(title, "Tarnquill", 46, 0.5f, 0);
    LetteringStyle cream;
    cream.top = Palette::kCream;
    cream.bottom = Hex(0xCDB890);
    cream.outline = Palette::kTurquoiseDark;
    cream.outlineWidth = 2.0f;
    cream.bevel = 0.3f;
    cream.shadowBlur = 3.0f;
    cream.shadowDx = 2;
    cream.shadowDy = 3;
    PaintLettering(canvas, name.coverage, 118, 18, cream);

    FontFace small(fonts.textBold);
    const TextMask studio = RenderText(small, "STUDIO", 17, 7.0f, 0);
    LetteringStyle goldSmall = gold;
    goldSmall.bevel = 0.0f;
    // The row follows the height of the rendered name, so a different font or size moves this line
    // along with it.
    PaintLettering(canvas, studio.coverage, 122, 18 + name.coverage.Height() + 4, goldSmall);

    WriteColourImage(canvas, folder + "logo-tq.png");
    WriteAlphaImage(canvas, folder + "logo-tq-alpha.png");
}

} // namespace ImageGen
