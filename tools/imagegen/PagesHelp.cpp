// The one-time help pages: each explains one rule of the board with real board tiles, shrunk from
// the board's own tile art, and the hint numbers beside the lines. The words come from the screen
// script, on the strips left free for them.

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "tools/imagegen/BoardTiles.h"
#include "tools/imagegen/Effects.h"
#include "tools/imagegen/FrameEffects.h"
#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/imagegen/Materials.h"
#include "tools/imagegen/PagesArt.h"
#include "tools/imagegen/PagesKit.h"
#include "tools/imagegen/Shapes.h"

namespace ImageGen {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Measures 560 by 530. The text strip shares its top and bottom and begins 24 pixels to its right,
// so move them together.
const Box kBoardPanel{40, 130, 600, 660};
const Box kTextStrip{624, 130, 990, 660};
const Box kHeading{40, 30, 990, 104};

// The board's tiles at one cell size.
class TileSet
{
public:
    explicit TileSet(int cell) : m_cell(cell) {}

    // Paints a tile on first use and keeps the shrunken copy under kind plus colour, such as
    // "gblue". The reference stays good while further tiles are added, since a std::map does not
    // move its entries.
    const Canvas& Get(char kind, const std::string& colour = "blue")
    {
        const std::string key = std::string(1, kind) + colour;
        auto found = m_tiles.find(key);
        if (found != m_tiles.end())
            return found->second;
        // An unlisted kind ends up as a plain covered tile, not an error. Colour only matters for
        // 'g' and 'o'; for the rest it merely gives equal pictures separate entries.
        Canvas tile = kind == 'g'   ? PaintColourTile(FindTileColour(colour))
                      : kind == 'e' ? PaintEmptyTile()
                      : kind == 'h' ? Layered(PaintCoveredTile(), PaintHoverRim(Palette::kTurquoiseLight, 1.0f))
                      : kind == 'o'
                          ? Layered(PaintColourTile(FindTileColour(colour)), PaintHoverRim(Palette::kGoldLight, 1.0f))
                      : kind == 'x' ? PaintMarkedCoveredTile("empty")
                                    : PaintCoveredTile();
        return m_tiles.emplace(key, Shrunk(tile, m_cell)).first->second;
    }

    int Cell() const { return m_cell; }

private:
    int m_cell;
    std::map<std::string, Canvas> m_tiles;
};

class Digits
{
public:
    // Hinting is turned off once here, before any Write, so all hint numbers on a page are drawn
    // alike.
    explicit Digits(const RecipeFonts& fonts) : m_face(fonts.title) { m_face.SetHinting(false); }

