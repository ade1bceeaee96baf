#include "game/boardview/HintNumberBlitters.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/resources/ResManager.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintLooks.h"
#include "game/model/Board.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

float BoardScale()
{
    const float scale = TBoardView::SharedScales().board;
    return scale > 0.0f ? scale : 1.0f;
}

// What a row's or column's hint draws, number by number from the board outwards, with the span each
// covers along the line's axis ("Hint row 2: 3 [400 412) 1 [380 392)"); blanks between numbers are
// left out. A scripted player reads back that numbers are drawn apart.
void LogHintNumbers(const TBoard& board, const TBoardRow& line, const std::vector<THintBlockBase*>& drawn,
                    const std::vector<GFX::TMyPoint>& sizes, const std::vector<THintNumberPlace>& places)
{
    const bool row = line.GetOrientation() == kRowLine;
    int32_t index = -1;
    for (int32_t i = 0; i < board.GetLineCount(row); ++i)
        if (board.GetLine(i, row).get() == &line)
            index = i;
    std::string text = std::string("Hint ") + (row ? "row " : "column ") + std::to_string(index) + ":";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i]->GetKind() != kBlockBlack)
            continue;
        // Rows are anchored at their right middle, columns at their bottom middle.
        const int32_t end = row ? places[i].position.x : places[i].position.y;
        const int32_t start = end - (row ? sizes[i].x : sizes[i].y);
        text += " " + std::to_string(drawn[i]->GetLength()) + " [" + std::to_string(start) + " " + std::to_string(end) +
                ")";
    }
    GFX::WriteMainLogLine(text);
}

// A number in the hint font.
GFX::TBlitter* MakeNumberBlitter(GFX::TCompositeBlitter* parent, int32_t depth, bool enabled, const std::string& text,
                                 const GFX::TMyPoint& position, bool row)
{
    // Without the board's fonts (a tool or test that loaded only tiles) the hints stay blank.
    const std::string font = HintFontName(BoardScale(), enabled);
    const GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    if (manager == nullptr || !manager->HasResource(font))
        return nullptr;
    return new GFX::TFontBlitter(parent, depth, font, text, std::make_unique<GFX::TStandingMotor>(position),
                                 row ? GFX::THotspot::RightMiddle : GFX::THotspot::BottomMiddle);
}

} // namespace

GFX::TBlitter* THintNumberBlitters::CreateBlockBlitter(THintBlockBase& block, GFX::TCompositeBlitter* parent,
                                                       int32_t depth) const
{
    const bool row = block.GetOrientation() == kRowLine;
    return MakeNumberBlitter(parent, depth, block.IsEnabled(), HintBlockText(block.GetKind(), block.GetLength(), row),
                             block.GetNumberPosition(), row);
}

GFX::TBlitter* THintNumberBlitters::CreateHintBlitter(TRowHint& hint, GFX::TCompositeBlitter* parent,
                                                      int32_t depth) const
{
    auto* composite = new GFX::TCompositeBlitter(parent, depth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    TBoardRow* line = hint.GetLine();
    TBoard* board = line != nullptr ? line->GetBoard() : nullptr;
    if (board == nullptr || (board->GetFadeCompletedHints() && line->IsComplete(false)))
        return composite;
    const bool row = line->GetOrientation() == kRowLine;
    const GFX::THotspot anchor = row ? GFX::THotspot::RightMiddle : GFX::THotspot::BottomMiddle;
    const GFX::TMyPoint origin = HintOriginOf(*board, *line);
    // The numbers are made first where the hint starts, to learn their sizes, and then moved to
    // their places, last block nearest the board.
    std::vector<THintBlockBase*> drawn;
    std::vector<GFX::TMyPoint> sizes;
    auto& blocks = hint.GetBlocks();
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        if (block->GetKind() == kBlockWhiteOptional)
            continue;
        block->SetNumberPosition(origin);
        block->SetOrientation(line->GetOrientation());
        Sprite(*block).Show(composite, int32_t(drawn.size()) + 1, anchor);
        GFX::TMyRect rect = Sprite(*block).GetRect();
        if (GFX::TBlitter* number = Sprite(*block).GetBlitter()) {
            number->SetUserReference(&*block);
            // The gap between two numbers of a row is a blank, which draws no ink to measure: it
            // takes the width the blank moves the pen, or "1 3" would read "13".
            if (row && block->GetKind() == kBlockWhiteMandatory)
                if (const auto* blank = dynamic_cast<const GFX::TFontBlitter*>(number))
                    rect.width = std::max(rect.width, blank->GetPenAdvance());
        }
        sizes.emplace_back(rect.width, rect.height);
        drawn.push_back(&*block);
    }
    const std::vector<THintNumberPlace> places = LayOutHintNumbers(origin, row, BoardScale(), sizes);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        drawn[i]->SetNumberPosition(places[i].position);
        if (GFX::TBlitter* number = Sprite(*drawn[i]).GetBlitter())
            number->AddMotor(std::make_unique<GFX::TStandingMotor>(places[i].position));
    }
    if (drawn.empty()) {
        const bool enabled = blocks.empty() ? hint.IsEnabled() : blocks.front().IsEnabled();
        MakeNumberBlitter(composite, places.front().depth, enabled, "0", places.front().position, row);
    }
    if (m_hintsLogged && GFX::WritesDeveloperLogLines())
        LogHintNumbers(*board, *line, drawn, sizes, places);
    return composite;
}

} // namespace NoNo
