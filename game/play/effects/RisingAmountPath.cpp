#include "game/play/effects/RisingAmountPath.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/model/Board.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"

namespace NoNo {

TRisingPath RisingAmountPath(GFX::TMyPoint fieldCentre, int32_t dx, GFX::TMyPoint size, GFX::TMyPoint hintsEdges)
{
    const int32_t height = size.y;
    int32_t x = fieldCentre.x + dx;
    if (x - size.x / 2 < hintsEdges.x)
        x = hintsEdges.x + size.x / 2;
    TRisingPath path{{x, fieldCentre.y + static_cast<int32_t>(std::lrint(-height * 1.4f))},
                     {x, fieldCentre.y + static_cast<int32_t>(std::lrint(-height * 2.4f))}};
    const int32_t top = path.to.y - height / 2;
    if (top < hintsEdges.y) {
        path.from.y += hintsEdges.y - top;
        path.to.y += hintsEdges.y - top;
    }
    return path;
}

GFX::TMyPoint HintsInnerEdges(TBoard& board)
{
    // A rising number is centred to a pixel's rounding, and a hint's numbers change width as it is drawn again.
    constexpr int32_t kAir = 2;
    GFX::TMyPoint edges(INT32_MIN, INT32_MIN);
    for (const auto& line : board.GetRowLines())
        if (const GFX::TMyRect hint = Sprite(*line->GetHint()).GetRect(); !GFX::IsRectEmpty(hint))
            edges.x = std::max(edges.x, hint.origin.x + hint.width + kAir);
    for (const auto& line : board.GetColumnLines())
        if (const GFX::TMyRect hint = Sprite(*line->GetHint()).GetRect(); !GFX::IsRectEmpty(hint))
            edges.y = std::max(edges.y, hint.origin.y + hint.height + kAir);
    // A hint drawn again with more numbers grows towards the fields, and a hidden one has no rect: the
    // first field's corner bounds them all.
    if (board.GetWidth() > 0 && board.GetHeight() > 0) {
        const GFX::TMyRect first = LayoutOf(board).GetFieldRect(0, 0);
        edges.x = std::max(edges.x, first.origin.x);
        edges.y = std::max(edges.y, first.origin.y);
    }
    return edges;
}

GFX::TMyRect RisingPathArea(const TRisingPath& path, GFX::TMyPoint size)
{
    const int32_t left = std::min(path.from.x, path.to.x) - size.x / 2;
    const int32_t right = std::max(path.from.x, path.to.x) - size.x / 2 + size.x;
    const int32_t top = std::min(path.from.y, path.to.y) - size.y / 2;
    const int32_t bottom = std::max(path.from.y, path.to.y) - size.y / 2 + size.y;
    return GFX::TMyRect(left, top, right - left, bottom - top);
}

} // namespace NoNo
