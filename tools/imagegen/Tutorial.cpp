// The pictures of the tutorials: the tablet the lessons are written on, the stone frame the
// tutorial board lies in, the note that explains a mistake (its tail points up at the field), the
// tablet of the tutorial's menu and the hand and hammer medallions of its tool bar.

#include <string>

#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"
#include "tools/imagegen/Shapes.h"
#include "tools/imagegen/UiKit.h"

namespace ImageGen {
namespace {

// A mossy stone frame whose dark inside is where the board lies (inner 440 x 394 from (20, 18)).
void PaintBoardFrame(const std::string& folder)
{
    const int width = 480, height = 436;
    Canvas canvas(width, height);
    const Noise noise(0x7B0A2u);
    Mask slab(width, height), hole(width, height);
    AddRoundedRect(slab, 4.0f, 2.0f, float(width) - 6.0f, float(height) - 8.0f, 18.0f);
    AddRoundedRect(hole, 20.0f, 18.0f, 460.0f, 412.0f, 8.0f);
    const Mask frame = Subtract(slab, hole);
    PaintDropShadow(canvas, slab, 3, 5, 6.0f, 0.45f);
    PaintStoneSlab(canvas, frame, noise, 9.0f, 0.55f);
    PaintRecess(canvas, {20.0f, 18.0f, 460.0f, 412.0f}, 8.0f, Hex(0x1E2A1C), Hex(0x0E1610));
    PaintGoldRim(canvas, {16.0f, 14.0f, 464.0f, 416.0f}, 10.0f, {20.0f, 18.0f, 460.0f, 412.0f}, 8.0f, 0.8f);
    WriteWithAlpha(canvas, folder, "tutorial-boardframe");
}

// A note of dark leather in a gold rim, for the pale text, with a tail at the top 193 pixels from
// the left that points at the field.
void PaintMistakeNote(const std::string& folder)
{
    const int width = 460, height = 300;
    Canvas canvas(width, height);
    const Noise noise(0x5A1E3u);
    Mask shape(width, height);
    AddRoundedRect(shape, 6.0f, 26.0f, float(width) - 8.0f, float(height) - 10.0f, 22.0f);
    AddPolygon(shape, {{171.0f, 30.0f}, {215.0f, 30.0f}, {193.0f, 2.0f}});
    PaintDropShadow(canvas, shape, 3, 5, 5.0f, 0.5f);
    const Mask inside = Subtract(shape, Blur(Dilate(Subtract(Mask(width, height, 1.0f), shape), 3.0f), 0.5f));
    canvas.Paint(shape, Palette::kGold);
    canvas.Paint(inside, [&](int x, int y) {
        const float grain = noise.Fbm(float(x) * 0.04f, float(y) * 0.04f, 3) * 0.18f;
        return Scale(Mix(Hex(0x4E3422), Hex(0x2C1A0E), float(y) / float(height)), 0.92f + grain);
    });
    // A red seal at the upper left: the professor's mark of a mistake.
    Mask seal(width, height);
    AddEllipse(seal, 30.0f, 54.0f, 12.0f, 12.0f);
    canvas.Paint(seal, Hex(0xB8301E));
    Mask sealShine(width, height);
    AddEllipse(sealShine, 26.0f, 50.0f, 4.0f, 3.5f);
    canvas.Paint(sealShine, Hex(0xF08060), 0.8f);
    WriteWithAlpha(canvas, folder, "tutorial-hint");
}

// A round medallion with a tool carved in gold; lit when the pointer is over it.
void PaintToolMedallion(const std::string& folder, const std::string& name, bool hammer, bool lit)
{
    const int size = 76;
    Canvas canvas(size, size);
    const Noise noise(hammer ? 0x4A3Eu : 0x4A3Fu);
    Mask disc(size, size), face(size, size), tool(size, size);
    AddEllipse(disc, 37.0f, 36.0f, 34.0f, 34.0f);
    AddEllipse(face, 37.0f, 36.0f, 28.0f, 28.0f);
    PaintDropShadow(canvas, disc, 2, 3, 3.0f, 0.5f);
    canvas.Paint(disc, lit ? Palette::kGoldLight : Palette::kGold);
    canvas.Paint(face, [&](int x, int y) { return StoneColour(noise, float(x), float(y), lit ? 0.25f : -0.1f); });
    if (hammer) {
        AddStroke(tool, {{24.0f, 54.0f}, {46.0f, 30.0f}}, 6.0f, 6.0f);
        AddPolygon(tool, {{36.0f, 14.0f}, {58.0f, 36.0f}, {52.0f, 42.0f}, {30.0f, 20.0f}});
    } else {
        AddEllipse(tool, 37.0f, 44.0f, 12.0f, 11.0f);
        for (int finger = 0; finger < 4; ++finger) {
            const float x = 29.0f + float(finger) * 5.5f;
            AddStroke(tool, {{x, 42.0f}, {x, 20.0f + float(finger % 3) * 2.0f}}, 4.6f, 4.0f);
        }
        AddStroke(tool, {{46.0f, 46.0f}, {54.0f, 34.0f}}, 4.6f, 4.0f);
    }
    canvas.Paint(Shift(tool, 1, 1), Hex(0x2A1A0E), 0.7f);
    canvas.Paint(tool, lit ? Palette::kTurquoiseLight : Palette::kGoldLight);
    WriteWithAlpha(canvas, folder, name);
}

void PaintTutorialPanels(const RecipeFonts&, const std::string& folder)
{
    WriteWithAlpha(TabletPicture(480, 620, 0x7E21u, 0.35f), folder, "tutorial-textpanel");
    WriteWithAlpha(TabletPicture(560, 400, 0x7E22u, 0.25f), folder, "tutorial-menu");
    PaintBoardFrame(folder);
    PaintMistakeNote(folder);
}

void PaintTutorialTools(const RecipeFonts&, const std::string& folder)
{
    PaintToolMedallion(folder, "tool-hand", false, false);
    PaintToolMedallion(folder, "tool-hand-lit", false, true);
    PaintToolMedallion(folder, "tool-hammer", true, false);
    PaintToolMedallion(folder, "tool-hammer-lit", true, true);
}

} // namespace

std::vector<Recipe> TutorialRecipes()
{
    return {
        {"tutorial-panels",
         {"tutorial-textpanel.png", "tutorial-textpanel-alpha.png", "tutorial-menu.png", "tutorial-menu-alpha.png",
          "tutorial-boardframe.png", "tutorial-boardframe-alpha.png", "tutorial-hint.png", "tutorial-hint-alpha.png"},
         PaintTutorialPanels},
        {"tutorial-tools",
         {"tool-hand.png", "tool-hand-alpha.png", "tool-hand-lit.png", "tool-hand-lit-alpha.png", "tool-hammer.png",
          "tool-hammer-alpha.png", "tool-hammer-lit.png", "tool-hammer-lit-alpha.png"},
         PaintTutorialTools},
    };
}

} // namespace ImageGen
