// The developer's tweak panel (development-only.krc): a plain dark groove as the slider's
// background and a gold knob, both opaque JPEGs, since the panel only ever lies over the top-left
// corner of whatever screen is up. Sizes are for the 1024 x 768 design screen.

#include <string>

#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

void PaintTweakTrack(const std::string& folder)
{
    constexpr int kWidth = 360, kHeight = 32;
    Canvas canvas(kWidth, kHeight);
    canvas.PaintAll([](int, int y) { return Mix(Hex(0x2A2018), Hex(0x1A130C), float(y) / float(kHeight - 1)); });
    const Box outer{2.0f, 10.0f, float(kWidth) - 3.0f, 22.0f};
    const Box inner{4.0f, 12.0f, float(kWidth) - 5.0f, 20.0f};
    PaintGoldRim(canvas, outer, 5.0f, inner, 3.0f, 0.8f);
    PaintRecess(canvas, inner, 3.0f, Hex(0x0B3A3C), Hex(0x15605E));
    WriteColourImage(canvas, folder + "tweakslider-track.jpg");
}

void PaintTweakButton(const std::string& folder)
{
    constexpr int kWidth = 16, kHeight = 32;
    Canvas canvas(kWidth, kHeight);
    canvas.PaintAll([](int x, int y) {
        const Rgb body = Mix(Palette::kGoldLight, Palette::kGoldDark, float(y) / float(kHeight - 1));
        // A darker edge all round, so the knob reads against the groove.
        const bool edge = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
        const bool notch = x == kWidth / 2 && y > 8 && y < kHeight - 8;
        return edge || notch ? Scale(Palette::kGoldDark, 0.7f) : body;
    });
    WriteColourImage(canvas, folder + "tweakslider-button.jpg");
}

} // namespace

void PaintTweakSlider(const RecipeFonts&, const std::string& folder)
{
    PaintTweakTrack(folder);
    PaintTweakButton(folder);
}

} // namespace ImageGen