    // Right-aligned at x, centred on y.
    void Write(Canvas& canvas, const std::string& text, int rightX, int centreY, int pixels)
    {
        const TextMask mask = RenderText(m_face, text, pixels, 1.0f, 4);
        // Softer and closer than the default shadow, which would be heavy beside digits this
        // small.
        LetteringStyle style;
        style.shadowBlur = 2.0f;
        style.shadowDx = 1;
        style.shadowDy = 2;
        PaintLettering(canvas, mask.coverage, rightX - mask.coverage.Width(), centreY - mask.coverage.Height() / 2,
                       style);
    }

private:
    FontFace m_face;
};

// One line of the board: the tiles by pattern ('g' gem, 'c' covered, 'e' empty, 'h' covered and
// highlighted, 'o' gem and highlighted, 'x' covered with the empty mark), its hint on the left.
void Row(Canvas& canvas, TileSet& tiles, Digits& digits, int x, int y, const std::string& pattern,
         const std::string& hint, const std::string& colour = "blue")
{
    // Eight tiles of 54 from x = 90 end at 522, inside the 560 pixel panel. The hint ends 10
    // pixels left of the first tile.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        canvas.Over(tiles.Get(pattern[i], colour), x + int(i) * tiles.Cell(), y);
    if (!hint.empty())
        digits.Write(canvas, hint, x - 10, y + tiles.Cell() / 2, tiles.Cell() * 6 / 10);
}

Canvas Panel()
{
    Canvas panel(int(kBoardPanel.right - kBoardPanel.left), int(kBoardPanel.bottom - kBoardPanel.top));
    const Box all{0, 0, float(panel.Width()), float(panel.Height())};
    PaintRecess(panel, all, 8.0f, Hex(0x2A2018), Hex(0x120C08));
    return panel;
}

// An arrow along a line of tiles.
void Arrow(Canvas& canvas, Point from, Point to, const Rgb& colour)
{
    // from and to must differ, because their distance is the divisor for the direction.
    Mask arrow(canvas.Width(), canvas.Height());
    AddStroke(arrow, {from, to}, 7.0f, 7.0f);
    const float dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    const float ux = dx / length, uy = dy / length;
    // The tip lies 18 pixels beyond `to`, with the base corners 14 to each side of the shaft. For
    // an arrow to the right that gives (x + 18, y), (x, y + 14) and (x, y - 14), so leave room
    // past the end point.
    AddPolygon(arrow, {{to.x + ux * 18.0f, to.y + uy * 18.0f},
                       {to.x - uy * 14.0f, to.y + ux * 14.0f},
                       {to.x + uy * 14.0f, to.y - ux * 14.0f}});
    PaintShaded(canvas, arrow, colour, 2.0f, 1.2f);
}

// Pushes six gems fully left, then fully right, and highlights the tiles both share: 2 * 6 - 8 =
// 4, the third to the sixth. The arrow spans just those four. The last row shows the same for
// five: 2 * 5 - 8 = 2.
void Overlapping(Canvas& p, TileSet& t, Digits& d)
{
    Row(p, t, d, 90, 60, "ggggggcc", "6");
    Row(p, t, d, 90, 160, "ccgggggg", "6");
    Row(p, t, d, 90, 300, "ccoooocc", "6");
    Arrow(p, {90.0f + 2.0f * float(t.Cell()), 270}, {90.0f + 6.0f * float(t.Cell()), 270}, Palette::kTurquoise);
    Row(p, t, d, 90, 420, "cccggccc", "5");
}

void Objects(Canvas& p, TileSet& t, Digits& d)
{
    // A small cup of gems, the board's picture once it is solved, with its row and column hints.
    const char* rows[] = {"ggggggg", "ggggggg", "cgggggc", "ccgggcc", "cccgccc", "ccgggcc", "cgggggc"};
    // These hints and the column hints below are written by hand, so any change to the picture
    // must be carried into both. The second column reads three gems, a gap, then one: "3", "1".
    const char* hints[] = {"7", "7", "5", "3", "1", "3", "5"};
    const int top = 140;
    for (int r = 0; r < 7; ++r)
        Row(p, t, d, 170, top + r * t.Cell(), rows[r], hints[r], "yellow");
    const std::vector<std::vector<const char*>> columns = {{"2"},      {"3", "1"}, {"4", "2"}, {"7"},
                                                           {"4", "2"}, {"3", "1"}, {"2"}};
    for (int c = 0; c < 7; ++c) {
        // Numbers stack upwards from the tiles, the last one nearest. For "3", "1" the 1 is
        // centred at 116 and the 3 at 84, which is why the tiles start as low as 140.
        const int count = int(columns[std::size_t(c)].size());
        for (int k = 0; k < count; ++k)
            d.Write(p, columns[std::size_t(c)][std::size_t(k)], 170 + c * t.Cell() + t.Cell() * 2 / 3,
                    top - 24 - (count - 1 - k) * 32, t.Cell() / 2);
    }
}

void Colours(Canvas& p, TileSet& t, Digits& d)
{
    const char* colours[] = {"red", "orange", "yellow", "lgreen", "blue", "purple"};
    for (int r = 0; r < 6; ++r) {
        // Every third tile is covered, shifted by one in each row, so the covers form diagonals:
        // "cggcgg", "ggcggc", "gcggcg".
        std::string pattern;
        for (int c = 0; c < 6; ++c)
            pattern += (c + r) % 3 == 0 ? 'c' : 'g';
        Row(p, t, d, 140, 70 + r * t.Cell(), pattern, "", colours[r]);
    }
    Row(p, t, d, 140, 70 + 6 * t.Cell() + 20, "gggggg", "6", "pink");
}

void Dragging(Canvas& p, TileSet& t, Digits& d)
{
    Row(p, t, d, 80, 120, "gggggccc", "5");
    // Starts in the middle of the first tile and stops at 4.3 cells, so that the arrowhead still
    // ends inside the fifth tile: with cells of 54 the tip is at 330 and the tile ends at 350.
    Arrow(p, {80.0f + float(t.Cell()) * 0.5f, 120.0f + float(t.Cell()) * 0.5f},
          {80.0f + float(t.Cell()) * 4.3f, 120.0f + float(t.Cell()) * 0.5f}, Palette::kGoldLight);
    // A hint of 0 means the line holds no gem, so the stroke leaves empty marks instead of gems.
    Row(p, t, d, 80, 300, "xxxccccc", "0");
    Arrow(p, {80.0f + float(t.Cell()) * 0.5f, 300.0f + float(t.Cell()) * 0.5f},
          {80.0f + float(t.Cell()) * 2.3f, 300.0f + float(t.Cell()) * 0.5f}, Palette::kGoldLight);
}

// Takes the digits only to match the other page painters; this picture has no hints.
void Mouse(Canvas& p, TileSet& t, Digits&)
{
    const float cx = 270.0f, cy = 280.0f;
    Mask body(p.Width(), p.Height());
    AddRoundedRect(body, cx - 90.0f, cy - 150.0f, cx + 90.0f, cy + 150.0f, 85.0f);
    PaintShaded(p, body, Hex(0xD8D2C4), 14.0f, 2.0f);
    Mask left(p.Width(), p.Height()), right(p.Width(), p.Height());
    AddRoundedRect(left, cx - 86.0f, cy - 146.0f, cx - 3.0f, cy - 30.0f, 40.0f);
    AddRoundedRect(right, cx + 3.0f, cy - 146.0f, cx + 86.0f, cy - 30.0f, 40.0f);
    PaintShaded(p, left, Palette::kTurquoise, 8.0f, 1.5f);
    PaintShaded(p, right, Palette::kGold, 8.0f, 1.5f);
    // Painted after both buttons, since the wheel is 14 pixels wide and overlaps the 6 pixel slit
    // between them.
    Mask wheel(p.Width(), p.Height());
    AddRoundedRect(wheel, cx - 7.0f, cy - 120.0f, cx + 7.0f, cy - 70.0f, 6.0f);
    PaintShaded(p, wheel, Hex(0x504A42), 3.0f, 1.0f);
    // What each button does on the board: the hand takes a gem, the hammer breaks an empty stone.
    p.Over(t.Get('g', "blue"), int(cx) - 200, int(cy) - 150);
    p.Over(t.Get('e'), int(cx) + 110, int(cy) - 150);
    // The head reaches 18 pixels past this end point, to about 132, just short of the gem tile's
    // right edge at 124.
    Arrow(p, {cx - 60.0f, cy - 100.0f}, {cx - 120.0f, cy - 110.0f}, Palette::kTurquoiseLight);
    Arrow(p, {cx + 60.0f, cy - 100.0f}, {cx + 100.0f, cy - 110.0f}, Palette::kGoldLight);
}

void Gap(Canvas& p, TileSet& t, Digits& d)
{
    // Runs are parted by at least one empty tile, but may be further apart: in the second row two
    // lie between the 1 and the first 2. The last row fills the line exactly, 4 + 1 + 3 = 8.
    Row(p, t, d, 120, 80, "ggegggee", "2 3");
    Row(p, t, d, 120, 200, "geeggegg", "1 2 2");
    Row(p, t, d, 120, 320, "gegegeee", "1 1 1");
    Row(p, t, d, 120, 440, "ggggeggg", "4 3");
}

} // namespace

