/*
 * Packs in shelves by trial: Pack sorts indices by falling height, then PackShelves lays
 * everything out anew at each doubled width. Each try overwrites x and y, so the last one counts.
 */
#include "tools/fontsheet/SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace FontSheet {
namespace {

int PackShelves(std::vector<PackedRect>& rects, const std::vector<std::size_t>& order, int sheetWidth, int gap)
{
    int x = gap, y = gap, shelfHeight = 0;
    for (const std::size_t i : order) {
        PackedRect& r = rects[i];
        // With gap 4 and width 128, a second 60-pixel glyph would need 68 + 60 + 4 = 132 and opens
        // a new shelf.
        if (x + r.width + gap > sheetWidth && x > gap) {
            y += shelfHeight + gap;
            x = gap;
            shelfHeight = 0;
        }
        r.x = x;
        r.y = y;
        x += r.width + gap;
        shelfHeight = std::max(shelfHeight, r.height);
    }
    return y + shelfHeight + gap;
}

} // namespace

SheetSize Pack(std::vector<PackedRect>& rects, int gap)
{
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so equal heights keep their character order and every run packs alike.
    std::stable_sort(order.begin(), order.end(),
                     [&rects](std::size_t a, std::size_t b) { return rects[a].height > rects[b].height; });
    int widest = 0;
    for (const PackedRect& r : rects)
        widest = std::max(widest, r.width + 2 * gap);
    for (int width = 128;; width *= 2) {
        if (width < widest)
            continue;
        const int height = PackShelves(rects, order, width, gap);
        // From 4096 on, any height is accepted, which ends the search. A height of 130 is rounded
        // up to 132.
        if (height <= width || width >= 4096)
            return {width, (height + 3) / 4 * 4};
    }
}

} // namespace FontSheet
