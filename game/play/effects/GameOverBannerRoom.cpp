/*
 * Finds the anchor for the game-over words by trying candidates in order of preference and
 * returning the first that fits. A place fits when the banner stays between the area's top and
 * bottom, its anchor is not above the height limit and it overlaps no hint. The sides need no
 * test, because every candidate x has already been clamped to the area. If nothing fits, the
 * conditions are dropped step by step, so there is a result for every input.
 */
#include "game/play/effects/GameOverBannerRoom.h"

#include <algorithm>
#include <limits>

namespace NoNo {

namespace {

constexpr int32_t kHighestFoot = 275;
constexpr int32_t kGap = 8;

// As every layout value of the game screen: truncated.
int32_t Scaled(int32_t value, float scale)
{
    return int32_t(float(value) * scale);
}

bool CoversAny(const GFX::TMyRect& banner, const std::vector<GFX::TMyRect>& hints)
{
    return std::any_of(hints.begin(), hints.end(),
                       [&banner](const GFX::TMyRect& hint) { return GFX::RectsOverlap(banner, hint); });
}

} // namespace

GFX::TMyPoint PlaceGameOverBanner(const TGameOverBannerRoom& room, const GFX::TMyRect& banner)
{
    const int32_t highestFoot = Scaled(kHighestFoot, room.scale);
    // At least one pixel, also where a small scale truncates the gap to 0.
    const int32_t gap = std::max(Scaled(kGap, room.scale), 1);
    const int32_t areaLeft = room.area.origin.x;
    const int32_t areaRight = room.area.origin.x + room.area.width;
    const int32_t areaTop = room.area.origin.y;
    const int32_t areaBottom = room.area.origin.y + room.area.height;

    std::vector<GFX::TMyRect> hints;
    int32_t hintsTop = std::numeric_limits<int32_t>::max();
    // Without row hints this stays at the area's left edge; likewise an untouched maximum in
    // hintsTop means there are no column hints.
    int32_t rowHintsRight = areaLeft;
    for (const auto* list : {&room.columnHints, &room.rowHints})
        for (const GFX::TMyRect& hint : *list)
            if (!GFX::IsRectEmpty(hint)) {
                // Empty rectangles are dropped, so they neither block a place nor shift the two
                // edges.
                hints.push_back(hint);
                if (list == &room.columnHints)
                    hintsTop = std::min(hintsTop, hint.origin.y);
                else
                    rowHintsRight = std::max(rowHintsRight, hint.origin.x + hint.width);
            }

    // Anchor x for a banner whose left edge is at `left`, kept inside the area.
    const auto anchorForLeft = [&](int32_t left) {
        // The left edge is applied last, so a banner wider than the area starts there and sticks
        // out on the right. In an area from 0 to 1024, a 200 wide banner with left 900 moves to
        // 824; with origin x -100 its anchor is 924.
        const int32_t inside = std::max(std::min(left, areaRight - banner.width), areaLeft);
        return inside - banner.origin.x;
    };
    const int32_t centred = anchorForLeft(room.topMiddleField.x + banner.origin.x);
    const int32_t besideRowHints = anchorForLeft(rowHintsRight + gap);
    const auto free = [&](GFX::TMyPoint anchor) { return !CoversAny(GFX::OffsetRectByPoint(banner, anchor), hints); };
    const auto fits = [&](GFX::TMyPoint anchor) {
        const GFX::TMyRect at = GFX::OffsetRectByPoint(banner, anchor);
        return at.origin.y >= areaTop && at.origin.y + at.height <= areaBottom && anchor.y >= highestFoot &&
               free(anchor);
    };

    // y grows downwards, so the maximum keeps the anchor from rising above the limit: a field at
    // 300 with a cell of 40 gives 260, which becomes 275 at scale 1.
    const GFX::TMyPoint first{centred, std::max(room.topMiddleField.y - room.cell, highestFoot)};
    if (fits(first))
        return first;
    const bool hasColumnHints = hintsTop != std::numeric_limits<int32_t>::max();
    // Solved for the banner's bottom edge to end one gap above the highest column hint.
    const GFX::TMyPoint aboveHints{centred, hintsTop - gap - (banner.origin.y + banner.height)};
    if (hasColumnHints && fits(aboveHints))
        return aboveHints;
    // Goes down pixel by pixel and tries both columns at each height, so a higher place beside the
    // row hints wins over a lower centred one.
    for (int32_t y = first.y; y + banner.origin.y + banner.height <= areaBottom; ++y)
        for (const int32_t x : {centred, besideRowHints})
            if (fits({x, y}))
                return {x, y};
    // Here the height limit and the area's top no longer count, only the screen's upper edge and
    // the hints.
    if (hasColumnHints && aboveHints.y + banner.origin.y >= 0 && free(aboveHints))
        return aboveHints;
    return first;
}

} // namespace NoNo
