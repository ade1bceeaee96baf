// The story's pictures: the expedition finds the stone head of a lost city, opens its first temple,
// goes on from temple to temple and at last holds the map to the city's treasure. Every page is a
// set of gold-framed panels on dark stone; the captions come from the screen script.

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <stdexcept>

#include "tools/imagegen/CutGems.h"
#include "tools/imagegen/Effects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/PagesArt.h"
#include "tools/imagegen/PagesKit.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Returns a fresh look on every call, so a scene can raise the arm or add the torch without
// changing the figure in other scenes.
ExplorerLook Leader()
{
    ExplorerLook look;
    look.jacket = true;
    look.jacketColour = Hex(0x5C7A2E);
    return look;
}

// The machete is left to the scenes: Team and CuttingThrough switch it on in their own copy.
ExplorerLook Companion()
{
    ExplorerLook look;
    look.shirt = Hex(0x8AA8C0);
    look.trousers = Hex(0x5A4A3A);
    look.skin = Hex(0xB07A50);
    look.hair = Hex(0x1E140C);
    look.hatColour = Hex(0xE0D0A0);
    look.scarf = true;
    look.backpack = true;
    return look;
}

ExplorerLook Porter()
{
    ExplorerLook look;
    look.shirt = Hex(0xD8C8A0);
    look.hat = false;
    look.rope = true;
    look.skin = Hex(0xE2B48A);
    look.hair = Hex(0x8A5A2A);
    return look;
}

// Places a figure with its feet at (x, groundY).
void Stand(Canvas& canvas, const Canvas& figure, float x, float groundY)
{
    canvas.Over(figure, int(x - float(figure.Width()) * 0.5f), int(groundY - float(figure.Height())));
}

// Call this before standing the figure, so that the feet cover the dark ellipse instead of being
// darkened by it.
void Shadow(Canvas& canvas, float x, float y, float rx)
{
    Mask shadow(canvas.Width(), canvas.Height());
    AddEllipse(shadow, x, y, rx, rx * 0.22f);
    canvas.Paint(Blur(shadow, 3.0f), Hex(0x000000), 0.45f);
}

// x is the middle figure's centre, and the others stand 0.62 of the height to either side. At
// height 200 the porter is 180 tall at x - 124 and the leader 200 tall at x + 124.
void Team(Canvas& canvas, float x, float groundY, int height, bool raised)
{
    ExplorerLook leader = Leader();
    leader.armRaised = raised;
    ExplorerLook companion = Companion();
    companion.machete = true;
    const Canvas first = PaintExplorer(Porter(), height * 9 / 10);
    const Canvas second = PaintExplorer(companion, height);
    const Canvas third = PaintExplorer(leader, height);
    // All three shadows go down before the first figure, so no shadow falls across a neighbour.
    for (float dx : {-0.62f, 0.0f, 0.62f})
        Shadow(canvas, x + dx * float(height), groundY, float(height) * 0.2f);
    Stand(canvas, first, x - 0.62f * float(height), groundY);
    Stand(canvas, second, x, groundY);
    Stand(canvas, third, x + 0.62f * float(height), groundY);
}

// One of the board's gems about `across` pixels wide: its canvas is a little larger, as the board's
// gem fills three quarters of its picture.
Canvas BoardGem(int across, const GemColour& colour)
{
    // The floor of 8 pixels matters for tiny gems: 7 across gives 7.84, which truncates to 7 and
    // is raised to 8.
    return PaintStillGem(std::max(8, int(float(across) * 1.12f)), colour);
}

// A pile of the board's gems on gold around a point.
void GemHoard(Canvas& canvas, float cx, float cy, float size, unsigned seed)
{
    // The seed makes piles differ from scene to scene, while the same seed heaps the gems the same
    // way each time.
    const Noise noise(0x6E33u + seed);
    Mask heap(canvas.Width(), canvas.Height());
    AddEllipse(heap, cx, cy, size, size * 0.35f);
    PaintShaded(canvas, heap, Palette::kGold, size * 0.1f, 1.0f);
    const std::span<const GemColour> gems = GemColours();
    for (int i = 0; i < 26; ++i) {
        // The second argument picks an independent draw for gem i: 1 for angle, 2 for distance, 3
        // for size. The square root spreads gems evenly over the disc; without it they would crowd
        // the middle.
        const float a = noise.Random(i, 1) * 6.283f, r = std::sqrt(noise.Random(i, 2));
        const int gem = int(size * (0.18f + noise.Random(i, 3) * 0.14f));
        const Canvas stone = BoardGem(gem, gems[std::size_t(i) % gems.size()]);
        // Scatter reaches 0.8 of the size sideways but only 0.25 up and down, which keeps the
        // gems' anchor points within the flat gold ellipse. Seven tenths of each picture lies
        // above its point, so the gems seem to rest on the heap, and later ones overlap earlier
        // ones.
        canvas.Over(stone, int(cx + std::cos(a) * r * size * 0.8f) - stone.Width() / 2,
                    int(cy + std::sin(a) * r * size * 0.25f) - stone.Height() * 7 / 10);
    }
}

