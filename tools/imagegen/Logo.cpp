// The game's logo: "Marrowdale" in gold on a carved stone tablet, with the subtitle in the player's
// language beneath a gold rule set with a turquoise gem.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 270;

const char* Subtitle(const std::string& language)
{
    if (language == "en")
        return "Picture riddles of the jungle temples";
    if (language == "de")
        return "Bilderr\xC3\xA4tsel der Dschungeltempel";
    throw std::runtime_error("no logo subtitle for language " + language);
}

// Shrinks the font until the line fits the width.
TextMask FitText(FontFace& face, const std::string& text, int pixelSize, float tracking, int maxWidth)
{
    for (;; --pixelSize) {
        TextMask mask = RenderText(face, text, pixelSize, tracking, 0);
        if (mask.coverage.Width() <= maxWidth || pixelSize <= 8)
            return mask;
    }
}

} // namespace

void PaintLogo(const RecipeFonts& fonts, const std::string& folder, const std::string& language)
{
    const Noise noise(0x10605u);
    Canvas canvas(kWidth, kHeight);

    // The tablet: a slab with stepped corners, the temple's own outline.
    Mask tablet(kWidth, kHeight);
    const float l = 22.0f, t = 16.0f, r = float(kWidth) - 26.0f, b = float(kHeight) - 24.0f, s = 22.0f;
    AddPolygon(tablet, {{l + s, t},
                        {r - s, t},
                        {r - s, t + s * 0.5f},
                        {r, t + s * 0.5f},
                        {r, b - s * 0.5f},
                        {r - s, b - s * 0.5f},
                        {r - s, b},
                        {l + s, b},
                        {l + s, b - s * 0.5f},
                        {l, b - s * 0.5f},
                        {l, t + s * 0.5f},
                        {l + s, t + s * 0.5f}});
    PaintDropShadow(canvas, tablet, 8, 10, 7.0f, 0.65f);
    PaintStoneSlab(canvas, tablet, noise, 6.0f, 0.55f);

    // A sunken panel inside the tablet for the lettering.
    Mask panel(kWidth, kHeight);
    AddRoundedRect(panel, l + 30.0f, t + 22.0f, r - 30.0f, b - 20.0f, 10.0f);
    const Mask rim = Bevel(panel, 1.5f, 1.0f, 1.2f, 6.0f); // lit from the far side: it is cut in
    canvas.Shade(rim, 0.5f);
    canvas.Paint(panel, Hex(0x3A2A1A), 0.22f);

    FontFace title(fonts.title);
    title.SetHinting(false);
    const TextMask name = FitText(title, "Marrowdale", 104, 1.0f, kWidth - 130);
    LetteringStyle gold;
    gold.outlineWidth = 3.0f;
    gold.shadowBlur = 5.0f;
    gold.shadowDx = 4;
    gold.shadowDy = 5;
    gold.bevel = 0.8f;
    const int nameX = (kWidth - name.coverage.Width()) / 2;
    PaintLettering(canvas, name.coverage, nameX, 26, gold);

    // The rule between the name and the subtitle, with a gem in its middle.
    const float ruleY = 26.0f + float(name.coverage.Height()) + 8.0f;
    Mask rule(kWidth, kHeight);
    AddStroke(rule, {{110.0f, ruleY}, {float(kWidth) / 2.0f - 26.0f, ruleY}}, 1.5f, 4.0f);
    AddStroke(rule, {{float(kWidth) / 2.0f + 26.0f, ruleY}, {float(kWidth) - 110.0f, ruleY}}, 4.0f, 1.5f);
    LetteringStyle ruleStyle = gold;
    ruleStyle.outlineWidth = 1.5f;
    ruleStyle.shadowBlur = 2.0f;
    ruleStyle.shadowDx = 2;
    ruleStyle.shadowDy = 2;
    ruleStyle.bevel = 0.3f;
    PaintLettering(canvas, rule, 0, 0, ruleStyle);
    PaintGem(canvas, float(kWidth) / 2.0f, ruleY, 15.0f);

    const TextMask subtitle = FitText(title, Subtitle(language), 34, 0.5f, kWidth - 150);
    LetteringStyle cream;
    cream.top = Palette::kCream;
    cream.bottom = Hex(0xD8C49A);
    cream.outlineWidth = 2.0f;
    cream.shadowBlur = 3.0f;
    cream.shadowDx = 2;
    cream.shadowDy = 3;
    cream.bevel = 0.25f;
    PaintLettering(canvas, subtitle.coverage, (kWidth - subtitle.coverage.Width()) / 2, int(ruleY) + 18, cream);

    WriteColourImage(canvas, folder + "logo-" + language + ".png");
    WriteAlphaImage(canvas, folder + "logo-" + language + "-alpha.png");
}

} // namespace ImageGen