Canvas Shrunk(const Canvas& source, int size)
{
    Canvas result(size, size);
    // Taken from the width but used for both directions, hence the need for a square source.
    // Truncated borders are shared by neighbouring blocks, so no pixel is skipped or counted
    // twice: from 128 to 54 the step is about 2.37 and the first blocks cover 2, 2 and 3 pixels.
    const float step = float(source.Width()) / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel sum;
            int count = 0;
            for (int sy = int(float(y) * step); sy < int(float(y + 1) * step) && sy < source.Height(); ++sy)
                for (int sx = int(float(x) * step); sx < int(float(x + 1) * step) && sx < source.Width(); ++sx) {
                    const Pixel& p = source.At(sx, sy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                    ++count;
                }
            // A source smaller than the result leaves some blocks without a pixel; those keep the
            // new canvas's own value instead of dividing by zero.
            if (count > 0)
                result.At(x, y) = {sum.r / float(count), sum.g / float(count), sum.b / float(count),
                                   sum.a / float(count)};
        }
    return result;
}

void PaintHelpPage(const RecipeFonts& fonts, const std::string& page, const std::string& path)
{
    Canvas canvas(kWidth, kHeight);
    PaintPageStone(canvas, 20);
    PaintCaptionStrip(canvas, kHeading);
    PaintCaptionStrip(canvas, kTextStrip);
    // The board picture is built on its own canvas, so the page painters count from the panel's
    // corner and not the page's.
    Canvas panel = Panel();
    TileSet tiles(page == "s81_gegenstaende" || page == "s82_farben" ? 52 : 54);
    Digits digits(fonts);
    if (page == "s80_overlapping")
        Overlapping(panel, tiles, digits);
    else if (page == "s81_gegenstaende")
        Objects(panel, tiles, digits);
    else if (page == "s82_farben")
        Colours(panel, tiles, digits);
    else if (page == "s83_durchziehen")
        Dragging(panel, tiles, digits);
    else if (page == "s84_maus")
        Mouse(panel, tiles, digits);
    else if (page == "s85_gap")
        Gap(panel, tiles, digits);
    else
        throw std::runtime_error("no help page named " + page);
    // Runs only once a page name has matched; an unknown one throws above, before the file is
    // written.
    PaintComicPanel(canvas, kBoardPanel, [&](Canvas& inner) { inner.Over(panel, 0, 0); });
    WriteColourImage(canvas, path);
}

} // namespace ImageGen
