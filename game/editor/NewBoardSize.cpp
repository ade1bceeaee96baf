#include "game/editor/NewBoardSize.h"

#include <cstdlib>

#include "engine/foundation/MessageBox.h"
#include "engine/foundation/Translation.h"
#include "game/model/Board.h"

namespace NoNo {

namespace {

// A board side as typed: 1 … 32, or 0 for anything else.
int32_t ParseBoardSide(const std::string& text)
{
    if (text.empty())
        return 0;
    const int value = std::atoi(text.c_str());
    return value >= 1 && value <= kMaxEditorSide ? value : 0;
}

} // namespace

std::shared_ptr<TBoard> NewBoardOfTypedSize(const std::string& widthText, const std::string& heightText)
{
    const int32_t width = ParseBoardSide(widthText);
    const int32_t height = ParseBoardSide(heightText);
    if (width == 0 || height == 0) {
        // A plain box of the system, without a caption.
        ShowMessageBox(GFX::TranslateText("Invalid Board Dimensions"), "", GFX::MessageBoxButtons::Ok);
        return nullptr;
    }
    auto board = std::make_shared<TBoard>();
    board->Resize(uint32_t(width), uint32_t(height));
    return board;
}

} // namespace NoNo
