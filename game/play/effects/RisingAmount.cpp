/*
 * Puts the points of an action on the screen as a number that rises, fades and removes itself.
 * Show guards Rise, so that a failure ends up in the log and not in the caller. Rise settles the
 * value first, then creates the number, measures it as drawn, and only with that size can it
 * choose the path and clear older numbers out of it. kLastTag marks the newest number, which is
 * how the next call finds the one to join on a small board.
 */
#include "game/play/effects/RisingAmount.h"
#include "game/boardview/BoardView.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/animation/EaseInOutTIF.h"
#include "engine/animation/StandingMotor.h"
#include "engine/animation/StraightMotor.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/widgets/FontBlitter.h"
#include "game/boardview/BoardGeometry.h"
#include "game/model/Board.h"
#include "game/play/effects/HasFont.h"
#include "game/play/effects/RisingAmountPath.h"

namespace NoNo {

namespace {

constexpr const char* kGainFont = "bonusfont03";
constexpr const char* kLossFont = "punktabzug";
// Below this board scale the cells are too small for a number each.
constexpr float kJoiningScale = 0.45f;

// The number a rising amount shows; 0 for a text that starts with none.
int64_t ParseLeadingInteger(const std::string& text)
{
    // A failed parse leaves value untouched, so this 0 also answers for a number too large for 64
    // bits.
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The tag goes too, so that a later amount does not join a number that is already on its way out.
void Forget(GFX::TBlitter& number)
{
    if (number.GetTag() == TRisingAmount::kLastTag)
        number.SetTag("");
    number.MarkObsolete();
}

// A number whose way the new one crosses goes at once (its points are counted on the score already).
void ClearTheWay(GFX::TCompositeBlitter& screen, const GFX::TFontBlitter& number, const GFX::TMyRect& way)
{
    for (std::size_t i = 0; i < screen.GetChildCount(); ++i) {
        auto* other = dynamic_cast<GFX::TFontBlitter*>(screen.GetChild(i));
        // Depth and font together tell the rising numbers from other texts on the screen; the new
        // number itself and those already obsolete are passed over.
        if (other == nullptr || other == &number || other->IsObsolete() || other->GetDepth() != TRisingAmount::kDepth ||
            (other->GetFontResourceName() != kGainFont && other->GetFontResourceName() != kLossFont))
            continue;
        GFX::TMyRect ahead = other->GetCurrentRect();
        // The older number is still climbing, so its rect is extended upwards by its own height:
        // one at y 100 and 20 high counts as covering 80 to 120.
        ahead.origin.y -= ahead.height;
        ahead.height *= 2;
        if (GFX::RectsOverlap(way, ahead))
            Forget(*other);
    }
}

} // namespace

void TRisingAmount::Show(GFX::TCompositeBlitter& screen, TBoard& board, int32_t amount, const TBoardField& field)
{
    try {
        Rise(screen, board, amount, field);
    } catch (const std::exception& error) {
        GFX::WriteMainLogLine("The points scored cannot rise: " + std::string(error.what()));
    }
}

void TRisingAmount::Rise(GFX::TCompositeBlitter& screen, TBoard& board, int32_t amount, const TBoardField& field)
{
    const float boardScale = TBoardView::SharedScales().board;
    const GFX::TMyTime now = GFX::TMyTime::Now();
    const int32_t dx = static_cast<int32_t>(std::lrint(boardScale * 15.0f));
    int64_t value = amount;
    if (boardScale < kJoiningScale)
        if (auto* last = dynamic_cast<GFX::TFontBlitter*>(screen.FindByTag(kLastTag))) {
            // The sum is made in 64 bits and then clamped, so it cannot overflow. A last number of
            // 30 joined by -50 becomes -20 and turns to the loss font below.
            value = std::clamp<int64_t>(ParseLeadingInteger(last->GetText()) + amount, INT32_MIN, INT32_MAX);
            last->SetTag("");
            last->MarkObsolete();
        }
    const char* font = value < 0 ? kLossFont : kGainFont;
    // Asked before the text is created, since creating it without its font cannot be caught here.
    if (!HasFont(font))
        throw std::runtime_error("its font " + std::string(font) + " is missing");
    const GFX::TMyPoint centre = FieldCentre(field);
    const int32_t cell = CellSizeOf(board);
    auto* number = new GFX::TFontBlitter(&screen, kDepth, font, std::to_string(value),
                                         std::make_unique<GFX::TStandingMotor>(GFX::TMyPoint(
                                             centre.x + dx, centre.y + static_cast<int32_t>(std::lrint(-cell * 1.1f)))),
                                         GFX::THotspot::Centre);
    // Brings the number up to date at its provisional place, so that the rect read next has the
    // size of the drawn text.
    number->AdvanceTo(now, false);
    const GFX::TMyRect drawn = number->GetCurrentRect();
    const TRisingPath path = RisingAmountPath(centre, dx, {drawn.width, drawn.height}, HintsInnerEdges(board));
    ClearTheWay(screen, *number, RisingPathArea(path, {drawn.width, drawn.height}));
    auto rise = std::make_unique<GFX::TStraightMotor>(
        path.from, path.to,
        std::make_unique<GFX::TEaseInOutTIF>(GFX::TMyTime::PlusMilliseconds(now, 100),
                                             GFX::TMyTime::PlusMilliseconds(now, 1100), GFX::TEaseInOutTIF::kEaseInOut,
                                             0, 0));
    // Taken before the move: the motor stays where it is in memory, and its end is what disposes
    // of the number.
    GFX::TBlitMotor& riseDriver = *rise;
    number->AddMotor(std::move(rise));
    // Fully faded at 1000 ms, 100 ms before the rise ends, so the number is already invisible when
    // it is disposed of.
    number->SetAlphaFader(std::make_unique<GFX::TEaseInOutTIF>(GFX::TMyTime::PlusMilliseconds(now, 650),
                                                               GFX::TMyTime::PlusMilliseconds(now, 1000),
                                                               GFX::TEaseInOutTIF::kEaseIn, 1, 0));
    number->SetTag(kLastTag);
    number->DisposeWhenFinished(riseDriver);
}

} // namespace NoNo
