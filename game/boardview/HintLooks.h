#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/foundation/Point.h"

namespace NoNo {

// Hint numbers switch to the font with the stronger outline at and below this board graphics scale.
constexpr float kLargeHintFontScale = 0.33f;

// The hint numbers are built at the board graphics scale, but never above this one: the digits keep
// the height of this scale on the boards that are drawn larger (the smallest boards), where taller
// numbers would only crowd the screen and leave a banner no room beside them.
constexpr float kLargestHintFontScale = 0.45f;
float HintFontScale(float boardScale);

// "hints" or "hints2" by the board graphics scale, with "-disabled" for a disabled block.
std::string HintFontName(float boardScale, bool enabled);
// A black block shows its length; a white block is a blank that only makes the gap: " " in a
// row, "\n" in a column.
std::string HintBlockText(int32_t kind, int32_t length, bool row);

// One number of a hint as laid out: where it stands and which anchor holds it there (5 right-middle
// in a row, 3 bottom-middle in a column).
struct THintNumberPlace
{
    GFX::TMyPoint position;
    int32_t anchor = 0;
    int32_t depth = 0;

    friend bool operator==(const THintNumberPlace& a, const THintNumberPlace& b) = default;
};

// The places of a hint's drawn blocks, from the last block to the first: a row hint's numbers stand
// edge to edge right to left from its anchor, a column hint's bottom to top a fifth of a line
// apart. sizes are the drawn blocks' rectangles (width, height) in that order. A column hint moves
// right by the integer part of board scale × 6. A hint without blocks gets one place, for its "0".
std::vector<THintNumberPlace> LayOutHintNumbers(GFX::TMyPoint origin, bool row, float boardScale,
                                                const std::vector<GFX::TMyPoint>& sizes);

} // namespace NoNo