using Scene = std::function<void(Canvas&)>;

// Paints in layers: stone, then panels, then caption strips, which may therefore lie on top of a
// picture. Both lists use page pixels, whereas a scene measures itself from the canvas it is
// given.
void Page(const std::string& path, unsigned seed, const std::vector<std::pair<Box, Scene>>& panels,
          const std::vector<Box>& captions)
{
    Canvas page(kWidth, kHeight);
    PaintPageStone(page, seed);
    for (const auto& [box, scene] : panels)
        PaintComicPanel(page, box, scene);
    for (const Box& caption : captions)
        PaintCaptionStrip(page, caption);
    WriteColourImage(page, path);
}

// --- Scenes -----------------------------------------------------------------------------------

void RiverArrival(Canvas& c)
{
    PaintJungleScene(c, 0, 1);
    const float w = float(c.Width()), h = float(c.Height());
    Mask river(c.Width(), c.Height());
    AddPolygon(river, {{0, h * 0.78f}, {w, h * 0.7f}, {w, h * 0.86f}, {0, h * 0.95f}});
    // The term with x % 40 adds up to 0.078 to the mix and starts again every 40 pixels, which
    // gives the water faint upright bands over its downward darkening.
    c.Paint(river,
            [&](int x, int y) { return Mix(Hex(0x5AA0B0), Hex(0x2A6070), float(y) / h + float(x % 40) * 0.002f); });
    Mask boat(c.Width(), c.Height());
    AddPolygon(boat, {{w * 0.12f, h * 0.8f}, {w * 0.5f, h * 0.78f}, {w * 0.45f, h * 0.86f}, {w * 0.16f, h * 0.87f}});
    PaintShaded(c, boat, Hex(0x7A4A24), 4.0f);
    // 0.31 is the middle of the boat's upper edge, which runs from 0.12 to 0.5 of the width.
    // Painted after the hull, the feet at 0.8 overlap its rim.
    Team(c, w * 0.31f, h * 0.8f, int(h * 0.36f), true);
    const Canvas temple = PaintTemple(int(w * 0.22f), 0.6f, false);
    c.Over(temple, int(w * 0.68f), int(h * 0.62f) - temple.Height());
}

void CuttingThrough(Canvas& c)
{
    PaintJungleScene(c, 0, 2);
    const float w = float(c.Width()), h = float(c.Height());
    ExplorerLook cutter = Companion();
    cutter.machete = true;
    Shadow(c, w * 0.4f, h * 0.9f, h * 0.12f);
    Stand(c, PaintExplorer(cutter, int(h * 0.6f)), w * 0.4f, h * 0.9f);
    ExplorerLook leader = Leader();
    leader.armRaised = true;
    Shadow(c, w * 0.65f, h * 0.92f, h * 0.12f);
    Stand(c, PaintExplorer(leader, int(h * 0.62f)), w * 0.65f, h * 0.92f);
    // Vines hanging into the picture.
    Mask vines(c.Width(), c.Height());
    // The seven vines run from 0.08 to 0.92 of the width, with tips at 0.3, 0.35 and 0.4 of the
    // height in turn. The leaf repeats the stroke's last point, so change both together. Coming
    // last, the vines hang in front of the figures.
    for (int i = 0; i < 7; ++i) {
        const float x = w * (0.08f + 0.14f * float(i));
        AddStroke(vines, {{x, 0}, {x + 10.0f, h * 0.2f}, {x - 6.0f, h * (0.3f + 0.05f * float(i % 3))}}, 4.0f, 2.0f);
        AddLeaf(vines, {x - 6.0f, h * (0.3f + 0.05f * float(i % 3))}, 1.2f, 26.0f, 10.0f);
    }
    PaintShaded(c, vines, Hex(0x3E7A2A), 2.0f, 1.0f);
}

