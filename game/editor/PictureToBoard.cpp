#include "game/editor/PictureToBoard.h"

#include "engine/render/MyFIPImage.h"
#include "engine/selftests/BlendSelfTest.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"

namespace NoNo {

bool PaintPictureOnBoard(const std::string& path, int32_t tolerance, TBoard& board)
{
    GFX::TMyFIPImage image;
    if (!image.Load(path))
        return false;
    const int32_t columns = board.GetWidth();
    const int32_t rows = board.GetHeight();
    if (!image.Rescale(columns, rows, FILTER_CATMULLROM) || !image.ConvertTo8Bits())
        return false;
    // FreeImage keeps the last picture row first; flipped, scan line y is board row y.
    image.flipVertical();
    image.RefreshInfo();
    GFX::SaveImageAsBMP(image, path + "converted.bmp");

    const int32_t threshold = tolerance * 255 / 1000;
    for (int32_t y = 0; y < rows; ++y) {
        const BYTE* line = image.getScanLine(unsigned(y));
        for (int32_t x = 0; x < columns; ++x) {
            const int32_t value = line[x];
            board.GetField(x, y)->SetState(value < threshold ? TFieldState::Blank : TFieldState::Black);
        }
    }
    // The hints follow the new picture at once.
    board.RefreshAllLines();
    return true;
}

} // namespace NoNo
