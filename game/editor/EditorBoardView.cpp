#include "game/editor/EditorBoardView.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/host/GameBase.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardVisuals.h"
#include "game/model/Board.h"
#include "game/model/RowHint.h"
#include "game/screens/ScreenServices.h"

namespace NoNo {

namespace {

// The tile sizes the editor loads the board's pictures at (before the screen scale).
constexpr float kTileSteps[] = {0.7f, 0.6f, 0.5f, 0.4f, 0.32f, 0.25f, 0.2f, 0.16f, 0.13f, 0.1f};
constexpr int32_t kHintDepth = 1100;
// Room kept free around the board inside its area, in pixels.
constexpr int32_t kAreaMargin = 16;
// Tiles at least this large (in pixels) get the body lettering for their hints, smaller ones the
// editor's small lettering.
constexpr int32_t kLargeHintCell = 36;
const char* const kLargeHintFont = "smallrio";
const char* const kSmallHintFont = "editorsmall";

const char* const kTileColours[] = {"lgreen", "red",  "orange", "yellow", "blue",  "white", "black", "lblue",
                                    "purple", "pink", "brown",  "dgreen", "lgrey", "dgrey", "vdgrey"};

// The board's visuals, drawing one frame when the board's pictures are loaded. The hint numbers are the view's own, in
// the editor's lettering: the board's looks draw none, whatever hint fonts the game screen has left loaded.
class TEditorBoardVisuals : public TBoardVisuals
{
public:
    TEditorBoardVisuals() : TBoardVisuals({}, 768) {}

    void RunFrameTick() override
    {
        if (GFX::TGameBase* host = GetScreenHost())
            host->DoFrame(false, true, false);
    }
    GFX::TBlitter* CreateHintBlitter(TRowHint&, GFX::TCompositeBlitter*, int32_t, GFX::THotspot) override
    {
        return nullptr;
    }
    GFX::TBlitter* CreateBlockBlitter(THintBlockBase&, GFX::TCompositeBlitter*, int32_t, GFX::THotspot) override
    {
        return nullptr;
    }
};

// The most numbers any row (row true) or column hint shows; an empty line shows its "0".
int32_t LongestHint(const TBoard& board, bool row)
{
    int32_t longest = 1;
    for (int32_t i = 0; i < board.GetLineCount(row); ++i) {
        int32_t count = 0;
        if (const std::shared_ptr<TRowHint>& hint = board.GetLine(i, row)->GetHint())
            for (const THintBlockBase& block : hint->GetBlocks())
                count += block.GetKind() == kBlockBlack ? 1 : 0;
        longest = std::max(longest, count);
    }
    return longest;
}

// The size of a text in a font, laid out by a blitter that belongs to no screen.
GFX::TMyPoint MeasureText(const std::string& font, const std::string& text)
{
    GFX::TFontBlitter probe(nullptr, 0, font, text, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(0, 0)),
                            GFX::THotspot::TopLeft);
    probe.RecalcRect();
    const GFX::TMyRect rect = probe.GetCurrentRect();
    return {rect.width, rect.height};
}

} // namespace

TEditorBoardView::TEditorBoardView() : m_visuals(std::make_shared<TEditorBoardVisuals>()) {}

TEditorBoardView::~TEditorBoardView() = default;

const TEditorBoardView::TLettering& TEditorBoardView::Measure(const std::string& font)
{
    auto found = m_lettering.find(font);
    if (found == m_lettering.end()) {
        // Two-digit numbers, so that the widest hints fit too.
        TLettering lettering;
        lettering.numberWidth = MeasureText(font, "88 88 88 88").x / 4 + 1;
        lettering.lineHeight = MeasureText(font, "8\n8\n8\n8").y / 4 + 1;
        found = m_lettering.emplace(font, lettering).first;
    }
    return found->second;
}

