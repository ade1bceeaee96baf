/*
 * Answers where a board, its fields and its hints stand on the screen. The geometry comes from the
 * board's TBoardScreen slot, the field centres from the field sprites. Questions about cells, gaps
 * and hints build a fresh TBoardLayout from the stored geometry and leave the arithmetic to it.
 * The geometry has to be set before PlaceFields, which copies the centres into the sprites; a
 * later change moves no field until PlaceFields runs again.
 */
#include "game/boardview/BoardGeometry.h"

#include <string>

#include "engine/foundation/DeveloperLog.h"
#include "game/boardview/BoardScreen.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardViewLooks.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"

namespace NoNo {

// Callers change the stored geometry through this reference, whereas the const form hands out a
// copy.
TBoardGeometry& GeometryOf(TBoard& board)
{
    return TBoardScreen::Of(board).geometry;
}

TBoardGeometry GeometryOf(const TBoard& board)
{
    const TBoardScreen* screen = TBoardScreen::Find(board);
    return screen != nullptr ? screen->geometry : TBoardGeometry();
}

int32_t CellSizeOf(const TBoard& board)
{
    return GeometryOf(board).cell;
}

TBoardLayout LayoutOf(const TBoard& board)
{
    const TBoardGeometry geometry = GeometryOf(board);
    return TBoardLayout(board.GetWidth(), board.GetHeight(), geometry.cell, geometry.gap, geometry.gaps,
                        geometry.position);
}

std::shared_ptr<TBoardField> FieldAt(const TBoard& board, int32_t x, int32_t y)
{
    // A board never placed has a cell size of 0, for which the layout finds no field, so the
    // answer is empty there too.
    const auto found = LayoutOf(board).GetFieldAt(x, y);
    return found ? board.GetField(found->x, found->y) : nullptr;
}

GFX::TMyPoint HintOriginOf(const TBoard& board, const TBoardRow& line)
{
    const TBoardLayout layout = LayoutOf(board);
    const bool row = line.GetOrientation() == 1;
    const int32_t count = board.GetLineCount(row);
    // The line is recognised by its address, not its contents, and searched for only among the
    // lines of its own orientation.
    for (int32_t i = 0; i < count; ++i)
        if (board.GetLine(i, row).get() == &line)
            return row ? layout.GetRowHintOrigin(i) : layout.GetColumnHintOrigin(i);
    return {};
}

int32_t HintRevealDelayOf(const TBoard& board)
{
    return HintRevealDelayMs(board.GetWidth(), board.GetHeight());
}

void PlaceFields(TBoard& board)
{
    const TBoardLayout layout = LayoutOf(board);
    // Level files record where the board stood when they were written.
    board.SetRecordedPosition(layout.GetPosition());
    // Where a scripted player clicks a field: the layout gives every field's centre.
    if (GFX::WritesDeveloperLogLines())
        GFX::WriteMainLogLine("Board layout: " + std::to_string(layout.GetColumns()) + " " +
                              std::to_string(layout.GetRows()) + " " + std::to_string(layout.GetCell()) + " " +
                              std::to_string(layout.GetGap()) + " " + (layout.HasGaps() ? "1" : "0") + " " +
                              std::to_string(layout.GetPosition().x) + " " + std::to_string(layout.GetPosition().y));
    // These stored centres are what FieldCentre returns from now on.
    for (int32_t x = 0; x < board.GetWidth(); ++x)
        for (int32_t y = 0; y < board.GetHeight(); ++y)
            SetFieldCentre(*board.GetField(x, y), layout.GetFieldCentre(x, y));
}

GFX::TMyPoint FieldCentre(const TBoardField& field)
{
    const TFieldSprite* sprite = FindFieldSprite(field);
    return sprite != nullptr ? sprite->centre : GFX::TMyPoint();
}

void SetFieldCentre(TBoardField& field, const GFX::TMyPoint& centre)
{
    FieldSpriteOf(field).centre = centre;
}

void SlideField(TBoardField& field, int32_t dx, int32_t dy, int32_t milliseconds)
{
    // The centre jumps to its target at once and only the picture takes time, so two slides in a
    // row add up even if the first is still playing. Without a board or matching looks the centre
    // still moves, just without animation.
    const GFX::TMyPoint from = FieldCentre(field);
    SetFieldCentre(field, GFX::TMyPoint(from.x + dx, from.y + dy));
    TBoard* board = field.GetBoard();
    if (auto* looks = board != nullptr ? dynamic_cast<TBoardViewLooks*>(board->GetLooks()) : nullptr)
        looks->AnimateMoveBy(field, dx, dy, milliseconds);
}

} // namespace NoNo