// One number steers the whole scene: above 0.5 the jungle switches to time 1, and anything above 0
// adds the halo and raises the leader's arm.
void StatueFound(Canvas& c, float glow)
{
    PaintJungleScene(c, glow > 0.5f ? 1 : 0, 3);
    const float w = float(c.Width()), h = float(c.Height());
    const Canvas head = PaintStatueHead(int(h * 0.86f), glow, 0.8f);
    c.Over(head, int(w * 0.62f - float(head.Width()) * 0.5f), int(h * 0.08f));
    if (glow > 0.0f) {
        // The halo goes over the head, tinting the stone too, but before the team, which keeps its
        // own colours.
        Mask halo(c.Width(), c.Height());
        AddEllipse(halo, w * 0.62f, h * 0.55f, h * 0.5f, h * 0.45f);
        c.Paint(Blur(halo, 30.0f), Palette::kTurquoiseLight, 0.12f * glow);
    }
    Team(c, w * 0.2f, h * 0.95f, int(h * 0.42f), glow > 0.0f);
}

void MapScene(Canvas& c)
{
    PaintJungleScene(c, 1, 4);
    const float w = float(c.Width()), h = float(c.Height());
    const Canvas map = PaintTreasureMap(int(w * 0.5f), int(h * 0.84f));
    c.Over(map, int(w * 0.46f), int(h * 0.08f));
    // Small below the caption, pointing the way on the map.
    ExplorerLook leader = Leader();
    // With the feet at 0.96 and a height of 0.42, the figure starts at 0.54 of the panel. In the
    // 294 pixel high box at 444 that is about 603 on the page, just below the caption's end at
    // 600.
    leader.armRaised = true;
    Shadow(c, w * 0.24f, h * 0.96f, h * 0.09f);
    Stand(c, PaintExplorer(leader, int(h * 0.42f)), w * 0.24f, h * 0.96f);
}

// The hoard stands at `hoard` (fractions of the panel), where the page's caption leaves it in view.
void TempleOpens(Canvas& c, int time, Point hoard)
{
    PaintJungleScene(c, time, 5);
    const float w = float(c.Width()), h = float(c.Height());
    const Canvas temple = PaintTemple(int(h * 0.9f), 0.7f, true);
    c.Over(temple, int(w * 0.6f - float(temple.Width()) * 0.5f), int(h * 0.9f) - temple.Height());
    ExplorerLook leader = Leader();
    leader.armRaised = true;
    leader.torch = true;
    Shadow(c, w * 0.22f, h * 0.95f, h * 0.12f);
    Stand(c, PaintExplorer(leader, int(h * 0.55f)), w * 0.22f, h * 0.95f);
    // Comes last, so the heap lies in front of the temple and the leader wherever a page puts it.
    GemHoard(c, w * hoard.x, h * hoard.y, h * 0.14f, 1);
}

void TalkingStatue(Canvas& c)
{
    PaintJungleScene(c, 1, 6);
    const float w = float(c.Width()), h = float(c.Height());
    // The shorter side sets the size, because the panel is tall and narrow: in a box of 470 by 708
    // the head is asked for at 423, where 0.9 of the height would be 637 and overrun the width.
    const Canvas head = PaintStatueHead(int(std::min(w, h) * 0.9f), 1.0f, 0.5f);
    c.Over(head, int(w * 0.5f - float(head.Width()) * 0.5f), int(h * 0.98f) - head.Height());
}

void PathAhead(Canvas& c, int time, bool camp)
{
    PaintJungleScene(c, time, 7 + unsigned(time));
    const float w = float(c.Width()), h = float(c.Height());
    Mask path(c.Width(), c.Height());
    // The path widens from a tenth of the width at the horizon to six tenths at the bottom, which
    // gives the depth.
    AddPolygon(path, {{w * 0.45f, h * 0.62f}, {w * 0.55f, h * 0.62f}, {w * 0.8f, h}, {w * 0.2f, h}});
    c.Paint(path, [&](int x, int y) {
        return Scale(Hex(0xA88A60), 0.7f + float(y) / h * 0.3f + float((x + y) % 7) * 0.01f);
    });
    const Canvas temple = PaintTemple(int(w * 0.26f), 0.6f, time == 2);
    // The temple's base at 0.64 sits a little below the path's start at 0.62 and so hides its far
    // end.
    c.Over(temple, int(w * 0.5f - float(temple.Width()) * 0.5f), int(h * 0.64f) - temple.Height());
    if (camp) {
        Mask tent(c.Width(), c.Height());
        AddPolygon(tent, {{w * 0.08f, h * 0.92f}, {w * 0.2f, h * 0.62f}, {w * 0.32f, h * 0.92f}});
        PaintShaded(c, tent, Hex(0xB89A62), 6.0f);
        Mask fire(c.Width(), c.Height());
        AddLeaf(fire, {w * 0.42f, h * 0.93f}, -1.57f, h * 0.1f, h * 0.05f);
        // The same flame is painted twice: blurred as a glow first, then sharp on top, so its edge
        // stays crisp.
        c.Paint(Blur(fire, 14.0f), Hex(0xFFA040), 0.7f);
        c.Paint(fire, Hex(0xFFE080));
    }
    ExplorerLook leader = Leader();
    leader.armRaised = !camp;
    Shadow(c, w * 0.7f, h * 0.95f, h * 0.12f);
    Stand(c, PaintExplorer(leader, int(h * 0.6f)), w * 0.7f, h * 0.95f);
}

