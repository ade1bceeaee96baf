#pragma once

#include "engine/foundation/Point.h"
#include "game/boardview/BoardLayout.h"

namespace NoNo {

// The centre of a board's fields (gaps included), without its hints: the middle between the centres
// of the first and the last field.
GFX::TMyPoint BoardFieldsCentre(const TBoardLayout& layout);

// Where a picture of the size (the temple's stone carving behind the board) stands, top-left, so that
// its centre lies under the centre of the board's fields: the hints stand left of and above the fields,
// so centring the picture in the board's area would leave it up and to the left of a small board.
GFX::TMyPoint CarvingPositionUnder(const TBoardLayout& layout, GFX::TMyPoint pictureSize);

} // namespace NoNo
