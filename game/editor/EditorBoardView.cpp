#include "game/editor/EditorBoardView.h"

#include <algorithm>
#include <string>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/model/Board.h"
#include "game/model/BoardLayout.h"
#include "game/model/BoardVisuals.h"
#include "game/model/RowHint.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// The tile sizes the editor loads the board's pictures at (before the screen scale).
constexpr float kTileSteps[] = {0.5f, 0.4f, 0.32f, 0.25f, 0.2f, 0.16f, 0.13f, 0.1f};
// Room for the hints, in cells: a column of n fields has at most (n + 1) / 2 numbers, and a
// number takes about half a cell.
constexpr float kHintCellsPerField = 0.26f;
constexpr int32_t kHintDepth = 1100;
const char* const kHintFont = "smallrio";

const char* const kTileColours[] = {"lgreen", "red", "orange", "yellow", "blue",  "white", "black", "lblue",
                                    "purple", "pink", "brown", "dgreen", "lgrey", "dgrey", "vdgrey"};

// The board's visuals, drawing one frame for each line the solver inspects, so that solving can be
// watched.
class TEditorBoardVisuals : public TBoardVisuals
{
public:
    TEditorBoardVisuals() : TBoardVisuals({}, 768) {}

    void RunFrameTick() override
    {
        if (GFX::TGameBase* host = GetScreenHost())
            host->DoFrame(false, true, false);
    }
};

int32_t RoomFor(int32_t fields, int32_t cell)
{
    return int32_t(float(fields) * (1.0f + kHintCellsPerField) * float(cell));
}

} // namespace

TEditorBoardView::TEditorBoardView() : m_visuals(std::make_shared<TEditorBoardVisuals>()) {}

TEditorBoardView::~TEditorBoardView() = default;

float TEditorBoardView::ChooseTileScale(int32_t largerSide, int32_t areaHeight, float screenScale)
{
    const int32_t side = std::max(largerSide, 1);
    for (const float step : kTileSteps) {
        const float scale = step * screenScale;
        if (RoomFor(side, CellSizeFor(scale, screenScale)) <= areaHeight)
            return scale;
    }
    return kTileSteps[std::size(kTileSteps) - 1] * screenScale;
}

std::string TEditorBoardView::HintText(const TBoard& board, int32_t index, bool row)
{
    std::string text;
    const std::shared_ptr<TRowHint>& hint = board.GetLine(index, row)->GetHint();
    if (hint != nullptr)
        for (const THintBlockBase& block : hint->GetBlocks())
            if (block.GetKind() == kBlockBlack)
                text += (text.empty() ? "" : (row ? " " : "\n")) + std::to_string(block.GetLength());
    return text.empty() ? "0" : text;
}

void TEditorBoardView::LoadTiles(float scale)
{
    GFX::TGameBase* host = GetScreenHost();
    if (host == nullptr || scale == m_loadedScale)
        return;
    host->BuildResources("board-processed.krc", false, scale, nullptr, true);
    host->BuildResources("board-empty-processed.krc", false, scale, nullptr, true);
    for (const char* colour : kTileColours)
        host->BuildResources(std::string("board-") + colour + "-processed.krc", false, scale, nullptr, true);
    m_loadedScale = scale;
}

void TEditorBoardView::Place(TBoard& board, GFX::TCompositeBlitter& parent, const GFX::TMyRect& area,
                             float screenScale)
{
    Remove(board);
    const int32_t columns = board.GetWidth();
    const int32_t rows = board.GetHeight();
    if (columns == 0 || rows == 0)
        return;
    const int32_t larger = std::max(columns, rows);
    const float scale = ChooseTileScale(larger, std::min(area.height, area.width), screenScale);
    LoadTiles(scale);

    const int32_t cell = CellSizeFor(scale, screenScale);
    const int32_t gap = GapWidthFor(larger, screenScale);
    const GFX::TMyPoint margins = HintMarginsFor(cell, int32_t(float(columns) * kHintCellsPerField * float(cell)),
                                                 int32_t(float(rows) * kHintCellsPerField * float(cell)));
    const GFX::TMyPoint size = BoardSizeFor(columns, rows, cell, gap, margins);
    board.SetLooks(m_visuals);
    board.SetCellSize(cell);
    board.SetGapWidth(gap);
    board.SetGaps(true);
    board.SetPosition(CentredBoardPosition(area, size, margins, cell));
    board.SetParentBlitter(&parent);
    board.PlaceFields();
    board.CreateFieldBlitters();
    m_parent = &parent;
    RefreshHints(board);
}

void TEditorBoardView::RemoveHints()
{
    if (m_parent != nullptr)
        for (GFX::TFontBlitter* hint : m_hints)
            m_parent->RemoveChild(hint);
    m_hints.clear();
}

void TEditorBoardView::Remove(TBoard& board)
{
    board.RemoveAllVisuals();
    board.RemoveHintVisuals();
    RemoveHints();
    m_parent = nullptr;
}

void TEditorBoardView::RefreshHints(TBoard& board)
{
    RemoveHints();
    if (board.GetParentBlitter() == nullptr || board.GetWidth() == 0)
        return;
    m_parent = board.GetParentBlitter();
    for (const bool row : {true, false}) {
        for (int32_t i = 0; i < board.GetLineCount(row); ++i) {
            const GFX::TMyPoint origin = board.GetHintOrigin(*board.GetLine(i, row));
            auto* hint = new GFX::TFontBlitter(m_parent, kHintDepth, kHintFont, HintText(board, i, row),
                                               std::make_unique<GFX::TStandingMotor>(origin),
                                               row ? GFX::THotspot::RightMiddle : GFX::THotspot::BottomMiddle);
            hint->SetTag("editorhint");
            m_hints.push_back(hint);
        }
    }
}

} // namespace NoNo