TEditorBoardView::TFit TEditorBoardView::ChooseFit(const TBoard& board, const GFX::TMyRect& area, float screenScale)
{
    const int32_t columns = std::max(board.GetWidth(), 1);
    const int32_t rows = std::max(board.GetHeight(), 1);
    const int32_t rowNumbers = LongestHint(board, true);
    const int32_t columnNumbers = LongestHint(board, false);
    const int32_t gap = GapWidthFor(std::max(columns, rows), screenScale);
    TFit fit;
    for (const float step : kTileSteps) {
        fit.scale = step * screenScale;
        const int32_t cell = CellSizeFor(fit.scale, screenScale);
        fit.font = cell >= kLargeHintCell ? kLargeHintFont : kSmallHintFont;
        const TLettering& lettering = Measure(fit.font);
        fit.margins = HintMarginsFor(cell, rowNumbers * lettering.numberWidth, columnNumbers * lettering.lineHeight);
        const GFX::TMyPoint size = BoardSizeFor(columns, rows, cell, gap, fit.margins);
        if (size.x + kAreaMargin <= area.width && size.y + kAreaMargin <= area.height)
            break;
    }
    return fit;
}

float TEditorBoardView::ChooseTileScale(const TBoard& board, const GFX::TMyRect& area, float screenScale)
{
    return ChooseFit(board, area, screenScale).scale;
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
    if (host == nullptr)
        return;
    // What the resource manager holds decides, not what this view loaded last: the game screen of a
    // play-test loads the same scripts at its own scale, and loading a script again at the scale it
    // is held at would only register its pictures twice.
    TBoardHost loader;
    loader.loadScript = [host](const std::string& script, float at) {
        return host->BuildResources(script, false, at, nullptr, true);
    };
    m_visuals->SetHost(std::move(loader));
    m_visuals->LoadBoardScript("board-processed.krc", scale);
    m_visuals->LoadBoardScript("board-empty-processed.krc", scale);
    for (const char* colour : kTileColours)
        m_visuals->LoadBoardScript(std::string("board-") + colour + "-processed.krc", scale);
}

void TEditorBoardView::Place(TBoard& board, GFX::TCompositeBlitter& parent, const GFX::TMyRect& area, float screenScale)
{
    Remove(board);
    const int32_t columns = board.GetWidth();
    const int32_t rows = board.GetHeight();
    if (columns == 0 || rows == 0)
        return;
    const TFit fit = ChooseFit(board, area, screenScale);
    LoadTiles(fit.scale);

    const int32_t cell = CellSizeFor(fit.scale, screenScale);
    const int32_t gap = GapWidthFor(std::max(columns, rows), screenScale);
    const GFX::TMyPoint size = BoardSizeFor(columns, rows, cell, gap, fit.margins);
    board.SetLooks(m_visuals);
    GeometryOf(board).cell = cell;
    GeometryOf(board).gap = gap;
    GeometryOf(board).gaps = true;
    GeometryOf(board).position = CentredBoardPosition(area, size, fit.margins, cell);
    TBoardView(board).SetParentBlitter(&parent);
    PlaceFields(board);
    TBoardView(board).CreateFieldBlitters();
    m_parent = &parent;
    m_hintFont = fit.font;
    m_area = area;
    m_screenScale = screenScale;
    m_roomRowNumbers = LongestHint(board, true);
    m_roomColumnNumbers = LongestHint(board, false);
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
    TBoardView(board).RemoveAllVisuals();
    TBoardView(board).RemoveHintVisuals();
    RemoveHints();
    m_parent = nullptr;
}

void TEditorBoardView::RefreshHints(TBoard& board)
{
    RemoveHints();
    if (TBoardView(board).GetParentBlitter() == nullptr || board.GetWidth() == 0)
        return;
    m_parent = TBoardView(board).GetParentBlitter();
    // A painted line whose hint outgrew its room: the board is fitted anew.
    if (LongestHint(board, true) > m_roomRowNumbers || LongestHint(board, false) > m_roomColumnNumbers) {
        Place(board, *m_parent, m_area, m_screenScale);
        return;
    }
    for (const bool row : {true, false}) {
        for (int32_t i = 0; i < board.GetLineCount(row); ++i) {
            const GFX::TMyPoint origin = HintOriginOf(board, *board.GetLine(i, row));
            auto* hint = new GFX::TFontBlitter(m_parent, kHintDepth, m_hintFont, HintText(board, i, row),
                                               std::make_unique<GFX::TStandingMotor>(origin),
                                               row ? GFX::THotspot::RightMiddle : GFX::THotspot::BottomMiddle);
            hint->SetTag("editorhint");
            m_hints.push_back(hint);
        }
    }
}

} // namespace NoNo
