/*
 * Paints boards as small pictures on one sheet, seven to a row, each with a title and a note below
 * it, and writes the sheet as an image. WriteContactSheet sizes the canvas from the number of
 * entries, then places every tile by its index. DrawBoard and DrawText do the painting inside a
 * tile, and both work in canvas pixels.
 */
#include "tools/levelart/ContactSheet.h"

#include <algorithm>

#include "tools/imagegen/ImageFile.h"
#include "tools/imagegen/Lettering.h"
#include "tools/levelart/Palette.h"

namespace LevelArt {
namespace {

constexpr int kColumns = 7;
constexpr int kTileWidth = 220;
constexpr int kPictureSize = 192;
// Leaves 70 pixels below the 192 of the picture for the two lines of text.
constexpr int kTileHeight = 262;
constexpr int kHeading = 56;
constexpr int kMargin = 16;

const ImageGen::Rgb kPaper = ImageGen::Hex(0xE9E0CC);
const ImageGen::Rgb kEmptyField = ImageGen::Hex(0xCFC3A6);
const ImageGen::Rgb kGrid = ImageGen::Hex(0xB3A686);
const ImageGen::Rgb kInk = ImageGen::Hex(0x3A2E1E);

void FillRect(ImageGen::Canvas& canvas, int left, int top, int width, int height, const ImageGen::Rgb& colour)
{
    // Clipped to the canvas, so a rectangle may reach past its edges or lie wholly outside.
    for (int y = std::max(0, top); y < std::min(canvas.Height(), top + height); ++y)
        for (int x = std::max(0, left); x < std::min(canvas.Width(), left + width); ++x)
            canvas.Blend(x, y, colour, 1.0f);
}

void DrawText(ImageGen::Canvas& canvas, ImageGen::FontFace& face, const std::string& text, int size, int centreX,
              int top, int maxWidth, const ImageGen::Rgb& colour)
{
    std::string shown = text;
    ImageGen::TextMask mask = ImageGen::RenderText(face, shown, size, 0.0f, 1);
    // Shorten a caption that does not fit, letter by letter, with an ellipsis.
    while (mask.coverage.Width() > maxWidth && shown.size() > 4) {
        shown.pop_back();
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80)
            shown.pop_back();
        mask = ImageGen::RenderText(face, shown + "...", size, 0.0f, 1);
    }
    canvas.Paint(mask.coverage, colour, 1.0f, centreX - mask.coverage.Width() / 2, top);
}

void DrawBoard(ImageGen::Canvas& canvas, const LevelBoard& board, int left, int top)
{
    // Whole pixels per field, fitted to the longer side. A 20x15 board gets 192 / 20 = 9, fills
    // 180x135 and is centred with offsets of 6 and 28.
    const int cell = std::max(2, kPictureSize / std::max(board.Width(), board.Height()));
    const int offsetX = left + (kPictureSize - cell * board.Width()) / 2;
    const int offsetY = top + (kPictureSize - cell * board.Height()) / 2;
    // The grid is no set of lines but this background, one pixel larger on each side; the fields
    // painted over it leave gaps where it shows.
    FillRect(canvas, offsetX - 1, offsetY - 1, cell * board.Width() + 2, cell * board.Height() + 2, kGrid);
    for (int x = 0; x < board.Width(); ++x) {
        for (int y = 0; y < board.Height(); ++y) {
            const auto colour = ColourOfState(board.State(x, y));
            const ImageGen::Rgb fill =
                colour ? ImageGen::Rgb{colour->r / 255.0f, colour->g / 255.0f, colour->b / 255.0f} : kEmptyField;
            // Fields under 8 pixels, on boards with more than 24 fields on the longer side, touch
            // each other, as a gap would take too much of their colour.
            const int gap = cell >= 8 ? 1 : 0;
            FillRect(canvas, offsetX + x * cell, offsetY + y * cell, cell - gap, cell - gap, fill);
        }
    }
}

} // namespace

void WriteContactSheet(const std::string& heading, const std::vector<SheetEntry>& entries, const std::string& fontPath,
                       const std::string& path)
{
    // Rounds up, so 8 entries need (8 + 6) / 7 = 2 rows. An empty list still gives a sheet with
    // one blank row.
    const int rows = std::max(1, (int(entries.size()) + kColumns - 1) / kColumns);
    ImageGen::Canvas canvas(kMargin * 2 + kColumns * kTileWidth, kHeading + kMargin + rows * kTileHeight);
    canvas.PaintAll([](int, int) { return kPaper; });
    ImageGen::FontFace face(fontPath);
    DrawText(canvas, face, heading, 26, canvas.Width() / 2, 12, canvas.Width() - 2 * kMargin, kInk);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry 8 lands in column 1 of row 1: left = 16 + 220 = 236 and top = 56 + 262 = 318.
        const int left = kMargin + int(i % kColumns) * kTileWidth;
        const int top = kHeading + int(i / kColumns) * kTileHeight;
        DrawBoard(canvas, entries[i].board, left + (kTileWidth - kPictureSize) / 2, top);
        DrawText(canvas, face, entries[i].title, 15, left + kTileWidth / 2, top + kPictureSize + 6, kTileWidth - 8,
                 kInk);
        DrawText(canvas, face, entries[i].note, 11, left + kTileWidth / 2, top + kPictureSize + 30, kTileWidth - 8,
                 ImageGen::Hex(0x6B5B43));
    }
    ImageGen::WriteColourImage(canvas, path);
}

} // namespace LevelArt
