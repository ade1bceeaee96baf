#pragma once

#include <cstdint>
#include <string>

namespace NoNo {

class TBoard;

// Paints the picture in the file onto the board: scaled to one pixel a field, a field blank where
// the pixel is darker than the tolerance (0 … 1000 of full white) and black elsewhere, and the
// lines' hints made anew. A copy of the scaled picture is saved beside it ("converted.bmp"). False,
// and the board as it was, when the picture cannot be read or scaled.
bool PaintPictureOnBoard(const std::string& path, int32_t tolerance, TBoard& board);

} // namespace NoNo
