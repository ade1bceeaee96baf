#include "game/boardview/HintHighlight.h"

#include <algorithm>

namespace NoNo {

namespace {

// The connector keeps to the band of its own line, the fields' rows or columns from edge to edge:
// the numbers of the neighbouring lines stand in their own bands, so a connector that rose into the
// gap between two lines, or ended at the frame's corner there, ran over them.
float Clamped(float value, int32_t low, int32_t high)
{
    return std::clamp(value, float(low), float(std::max(low, high)));
}

} // namespace

THighlightPaths HighlightPathsFor(const GFX::TMyRect& number, const GFX::TMyRect& covered, float s, bool row,
                                  bool otherSide)
{
    const int32_t w = number.width;
    const int32_t h = number.height;
    const int32_t left = number.origin.x;
    const int32_t top = number.origin.y;
    const int32_t push = static_cast<int32_t>(-7.0f * s);
    const bool band = covered.width > 0 && covered.height > 0;
    GFX::TMyPoint c;
    GFX::TMyPoint d;
    if (row) {
        c = otherSide ? GFX::TMyPoint{left + w / 2 + w / 5, top + h + h / 5}
                      : GFX::TMyPoint{left + w / 2 + w / 5, top - h / 5};
        // The arrow points at the middle of the frame's near edge, its head inside the band.
        d = {covered.origin.x + push, band ? covered.origin.y + covered.height / 2 : covered.origin.y + push};
    } else {
        c = otherSide ? GFX::TMyPoint{left + w - w / 5, top + h / 2 + h / 5}
                      : GFX::TMyPoint{left + w / 5, top + h / 2 + h / 5};
        d = {band ? covered.origin.x + covered.width / 2 : covered.origin.x + push, covered.origin.y + push};
    }
    THighlightPaths paths;
    paths.start = {float(c.x), float(c.y)};
    paths.end = {float(d.x), float(d.y)};
    const float lift = 20.0f * s;
    // Kept to the middle half of the line's band: on its edge the arrow's width reaches into the
    // neighbouring line's numbers.
    const int32_t bandStart = row ? covered.origin.y : covered.origin.x;
    const int32_t bandLength = row ? covered.height : covered.width;
    const int32_t first = bandStart + bandLength / 4;
    const int32_t last = bandStart + bandLength - bandLength / 4;
    if (row) {
        const int32_t span = d.x - c.x;
        const float dy = float(span / 5) + lift;
        paths.kink = {float(c.x + span / 2), float(c.y) + (otherSide ? dy : -dy)};
        if (band) {
            paths.start.y = Clamped(paths.start.y, first, last);
            paths.kink.y = Clamped(paths.kink.y, first, last);
        }
    } else {
        const int32_t span = d.y - c.y;
        const float dx = float(span / 5) + lift;
        paths.kink = {float(c.x) + (otherSide ? dx : -dx), float(c.y + span / 2)};
        if (band) {
            paths.start.x = Clamped(paths.start.x, first, last);
            paths.kink.x = Clamped(paths.kink.x, first, last);
        }
    }
    const GFX::TMyPoint o = covered.origin;
    paths.frame = {o, GFX::TMyPoint{o.x + covered.width, o.y}, GFX::TMyPoint{o.x + covered.width, o.y + covered.height},
                   GFX::TMyPoint{o.x, o.y + covered.height}, o};
    return paths;
}

THighlightLineStyle HighlightLineStyle(int32_t line, float s, float g)
{
    THighlightLineStyle style;
    // On small boards at the small screen the scaled width falls to about a pixel, which a player
    // cannot find on the tiles: it never drops below two.
    const float width = std::max(s * g * 6.0f, kMinHighlightWidth);
    style.connector = line < 2;
    style.light = line % 2 == 1;
    style.width = style.light ? 1.5f * width : width;
    style.depth = style.connector ? 1 + line : line;
    style.arrowhead = style.connector ? 3.4f : 0.0f;
    style.smoothing = style.connector ? 0.8f : 0.0f;
    style.dash = 10.0f * s;
    style.gap = 5.0f * s;
    style.margin = static_cast<int32_t>(30.0f * s);
    return style;
}

} // namespace NoNo
