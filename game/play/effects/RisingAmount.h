#pragma once

#include <cstdint>

namespace GFX {
class TCompositeBlitter;
}

namespace NoNo {

class TBoard;
class TBoardField;

// The points a field action scored, rising from just above the field by one text height and fading out,
// clear of the column hints and of the numbers still rising. On boards with small cells the numbers
// would pile up: there an amount given while the last one still shows joins it, and the old number goes.
class TRisingAmount
{
public:
    static constexpr int32_t kDepth = 9;
    static constexpr const char* kLastTag = "lastbonusblitter";

    // A missing font costs the rising number (written to the log), never the score.
    static void Show(GFX::TCompositeBlitter& screen, TBoard& board, int32_t amount, const TBoardField& field);

private:
    static void Rise(GFX::TCompositeBlitter& screen, TBoard& board, int32_t amount, const TBoardField& field);
};

} // namespace NoNo
