/*
 * Draws the highlight that ties a hint number to the fields it covers, and the short flash the
 * tutorial puts on an object. AnimateRowHighlight reads the rectangles and scales of the sprites
 * on show into a request; CreateRowHighlight turns that into two paths and draws each with two
 * lines under one composite. The geometry and the line styles come from HighlightPathsFor and
 * HighlightLineStyle, so changes of shape or width belong there. ShowTutorialHighlight stands
 * apart and shares only the rule that an object without a blitter gets null.
 */
#include "game/boardview/HintHighlightBlitter.h"

#include <algorithm>

#include "engine/animation/LinearTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/foundation/MyTime.h"
#include "engine/foundation/Rect.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/resources/DynamicBlitAnimator.h"
#include "engine/widgets/OneUseDIBBlitter.h"
#include "game/boardview/BoardSprites.h"
#include "game/boardview/BoardView.h"
#include "game/boardview/HintHighlight.h"
#include "game/model/Board.h"
#include "game/model/BoardField.h"
#include "game/model/RowHint.h"

namespace NoNo {

namespace {

constexpr int32_t kDashCycleMs = 500;
constexpr int32_t kFadeInMs = 700;
constexpr int32_t kRepeatAscending = 2;

// The order of the points gives the line its direction: from the number over the kink to the
// frame, where the arrow points.
GFX::TLinePath ConnectorPath(const THighlightPaths& paths)
{
    GFX::TLinePath path;
    path.MoveTo(paths.start.x, paths.start.y);
    path.LineTo(paths.kink.x, paths.kink.y);
    path.LineTo(paths.end.x, paths.end.y);
    return path;
}

// The fifth point repeats the first, so walking the whole array closes the frame without a closing
// call.
GFX::TLinePath FramePath(const THighlightPaths& paths)
{
    GFX::TLinePath path;
    path.MoveTo(paths.frame[0].x, paths.frame[0].y);
    for (std::size_t i = 1; i < paths.frame.size(); ++i)
        path.LineTo(paths.frame[i].x, paths.frame[i].y);
    return path;
}

} // namespace

GFX::TCompositeBlitter* CreateRowHighlight(GFX::TCompositeBlitter* parent, int32_t depth,
                                           const THighlightRequest& request)
{
    // The paths already hold screen coordinates, so the composite gets a default point; standing
    // it at the number would shift the lines a second time.
    auto* highlight = new GFX::TCompositeBlitter(parent, depth, std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint()));
    const THighlightPaths paths =
        HighlightPathsFor(request.number, request.covered, request.surfaceScale, request.row, request.otherSide);
    const GFX::TLineColour light{kHighlightLightColour[0], kHighlightLightColour[1], kHighlightLightColour[2],
                                 kHighlightLightColour[3]};
    for (int32_t line = 0; line < 4; ++line) {
        const THighlightLineStyle style = HighlightLineStyle(line, request.surfaceScale, request.boardScale);
        auto* blitter = new GFX::TLineBlitter(highlight, style.depth);
        blitter->SetStyle(style.width, style.dash, style.gap, style.smoothing, style.arrowhead,
                          style.light ? light : request.colour);
        blitter->SetMargin(style.margin);
        blitter->Rebuild();
        blitter->SetPath(style.connector ? ConnectorPath(paths) : FramePath(paths));
        blitter->Rebuild();
        // Both lines of a pair go by the same flag, so the coloured and the light dashes move or
        // rest together. The frame clock stands still within a frame, which gives the lines the
        // same start although each asks for the time itself.
        if (style.connector ? request.connectorDashesMove : request.frameDashesMove) {
            const GFX::TMyTime now = GFX::TMyTime::Now();
            blitter->SetDashAnimation(std::make_unique<GFX::TLinearTIF>(
                now, GFX::TMyTime::PlusMilliseconds(now, kDashCycleMs), kRepeatAscending, -1));
        }
    }
    highlight->SetTag(kRowHighlightTag);
    // The fader is set on the composite, so the four lines need none of their own.
    if (request.fadeIn) {
        const GFX::TMyTime now = GFX::TMyTime::Now();
        highlight->SetAlphaFader(
            std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, kFadeInMs), 0, 0));
    }
    return highlight;
}

namespace {

constexpr int32_t kTutorialHighlightDepth = 6050;

} // namespace

// Takes a snapshot: the rectangles are read once, so a highlight does not follow sprites that move
// or change size later and has to be created again. Null comes back when the number has no blitter
// or there is no parent, and callers must expect it.
GFX::TCompositeBlitter* AnimateRowHighlight(const THintBlockBase& block, GFX::TCompositeBlitter* parent, int32_t depth,
                                            bool connectorDashesMove, bool frameDashesMove, GFX::TLineColour colour,
                                            const std::string& /*tag*/, bool otherSide, bool fadeIn)
{
    if (Sprite(block).GetBlitter() == nullptr || parent == nullptr)
        return nullptr;
    // Fields without a blitter add nothing to the union. If none has one, covered stays empty at
    // (0, 0): HighlightPathsFor then leaves out the clamping to the line's band, and at scale 1.0
    // the connector ends at (-7, -7).
    THighlightRequest request;
    request.number = Sprite(block).GetRect();
    for (const std::shared_ptr<TBoardField>& field : block.GetCoveredFields())
        if (Sprite(*field).GetBlitter() != nullptr)
            request.covered = GFX::UniteRects(request.covered, Sprite(*field).GetRect());
    request.surfaceScale = GFX::CurrentSurfaceScale();
    const float boardScale = TBoardView::SharedScales().board;
    // A board scale of 0 would push the line width, 6 times both scales, down to the two-pixel
    // minimum; 1 in its place gives 6 pixels at surface scale 1.0.
    request.boardScale = boardScale > 0.0f ? boardScale : 1.0f;
    request.row = block.GetOrientation() == kRowLine;
    request.otherSide = otherSide;
    request.connectorDashesMove = connectorDashesMove;
    request.frameDashesMove = frameDashesMove;
    request.fadeIn = fadeIn;
    request.colour = colour;
    // Tagged "rowhighlight" whatever tag the caller asked for: the callers find highlights by it.
    return CreateRowHighlight(parent, depth, request);
}

GFX::TBlitter* ShowTutorialHighlight(const GFX::TVisibleGameObject& object, GFX::TCompositeBlitter* parent,
                                     int32_t durationMs)
{
    if (object.GetBlitter() == nullptr || parent == nullptr)
        return nullptr;
    // Forwards in the first half, back in the second: the flash is over when the duration is.
    const GFX::TMyTime now = GFX::TMyTime::Now();
    // With 1000 ms each way takes 500. The halving is in whole numbers, so an odd duration ends
    // one millisecond early: 701 gives twice 350.
    auto flash = std::make_unique<GFX::TDynamicBlitAnimator>(
        "tutorial_highlight.jpg",
        std::make_unique<GFX::TLinearTIF>(now, GFX::TMyTime::PlusMilliseconds(now, durationMs / 2),
                                          GFX::RepeatMode::RepeatBackForth, 1));
    // The object's centre is read once, here, so the flash stays where the object stood when it
    // was called.
    return new GFX::TOneUseDIBBlitter(parent, kTutorialHighlightDepth,
                                      std::make_unique<GFX::TStandingMotor>(object.GetPosition(GFX::THotspot::Centre)),
                                      std::move(flash));
}

} // namespace NoNo
