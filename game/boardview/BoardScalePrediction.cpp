// The scale a board will be drawn at, told before it is drawn and without loading anything, so the
// pictures of that scale can be built while another board is still on the screen.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/FontMetricsScript.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/resources/ScratchRegistry.h"
#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardViewLooks.h"
#include "game/boardview/HintLooks.h"
#include "game/model/Board.h"

namespace NoNo {

namespace {

// The screen's scale as the board's own looks know it; 1.0 for a board without view looks.
float SurfaceScaleOf(const TBoard& board)
{
    const auto* looks = dynamic_cast<const TBoardViewLooks*>(board.GetLooks());
    return looks != nullptr ? looks->GetSurfaceScale() : 1.0f;
}

// The script of the hint fonts, the one measuring needs.
constexpr const char* kHintFontScript = "boardfonts.krc";

} // namespace

std::optional<float> TBoardView::PredictScale(const GFX::TMyRect& area, GFX::TCompositeBlitter* parent, bool sample,
                                              bool loadIfNone)
{
    const TBoardScales& scales = SharedScales();
    if (scales.board < 0.0f) {
        if (!loadIfNone)
            return std::nullopt;
        LoadUnmeasuredVisuals();
        if (scales.board <= 0.0f)
            return std::nullopt;
    }
    const float current = scales.board;
    const float screenScale = SurfaceScaleOf(m_board);
    // Measured as Draw measures first: at the scale loaded now.
    const TBoardScales::TFit fit{m_board.GetWidth(), m_board.GetHeight(), sample, area};
    const GFX::TMyPoint size = MeasureAtScale(current, parent, sample);
    const bool fits = size.x < area.width && size.y < area.height;
    if (scales.fittedFor == fit && fits)
        return current;
    for (const auto& [earlier, scale] : scales.earlierFits)
        if (earlier == fit && scale > 0.0f)
            return scale;
    return ChooseBoardScale(current, size, area, std::max(m_board.GetWidth(), m_board.GetHeight()), screenScale);
}

GFX::TMyPoint TBoardView::MeasureAtScale(float scale, GFX::TCompositeBlitter* parent, bool sample)
{
    GeometryOf(m_board).cell = CellSizeFor(scale, SurfaceScaleOf(m_board));
    UpdateGapWidth();
    // The hints lay themselves out by the board scale (their font, a column's offset): for the
    // measure it is the one measured at, and then again the one the pictures in use have.
    struct TBoardScaleFor
    {
        float kept;
        ~TBoardScaleFor() { SharedScales().board = kept; }
    };
    const TBoardScaleFor restore{std::exchange(SharedScales().board, scale)};
    return GetBoardSize(parent, sample);
}

std::optional<GFX::TMyPoint> TBoardView::MeasureFromFontMetrics(float scale, GFX::TCompositeBlitter* parent,
                                                                bool sample)
{
    GFX::TResManager* manager = GFX::TResManager::GetSingleton();
    GFX::TResourceBuilder* builder = GFX::TResourceBuilder::GetSingleton();
    if (scale <= 0.0f || manager == nullptr || builder == nullptr || manager->HasScratchRegistry())
        return std::nullopt;
    const auto fonts = builder->GetFontMetrics(kHintFontScript, HintFontScale(scale));
    if (fonts == nullptr)
        return std::nullopt;
    const std::vector<std::string> names = fonts->FontNames();
    if (std::none_of(names.begin(), names.end(),
                     [manager](const std::string& name) { return manager->HasResource(name); }))
        return std::nullopt;
    // The board keeps the cell and gap of the fonts registered now.
    TBoardGeometry& geometry = GeometryOf(m_board);
    struct TKeptCell
    {
        TBoardGeometry& geometry;
        int32_t cell;
        int32_t gap;
        ~TKeptCell()
        {
            geometry.cell = cell;
            geometry.gap = gap;
        }
    };
    const TKeptCell kept{geometry, geometry.cell, geometry.gap};
    // The registered fonts stay as they are; the metrics stand in for them in a registry of their own.
    const GFX::TScratchRegistry scratch(*manager, kHintFontScript);
    fonts->Register(*manager);
    return MeasureAtScale(scale, parent, sample);
}

} // namespace NoNo
