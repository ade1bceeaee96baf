/*
 * Chooses the scale, font and text of hint numbers and computes their places from plain values;
 * the caller measures the numbers first and passes their sizes in drawing order.
 */
#include "game/boardview/HintLooks.h"

namespace NoNo {

namespace {

constexpr int32_t kAnchorRightMiddle = 5;
constexpr int32_t kAnchorBottomMiddle = 3;
constexpr int32_t kBlackBlock = 1;

} // namespace

float HintFontScale(float boardScale)
{
    return boardScale > kLargestHintFontScale ? kLargestHintFontScale : boardScale;
}

std::string HintFontName(float boardScale, bool enabled)
{
    const std::string font = boardScale > kLargeHintFontScale ? "hints" : "hints2";
    return enabled ? font : font + "-disabled";
}

std::string HintBlockText(int32_t kind, int32_t length, bool row)
{
    if (kind == kBlackBlock)
        return std::to_string(length);
    return row ? " " : "\n";
}

std::vector<THintNumberPlace> LayOutHintNumbers(GFX::TMyPoint origin, bool row, float boardScale,
                                                const std::vector<GFX::TMyPoint>& sizes)
{
    GFX::TMyPoint point = origin;
    if (!row)
        point.x += static_cast<int32_t>(boardScale * 6.0f);
    const int32_t anchor = row ? kAnchorRightMiddle : kAnchorBottomMiddle;
    std::vector<THintNumberPlace> places;
    int32_t depth = 1;
    for (const GFX::TMyPoint& size : sizes) {
        places.push_back({point, anchor, depth++});
        // A place is a number's right edge in a row and its bottom edge in a column, so the point
        // moves on by the size just placed: a width of 12 at x 412 puts the next at 400, a height
        // of 20 in a column lifts it by 24.
        if (row)
            point.x -= size.x;
        else
            point.y += static_cast<int32_t>(static_cast<float>(size.y) * -1.2f);
    }
    // CreateHintBlitter reads the front place when nothing was drawn, so the list must not come
    // back empty.
    if (places.empty())
        places.push_back({point, anchor, depth});
    return places;
}

} // namespace NoNo