void CityRestored(Canvas& c)
{
    PaintJungleScene(c, 0, 9);
    const float w = float(c.Width()), h = float(c.Height());
    for (int i = 0; i < 5; ++i) {
        // Odd temples are both larger, 0.18 against 0.16 of the width, and set lower, 0.63 against
        // 0.6, so they look nearer than the even ones.
        const Canvas temple = PaintTemple(int(w * (0.16f + 0.02f * float(i % 2))), 0.2f, true);
        const float x = w * (0.1f + 0.2f * float(i));
        c.Over(temple, int(x - float(temple.Width()) * 0.5f), int(h * (0.6f + 0.03f * float(i % 2))) - temple.Height());
    }
    const Canvas head = PaintStatueHead(int(h * 0.5f), 1.0f, 0.0f);
    c.Over(head, int(w * 0.82f - float(head.Width()) * 0.5f), int(h * 0.96f) - head.Height());
    Team(c, w * 0.3f, h * 0.96f, int(h * 0.34f), true);
}

void ArcadeBoard(Canvas& c)
{
    PaintJungleScene(c, 1, 10);
    const float w = float(c.Width()), h = float(c.Height());
    const Noise noise(0xA4CAu);
    const std::span<const GemColour> gems = GemColours();
    // Gem sizes run from 0.05 to 0.11 of the height. A gem's left edge can fall anywhere across
    // the width, so some are cut by the right border, and the temple painted afterwards stands in
    // front of them.
    for (int i = 0; i < 40; ++i) {
        const int size = int(h * (0.05f + noise.Random(i, 1) * 0.06f));
        c.Over(BoardGem(size, gems[std::size_t(i) % gems.size()]), int(noise.Random(i, 2) * w),
               int(noise.Random(i, 3) * h * 0.8f));
    }
    const Canvas temple = PaintTemple(int(w * 0.4f), 0.4f, true);
    c.Over(temple, int(w * 0.5f - float(temple.Width()) * 0.5f), int(h * 0.96f) - temple.Height());
}

void BonusHoard(Canvas& c)
{
    PaintJungleScene(c, 2, 11);
    const float w = float(c.Width()), h = float(c.Height());
    // The light is blurred and laid down before the heap, so it shines from behind the gems.
    Mask glow(c.Width(), c.Height());
    AddEllipse(glow, w * 0.5f, h * 0.72f, w * 0.3f, h * 0.2f);
    c.Paint(Blur(glow, 30.0f), Palette::kGoldLight, 0.35f);
    GemHoard(c, w * 0.5f, h * 0.78f, h * 0.3f, 2);
    ExplorerLook leader = Leader();
    leader.torch = true;
    leader.armRaised = true;
    Stand(c, PaintExplorer(leader, int(h * 0.6f)), w * 0.16f, h * 0.95f);
}

// The bonus level's hidden chamber seen close: a heap of gems glowing in the dark.
void HiddenChamber(Canvas& c)
{
    PaintJungleScene(c, 2, 13);
    const float w = float(c.Width()), h = float(c.Height());
    Mask glow(c.Width(), c.Height());
    AddEllipse(glow, w * 0.5f, h * 0.7f, w * 0.36f, h * 0.3f);
    c.Paint(Blur(glow, 26.0f), Palette::kGoldLight, 0.4f);
    // Seed 4 keeps this pile from repeating the one BonusHoard paints on the same page. With its
    // centre at 0.86 and a half height of 0.175, the gold runs past the lower edge and the heap
    // seems to continue out of view.
    GemHoard(c, w * 0.5f, h * 0.86f, h * 0.5f, 4);
}

