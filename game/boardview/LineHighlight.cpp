#include "game/boardview/LineHighlight.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Rect.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/LineBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintHighlight.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

constexpr int32_t kHighlightDepth = 11;
constexpr int32_t kDashCycleMs = 500;
constexpr int32_t kFadeInMs = 700;
constexpr float kNarrowStroke = 6.0f;
constexpr float kWideStroke = 9.0f;

float BoardScale()
{
    const float scale = TBoardView::SharedScales().board;
    return scale > 0.0f ? scale : 1.0f;
}

GFX::TLinePath Outline(const GFX::TMyRect& rect)
{
    const double left = rect.origin.x;
    const double top = rect.origin.y;
    const double right = left + rect.width;
    const double bottom = top + rect.height;
    GFX::TLinePath path;
    path.MoveTo(left, top);
    path.LineTo(right, top);
    path.LineTo(right, bottom);
    path.LineTo(left, bottom);
    path.LineTo(left, top);
    return path;
}

// The rectangle the outline follows: along the line it reaches a little past the hint and the last
// field; across it the widest stroke stays on the line's own tiles, so it crosses neither the
// neighbouring lines' tiles nor their hints, however tall this line's hint is drawn.
GFX::TMyRect OutlineRect(const GFX::TMyRect& fields, const GFX::TMyRect& covered, bool row, int32_t inset)
{
    const int32_t grow = static_cast<int32_t>(0.3f * static_cast<float>(std::min(covered.width, covered.height)));
    const GFX::TMyRect across = GFX::IsRectEmpty(fields) ? covered : fields;
    GFX::TMyRect rect = covered;
    if (row) {
        rect.origin.x -= grow;
        rect.width += 2 * grow;
        rect.height = std::max(0, across.height - 2 * inset);
        rect.origin.y = across.origin.y + (across.height - rect.height) / 2;
    } else {
        rect.origin.y -= grow;
        rect.height += 2 * grow;
        rect.width = std::max(0, across.width - 2 * inset);
        rect.origin.x = across.origin.x + (across.width - rect.width) / 2;
    }
    return rect;
}

} // namespace

GFX::TCompositeBlitter* AnimateLineHighlight(const TBoardRow& line, GFX::TCompositeBlitter* parent, uint32_t colour,
                                             float alphaFactor)
{
    if (parent == nullptr)
        return nullptr;
    const auto alpha = static_cast<uint8_t>(
        std::clamp(static_cast<int32_t>(static_cast<float>(GFX::ColorAlpha(colour)) * alphaFactor), 0, 255));
    GFX::TMyRect fields;
    for (const std::shared_ptr<TBoardField>& field : line.GetFields())
        fields = GFX::UniteRects(fields, Sprite(*field).GetRect());
    GFX::TMyRect covered = fields;
    if (line.GetHint())
        covered = GFX::UniteRects(covered, Sprite(*line.GetHint()).GetRect());
    if (GFX::IsRectEmpty(covered))
        return nullptr;
    const float s = GFX::CurrentSurfaceScale();
    const float k = BoardScale();
    // Half the wider stroke, a pixel for its soft edge, and a pixel for a neighbour's hint picture that a
    // board built at a nearby scale draws a pixel taller than its tile.
    const auto inset = static_cast<int32_t>(std::ceil(s * k * kWideStroke / 2.0f)) + 2;
    const GFX::TLinePath outline = Outline(OutlineRect(fields, covered, line.GetOrientation() == 1, inset));

    auto* highlight =
        new GFX::TCompositeBlitter(parent, kHighlightDepth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    const GFX::TLineColour colourOfLine{static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                        static_cast<uint8_t>(colour), alpha};
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // The narrower stroke over the wider one; the dashes of both march together round the line.
    const struct
    {
        float width;
        int32_t depth;
    } strokes[] = {{s * k * kNarrowStroke, 1}, {s * k * kWideStroke, 0}};
    for (const auto& [width, depth] : strokes) {
        auto* stroke = new GFX::TLineBlitter(highlight, depth);
        stroke->SetMargin(static_cast<int32_t>(30.0f * s));
        stroke->SetStyle(width, 10.0, 5.0, 0.1, 0.0, colourOfLine);
        stroke->SetPath(outline);
        stroke->Rebuild();
        stroke->SetDashAnimation(std::make_unique<GFX::TLinearTIF>(
            now, GFX::TMyTime::PlusMilliseconds(now, kDashCycleMs), GFX::RepeatMode::RepeatAscending, -1));
    }
    highlight->SetTag(kRowHighlightTag);
    highlight->SetAlphaFader(std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kFadeInMs),
                                                               GFX::RepeatMode::PlayOnce, 0));
    return highlight;
}

} // namespace NoNo
