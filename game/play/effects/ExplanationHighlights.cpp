/*
 * Draws a line's explanation as animated highlights and later takes them away. Show first lights
 * the whole line, with an optional dashed frame round one field, and then the single hint blocks
 * the explanation names. Remove finds highlights by kRowHighlightTag, the tag Show gives the block
 * highlights, so that tag has to stay the same on both sides.
 */
#include "game/play/effects/ExplanationHighlights.h"

#include <algorithm>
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
#include "game/boardview/HintHighlightBlitter.h"
#include "game/boardview/LineHighlight.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/BoardRow.h"
#include "game/model/RowHint.h"
#include "game/play/rules/LineExplainer.h"

namespace NoNo {

namespace {

constexpr int32_t kHighlightDepth = 11;
constexpr int32_t kFrameFadeInMs = 1000;
constexpr int32_t kFrameDashCycleMs = 500;

GFX::TLineColour Colour(const TExplainColour& colour)
{
    return {colour.red, colour.green, colour.blue, colour.alpha};
}

// Packs the colour as 0xAARRGGBB: alpha 255, red 255, green 128, blue 0 gives 0xFFFF8000. The
// casts come before the shifts because a high alpha moved up 24 bits does not fit a signed int.
uint32_t Argb(const TExplainColour& colour)
{
    return uint32_t(colour.alpha) << 24 | uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
}

// Falls back to 1 while the shared scale is zero or negative, so the strokes that are multiplied
// by it keep a visible width.
float BoardScale()
{
    const float scale = TBoardView::SharedScales().board;
    return scale > 0.0f ? scale : 1.0f;
}

// The frame around the one field the player is to smash: an amber dashed line under a wider light
// one, fading in and marching endlessly.
void FieldFrame(GFX::TCompositeBlitter* parent, const TBoardField& field)
{
    const GFX::TMyRect rect = Sprite(field).GetRect();
    const float s = GFX::CurrentSurfaceScale();
    const float g = BoardScale();
    const GFX::TMyTime now = GFX::TMyTime::Now();
    struct TStroke
    {
        int32_t depth;
        double width;
        GFX::TLineColour colour;
    };
    // Both widths grow with the surface scale and the board scale: with both at 1 they are 6 and
    // 9, with a board scale of 0.5 they are 3 and 4.5.
    const TStroke strokes[] = {
        {11, s * g * 6.0, Colour(kExplainAmber)},
        {12,
         s * g * 9.0,
         {kHighlightLightColour[0], kHighlightLightColour[1], kHighlightLightColour[2], kHighlightLightColour[3]}}};
    for (const TStroke& stroke : strokes) {
        auto* frame = new GFX::TLineBlitter(parent, stroke.depth);
        frame->SetMargin(int32_t(30.0f * s));
        frame->SetAlphaFader(
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kFrameFadeInMs), 0, 0));
        frame->SetStyle(stroke.width, 10.0, 5.0, 0.1, 0.0, stroke.colour);
        GFX::TLinePath& path = frame->GetPath();
        // The path returns to its first corner to close the rectangle. Style and path are both set
        // before Rebuild is called.
        path.Clear();
        path.MoveTo(rect.origin.x, rect.origin.y);
        path.LineTo(rect.origin.x + rect.width, rect.origin.y);
        path.LineTo(rect.origin.x + rect.width, rect.origin.y + rect.height);
        path.LineTo(rect.origin.x, rect.origin.y + rect.height);
        path.LineTo(rect.origin.x, rect.origin.y);
        frame->Rebuild();
        frame->SetDashAnimation(
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kFrameDashCycleMs), 2, -1));
    }
}

} // namespace

int32_t TExplanationHighlights::Show(GFX::TCompositeBlitter* parent, const TBoardRow& line,
                                     const TLineExplanation& explanation)
{
    if (parent == nullptr)
        return 0;
    int32_t shown = 0;
    // A factor of zero also suppresses the frame, because the frame is a child of the line
    // highlight and needs it as its parent.
    if (explanation.lineHighlightFactor > 0.0f)
        if (GFX::TCompositeBlitter* highlight =
                AnimateLineHighlight(line, parent, Argb(kExplainAmber), explanation.lineHighlightFactor)) {
            ++shown;
            // A negative index turns into a huge number in this cast, so the signed value is
            // tested as well; a negative framedField means no frame. The field must also have a
            // blitter before it is framed.
            const auto framed = std::size_t(explanation.framedField);
            if (explanation.framedField >= 0 && framed < line.GetFieldCount() &&
                Sprite(*line.GetFields()[framed]).GetBlitter() != nullptr)
                FieldFrame(highlight, *line.GetFields()[framed]);
        }
    const std::shared_ptr<TRowHint>& hint = line.GetHint();
    for (const TExplainBlockHighlight& block : explanation.blockHighlights) {
        // Blocks are skipped one by one when the line has no hint or the index lies outside it, so
        // one unusable entry does not stop the others.
        if (!hint || block.blockIndex < 0 || std::size_t(block.blockIndex) >= hint->GetBlockCount())
            continue;
        if (AnimateRowHighlight(*hint->GetBlock(std::size_t(block.blockIndex)), parent, kHighlightDepth, true, true,
                                Colour(block.colour), kRowHighlightTag, block.otherSide, true) != nullptr)
            ++shown;
    }
    // Counts highlights that were really created and leaves the frame out: a framed line highlight
    // with two blocks gives 3.
    return shown;
}

int32_t TExplanationHighlights::Remove(GFX::TCompositeBlitter* parent)
{
    if (parent == nullptr)
        return 0;
    int32_t removed = 0;
    // Each pass clears the tag of the highlight it found, so the next search meets another one and
    // the loop ends when none is left.
    while (GFX::TBlitter* highlight = parent->FindByTag(kRowHighlightTag)) {
        // Untagged first: an obsolete blitter stays in its parent until the next frame.
        highlight->SetTag("");
        // The fade and the disposal share the same 300 ms, so a highlight is dropped just as it
        // has faded out.
        highlight->FadeOutDelayed(300, 0);
        highlight->DisposeAfter(300);
        ++removed;
    }
    return removed;
}

} // namespace NoNo