void Victory(Canvas& c)
{
    PaintJungleScene(c, 1, 12);
    const float w = float(c.Width()), h = float(c.Height());
    Mask glow(c.Width(), c.Height());
    AddEllipse(glow, w * 0.26f, h * 0.55f, w * 0.22f, h * 0.3f);
    c.Paint(Blur(glow, 40.0f), Palette::kTurquoiseLight, 0.45f);
    GemHoard(c, w * 0.26f, h * 0.82f, h * 0.24f, 3);
    // The diamond is centred over the heap at 0.26 of the width and painted after it, so it hovers
    // in front. The team keeps to the other side, its heads at about 0.61 of the height, below the
    // caption.
    const Canvas diamond = PaintLegendaryDiamond(int(h * 0.42f));
    c.Over(diamond, int(w * 0.26f) - diamond.Width() / 2, int(h * 0.45f) - diamond.Height() / 2);
    Team(c, w * 0.72f, h * 0.97f, int(h * 0.36f), true);
}

} // namespace

// Page names must match exactly. Each page passes its own number, 1 to 11, as the stone's seed, so
// no two share a background.
void PaintStoryPage(const std::string& page, const std::string& path)
{
    // Panels leave room at their top for a caption strip; the "next" button sits at the lower right.
    if (page == "s150_comic_a") {
        // Boxes read left, top, right, bottom. The panels keep 30 pixels to the page's edges (1024
        // - 994, 768 - 738) and 24 between each other (524 - 500, 404 - 380).
        Page(path, 1,
             {{{30, 30, 500, 380}, RiverArrival},
              {{524, 30, 994, 380}, CuttingThrough},
              {{30, 404, 994, 738}, [](Canvas& c) { StatueFound(c, 0.0f); }}},
             {{44, 42, 486, 122}, {538, 42, 980, 122}, {44, 416, 600, 496}});
    } else if (page == "s150_comic_b") {
        Page(path, 2, {{{30, 30, 994, 420}, [](Canvas& c) { StatueFound(c, 1.0f); }}, {{30, 444, 994, 738}, MapScene}},
             {{44, 42, 700, 140}, {44, 456, 440, 600}});
    } else if (page == "s160_comic_a") {
        Page(path, 3,
             {{{30, 30, 994, 738},
               [](Canvas& c) {
                   // On a 964 pixel wide panel, 0.86 puts the hoard's centre near 859 on the page.
                   // Its radius is about 99, so it begins at 760, just where the caption ends.
                   TempleOpens(c, 0, {0.86f, 0.87f});
               }}},
             {{44, 646, 760, 724}});
    } else if (page == "s160_comic_b") {
        Page(path, 4,
             {{{30, 30, 500, 738}, TalkingStatue}, {{524, 30, 994, 738}, [](Canvas& c) { PathAhead(c, 1, false); }}},
             {{538, 42, 980, 150}});
    } else if (page == "s160_comic_c") {
        Page(path, 5, {{{30, 30, 994, 738}, [](Canvas& c) { PathAhead(c, 2, true); }}}, {{44, 42, 700, 150}});
    } else if (page == "s160_comic_d") {
        Page(path, 6, {{{30, 30, 994, 738}, [](Canvas& c) { PathAhead(c, 0, false); }}}, {{44, 42, 700, 150}});
    } else if (page == "s165_story") {
        Page(path, 7,
             {{{30, 30, 520, 738},
               [](Canvas& c) {
                   // This panel is only 490 wide, so the hoard moves inwards: 0.6 centres it near
                   // 324 and it ends near 423, while 0.86 would push it past the border at 520.
                   TempleOpens(c, 1, {0.6f, 0.93f});
               }}},
             {{548, 40, 994, 660}});
    } else if (page == "s170_comic") {
        Page(path, 8, {{{30, 30, 994, 738}, CityRestored}}, {{44, 560, 980, 660}});
    } else if (page == "s86_endlosmodus") {
        Page(path, 9, {{{30, 30, 520, 738}, ArcadeBoard}}, {{548, 40, 994, 660}});
    } else if (page == "s87_bonuslevel") {
        Page(path, 10, {{{30, 30, 520, 738}, BonusHoard}, {{548, 324, 994, 660}, HiddenChamber}},
             {{548, 40, 994, 300}});
    } else if (page == "s95_endscreen") {
        Page(path, 11, {{{30, 30, 994, 738}, Victory}}, {{420, 60, 980, 390}});
    } else {
        // Reached before any painting, so an unknown name leaves no file behind.
        throw std::runtime_error("no story page named " + page);
    }
}

} // namespace ImageGen
