// The board's tile scripts: the covered, marked and trap tiles with their animations
// (board-processed.krc), the empty tile (board-empty-processed.krc) and one script per gem colour
// (board-<colour>-processed.krc), each with its pictures in one sheet.

#include <string>
#include <vector>

#include "tools/imagegen/BoardEffects.h"
#include "tools/imagegen/BoardTiles.h"
#include "tools/imagegen/FrameEffects.h"
#include "tools/imagegen/FrameSheet.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/Recipes.h"

namespace ImageGen {
namespace {

// Length of the vanishing animations, also used when they are reversed for the empty cell's
// arrival. It must be at least 2, because their time is divided by frames - 1.
constexpr int kOutFrames = 8;
// An even count keeps the turn from having a frame that is exactly edge-on: the middle frames lie
// at 5/11 and 6/11 of the half turn.
constexpr int kTurnFrames = 12;
// A spin is a loop and divides by the count itself; with 16 frames the tile is edge-on in frames 4
// and 12.
constexpr int kSpinFrames = 16;

// Disabled fields: greyer and darker, yet still the same tile.
Canvas Disabled(const Canvas& tile)
{
    return Desaturated(tile, 0.6f, 0.55f);
}

std::vector<Canvas> Reversed(std::vector<Canvas> frames)
{
    // The vector is filled through reverse iterators, so a way to vanish becomes a way to appear:
    // the empty last frame comes first and the plain tile ends the animation. An empty list stays
    // empty.
    return std::vector<Canvas>(frames.rbegin(), frames.rend());
}

// The still tile, its disabled look and all the animations of one tile face.
void AddTileSet(FrameSheet& sheet, const std::string& colour, const Canvas& tile, unsigned seed)
{
    // The names are built from the prefix, so sets for different colours have the same endings and
    // differ only in the middle. The seed matters for the crumbling alone.
    const std::string prefix = "platte-" + colour;
    sheet.AddImage(prefix + "-still.bmp", tile);
    sheet.AddImage(prefix + "-still-disabled.bmp", Disabled(tile));
    sheet.AddAnimation(prefix + "-disappear", ShrinkAway(tile, kOutFrames));
    sheet.AddAnimation(prefix + "-disappear2", CrumbleAway(tile, kOutFrames, seed));
    sheet.AddAnimation(prefix + "-disappear3", FlipAway(tile, kOutFrames));
    // The only animation here with two faces: it starts on the covered tile and ends on this one.
    // The covered tile is painted from fixed seeds, so it matches the one in the board's own
    // script.
    sheet.AddAnimation(prefix + "-rotate180", TurnOver(PaintCoveredTile(), tile, kTurnFrames));
    // True squeezes the width and false the height; everything else about the two spins is the
    // same.
    sheet.AddAnimation(prefix + "-rotate360-h", SpinAround(tile, true, kSpinFrames));
    sheet.AddAnimation(prefix + "-rotate360-v", SpinAround(tile, false, kSpinFrames));
}

} // namespace

void PaintBoardColourScript(const RecipeFonts&, const std::string& folder, const std::string& colour)
{
    FrameSheet sheet("board-" + colour, kTileSize, kTileSize, false);
    // An unknown colour name throws here, before the script is written. The crumble seed depends
    // only on the length of the name, so blue and pink, both four letters long, break up in the
    // same pattern.
    AddTileSet(sheet, colour, PaintColourTile(FindTileColour(colour)), 0x5EED0u + unsigned(colour.size()));
    WriteBoardScript(folder, "board-" + colour + "-processed.krc",
                     "    The board's " + colour +
                         " tiles: still, disabled, the three ways to vanish, the turn that uncovers a\n"
                         "    gem and the two spins. Drawn for 1024x768 at 80x80; the board loads it at its own scale.",
                     {&sheet});
}

void PaintBoardEmptyScript(const RecipeFonts&, const std::string& folder)
{
    FrameSheet sheet("board-empty", kTileSize, kTileSize, false);
    // The empty cell has its own painter and is not in the table of tile colours, so it cannot go
    // through PaintBoardColourScript, where the lookup would throw.
    AddTileSet(sheet, "empty", PaintEmptyTile(), 0xE3u);
    WriteBoardScript(folder, "board-empty-processed.krc",
                     "    The empty cell of the board (a field without a gem) with the same animations as the\n"
                     "    gem colours. Drawn for 1024x768 at 80x80; the board loads it at its own scale.",
                     {&sheet});
}

void PaintBoardScript(const RecipeFonts&, const std::string& folder)
{
    // Pictures are grouped into sheets by frame size and by whether they lie on black, so the
    // small placeholder, the glitter and the highlight each get a sheet of their own beside the
    // tiles.
    FrameSheet tiles("board-tiles", kTileSize, kTileSize, false);
    // Painted once and reused for the still, its disabled look and the hover frames, so they match
    // exactly.
    const Canvas covered = PaintCoveredTile();
    tiles.AddImage("platte-unsolved-still.bmp", covered);
    tiles.AddImage("platte-unsolved-still-disabled.bmp", Disabled(covered));
    // The hover pulses, played back and forth, by tool: hammer gold, owl turquoise, hand cream.
    const struct
    {
        const char* name;
        Rgb colour;
    } hovers[] = {{"platte-mouseover-anim-hammer", Palette::kGold},
                  {"platte-mouseover-anim-hint", Palette::kTurquoiseLight},
                  {"platte-mouseover-anim", Palette::kCream}};
    for (const auto& hover : hovers) {
        std::vector<Canvas> frames;
        // Over eight frames the tile's last factor climbs from 1 to 1.28 and the rim's strength
        // from 0 to 1. The frames hold only the rise; the way back comes from playing them in
        // reverse.
        for (int i = 0; i < 8; ++i)
            frames.push_back(Layered(Transformed(covered, 1.0f, 1.0f, 1.0f, 1.0f + 0.04f * float(i)),
                                     PaintHoverRim(hover.colour, float(i) / 7.0f)));
        tiles.AddAnimation(hover.name, frames);
    }
    // A glow of 0 is also the first frame of the animation below, so it starts from the still
    // picture without a jump.
    const Canvas trap = PaintTrapTile(0.0f);
    tiles.AddImage("visibletrap.bmp", trap);
    tiles.AddImage("visibletrap-disabled.bmp", Disabled(trap));
    std::vector<Canvas> glow;
    for (int i = 0; i < 10; ++i)
        glow.push_back(PaintTrapTile(float(i) / 9.0f));
    tiles.AddAnimation("trap-glow-anim", glow);
    tiles.AddImage("Kachel-fragezeichen.jpg", PaintMarkedCoveredTile("?"));
    tiles.AddImage("computerassumption01.gif", PaintMarkedCoveredTile("gem"));
    tiles.AddImage("computerassumption10.gif", PaintMarkedCoveredTile("empty"));
    tiles.AddImage("computerassumption00.gif", PaintMarkedCoveredTile("conflict"));
    tiles.AddImage("tutorial-trap-hint.bmp", PaintMarkedCoveredTile("trap"));
    // Two separate tables are searched by the same word: one gives the tile's colours, the other
    // the gem's.
    const Canvas red = PaintTileWithGem(FindTileColour("red"), FindGemColour("red"));
    tiles.AddImage("platte-red-withdiamond-still.jpg", red);
    tiles.AddImage("platte-red-withdiamond-still-disabled.jpg", Disabled(red));
    // The empty cell arrives: grows, condenses, unfolds.
    const Canvas empty = PaintEmptyTile();
    tiles.AddAnimation("platte-appear", Reversed(ShrinkAway(empty, kOutFrames)));
    // The seed differs from the one the empty cell crumbles away with, so it does not condense in
    // the same pattern.
    tiles.AddAnimation("platte-appear2", Reversed(CrumbleAway(empty, kOutFrames, 0xA99u)));
    tiles.AddAnimation("platte-appear3", Reversed(FlipAway(empty, kOutFrames)));

    FrameSheet placeholder("board-placeholder", 2, 2, false);
    // Stands in, invisible, until the glitter over a gem starts.
    placeholder.AddImage("dummy.bmp", Canvas(2, 2));

    // The glitter's frames have the size of a tile, so they cover it exactly when laid over it.
    FrameSheet glitter("board-glitter", kTileSize, kTileSize, true);
    glitter.AddAnimation("platte-glitter", PaintGlitterFrames(kTileSize, 10));
    FrameSheet highlight("board-highlight", 96, 96, true);
    highlight.AddAnimation("tutorial_highlight.jpg", PaintHighlightFrames(96, 8));

    WriteBoardScript(folder, "board-processed.krc",
                     "    The board's own tiles: covered (with its hover pulses by tool), sprung traps and their\n"
                     "    glow, the solver's marks, the question-mark tile, the tutorials' tiles, the empty cell\n"
                     "    arriving, the glitter over an uncovered gem and the tutorials' highlight. Drawn for\n"
                     "    1024x768 (tiles 80x80); the board loads it at its own scale.",
                     {&tiles, &placeholder, &glitter, &highlight});
}

} // namespace ImageGen
