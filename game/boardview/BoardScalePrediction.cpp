// The scale a board will be drawn at, told before it is drawn and without loading anything, so the
// pictures of that scale can be built while another board is still on the screen.

#include <algorithm>
#include <utility>

#include "game/boardview/BoardGeometry.h"
#include "game/boardview/BoardLayout.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/BoardViewLooks.h"
#include "game/model/Board.h"

namespace NoNo {

namespace {

// The screen's scale as the board's own looks know it; 1.0 for a board without view looks.
float SurfaceScaleOf(const TBoard& board)
{
    const auto* looks = dynamic_cast<const TBoardViewLooks*>(board.GetLooks());
    return looks != nullptr ? looks->GetSurfaceScale() : 1.0f;
}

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

} // namespace NoNo
